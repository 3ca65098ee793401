// The names around a sketch file and the times it carries.
#include <gtest/gtest.h>

#include <string>

#include "sketch/SketchFileNames.h"
#include "sketch/SketchFileTimes.h"

// The extension has to match as a whole, in upper or lower case, and is looked for at the end of
// the last part of the path: "vnF2", a folder called "Jobs.vn3" and "a.vn3.bak" do not count.
TEST(SketchFileNames, TheExtensionChoosesTheFormat)
{
    const std::pair<std::u16string, bool> cases[] = {
        {u"\\Plan.vn2", true}, {u"\\Plan.VN3", true}, {u"\\Plan.VnF", true}, {u"\\Plan.vNf", true},
        {u"\\Plan.vnF2", false}, {u"\\Plan", false}, {u"\\Plan.pvn", false}, {u"\\Jobs.vn3\\Plan", false},
        {u"\\a.vn3.bak", false}, {u"", false},
    };
    for (const auto& [path, desktop] : cases)
        EXPECT_EQ(IsDesktopSketchPath(path), desktop) << std::string(path.begin(), path.end());
}

// Code 24 asks for .vn2 and code 32 for .vn3, while code 29 changes nothing. An extension that
// already fits keeps its case, as with "VN2" and "vN3", and a name without one gets none.
TEST(SketchFileNames, FixSketchExtensionMatchesTheFormatCode)
{
    struct Case {
        std::u16string path;
        std::int32_t code;
        std::u16string fixed;
    };
    const Case cases[] = {
        {u"\\Plan.VN2", 24, u"\\Plan.VN2"},
        {u"\\Plan.vnf", 24, u"\\Plan.vn2"},
        {u"\\Plan.vn3", 24, u"\\Plan.vn2"},
        {u"\\Plan.vN3", 32, u"\\Plan.vN3"},
        {u"\\Plan.vn2", 32, u"\\Plan.vn3"},
        {u"\\Plan.pvn", 32, u"\\Plan.vn3"},
        {u"\\Plan", 32, u"\\Plan"},
        {u"\\Plan.vn2", 29, u"\\Plan.vn2"},
        {u"\\Plan.vnf", 29, u"\\Plan.vnf"},
        // A "." in a folder name is not the file's extension.
        {u"\\Jobs.2004\\Plan", 32, u"\\Jobs.2004\\Plan"},
        {u"\\Jobs.2004\\Plan.x", 24, u"\\Jobs.2004\\Plan.vn2"},
    };
    for (const Case& c : cases) {
        // The path is changed in place, so a copy is used and the case stays readable for the
        // failure text.
        std::u16string path = c.path;
        FixSketchExtension(path, c.code);
        EXPECT_EQ(path, c.fixed) << std::string(c.path.begin(), c.path.end()) << " " << c.code;
    }
}

TEST(SketchFileNames, WorkbookAndImagesAreNamedAfterTheSketch)
{
    // For .vn2 and .vn3 the workbook's extension replaces the old one; the other extensions stay
    // and it is added behind them.
    EXPECT_EQ(SpreadsheetPathFor(u"\\Smith.vn3"), u"\\Smith.pxl");
    EXPECT_EQ(SpreadsheetPathFor(u"\\Smith.Vn2"), u"\\Smith.pxl");
    EXPECT_EQ(SpreadsheetPathFor(u"\\Smith.vnf"), u"\\Smith.vnf.pxl");
    EXPECT_EQ(SpreadsheetPathFor(u"\\Smith.pvn"), u"\\Smith.pvn.pxl");
    EXPECT_EQ(PageImageBase("\\Smith.vn3"), "\\Smith");
    EXPECT_EQ(PageImageBase("\\Jobs.2004\\Plan"), "\\Jobs.2004\\Plan");
    EXPECT_EQ(PageImageBase("\\Jobs.2004\\Plan.vn3"), "\\Jobs.2004\\Plan");
    EXPECT_EQ(WithExtension(u"\\Plan.pvn", u".vn3"), u"\\Plan.vn3");
    EXPECT_EQ(WithExtension(u"\\Plan", u".vn3"), u"\\Plan.vn3");
}

TEST(SketchFileTimes, StampsAndDatesConvertBothWays)
{
    FILETIME time{};
    // Day 366 is 1 January 1601, where file times begin, so just the seconds count: 86399 of them
    // in steps of 100 nanoseconds give 863990000000.
    DaysToFileTime(time, 366, 86399);
    EXPECT_EQ(FileTimeValue(time), 863990000000ull);
    std::int32_t days = 0;
    std::int32_t seconds = 0;
    FileTimeToDays(days, seconds, time);
    EXPECT_EQ(days, 366);
    EXPECT_EQ(seconds, 86399);

    DateFields date;
    FileTimeToDateFields(date, time);
    EXPECT_EQ(date.year, 1601);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(date.hour, 23);
    EXPECT_EQ(date.second, 59);

    const DateFields saved{2024, 2, 29, 13, 45, 7, 250};
    DateFieldsToFileTime(time, saved);
    FileTimeToDateFields(date, time);
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(date.millisecond, 250);

    // A stamp before 1601 has no calendar date: zero fields, never garbage.
    DaysToFileTime(time, 10, 0);
    // The fields start out with a real date, so the zeros show that the call clears them.
    date = saved;
    FileTimeToDateFields(date, time);
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.month, 0);
    DateFieldsToFileTime(time, DateFields{});
    EXPECT_EQ(FileTimeValue(time), 0u);
}
