/*
 * Checks how data files are read and replaced: a save writes to a temporary file beside the target
 * and takes the target's place only when it succeeds. The tests look at the result through the
 * host's file system and count the folder's entries, so that a leftover file is noticed even if
 * its name is unknown. Reading reports a missing file by its status.
 */
#include "data/DataFiles.h"

#include <fstream>
#include <vector>

#include "formats/WholeFileWriter.h"
#include "platform/device.h"
#include "platform/files.h"
#include "tests/data/DataFileTest.h"

namespace {

class DataFilesTest : public DataFileTest {};

} // namespace

TEST_F(DataFilesTest, WritesWholeFilesAndHonoursReadOnlyOnes)
{
    const std::u16string path = DataFilePath(u"Data.dat");
    std::string bytes;
    EXPECT_EQ(ReadDataFile(path, bytes), DataFileStatus::Missing);

    // The length is given because the text contains a zero. The next save is shorter, 5 bytes
    // after 7, so old bytes left at the end would show.
    ASSERT_TRUE(WriteDataFile(path, std::string("one\0two", 7)));
    ASSERT_TRUE(WriteDataFile(path, "three"));
    EXPECT_EQ(ReadDataFile(path, bytes), DataFileStatus::Read);
    EXPECT_EQ(bytes, "three");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath(u"Data.dat").parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";

    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // The read-only attribute makes the save fail and leaves the content as it was.
    EXPECT_FALSE(WriteDataFile(path, "four"));
    EXPECT_EQ(ReadFile(u"Data.dat"), "three");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST_F(DataFilesTest, AFailedWriterLeavesTheOldFile)
{
    const std::u16string path = DataFilePath(u"Page-1.bmp");
    ASSERT_TRUE(WriteDataFile(path, "old"));
    // The writer puts something into the temporary file before it reports failure, so there is a
    // partial file to remove.
    EXPECT_FALSE(WriteFileReplacing(path, [](const std::u16string& temporary) {
        std::ofstream(DevicePathToHost(temporary)) << "half";
        return false;
    }));
    EXPECT_EQ(ReadFile(u"Page-1.bmp"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath(u"Page-1.bmp").parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "the half-written file is gone";
}

TEST_F(DataFilesTest, TheTemporaryFileIsNoFileOfTheUsers)
{
    const std::u16string path = DataFilePath(u"Data.dat");
    // The name an earlier writer used for its temporary file.
    WriteFile(u"Data.dat.new", "mine");
    std::vector<std::u16string> temporaries;
    const auto writer = [&](bool succeed) {
        // The flag is captured by value because the returned function runs after the outer call
        // has ended, when its parameter no longer exists.
        return [&, succeed](const std::u16string& temporary) {
            temporaries.push_back(temporary);
            EXPECT_EQ(temporary.substr(0, path.size() + 1), path + u".");
            // The file already exists, empty, when the writer is called; file_size would throw for
            // a missing one.
            EXPECT_EQ(std::filesystem::file_size(DevicePathToHost(temporary)), 0u) << "made new for this save";
            std::ofstream(DevicePathToHost(temporary)) << "written";
            return succeed;
        };
    };
    EXPECT_FALSE(WriteFileReplacing(path, writer(false)));
    EXPECT_TRUE(WriteFileReplacing(path, writer(true)));
    EXPECT_TRUE(WriteFileReplacing(path, writer(true)));
    ASSERT_EQ(temporaries.size(), 3u);
    EXPECT_NE(temporaries[1], temporaries[2]) << "each save has a name of its own";
    EXPECT_EQ(ReadFile(u"Data.dat"), "written");
    // This name has the same beginning as the temporary names, yet the file must be neither reused
    // nor deleted.
    EXPECT_EQ(ReadFile(u"Data.dat.new"), "mine");
    // The two entries are Data.dat and the user's Data.dat.new.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath(u"Data.dat").parent_path()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file is left behind";
}

TEST_F(DataFilesTest, FindsFilesWhateverTheirCase)
{
    WriteFile(u"textlib.DAT", "abc");
    std::string bytes;
    EXPECT_EQ(ReadDataFile(DataFilePath(u"TextLib.dat"), bytes), DataFileStatus::Read);
    EXPECT_EQ(bytes, "abc");
}
