/*
 * Checks how lengths and areas turn into text. Table rows go through FormatMeasure,
 * FormatByRoundingMode and TrimTrailingZeros, and the UTF-16 results are narrowed to UTF-8 so that
 * they compare with plain literals. The unit test feeds DisplayLength or DisplayArea into
 * FormatMeasure, so conversion comes before rounding.
 */
#include "geometry/MeasureText.h"

#include <gtest/gtest.h>

#include "geometry/Numeric.h"
#include "platform/strings.h"

namespace {

std::string Narrow(const std::u16string& text)
{
    return Utf16ToUtf8(text);
}

TEST(MeasureText, FormatMeasureByDecimalsAndStripping)
{
    // Halves round away from zero, even where the product lies just below one: 1.005 at two
    // decimals gives 1.01. Zero decimals still show one digit, so 12.34 gives 12.3.
    const struct {
        double x;
        std::int32_t decimals;
        bool strip;
        const char* expected;
    } cases[] = {
        {12.5, 2, true, "12.5"},    {12, 2, true, "12"},         {0.004, 2, true, "0"},
        {12.5, 2, false, "12.50"},  {12, 2, false, "12.00"},     {0.004, 2, false, "0.00"},
        {12.34, 0, false, "12.3"},  {12.25, 1, false, "12.3"},   {-12.25, 1, false, "-12.3"},
        {0.125, 2, false, "0.13"},  {-0.125, 2, false, "-0.13"}, {2.0625, 3, false, "2.063"},
        {1.005, 2, false, "1.01"},  {7.0, 3, true, "7"},         {1234.5678, 3, true, "1234.568"},
        // Negative values that round to zero keep their sign.
        {-0.004, 2, false, "-0.00"}, {-0.004, 2, true, "-0"},     {-0.04, 1, true, "-0"},
        {-0.4, 0, false, "-0.4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(FormatMeasure(c.x, c.decimals, c.strip)), c.expected)
            << c.x << " " << c.decimals << " " << c.strip;
}

TEST(MeasureText, FormatMeasureInFeetAndMetres)
{
    // A 10 ft side shown by an object of unit code 1, and its 100 sq ft area.
    EXPECT_EQ(Narrow(FormatMeasure(DisplayLength(10, 1), 4, true)), "3.048");
    // 10 ft is 3.048 m, which two decimals round up to 3.05.
    EXPECT_EQ(Narrow(FormatMeasure(DisplayLength(10, 1), 2, true)), "3.05");
    EXPECT_EQ(Narrow(FormatMeasure(DisplayArea(100, 1), 2, false)), "9.29");
    EXPECT_EQ(Narrow(FormatMeasure(DisplayLength(10, 0), 2, false)), "10.00");
    EXPECT_EQ(Narrow(FormatMeasure(DisplayArea(12.5 * 8, 0), 1, true)), "100");
}

TEST(MeasureText, FormatByRoundingMode)
{
    // The value goes to the nearest step of its mode: 7.13 is 28.52 quarters, so it becomes 29
    // quarters, or 7.25. Mode 9 leaves 2.5 as it is. Unlike in FormatMeasure, a negative value
    // that rounds to zero loses its sign.
    const struct {
        std::int32_t mode;
        double x;
        const char* expected;
    } cases[] = {
        {ROUND_QUARTER, 7.13, "7.25"}, {ROUND_HALF, 7.74, "7.5"},  {ROUND_NONE, 7.1, "7.1"},
        {ROUND_WHOLE, 7.5, "8"},       {ROUND_WHOLE, -7.5, "-8"},  {ROUND_TENTH, 7.25, "7.3"},
        {ROUND_QUARTER, 12, "12"},     {ROUND_HALF, 7.76, "8"},    {9, 2.5, "2.5"},
        {ROUND_NONE, 1.0 / 3, "0.333333"},
        {ROUND_WHOLE, -0.4, "0"},      {ROUND_QUARTER, -0.1, "0"}, {ROUND_NONE, -1e-9, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(FormatByRoundingMode(c.mode, c.x)), c.expected) << c.mode << " " << c.x;
}

TEST(MeasureText, TrimTrailingZeros)
{
    // Zeros go only after a decimal point, and a point left bare goes with them.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"12.500", u"12.5"}, {u"12.000", u"12"}, {u"100.", u"100"}, {u"100", u"100"},
        {u"12.5", u"12.5"},   {u"", u""},         {u"0.0", u"0"},
    };
    for (const auto& c : cases) {
        // Trimming works in place, so the table's literal is copied first.
        std::u16string text = c.text;
        TrimTrailingZeros(text);
        EXPECT_EQ(text, c.expected) << Narrow(c.text);
    }
}

} // namespace
