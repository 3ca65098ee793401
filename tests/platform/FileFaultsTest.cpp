// Saves of the file layer under injected failures: each write, flush and
// rename of a hive or a copy fails in turn; the old file stays whole, the
// call says that it failed, and nothing of the attempt is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

// Removes any fault a failed check left armed.
class FileFaultsTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves the test body at once and skips its own disarming line. The fault is
    // armed through a free function and not through the device, so without this call it could
    // strike a save of the next test.
    void TearDown() override { InjectFileFault(0, 0, nullptr); }

    TempDevice device;
};

// Lists the host folder directly and not through FindFirstFileW, so a leftover temporary file
// shows up whatever the file layer reports. The directory iterator gives no fixed order, hence the
// sort: two listings can then be compared with ==.
std::vector<std::string> Names(const TempDevice& device, std::string_view folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(device.Host(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Opens or creates the key, sets one DWORD and hands back the first status that is not
// ERROR_SUCCESS. The result of RegCloseKey is not looked at, so a failed save of the hive has to
// come back from the create or the set to count as a failure.
LONG SetNumber(const char16_t* name, DWORD number)
{
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    return status;
}

// Asks for the value with null buffers, which tests that it exists without reading it. A key that
// cannot be opened counts as a missing value.
bool HasValue(const char16_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// One way of saving a file, told as data so that the same loop can run it against each fault
// point. Folder and file are kept apart because the folder is also listed, to find leftovers
// beside the file.
struct SaveCase {
    const char* what;
    std::string folder; // where the saved file lives, relative to the device
    std::string file;
    // The part of a path that picks the calls a fault counts. The copy case names the folder and
    // not the file, so a file of another name written beside the target counts as well.
    const char16_t* pathPart;
    std::function<void(TempDevice&)> prepare;
    // Saves; true when the call reported success.
    std::function<bool()> save;
    // What else the failed save must leave as it was.
    std::function<bool()> unchanged;
};

// The hive case also looks through the registry calls: after a failed set the new value must not
// be visible, although only the file failed. A copy has no state besides its files, which the loop
// compares itself, so its last check is simply true.
std::vector<SaveCase> SaveCases()
{
    return {
        {"a registry hive", "Windows/Registry", "HKEY_CURRENT_USER.reg", u"HKEY_CURRENT_USER.reg",
         [](TempDevice&) { ASSERT_EQ(SetNumber(u"Old", 1), ERROR_SUCCESS); },
         [] { return SetNumber(u"New", 2) == ERROR_SUCCESS; }, [] { return HasValue(u"Old") && !HasValue(u"New"); }},
        // The copy reads 64 KiB at a time: a file of several writes.
        {"a copy over an older one", "Backups", "a.vn3", u"Backups",
         [](TempDevice& device) {
             // At 65536 bytes a read, 200000 bytes make three full blocks (196608) and a rest of
             // 3392, so the write fault has four places to strike.
             device.WriteFile("a.vn3", std::string(200000, 'n'));
             device.WriteFile("Backups/a.vn3", "old copy");
         },
         [] { return CopyFileW(u"\\a.vn3", u"\\Backups\\a.vn3", FALSE) != FALSE; }, [] { return true; }},
    };
}

struct Point {
    const char* what;
    DWORD point;
};
constexpr Point Points[] = {{"write", FILE_FAULT_WRITE}, {"flush", FILE_FAULT_FLUSH}, {"rename", FILE_FAULT_RENAME}};

} // namespace

// Moves the fault one call further on each round. As long as the save still reaches the nth write,
// flush or rename it must fail and leave the old state; the first success means that nth lies
// beyond the last such call.
TEST_F(FileFaultsTest, EachWriteFlushAndRenameOfASaveFailsInTurnAndLeavesTheOldFile)
{
    for (const SaveCase& c : SaveCases()) {
        for (const Point& p : Points) {
            SCOPED_TRACE(std::string(c.what) + ", " + p.what);
            // Made after the fixture's device, and the file calls then act on this one. A new
            // device for each pair of case and point keeps a finished save from becoming the old
            // file of the next pair.
            TempDevice fresh;
            c.prepare(fresh);
            const std::string path = c.folder + "/" + c.file;
            const std::string old = fresh.ReadFile(path);
            const std::vector<std::string> names = Names(fresh, c.folder);
            UINT nth = 1;
            // The limit ends the loop for a save that fails on each round; nth is then 50, which
            // the check below the loop reports.
            for (; nth < 50; ++nth) {
                // Armed again on each round, because a fault is used up once it strikes.
                InjectFileFault(p.point, nth, c.pathPart);
                SetLastError(ERROR_SUCCESS);
                if (c.save())
                    break;
                EXPECT_EQ(fresh.ReadFile(path), old) << nth;
                EXPECT_EQ(Names(fresh, c.folder), names) << nth << ": nothing of the attempt stays";
                EXPECT_TRUE(c.unchanged()) << nth;
            }
            // The last fault was armed but not reached. Left in place, it could go on counting and
            // hit the preparation of the next case.
            InjectFileFault(0, 0, nullptr);
            // If nth were still 1, the first save would have succeeded, so it would hold no call
            // of this kind and the loop would have tested nothing.
            EXPECT_GT(nth, 1u) << "the save passes this point";
            EXPECT_LT(nth, 50u) << "a save that failed every time";
            EXPECT_NE(fresh.ReadFile(path), old) << "once the fault lies beyond the save, it is written";
        }
    }
}

TEST_F(FileFaultsTest, TheCallsOfAHandleReportTheirFaultAndOnlyTheNamedFileCounts)
{
    const auto open = [](LPCWSTR path) {
        return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    // Counts as written only when the call succeeds and reports the full four bytes.
    const auto write = [](HANDLE file) {
        DWORD written = 0;
        return WriteFile(file, "abcd", 4, &written, nullptr) && written == 4;
    };
    HANDLE other = open(u"\\other.dat");
    HANDLE named = open(u"\\Named.dat");
    ASSERT_NE(named, INVALID_HANDLE_VALUE);

    // The name differs in case from the file on purpose. Writes to the other file lie between the
    // counted ones and must not advance the count: the named file's first write passes and its
    // second fails.
    InjectFileFault(FILE_FAULT_WRITE, 2, u"named.DAT");
    EXPECT_TRUE(write(other));
    EXPECT_TRUE(write(named));
    EXPECT_TRUE(write(other));
    EXPECT_FALSE(write(named)) << "the second write to the named file";
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    EXPECT_TRUE(write(named)) << "a fault strikes once";

    InjectFileFault(FILE_FAULT_FLUSH, 1, u"Named.dat");
    EXPECT_TRUE(FlushFileBuffers(other));
    EXPECT_FALSE(FlushFileBuffers(named));
    // The failed flush used up the first fault, so a second one is armed for the flush that
    // closing performs on written bytes.
    InjectFileFault(FILE_FAULT_FLUSH, 1, u"Named.dat");
    EXPECT_TRUE(CloseHandle(other));
    EXPECT_FALSE(CloseHandle(named)) << "a close that loses written bytes fails";
    // Looks at the first write alone; what follows it after the failed second write is left open.
    EXPECT_EQ(device.ReadFile("Named.dat").substr(0, 4), "abcd");

    // Here a part of the name without its extension is enough to match. The same move is then
    // repeated and succeeds, which also shows that the failed one left its source in place.
    InjectFileFault(FILE_FAULT_RENAME, 1, u"Named");
    EXPECT_FALSE(MoveFileExW(u"\\Named.dat", u"\\Renamed.dat", 0));
    EXPECT_TRUE(MoveFileExW(u"\\Named.dat", u"\\Renamed.dat", 0));
    InjectFileFault(FILE_FAULT_WRITE, 0, nullptr);
    HANDLE again = open(u"\\Renamed.dat");
    EXPECT_TRUE(write(again)) << "nth 0 arms nothing";
    EXPECT_TRUE(CloseHandle(again));
}

TEST_F(FileFaultsTest, AReplacingMoveTakesTheTargetsPlaceUnlessItIsReadOnly)
{
    device.WriteFile("New.tmp", "new");
    device.WriteFile("Plan.vn3", "old");
    EXPECT_FALSE(MoveFileExW(u"\\New.tmp", u"\\PLAN.vn3", 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(SetFileAttributesW(u"\\Plan.vn3", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(MoveFileExW(u"\\New.tmp", u"\\PLAN.vn3", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The read-only mark has to go first, since the replace flag alone does not get past it.
    ASSERT_TRUE(SetFileAttributesW(u"\\Plan.vn3", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(MoveFileExW(u"\\New.tmp", u"\\PLAN.vn3", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    // A single entry proves two things: the temporary file is gone, and the target kept its stored
    // spelling although the move wrote it as PLAN.vn3.
    EXPECT_EQ(Names(device, ""), std::vector<std::string>{"Plan.vn3"}) << "the file keeps its name";
    EXPECT_EQ(device.ReadFile("Plan.vn3"), "new");
}
