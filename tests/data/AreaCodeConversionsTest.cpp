/*
 * Checks the conversion of area definitions between the table's members, the sketch's records and
 * the desktop's area objects, in both directions. Most tests take a member of the built-in tree by
 * its code, convert it and compare the fields with literal values, and several convert the result
 * back. The way back does not restore each value exactly, since widths pass through whole pixels
 * and long texts are cut to their field. The built-in tree is shared by the tests and read-only,
 * so a test that changes a member works on a copy.
 */
#include "data/AreaCodeConversions.h"

#include <gtest/gtest.h>

#include "data/AreaDefineTable.h"

namespace {

// Searches depth-first, looking at a member before its children. The result points into the given
// vector and is valid while that vector is unchanged; it is null when no member has the code.
const VNFILE_DAT_MEMBER* FindIn(const std::vector<VNFILE_DAT_MEMBER>& members, std::string_view code)
{
    for (const VNFILE_DAT_MEMBER& member : members) {
        if (member.code.text == code)
            return &member;
        if (const VNFILE_DAT_MEMBER* child = FindIn(member.Children(), code))
            return child;
    }
    return nullptr;
}

// A definition of the built-in tree.
const VNFILE_DAT_MEMBER& BuiltIn(std::string_view code)
{
    // Built on the first call and kept until the program ends, so the references handed out by
    // BuiltIn stay valid across tests.
    static const VNFile_DATFile table = [] {
        VNFile_DATFile built;
        AREADEFINETABLE::BuildDefaultWithCustom(built);
        return built;
    }();
    const VNFILE_DAT_MEMBER* member = FindIn(table.Members(), code);
    // EXPECT_NE records a failure without leaving the function, and the next line dereferences the
    // pointer, so callers must pass a code that the built-in tree has.
    EXPECT_NE(member, nullptr) << code;
    return *member;
}

// EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
// function that returns a record.
AreaDefinition Full(const VNFILE_DAT_MEMBER& member)
{
    AreaDefinition record;
    EXPECT_TRUE(AreaCodeToRecordFull(&member, &record));
    return record;
}

} // namespace

TEST(AreaCodeConversions, BuiltInDefinitionToRecordAndBack)
{
    const AreaDefinition record = Full(BuiltIn("GLA1"));
    EXPECT_EQ(DefinitionText(record.code), u"GLA1");
    EXPECT_EQ(DefinitionText(record.name), u"First Floor");
    EXPECT_EQ(DefinitionText(record.description), u"Gross Living Area");
    EXPECT_EQ(record.linePen.Colour(), RGB(128, 128, 128));
    // The width in pixels is six times the table's width, rounded: 0.33 * 6 = 1.98 gives 2.
    EXPECT_EQ(record.linePen.width, 2);
    EXPECT_EQ(record.linePen.style, 0);
    EXPECT_EQ(record.fillBrush.Colour(), RGB(0, 0, 0));
    // The colour code 9001 arrives in the brush's filled field raised by 1000; it does not become
    // the brush's colour, which stays black.
    EXPECT_EQ(record.fillBrush.filled, 10001);
    EXPECT_EQ(record.positive, 1);
    EXPECT_EQ(record.autoSubtract, 0);
    EXPECT_EQ(record.factor, 1.0);
    EXPECT_EQ(record.value2, 0.5);
    EXPECT_EQ(record.lineWidth, 0.33);
    EXPECT_EQ(record.labelFont, DefaultLabelFont());
    EXPECT_EQ(record.dimensionFont.height, -11);

    VNFILE_DAT_MEMBER back;
    ASSERT_TRUE(RecordToAreaCode(&record, &back));
    EXPECT_EQ(back.code.text, "GLA1");
    EXPECT_EQ(back.name.Text(), "First Floor");
    EXPECT_EQ(back.colourCode, 9001);
    EXPECT_EQ(back.colourA, 9000);
    EXPECT_EQ(back.colourB, 0);
    // The way back starts from the 2 pixels of the pen, so 0.33 returns as 0.333..., although the
    // record also carries 0.33 in lineWidth.
    EXPECT_EQ(back.lineWidth, 2 / 6.0);
    EXPECT_EQ(back.lineType.Text(), "CONTINUOUS");
    EXPECT_EQ(back.shading, 1);
    EXPECT_EQ(back.value2, 0.5);

    const AreaDefinition site = Full(BuiltIn("SITE"));
    EXPECT_EQ(site.lineStyleCode, 1001);
    ASSERT_TRUE(RecordToAreaCode(&site, &back));
    EXPECT_EQ(back.lineStyleCode, 1);
}

TEST(AreaCodeConversions, LineWidthsRoundAwayFromZeroFromAHalf)
{
    // With six pixels to a unit, 0.25 gives 1.5 and rounds to 2, -0.25 gives -1.5 and rounds to
    // -2, and 0.24 gives 1.44 and rounds to 1. A width far beyond the integer range ends at a
    // fixed limit instead of overflowing.
    struct Case {
        double lineWidth;
        std::int32_t pixels;
    } cases[] = {{0.25, 2}, {0.5, 3}, {0.0, 0}, {0.33, 2}, {-0.25, -2}, {0.24, 1}, {1e300, 2147483646}};
    for (const Case& c : cases)
        EXPECT_EQ(LineWidthToPixels(c.lineWidth), c.pixels) << c.lineWidth;
}

TEST(AreaCodeConversions, SignModesAndNullArguments)
{
    VNFILE_DAT_MEMBER member = BuiltIn("BSMT");
    AreaDefinition record{};
    // The order of the rows matters because one record serves them all. Shading 7 keeps the
    // autoSubtract that the row before it left: 1 after shading 2, but 0 after shading 1.
    struct Case {
        std::uint8_t shading;
        std::uint8_t positive;
        std::uint8_t autoSubtract;
    } cases[] = {{0, 0, 0}, {2, 1, 1}, {7, 1, 1}, {1, 1, 0}, {7, 1, 0}};
    for (const Case& c : cases) {
        member.shading = c.shading;
        AreaCodeToRecord(member, record);
        EXPECT_EQ(record.positive, c.positive) << int(c.shading);
        EXPECT_EQ(record.autoSubtract, c.autoSubtract) << int(c.shading);
    }
    EXPECT_FALSE(AreaCodeToRecordFull(nullptr, &record));
    EXPECT_FALSE(AreaCodeToRecordFull(&member, nullptr));
    EXPECT_FALSE(RecordToAreaCode(nullptr, &member));
    EXPECT_FALSE(RecordToAreaCode(&record, nullptr));
}

TEST(AreaCodeConversions, RecordKeepsItsFontsAndLaterFields)
{
    AreaDefinition record{};
    // These four fields are set to values that a conversion would not produce by itself. The plain
    // conversion keeps the font and useDefaultStyles, the full one resets both, and neither
    // touches postCode or labelsLineColour.
    record.labelFont.height = -20;
    record.useDefaultStyles = 1;
    record.postCode = 1;
    record.labelsLineColour = 1;
    AreaCodeToRecord(BuiltIn("GAR"), record);
    EXPECT_EQ(record.labelFont.height, -20);
    EXPECT_EQ(record.useDefaultStyles, 1);
    EXPECT_EQ(record.linePen.Colour(), RGB(0, 128, 0));

    ASSERT_TRUE(AreaCodeToRecordFull(&BuiltIn("GAR"), &record));
    EXPECT_EQ(record.labelFont, DefaultLabelFont());
    EXPECT_EQ(record.useDefaultStyles, 0);
    EXPECT_EQ(record.postCode, 1) << "beyond the converted bytes";
    EXPECT_EQ(record.labelsLineColour, 1);
}

TEST(AreaCodeConversions, TextFieldsAlwaysEndInsideTheirField)
{
    VNFILE_DAT_MEMBER member = BuiltIn("OTH");
    // The record's code field holds 32 units, so 40 characters are cut to 31 and a closing zero at
    // index 31.
    member.code.text = std::string(40, 'C');
    AreaDefinition record{};
    AreaCodeToRecord(member, record);
    EXPECT_EQ(DefinitionText(record.code), std::u16string(31, u'C'));
    EXPECT_EQ(record.code[31], 0);
    EXPECT_EQ(DefinitionText(record.name), u"Storage");

    // A 20-character name fits the table's field as 19 characters with a
    // matching length byte; a 19-character one is kept whole.
    SetDefinitionText(record.name, u"ABCDEFGHIJKLMNOPQRST");
    SetDefinitionText(record.description, u"ABCDEFGHIJKLMNOPQRS");
    VNFILE_DAT_MEMBER back;
    ASSERT_TRUE(RecordToAreaCode(&record, &back));
    EXPECT_EQ(back.name.Text(), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(back.name.bytes[0], 19);
    EXPECT_EQ(back.description.Text(), "ABCDEFGHIJKLMNOPQRS");
    // A text that fills its field completely must come through FixStrings without losing its last
    // character.
    back.FixStrings();
    EXPECT_EQ(back.description.Text(), "ABCDEFGHIJKLMNOPQRS");
}

TEST(AreaCodeConversions, DesktopAreaRecords)
{
    VNF_AREA_OBJECT area;
    area.code.text = "GLA2";
    area.name.text = "Second Floor";
    area.description.text = "Gross Living Area";
    area.factor = 0.5;
    area.shading = 2;
    area.label3Index = 4;
    area.colourCode = 9003;
    area.colour = 5;

    AreaDefinition record{};
    record.postCode = 1;
    AreaToRecord(record, area);
    EXPECT_EQ(DefinitionText(record.code), u"GLA2");
    EXPECT_EQ(DefinitionText(record.name), u"Second Floor");
    EXPECT_EQ(record.postName, 1);
    EXPECT_EQ(record.postAreaCalc, 0);
    EXPECT_EQ(record.autoSubtract, 1);
    EXPECT_EQ(record.factor, 0.5);
    EXPECT_EQ(record.fillBrush.Colour(), RGB(0, 0, 255)) << "an indexed colour";
    EXPECT_EQ(record.fillBrush.filled, 10003);
    EXPECT_EQ(record.labelFont, DefaultLabelFont());
    EXPECT_EQ(record.postCode, 1);

    // With colour code 9003 the colour 5 was looked up as an index and gave blue. Here 0xFF is
    // taken as the colour itself, whose lowest byte is red.
    area.colourCode = 20;
    area.colour = 0x000000FF;
    AreaToRecord(record, area);
    EXPECT_EQ(record.fillBrush.Colour(), RGB(255, 0, 0)) << "a colour value";

    VNF_AREA_OBJECT back;
    RecordToArea(back, record);
    EXPECT_EQ(back.code.text, "GLA2");
    EXPECT_EQ(back.description.text, "Gross Living Area");
    EXPECT_EQ(back.shading, 2);
    EXPECT_EQ(back.colourCode, 20);
    EXPECT_EQ(back.colour, 0x000000FF);

    // The fill code returns as 10005 - 1000 = 9005, and the purple returns as its table code, also
    // 9005. With fill code 20 above, the red came back as a colour value, although red has a table
    // code too.
    record.fillBrush.filled = 10005;
    record.fillBrush.SetColour(RGB(128, 0, 128));
    RecordToArea(back, record);
    EXPECT_EQ(back.colourCode, 9005);
    EXPECT_EQ(back.colour, 9005);
}
