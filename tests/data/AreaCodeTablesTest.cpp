/*
 * Runs the lookups for colours, line types, fill codes and line style codes over literal pairs, in
 * both directions. The lookups are plain functions without shared state, so the tests need no
 * fixture and no order. Unknown input gives a neutral result, 0 or the continuous line, and for
 * line types the two directions are not inverses of each other.
 */
#include "data/AreaCodeTables.h"

#include <gtest/gtest.h>

#include <string>

TEST(AreaCodeTables, ColoursAndTheirCodes)
{
    struct Case {
        int code;
        COLORREF colour;
    } cases[] = {{1, RGB(255, 0, 0)},      {2, RGB(255, 255, 0)},    {3, RGB(0, 255, 0)},     {4, RGB(0, 255, 255)},
                 {5, RGB(0, 0, 255)},      {6, RGB(255, 0, 255)},    {7, RGB(255, 255, 255)}, {9000, RGB(128, 128, 128)},
                 {9001, RGB(128, 0, 0)},   {9002, RGB(0, 128, 0)},   {9003, RGB(128, 128, 0)}, {9004, RGB(0, 0, 128)},
                 {9005, RGB(128, 0, 128)}, {9006, RGB(0, 128, 128)}, {9007, RGB(192, 192, 192)}};
    // Each row is checked both ways, so no two codes of this list may share a colour.
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromIndex(c.code), c.colour) << c.code;
        EXPECT_EQ(ColorToCode(c.colour), c.code) << c.code;
    }
    EXPECT_EQ(ColorFromIndex(8), 0u);
    EXPECT_EQ(ColorFromIndex(0), 0u);
    // A colour outside the table gives 0, and so does black; code 0 therefore does not tell the
    // two apart.
    EXPECT_EQ(ColorToCode(RGB(18, 52, 86)), 0);
    EXPECT_EQ(ColorToCode(RGB(0, 0, 0)), 0);
}

TEST(AreaCodeTables, LineTypesAreNotMirrorImages)
{
    struct Named {
        std::int32_t code;
        const char* name;
    } names[] = {{0, "CONTINUOUS"},   {1, "DASHED2"},    {2, "CONTINUOUS"}, {1000, "CONTINUOUS"}, {1001, "BORDER2"},
                 {1002, "DASHDOT"},   {1003, "DASHDOT2"}, {1004, "DASHDOTX2"}, {1005, "DASHED"},   {1006, "DASHED2"},
                 {1007, "DASHEDX2"},  {1008, "DOT"},      {1009, "DOT2"},    {1010, "DOTX2"},      {1011, "CONTINUOUS"},
                 {-1, "CONTINUOUS"}};
    for (const Named& n : names)
        EXPECT_STREQ(LineTypeName(n.code), n.name) << n.code;

    // Going through the name can change a code: 1005 is named DASHED, DASHED reads as 1, and 1 is
    // named DASHED2, which reads as 1006. Names are matched with their case, so "dashed" falls
    // back to 0.
    struct Coded {
        const char* name;
        std::int32_t code;
    } codes[] = {{"CONTINUOUS", 0}, {"BORDER2", 1001}, {"DASHDOT", 1002}, {"DASHDOT2", 1003}, {"DASHDOTX2", 1004},
                 {"DASHED", 1},     {"DASHED2", 1006}, {"DASHEDX2", 1007}, {"DOT", 1008},     {"DOT2", 1009},
                 {"DOTX2", 1010},   {"dashed", 0},     {"", 0},            {"HIDDEN", 0}};
    for (const Coded& c : codes)
        EXPECT_EQ(LineTypeFromName(c.name), c.code) << c.name;
}

TEST(AreaCodeTables, FillAndLineStyleCodes)
{
    // The pairs -1 with 0 and 6 with 1 are special cases; the other codes shown here move by 1000.
    EXPECT_EQ(FillCodeToRecord(-1), 0);
    EXPECT_EQ(FillCodeToRecord(6), 1);
    EXPECT_EQ(FillCodeToRecord(9001), 10001);
    // As an unsigned 16-bit value -2 is 65534, which gives 66534 in the record.
    EXPECT_EQ(FillCodeToRecord(-2), 65534 + 1000) << "taken unsigned";
    EXPECT_EQ(FillCodeFromRecord(0), -1);
    EXPECT_EQ(FillCodeFromRecord(1), 6);
    EXPECT_EQ(FillCodeFromRecord(10001), 9001);

    EXPECT_EQ(LineStyleCodeToRecord(0), 0);
    EXPECT_EQ(LineStyleCodeToRecord(1), 1001);
    EXPECT_EQ(LineStyleCodeToRecord(255), 1255);
    EXPECT_EQ(LineStyleCodeFromRecord(0), 0);
    EXPECT_EQ(LineStyleCodeFromRecord(2), 0);
    // Record codes up to 1000 give 0, and subtraction starts above that: 1001 gives 1.
    EXPECT_EQ(LineStyleCodeFromRecord(999), 0);
    EXPECT_EQ(LineStyleCodeFromRecord(1001), 1);
    EXPECT_EQ(LineStyleCodeFromRecord(1000), 0);
}
