#include <gtest/gtest.h>

#include "editing/ControlSelector.h"
#include "tests/document/WorldFixture.h"

namespace {

using ToolControllerWorldTest = WorldTest;

TEST_F(ToolControllerWorldTest, TheDocumentRootMakesTheToolControllerByDefault)
{
    world = std::make_unique<WORLD>(false);
    block.world = world.get();
    world->Attach(&block);
    CONTROL_SELECTOR* first = world->Members()->controller;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ui.GetControlSelector(), first);
    EXPECT_EQ(ui.GetInputResponder(), static_cast<FOCII*>(&first->Cursor()));
    EXPECT_EQ(world->GetState(), first->GetStatusText()->GetState());
}

TEST_F(ToolControllerWorldTest, NewReplacesTheControllerAndLeavesNothingOfTheOldOneInTheRouter)
{
    world = std::make_unique<WORLD>(false);
    block.world = world.get();
    world->Attach(&block);
    world->NewDocument();
    CONTROL_SELECTOR* second = world->Members()->controller;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ui.GetControlSelector(), second);
    EXPECT_EQ(ui.GetInputResponder(), static_cast<FOCII*>(&second->Cursor()));
    // Input, commands and a further New reach only the live controller.
    ui.OnChar(0, u'q');
    for (const std::int32_t code : {13, 19, 22})
        ui.OnCommand(0, static_cast<std::uint32_t>(code));
    world->NewDocument();
    world.reset();
    EXPECT_EQ(ui.GetControlSelector(), nullptr);
    EXPECT_EQ(ui.GetInputResponder(), nullptr);
}

} // namespace
