#include "formats/DesktopAreaCodeTable.h"

#include <gtest/gtest.h>

#include "tests/formats/DesktopBytes.h"

namespace {

// A short text field: length byte, characters, zero fill to size bytes.
ByteImage& ShortField(ByteImage& image, std::string_view text, std::size_t size)
{
    image.u8(static_cast<unsigned>(text.size())).chars(text).zeros(size - 1 - text.size());
    return image;
}

VNFILE_DAT_MEMBER Custom()
{
    VNFILE_DAT_MEMBER member;
    member.code.text = "CUST";
    member.factor = 1.0;
    member.shading = 1;
    member.name.Set("Custom");
    member.description.Set("Customizable Area");
    member.lineWidth = 0.25;
    member.value2 = 0.5;
    member.lineType.Set("CONTINUOUS");
    member.colourCode = 9001;
    member.colourA = 5;
    member.colourB = 7;
    member.showLabel3 = 1;
    member.showLabel2 = 2;
    member.lineStyleCode = 3;
    member.flag4 = 4;
    return member;
}

// The member "CUST" as the layout gives it, up to its gated fields.
ByteImage CustomFixedPart()
{
    ByteImage image;
    image.str6("CUST").f64(1.0).u8(1);
    ShortField(image, "Custom", 21);
    ShortField(image, "Customizable Area", 21);
    image.f64(0.25).f64(0.5);
    ShortField(image, "CONTINUOUS", 33);
    image.i16(9001).i16(5).i16(7).u8(1).u8(2).u8(3);
    return image;
}

Bytes HeaderBytes(const VNFile_DATFile& table)
{
    return WriteBytes(table.header);
}

} // namespace

TEST(DesktopAreaCodeTable, VersionFiveTableMatchesTheLayoutByteForByte)
{
    VNFile_DATFile table;
    table.Members().push_back(Custom());
    table.SetVersion(5, 272);

    ByteImage expected;
    expected.append(HeaderBytes(table)).u8(0).i32(0).u8(1);
    expected.append(CustomFixedPart().bytes).u8(4).u8(6).u8(0).u8(1).u8(0).u8(0);

    const Bytes written = WriteBytes(table);
    EXPECT_EQ(HeaderBytes(table).size(), 107u);
    EXPECT_EQ(written.size(), 234u);
    EXPECT_EQ(written, expected.bytes);
}

TEST(DesktopAreaCodeTable, MemberFieldsFollowTheirVersionGates)
{
    struct Case {
        std::uint8_t version;
        bool flag4;
        bool extraText;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {5, true, true}};
    for (const Case& c : cases) {
        VNFILE_DAT_MEMBER member = Custom();
        member.extraText.text = "note";
        member.SetVersion(c.version, 0);

        ByteImage expected = CustomFixedPart();
        if (c.flag4)
            expected.u8(4);
        if (c.extraText)
            expected.str6("note");
        expected.u8(1).u8(0);
        EXPECT_EQ(WriteBytes(member), expected.bytes) << int(c.version);

        VNFILE_DAT_MEMBER read = ReadAtVersion<VNFILE_DAT_MEMBER>(expected.bytes, c.version);
        EXPECT_EQ(read.flag4, c.flag4 ? 4 : 0) << int(c.version);
        EXPECT_EQ(read.extraText.text, c.extraText ? "note" : "") << int(c.version);
        EXPECT_EQ(read.lineType.Text(), "CONTINUOUS");
        EXPECT_EQ(read.colourB, 7);
    }
}

TEST(DesktopAreaCodeTable, OlderTablesHaveNoTableFields)
{
    VNFile_DATFile table;
    table.Members().push_back(Custom());
    table.SetVersion(3, 0);
    const Bytes written = WriteBytes(table);
    const std::size_t header = HeaderBytes(table).size();
    ASSERT_GT(written.size(), header);
    EXPECT_EQ(written[header], 1) << "the members list follows the header directly";

    VNFile_DATFile read;
    ReadBytesInto(read, written);
    EXPECT_EQ(read.GetVersion(), 3);
    ASSERT_EQ(read.Members().size(), 1u);
    EXPECT_EQ(read.Members()[0].flag4, 4);
}

TEST(DesktopAreaCodeTable, NewerTablesReadOnlyTheirHeader)
{
    VNFile_DATFile table;
    table.Members().push_back(Custom());
    table.SetVersion(6, 272);
    const Bytes written = WriteBytes(table);
    EXPECT_EQ(written, HeaderBytes(table));

    ByteImage withMore;
    withMore.append(written).u8(0).i32(0).u8(1).append(CustomFixedPart().bytes);
    VNFile_DATFile read;
    EXPECT_EQ(ReadBytesInto(read, withMore.bytes), written.size());
    EXPECT_TRUE(read.Members().empty());
}

TEST(DesktopAreaCodeTable, ShortTextsStayTerminatedInsideTheirFields)
{
    struct Case {
        unsigned lengthByte;
        std::string_view expected;
    } cases[] = {{25, "ABCDEFGHIJKLMNOPQRS"}, {19, "ABCDEFGHIJKLMNOPQRS"}, {3, "ABC"}, {0, "ABCDEFGHIJKLMNOPQRS"}};
    for (const Case& c : cases) {
        ByteImage image;
        image.str6("X").f64(1.0).u8(0).u8(c.lengthByte).chars("ABCDEFGHIJKLMNOPQRST");
        ShortField(image, "", 21).f64(0).f64(0);
        ShortField(image, "", 33).i16(0).i16(0).i16(0).u8(0).u8(0).u8(0).u8(1).u8(0);
        VNFILE_DAT_MEMBER read = ReadAtVersion<VNFILE_DAT_MEMBER>(image.bytes, 1);
        EXPECT_EQ(read.name.Text(), c.expected) << c.lengthByte;
        EXPECT_EQ(read.name.bytes[0], static_cast<char>(c.lengthByte)) << "the length byte is kept";
    }
}

TEST(DesktopAreaCodeTable, TreesRoundTripAndCopyDeeply)
{
    VNFile_DATFile table;
    VNFILE_DAT_MEMBER top = Custom();
    VNFILE_DAT_MEMBER middle = Custom();
    middle.code.text = "MID";
    VNFILE_DAT_MEMBER leaf = Custom();
    leaf.code.text = "LEAF";
    middle.Children().push_back(leaf);
    top.Children().push_back(middle);
    table.Members().push_back(top);
    table.SetVersion(5, 272);
    const Bytes written = WriteBytes(table);

    VNFile_DATFile read;
    ReadBytesInto(read, written);
    ASSERT_EQ(read.Members().size(), 1u);
    ASSERT_EQ(read.Members()[0].Children().size(), 1u);
    ASSERT_EQ(read.Members()[0].Children()[0].Children().size(), 1u);
    EXPECT_EQ(read.Members()[0].Children()[0].Children()[0].code.text, "LEAF");

    VNFile_DATFile copy;
    copy = read;
    read.Members()[0].Children()[0].code.text = "CHANGED";
    EXPECT_EQ(WriteBytes(copy), written);

    // A definition's children replaced through their holder.
    VNFILE_DAT_MEMBER replaced = Custom();
    replaced.ChildList() = copy.Members()[0].ChildList();
    EXPECT_EQ(replaced.Children().at(0).Children().at(0).code.text, "LEAF");
    replaced.ChildList() = replaced.Children()[0].ChildList();
    EXPECT_EQ(replaced.Children().at(0).code.text, "LEAF");
}

// A definition added after the last SetVersion (a default saved from the
// area-definition sheet, say) is written at the header's version, so the
// file reads back whole.
TEST(DesktopAreaCodeTable, MembersAddedAfterSetVersionAreWrittenAtTheHeadersVersion)
{
    VNFILE_DAT_MEMBER withChild = Custom();
    withChild.Children().push_back(Custom());
    VNFile_DATFile expected;
    expected.Members().push_back(withChild);
    expected.SetVersion(5, 272);

    struct Case {
        const char* what;
        std::uint8_t memberVersion;
    } cases[] = {{"a new member", 0}, {"a member of an older table", 1}, {"a member of a newer table", 7}};
    for (const Case& c : cases) {
        VNFile_DATFile table;
        table.SetVersion(5, 272);
        VNFILE_DAT_MEMBER added = withChild;
        added.SetVersion(c.memberVersion, 0);
        table.Members().push_back(added);

        const Bytes written = WriteBytes(table);
        EXPECT_EQ(written, WriteBytes(expected)) << c.what;
        VNFile_DATFile read;
        EXPECT_EQ(ReadBytesInto(read, written), written.size()) << c.what;
        ASSERT_EQ(read.Members().size(), 1u) << c.what;
        EXPECT_EQ(read.Members()[0].flag4, 4) << c.what;
        ASSERT_EQ(read.Members()[0].Children().size(), 1u) << c.what;
        EXPECT_EQ(read.Members()[0].Children()[0].flag4, 4) << c.what;
        EXPECT_EQ(table.Members()[0].GetVersion(), c.memberVersion) << "writing leaves the table as it is";
    }
}
