// The workbook writer: golden bytes spelt out from the record layouts, the
// limits of the fields, and saving whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "formats/MemoryStream.h"
#include "formats/SpreadsheetWorkbook.h"
#include "platform/files.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns hexadecimal numbers separated by blanks into bytes, so "42 E4" gives 0x42 and 0xE4.
// Reading stops at the first word that is not hexadecimal, so a typing error shortens the expected
// bytes and shows up as a mismatch.
Bytes Hex(const char* text)
{
    Bytes bytes;
    std::istringstream in(text);
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// Writes to memory the same bytes that Save puts into a file. The workbook is const here, so a
// test can take its bytes before and after a change.
Bytes Serialized(const SpreadsheetWorkbook& workbook)
{
    MemoryOutStream out;
    workbook.Serialize(out);
    return out.Take();
}

// The global part of every workbook up to the sheets' name records.
constexpr const char* GlobalStart =
    "09 0F 01 05 00 "                                                   // BOF of the workbook
    "42 E4 04 8C 01 00 01 00 "                                          // the constant trailer
    "3D 1F 00 00 00 "                                                   // WINDOW1
    "31 C8 00 00 00 FF 00 90 01 00 00 00 00 00 00 06 "                  // FONT, 200, 400, 6 units
    "54 00 61 00 68 00 6F 00 6D 00 61 00 "                              // Tahoma
    "E0 00 00 00 00 FF FF FF FF 02 00 30 00 FF 00 FF 00 FF FF FF FF 00 00 "; // XF

// 5 + 7 + 10 + 5 = 27 bytes in front of the cells of a sheet.
constexpr const char* SheetStart =
    "09 0F 01 10 00 "               // BOF of a sheet
    "55 00 00 00 09 00 00 "         // DEFCOLWIDTH
    "7D 00 00 FF 00 00 09 00 00 00 " // COLINFO
    "25 00 00 FF 00 ";              // DEFAULTROWHEIGHT

// 6 + 10 + 1 = 17 bytes after the cells. Together with the start an empty sheet takes 44.
constexpr const char* SheetEnd =
    "3E 00 00 00 00 00 "             // WINDOW2
    "1D 00 00 00 00 00 00 00 00 00 " // SELECTION
    "0A ";                           // EOF

// Without sheets the 69 bytes of the global start are followed directly by the end byte 0A, which
// makes 70.
TEST(PocketExcelWorkbook, AnEmptyWorkbookIsItsGlobalPart)
{
    SpreadsheetWorkbook workbook;
    const Bytes bytes = Serialized(workbook);
    EXPECT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes, Hex((std::string(GlobalStart) + "0A").c_str()));
}

TEST(PocketExcelWorkbook, GoldenBytesOfASmallWorkbook)
{
    SpreadsheetWorkbook workbook;
    SpreadsheetWorkbook::Sheet* first = workbook.AddSheet(u"Sheet 1");
    // The first pointer is still used after this call, so adding a sheet must not move those
    // already there.
    SpreadsheetWorkbook::Sheet* second = workbook.AddSheet(u"m\u00B2");
    ASSERT_TRUE(first && second);
    // Texts are set first; the numbers still come first in the file.
    EXPECT_TRUE(first->SetLabel(u"ft", 0, 1));
    // An empty text is still a cell: it gets a record with length 0.
    EXPECT_TRUE(first->SetLabel(u"", 2, 0));
    EXPECT_TRUE(first->SetNumber(1.5, 300, 2));
    // The highest row and column that the 16-bit and 8-bit fields can hold.
    EXPECT_TRUE(first->SetNumber(-2.0, 65535, 255));
    EXPECT_TRUE(second->SetLabel(u"\u00B2", 1, 12));
    EXPECT_TRUE(second->SetLabel(u"\u00B2", 1, 12)) << "a cell set twice";

    // The name records of both sheets come first, then the end of the global part, then the sheets
    // in the order they were added. Numbers are stored low byte first, so row 300, 0x012C, reads
    // 2C 01. The cell set twice appears as two records, as the second does not replace the first.
    const std::string expected = std::string(GlobalStart) +
        "85 00 07 53 00 68 00 65 00 65 00 74 00 20 00 31 00 " // Sheet 1
        "85 00 02 6D 00 B2 00 "                               // m²
        "0A " +
        SheetStart +
        "03 2C 01 02 00 00 00 00 00 00 00 00 F8 3F " // 1.5 at row 300, column 2
        "03 FF FF FF 00 00 00 00 00 00 00 00 00 C0 " // -2 at row 65535, column 255
        "04 00 00 01 00 00 02 00 66 00 74 00 "       // "ft" at row 0, column 1
        "04 02 00 00 00 00 00 00 " +                 // "" at row 2, column 0
        SheetEnd + SheetStart +
        "04 01 00 0C 00 00 01 00 B2 00 "
        "04 01 00 0C 00 00 01 00 B2 00 " +
        SheetEnd;
    EXPECT_EQ(Serialized(workbook), Hex(expected.c_str()));
}

TEST(PocketExcelWorkbook, SheetsAreFoundByNameAndNeverAddedTwice)
{
    SpreadsheetWorkbook workbook;
    SpreadsheetWorkbook::Sheet* sheet = workbook.AddSheet(u"Sheet 1");
    ASSERT_NE(sheet, nullptr);
    sheet->SetNumber(4.0, 0, 0);
    // A name already taken gives a null pointer, not the existing sheet; FindSheet is the way to
    // that one.
    EXPECT_EQ(workbook.AddSheet(u"Sheet 1"), nullptr);
    EXPECT_EQ(workbook.FindSheet(u"Sheet 1"), sheet);
    EXPECT_EQ(workbook.FindSheet(u"sheet 1"), nullptr) << "names compare exactly";
    EXPECT_EQ(sheet->GetName(), u"Sheet 1");
    // 70 for the global part, 3 + 7 * 2 = 17 for the name record, 44 for the empty sheet, and 14
    // for a number: 6 bytes of type, position and format, then the double.
    EXPECT_EQ(Serialized(workbook).size(), 70u + 17u + 44u + 14u) << "one sheet, its one number";
}

// What a field cannot count is refused rather than cut or wrapped into
// another cell, and nothing of it reaches the file.
TEST(PocketExcelWorkbook, WhatTheFieldsCannotHoldIsRefused)
{
    SpreadsheetWorkbook workbook;
    // The name's length is stored in one byte, so 255 characters fit and 256 would wrap to 0.
    EXPECT_EQ(workbook.AddSheet(std::u16string(256, u'n')), nullptr);
    EXPECT_EQ(workbook.FindSheet(std::u16string(256, u'n')), nullptr);
    SpreadsheetWorkbook::Sheet* sheet = workbook.AddSheet(std::u16string(255, u'n'));
    ASSERT_NE(sheet, nullptr);
    // Taken before the refused calls; equal bytes afterwards show that these left no trace.
    const Bytes before = Serialized(workbook);

    struct Cell {
        std::int32_t row;
        std::int32_t column;
    };
    // One step outside each limit: a row must be 0 to 65535 and a column 0 to 255. Cut to its
    // field, row 65536 would land in row 0.
    for (Cell cell : {Cell{65536, 0}, Cell{-1, 0}, Cell{0, 256}, Cell{0, -1}}) {
        EXPECT_FALSE(sheet->SetNumber(1.0, cell.row, cell.column)) << cell.row << "," << cell.column;
        EXPECT_FALSE(sheet->SetLabel(u"x", cell.row, cell.column)) << cell.row << "," << cell.column;
    }
    // A text's length has 16 bits, so 65535 characters is the longest that fits, as accepted
    // below.
    EXPECT_FALSE(sheet->SetLabel(std::u16string(65536, u'x'), 0, 0));
    EXPECT_EQ(Serialized(workbook), before);

    EXPECT_TRUE(sheet->SetLabel(std::u16string(65535, u'x'), 0, 0));
    const Bytes after = Serialized(workbook);
    // The record has 8 bytes before its text and 2 for each character. The check also keeps the
    // two indexes below in range.
    ASSERT_EQ(after.size(), before.size() + 8 + 2 * 65535);
    // The sheet's closing 17 bytes move behind the new record, so it begins at the old size less
    // 17, with its length at offsets 6 and 7.
    EXPECT_EQ(after[before.size() - 17 + 6], 0xFF) << "the length's low byte";
    EXPECT_EQ(after[before.size() - 17 + 7], 0xFF);
}

class WorkbookFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        SpreadsheetWorkbook::Sheet* sheet = workbook.AddSheet(u"Sheet 1");
        ASSERT_NE(sheet, nullptr);
        sheet->SetNumber(600.0, 1, 3);
        sheet->SetLabel(u"ft\u00B2", 1, 4);
    }

    // The expected content of a saved file, as a string so that it compares directly with what the
    // device's ReadFile returns.
    std::string FileBytes() const
    {
        const Bytes bytes = Serialized(workbook);
        return {bytes.begin(), bytes.end()};
    }
    bool Exists(std::string_view relative) const { return std::filesystem::exists(device.Host(relative)); }
    // Nothing but the kept workbook in the device's root: no temporary file.
    bool OnlyKeptIsLeft() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(device.Folder())) {
            const std::string name = entry.path().filename().string();
            // Looks at names that begin with "Kept.pxl", such as that name with a suffix added;
            // entries with other names do not count.
            if (name.rfind("Kept.pxl", 0) == 0 && name != "Kept.pxl")
                return false;
        }
        return true;
    }

    TempDevice device;
    SpreadsheetWorkbook workbook;
};

TEST_F(WorkbookFileTest, SavingWritesOrReplacesTheWholeFile)
{
    // The folder has to exist first, because Save does not create it, as the last case of the next
    // test shows.
    ASSERT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
    ASSERT_TRUE(workbook.Save(u"\\My Documents\\House.pxl"));
    EXPECT_EQ(device.ReadFile("My Documents/House.pxl"), FileBytes());

    // Far longer than the new workbook of 70 + 17 + 44 + 14 + 14 = 159 bytes, so a leftover tail
    // of the old file would show.
    device.WriteFile("My Documents/Old.pxl", std::string(5000, 'o'));
    // Spelt in other letter case, it still has to replace Old.pxl; a file of its own would raise
    // the count below to three.
    ASSERT_TRUE(workbook.Save(u"\\my documents\\OLD.PXL"));
    EXPECT_EQ(device.ReadFile("My Documents/Old.pxl"), FileBytes()) << "replaced whole, not overwritten in part";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(device.Host("My Documents")),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file is left";
}

TEST_F(WorkbookFileTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    const std::string old = "the workbook of the last save";
    device.WriteFile("Kept.pxl", old);

    // The space runs out in the middle of the workbook.
    {
        // The workbook needs 159 bytes, so the limit of 100 is hit partway through. It applies
        // within this block only and is lifted before the old file is checked.
        FileSizeLimit full(100);
        EXPECT_FALSE(workbook.Save(u"\\Kept.pxl"));
    }
    EXPECT_EQ(device.ReadFile("Kept.pxl"), old);
    EXPECT_TRUE(OnlyKeptIsLeft());

    // The file cannot be replaced.
    ASSERT_TRUE(SetFileAttributesW(u"\\Kept.pxl", FILE_ATTRIBUTE_READONLY));
    // There is room to write this time; it is the read-only target that makes the save fail, and
    // the temporary file has to be gone here too.
    EXPECT_FALSE(workbook.Save(u"\\Kept.pxl"));
    ASSERT_TRUE(SetFileAttributesW(u"\\Kept.pxl", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(device.ReadFile("Kept.pxl"), old);
    EXPECT_TRUE(OnlyKeptIsLeft());

    // No folder to write into.
    EXPECT_FALSE(workbook.Save(u"\\Missing\\Book.pxl"));
    EXPECT_FALSE(Exists("Missing"));
}

} // namespace
