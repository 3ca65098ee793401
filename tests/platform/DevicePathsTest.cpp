/*
 * Translates names both ways between a device's backslash paths and the host's file system, with
 * DevicePathToHost and HostPathToDevice. Each test creates a TempDevice before converting, since
 * the expected results lie in that device's folder. A path that has no counterpart comes back
 * empty, in either direction.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

struct PathCase {
    const char16_t* device;
    const char* host; // relative to the device folder; "" for the folder itself, nullptr for refused
};

TEST(DevicePaths, MapsDevicePathsOntoTheDeviceFolderWhateverTheCase)
{
    TempDevice device;
    device.WriteFile("My Documents/Plan.vn3", "x");
    device.WriteFile("Program Files/Velumar/TextLib.dat", "x");

    // A parent step may climb back to the root but not past it: one after My Documents gives the
    // device folder itself, a second one is refused.
    const PathCase cases[] = {
        {u"\\", ""},
        {u"\\My Documents\\Plan.vn3", "My Documents/Plan.vn3"},
        {u"\\MY DOCUMENTS\\plan.VN3", "My Documents/Plan.vn3"},
        {u"\\my documents\\", "My Documents"},
        {u"/My Documents/plan.vn3", "My Documents/Plan.vn3"},
        {u"My Documents\\Plan.vn3", "My Documents/Plan.vn3"},
        {u"\\program files\\VELUMAR\\textlib.dat", "Program Files/Velumar/TextLib.dat"},
        // The first missing component and those after it keep their spelling.
        {u"\\my documents\\New Folder\\A.txt", "My Documents/New Folder/A.txt"},
        {u"\\My Documents\\.\\..\\Program Files\\.", "Program Files"},
        {u"\\My Documents\\..", ""},
        {u"\\..", nullptr},
        {u"\\My Documents\\..\\..\\etc\\passwd", nullptr},
        {u"\\bad:name", nullptr},
        {u"\\what?", nullptr},
        {u"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(std::u16string(c.device)).string());
        fs::path host = DevicePathToHost(c.device);
        if (c.host == nullptr) {
            EXPECT_TRUE(host.empty()) << host;
        } else {
            // The empty string needs its own branch: appending it to a path adds a trailing
            // separator, and the result would no longer equal the bare folder.
            EXPECT_EQ(host, *c.host ? device.Folder() / c.host : device.Folder());
        }
    }
}

TEST(DevicePaths, NamesDifferingInCaseOnlyResolveToOneEntry)
{
    TempDevice device;
    // These are two separate files only on a case-sensitive host file system.
    device.WriteFile("Data/a.TXT", "lower");
    device.WriteFile("Data/A.txt", "upper");
    // The exact spelling wins; otherwise the choice is stable.
    EXPECT_EQ(DevicePathToHost(u"\\Data\\a.TXT"), device.Host("Data/a.TXT"));
    EXPECT_EQ(DevicePathToHost(u"\\Data\\A.txt"), device.Host("Data/A.txt"));
    // Neither spelling exists exactly, so the test asks only that both reach the same file, not
    // which one.
    EXPECT_EQ(DevicePathToHost(u"\\data\\a.txt"), DevicePathToHost(u"\\DATA\\A.TXT"));
}

TEST(DevicePaths, HostPathsInsideTheDeviceBecomeDevicePaths)
{
    TempDevice device;
    device.WriteFile("My Documents/Plan.vn3", "x");
    EXPECT_EQ(HostPathToDevice(device.Host("My Documents/Plan.vn3")), u"\\My Documents\\Plan.vn3");
    EXPECT_EQ(HostPathToDevice(device.Folder()), u"\\");
    EXPECT_EQ(HostPathToDevice(device.Host("My Documents/../My Documents/x")), u"\\My Documents\\x");
    EXPECT_EQ(HostPathToDevice(device.Folder().parent_path()), u"");
    EXPECT_EQ(HostPathToDevice("/etc/passwd"), u"");
}

TEST(DevicePaths, TheRuntimeFolderDependsOnTheDevice)
{
    fs::path first;
    {
        TempDevice device;
        // Kept outside the block so that it can be compared after the first device is gone. The
        // folder exists on the host but lies outside the device's tree, hence the empty device
        // path.
        first = DeviceRuntimeFolder();
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(HostPathToDevice(first).empty());
    }
    TempDevice other;
    EXPECT_NE(DeviceRuntimeFolder(), first);
}

} // namespace
