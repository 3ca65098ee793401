// Desktop streams over device files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "DesktopBytes.h"
#include "formats/DesktopLists.h"
#include "formats/DesktopStrings.h"
#include "formats/FileStream.h"
#include "platform/device.h"

namespace {

// A fresh device folder for each test.
class FileStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Remembered before the change, because TearDown has to give the former folder back.
        previous_ = DeviceFolder();
        folder_ = std::filesystem::temp_directory_path() /
                  ("velumar-formats-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        SetDeviceFolder(folder_);
    }
    void TearDown() override
    {
        // Goes back to the former folder first, so that the device folder does not name a
        // directory that has been deleted.
        SetDeviceFolder(previous_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

// Taking i modulo 10 keeps each text at three characters, so an item always takes five bytes: two
// of overhead and the text. The boundary sums below rely on this.
VNFILE_LIST<VNFILE_6VLPSTRING> ManyTexts(int count)
{
    VNFILE_LIST<VNFILE_6VLPSTRING> list;
    for (int i = 0; i < count; ++i) {
        list.items.emplace_back("t" + std::to_string(i % 10) + "x");
    }
    return list;
}

TEST_F(FileStreamTest, ListsRoundTripThroughAFileAcrossBufferBoundaries)
{
    // 1 + 819 * 5 = 4096: the 820th item starts exactly on a buffer boundary.
    const auto list = ManyTexts(2000);
    {
        FileOutStream out(u"\\Texts.dat");
        ASSERT_TRUE(out.IsOpen());
        list.Write(out);
        // Closing reports whether the writing succeeded, and comes before the host reads the file.
        EXPECT_TRUE(out.Close());
    }
    const Bytes expected = WriteBytes(list);
    std::ifstream host(folder_ / "Texts.dat", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(host), {}), expected);

    // Other letter case than at writing: device paths are matched without regard to it.
    FileInStream in(u"\\TEXTS.DAT");
    ASSERT_TRUE(in.IsOpen());
    EXPECT_EQ(in.Remaining(), expected.size());
    VNFILE_LIST<VNFILE_6VLPSTRING> back;
    back.Read(in);
    EXPECT_EQ(back.items, list.items);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Truncated());
}

TEST_F(FileStreamTest, StepBackBehindTheBuffer)
{
    const auto list = ManyTexts(2000);
    {
        FileOutStream out(u"\\Texts.dat");
        // No call to Close here; leaving the scope has to write out what is still buffered.
        list.Write(out);
    }
    const Bytes expected = WriteBytes(list);
    FileInStream in(u"\\Texts.dat");
    // 4100 bytes reach past the boundary at 4096, so going back 10 to 4090 lands in data the
    // buffer has already left.
    Bytes head(4100);
    ASSERT_TRUE(in.ReadBytes(head.data(), head.size()));
    in.StepBack(10);
    EXPECT_EQ(in.Position(), 4090u);
    std::uint8_t byte = 0;
    ASSERT_TRUE(in.Get(byte));
    EXPECT_EQ(byte, expected[4090]);
}

TEST_F(FileStreamTest, MissingFilesAndFailedWrites)
{
    FileInStream missing(u"\\Nowhere\\a.vnp");
    EXPECT_FALSE(missing.IsOpen());
    std::int32_t value = 5;
    EXPECT_FALSE(missing.Get(value));
    // A failed read leaves the caller's value as it was.
    EXPECT_EQ(value, 5);

    FileOutStream nowhere(u"\\Nowhere\\a.vnp");
    // The stream never opened, so this write has to be remembered as a failure, which Close then
    // reports as well.
    nowhere.Put(std::int32_t{1});
    EXPECT_TRUE(nowhere.Failed());
    EXPECT_FALSE(nowhere.Close());
}

} // namespace
