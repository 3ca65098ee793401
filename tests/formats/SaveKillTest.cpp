// A saving process killed part way (SIGKILL: no clean-up runs) leaves the
// old file or the new one, whole: killed at each point of the save in turn,
// and after random delays while it saves over and over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "formats/WholeFileWriter.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace {

// The writer's buffer is 4 KiB and a copy's 64 KiB: files of several writes.
std::string Contents(char letter, std::size_t size)
{
    std::string text(size, letter);
    for (std::size_t i = 0; i < size; i += 97)
        text[i] = static_cast<char>('0' + i % 10);
    return text;
}

struct KillCase {
    char kind;
    const char* what;
    const char* file; // relative to the device
    const char16_t* pathPart;
};

constexpr KillCase KillCases[] = {
    {'w', "a whole-file writer", "Plan.vn3", u"Plan.vn3"},
    {'h', "a registry hive", "Windows/Registry/HKEY_CURRENT_USER.reg", u"HKEY_CURRENT_USER.reg"},
    {'c', "a copy", "Backups/Plan.vn3", u"Backups"},
};

bool Save(char kind, char letter)
{
    switch (kind) {
    case 'w':
        return WriteWholeFile(u"\\Plan.vn3", [letter](DesktopOutStream& out) {
            const std::string text = Contents(letter, 20000);
            out.WriteBytes(text.data(), text.size());
        });
    case 'h': {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        const std::string text = Contents(letter, 3000);
        const bool set = RegSetValueExW(key, u"Text", 0, REG_BINARY, reinterpret_cast<const BYTE*>(text.data()),
                                        static_cast<DWORD>(text.size())) == ERROR_SUCCESS;
        RegCloseKey(key);
        return set;
    }
    default: return CopyFileW(u"\\Plan.vn3", u"\\Backups\\Plan.vn3", FALSE) != FALSE;
    }
}

const KillCase& CaseOf(char kind)
{
    for (const KillCase& c : KillCases)
        if (c.kind == kind)
            return c;
    return KillCases[0];
}

// Hears the kind and the point to be killed at, saves and says so.
const ChildRoutine saveOnce("SaveOnce", [](ParentChannel& parent) {
    const char kind = parent.Hear();
    const auto nth = static_cast<unsigned char>(parent.Hear());
    InjectFileFault(FILE_FAULT_WRITE | FILE_FAULT_FLUSH | FILE_FAULT_RENAME | FILE_FAULT_END_PROCESS, nth,
                    CaseOf(kind).pathPart);
    if (!Save(kind, 'n'))
        return 1;
    parent.Tell('s');
    return 0;
});

// Hears the kind, says it starts, and saves two contents in turn until killed.
const ChildRoutine saveForever("SaveForever", [](ParentChannel& parent) {
    const char kind = parent.Hear();
    parent.Tell('s');
    for (int round = 0;; ++round)
        if (!Save(kind, round % 2 ? 'a' : 'b'))
            return 1;
});

class SaveKillTest : public ::testing::Test {
protected:
    // The old file of the case: for a copy the source holds the new bytes.
    void Prepare(const KillCase& c)
    {
        device.WriteFile("Plan.vn3", c.kind == 'c' ? Contents('n', 200000) : Contents('o', 20000));
        if (c.kind == 'c')
            device.WriteFile("Backups/Plan.vn3", Contents('o', 200000));
        if (c.kind == 'h') {
            ASSERT_TRUE(Save('h', 'o'));
        }
    }

    TempDevice device;
};

} // namespace

TEST_F(SaveKillTest, KilledAtEachPointOfASaveTheFileIsTheOldOrTheNewWhole)
{
    for (const KillCase& c : KillCases) {
        SCOPED_TRACE(c.what);
        Prepare(c);
        const std::string old = device.ReadFile(c.file);
        std::set<std::string> seen;
        int nth = 1;
        for (; nth < 100; ++nth) {
            ChildProcess child("SaveOnce");
            child.Tell(c.kind);
            child.Tell(static_cast<char>(nth));
            const int status = child.Wait();
            if (status == 0)
                break;
            ASSERT_EQ(status, -1) << "killed at point " << nth;
            seen.insert(device.ReadFile(c.file));
        }
        ASSERT_LT(nth, 100);
        EXPECT_GT(nth, 3) << "a save passes several points";
        const std::string saved = device.ReadFile(c.file);
        EXPECT_NE(saved, old);
        for (const std::string& found : seen)
            EXPECT_TRUE(found == old || found == saved) << "a file of " << found.size() << " bytes";
        EXPECT_TRUE(seen.count(old)) << "killed before the rename, the old file is there";
    }
}

TEST_F(SaveKillTest, KilledAtRandomWhileSavingTheFileIsAlwaysOneWholeVersion)
{
    std::mt19937 random(std::random_device{}());
    for (const KillCase& c : {KillCases[0], KillCases[1]}) {
        SCOPED_TRACE(c.what);
        Prepare(c);
        std::set<std::string> versions{device.ReadFile(c.file)};
        for (const char letter : {'a', 'b'}) {
            ASSERT_TRUE(Save(c.kind, letter));
            versions.insert(device.ReadFile(c.file));
        }
        for (int round = 0; round < 6; ++round) {
            std::optional<ChildProcess> child(std::in_place, "SaveForever");
            child->Tell(c.kind);
            ASSERT_EQ(child->Hear(), 's');
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<>(1, 60)(random)));
            child.reset(); // killed and reaped
            const std::string found = device.ReadFile(c.file);
            EXPECT_TRUE(versions.count(found)) << "round " << round << ": a file of " << found.size() << " bytes";
        }
    }
}
