/*
 * Checks the built-in area code table, the lookup of codes in its tree and the way to its file and
 * back. The first test needs no device and compares the built tree with literal codes and field
 * values. The others use a device fixture, since AREADEFINETABLE saves to and loads from the
 * program folder. Outline turns a tree into one line of text, so that order and nesting can be
 * compared at once.
 */
#include "data/AreaDefineTable.h"

#include "tests/data/DataFileTest.h"

namespace {

class AreaDefineTableTest : public DataFileTest {};

// Codes depth-first, children in brackets after their parent.
std::string Outline(const std::vector<VNFILE_DAT_MEMBER>& members)
{
    // Each code is followed by a space, also the last one inside brackets: a parent GLA with the
    // children GLA1 and GLA2 gives "GLA[GLA1 GLA2 ] ".
    std::string text;
    for (const VNFILE_DAT_MEMBER& member : members) {
        text += member.code.text;
        if (!member.Children().empty())
            text += "[" + Outline(member.Children()) + "]";
        text += " ";
    }
    return text;
}

} // namespace

TEST(AreaDefineTableBuiltIn, CodesAndOrder)
{
    VNFile_DATFile table;
    AREADEFINETABLE::BuildDefault(table);
    EXPECT_EQ(Outline(table.Members()),
              "GLA[GLA1 GLA2 GLA3 GLA4 GLA5 GLA6 GLA7 GLA8 GLA9 GLA0 ] "
              "GBA[GBA1 GBA2 GBA3 GBA4 GBA5 GBA6 GBA7 GBA8 GBA9 GBA0 ] "
              "BSMT P/P GAR LAND SITE OTH NCA ");
    AREADEFINETABLE::BuildDefaultWithCustom(table);
    EXPECT_EQ(table.Members().back().code.text, "CUST");
    EXPECT_EQ(table.Members().back().name.Text(), "Custom");
    EXPECT_EQ(table.Members().back().description.Text(), "Customizable Area");
    EXPECT_EQ(table.Members().back().lineWidth, 0.25);

    EXPECT_EQ(table.GetVersion(), 5);
    EXPECT_EQ(table.GetFlags(), 272);
    EXPECT_EQ(table.header.fileType, 5);
    EXPECT_EQ(table.header.createdBy.Text(), "ZIVERAZ2");
    EXPECT_EQ(table.header.modifiedBy.Text(), "ZIVERAZ2");
    EXPECT_EQ(table.header.writerVersion.Text(), "2");
    EXPECT_EQ(table.header.createdByVersion.Text(), "Velumar 2");
    EXPECT_EQ(table.header.modifiedByVersion.Text(), "Velumar 2");

    const VNFILE_DAT_MEMBER& gba = table.Members()[1];
    // The tenth floor is the last child and its code ends in 0, not 10, so index 9 is GBA0.
    const VNFILE_DAT_MEMBER& tenth = gba.Children()[9];
    EXPECT_EQ(tenth.name.Text(), "Tenth Floor");
    EXPECT_EQ(tenth.description.Text(), "Gross Building Area");
    EXPECT_EQ(tenth.lineWidth, 0.5);
    EXPECT_EQ(tenth.colourA, 0);
    EXPECT_EQ(tenth.GetVersion(), 5) << "children take the table's version";
    const VNFILE_DAT_MEMBER& gla2 = table.Members()[0].Children()[1];
    EXPECT_EQ(gla2.name.Text(), "Second Floor");
    EXPECT_EQ(gla2.colourA, 5);
    // The members are picked by their place at the top level: 3 is P/P, 4 is GAR, 6 is SITE and 8
    // is NCA. A change in the built-in order breaks these rows even if the values stay right.
    struct Common {
        const VNFILE_DAT_MEMBER& member;
        std::int16_t colourA;
        std::uint8_t lineStyleCode;
        double lineWidth;
    } commons[] = {{table.Members()[3], 9005, 0, 0.0}, {table.Members()[4], 9002, 0, 0.33},
                   {table.Members()[6], 0, 1, 0.25}, {table.Members()[8], 0, 0, 0.25}};
    for (const Common& c : commons) {
        EXPECT_EQ(c.member.factor, 1.0) << c.member.code.text;
        EXPECT_EQ(c.member.shading, 1);
        EXPECT_EQ(c.member.value2, 0.5);
        EXPECT_EQ(c.member.lineType.Text(), "CONTINUOUS");
        EXPECT_EQ(c.member.colourCode, 9001);
        EXPECT_EQ(c.member.colourB, 0);
        EXPECT_EQ(c.member.colourA, c.colourA) << c.member.code.text;
        EXPECT_EQ(c.member.lineStyleCode, c.lineStyleCode) << c.member.code.text;
        EXPECT_EQ(c.member.lineWidth, c.lineWidth) << c.member.code.text;
    }
}

TEST_F(AreaDefineTableTest, FindsCodesExactlyParentsFirst)
{
    AREADEFINETABLE table;
    AREADEFINETABLE::BuildDefaultWithCustom(table.Table());
    const VNFILE_DAT_MEMBER* gla3 = table.FindCode(u"GLA3");
    ASSERT_NE(gla3, nullptr);
    // The lookup returns the member inside the table and not a copy, so a change made through the
    // pointer changes the table.
    EXPECT_EQ(gla3, &table.Table().Members()[0].Children()[2]);
    // The case must match, and a code is compared as a whole: GLA finds the parent and not one of
    // the children whose codes begin with it.
    EXPECT_EQ(table.FindCode(u"gla3"), nullptr);
    EXPECT_EQ(table.FindCode(u"GLA"), &table.Table().Members()[0]);
    EXPECT_EQ(table.FindCode(u"CUST"), &table.Table().Members().back());
    EXPECT_EQ(table.FindCode(u""), nullptr);
}

TEST_F(AreaDefineTableTest, SavedTableLoadsBack)
{
    AREADEFINETABLE table;
    // Loading comes before building, to show that a missing file gives false and leaves the table
    // empty instead of filling in defaults.
    EXPECT_FALSE(table.Load(true)) << "no file";
    EXPECT_TRUE(table.Table().Members().empty());
    AREADEFINETABLE::BuildDefaultWithCustom(table.Table());
    // The changed name differs from the built-in one, so finding it after loading proves that the
    // text came from the file.
    table.FindCode(u"GLA3")->name.Set("Loft");
    ASSERT_TRUE(table.Save());

    AREADEFINETABLE loaded;
    ASSERT_TRUE(loaded.Load(true));
    EXPECT_EQ(Outline(loaded.Table().Members()), Outline(table.Table().Members()));
    ASSERT_NE(loaded.FindCode(u"GLA3"), nullptr);
    EXPECT_EQ(loaded.FindCode(u"GLA3")->name.Text(), "Loft");
    // Writing the loaded table again must give the bytes on disk, which also covers fields that no
    // line here compares.
    EXPECT_EQ(WriteAreaCodeTable(loaded.Table()), ReadFile(u"VNWDDA1.DAT"));
    // This includes the first Load, which found no file and still said nothing.
    EXPECT_TRUE(messages.empty());
}
