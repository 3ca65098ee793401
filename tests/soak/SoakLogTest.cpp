// The soak's log plays back what was taken, and its choices follow from the
// seed alone: a failure found on one machine is found again on another.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "soak/Chooser.h"
#include "soak/SoakLog.h"
#include "tests/support/TempDevice.h"

namespace {

TEST(SoakLogTest, WhatIsWrittenIsReadBackActionByAction)
{
    const std::vector<Action> actions{
        {"tap", {"120", "200"}},
        // Keys typed, with Enter, Tab and Backspace among them.
        {"type", {"\r12>\r", "a\tb", "back\\slash\n"}},
        {"answer", {"", "2"}},
        {"host-read", {}},
        {"saveas", {"u 1.pvn", "0"}},
    };
    TempDevice folder;
    const std::filesystem::path path = folder.Host("soak.log");
    {
        SoakLogWriter log(path, 987654321);
        ASSERT_TRUE(log.Good());
        log.Write(actions[0]);
        log.Comment("found:\nsomething");
        for (std::size_t i = 1; i < actions.size(); ++i)
            log.Write(actions[i]);
    }
    const std::optional<SoakLog> read = ReadSoakLog(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seed, 987654321u);
    EXPECT_EQ(read->actions, actions);
    EXPECT_EQ(read->actions[0].Number(1), 200);
    EXPECT_EQ(read->actions[0].Number(5), 0) << "a missing argument";
}

TEST(SoakLogTest, ChoicesFollowFromTheSeedAlone)
{
    const auto draw = [](std::uint64_t seed) {
        Chooser chooser(seed);
        const std::array<unsigned, 4> weights{5, 0, 3, 1};
        std::vector<long> drawn;
        for (int i = 0; i < 200; ++i) {
            drawn.push_back(chooser.Between(-3, 3));
            drawn.push_back(static_cast<long>(chooser.Weighted(weights)));
        }
        return drawn;
    };
    const std::vector<long> first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
    for (std::size_t i = 0; i < first.size(); i += 2) {
        EXPECT_GE(first[i], -3);
        EXPECT_LE(first[i], 3);
        EXPECT_NE(first[i + 1], 1) << "a weight of 0 is never chosen";
    }
    // The engine's sequence is the standard's; the mapping onto ranges is
    // the soak's own, so these hold on every machine.
    Chooser chooser(42);
    std::vector<long> golden;
    for (int i = 0; i < 5; ++i)
        golden.push_back(chooser.Between(0, 999));
    EXPECT_EQ(golden, (std::vector<long>{406, 824, 450, 662, 381}));
}

} // namespace
