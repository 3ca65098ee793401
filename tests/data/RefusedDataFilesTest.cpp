// Damaged, truncated and newer data files. A newer file is refused with its
// message (where its library reports) and survives later saves unchanged,
// the first save of a change saying once that it cannot be kept; a damaged
// one is moved aside with a message that names both files. The built-in
// content takes their place.
#include "data/AreaAttributeMap.h"
#include "data/AreaDefineTable.h"
#include "data/TextLib.h"
#include "tests/data/DataFileTest.h"

namespace {

enum class Library { AreaCodes, TextLibrary, Attributes };

struct Case {
    const char* what;
    Library library;
    std::string bytes;
    // Picks the expectations: true means the file stays untouched and two messages appear, false
    // that it is moved aside with one. A text library of version 1 is listed as true, so it must
    // be kept as well.
    bool newer; // else damaged
};

constexpr std::u16string_view IncompatibleTable = u"Incompatible area code table file version.";
constexpr std::u16string_view IncompatibleTexts = u"Incompatible text library file version.";

// Writes a complete built-in table and sets its version, so the version 6 file is refused for that
// number and not for its content. The damaged cases start from version 5.
std::string TableBytes(std::uint8_t version)
{
    VNFile_DATFile table;
    AREADEFINETABLE::BuildDefaultWithCustom(table);
    table.SetVersion(version, VNFile_DATFile::kFlags);
    return WriteAreaCodeTable(table);
}

std::string UnknownTag()
{
    std::string bytes = TableBytes(5);
    // The first member's code follows the header, tableByte, tableWord and
    // the list's start marker.
    const std::size_t code = 107 + 1 + 4 + 1;
    // Finding 6 first shows that offset 113 still points at the tag. Had the layout moved, the 7
    // would land on another byte and the case would test some other damage.
    EXPECT_EQ(bytes.at(code), 6);
    bytes[code] = 7;
    return bytes;
}

// Writes one entry whatever count says, so count, charSize and length can contradict the text.
// Length counts characters: 10 of 2 bytes promise 20 bytes, while "ABCD" supplies 4.
std::string Texts(std::int32_t version, std::int32_t count, std::int32_t charSize, std::int32_t length,
                  std::string_view text)
{
    FileImage image;
    image.i32(version).i32(count).i16(1).i16(0).i32(charSize).i32(length).chars(text);
    return image.bytes;
}

// The file starts with the entry count and has no version, so the attributes cases are all damaged
// ones, none newer.
std::string Attributes(std::int32_t count, std::string_view entries)
{
    FileImage image;
    image.i32(count).chars(entries);
    return image.bytes;
}

// The explicit length 4 keeps the zero after GLA, which conversion from a plain literal would
// drop. An entry is 20 bytes, so a cut at 10 leaves the code whole and ends in the data behind it.
const std::string OneAttribute = std::string("GLA\0", 4) + std::string(16, '\1');

// Two cases depend on sizes. Version, count and the two 16-bit values take 12 bytes, so a cut at
// 14 ends inside charSize. A length of 0x7FFFFFFF at 2 bytes a character asks for 4294967294
// bytes, more than a signed 32-bit size can hold.
std::vector<Case> Cases()
{
    return {
        {"area codes of a newer version", Library::AreaCodes, TableBytes(6), true},
        {"area codes cut short", Library::AreaCodes, TableBytes(5).substr(0, 600), false},
        {"area codes without their end marker", Library::AreaCodes, TableBytes(5).substr(0, TableBytes(5).size() - 1),
         false},
        {"area codes with an unknown string tag", Library::AreaCodes, UnknownTag(), false},
        {"area codes zeroed", Library::AreaCodes, std::string(300, '\0'), false},
        {"area codes in an empty file", Library::AreaCodes, "", false},
        {"texts of a newer version", Library::TextLibrary, Texts(3, 1, 2, 1, std::string("A\0", 2)), true},
        {"texts of version 1 without entries", Library::TextLibrary, Texts(1, 0, 2, 0, ""), true},
        {"texts with fewer entries than counted", Library::TextLibrary, Texts(2, 3, 2, 1, std::string("A\0", 2)),
         false},
        {"texts cut inside a text", Library::TextLibrary, Texts(2, 1, 2, 10, "ABCD"), false},
        {"texts cut inside an entry header", Library::TextLibrary, Texts(2, 1, 2, 1, "").substr(0, 14), false},
        {"texts with a huge length", Library::TextLibrary, Texts(2, 1, 2, 0x7FFFFFFF, "AB"), false},
        {"texts with three bytes a character", Library::TextLibrary, Texts(2, 1, 3, 1, "ABC"), false},
        {"texts with a negative version", Library::TextLibrary, Texts(-1, 1, 2, 1, std::string("A\0", 2)), false},
        {"texts in an empty file", Library::TextLibrary, "", false},
        {"attributes with fewer entries than counted", Library::Attributes, Attributes(5, OneAttribute + OneAttribute),
         false},
        {"attributes with a negative count", Library::Attributes, Attributes(-1, OneAttribute), false},
        {"attributes cut inside a code", Library::Attributes, Attributes(1, "GLA"), false},
        {"attributes cut inside an entry", Library::Attributes, Attributes(1, OneAttribute.substr(0, 10)), false},
        {"attributes in an empty file", Library::Attributes, "", false},
    };
}

const char16_t* FileName(Library library)
{
    switch (library) {
    case Library::AreaCodes:
        return u"VNWDDA1.DAT";
    case Library::TextLibrary:
        return u"TextLib.dat";
    case Library::Attributes:
        break;
    }
    return u"PNWDDA1.DAT";
}

// The message of the first save of a change into a newer file (area codes
// and texts have versions).
std::u16string NotKept(Library library)
{
    // Anything but area codes gets the text library wording, so call this for those two libraries
    // only.
    const std::u16string file =
        library == Library::AreaCodes ? u"The area code table file" : u"The text library file";
    return file + u" \"" + DataFilePath(FileName(library)) +
           u"\" is of a newer version and is left as it is. Your changes cannot be kept.";
}

// The message of a damaged file renamed to aside.
std::u16string Renamed(Library library, std::u16string_view aside)
{
    const std::u16string path = DataFilePath(FileName(library));
    switch (library) {
    case Library::AreaCodes:
        return u"The area code table file \"" + path + u"\" is damaged and was renamed \"" + std::u16string(aside) +
               u"\". The built-in area codes are used.";
    case Library::TextLibrary:
        return u"The text library file \"" + path + u"\" is damaged and was renamed \"" + std::u16string(aside) +
               u"\". The built-in entries are used.";
    case Library::Attributes:
        break;
    }
    return u"The area display attributes file \"" + path + u"\" is damaged and was renamed \"" +
           std::u16string(aside) + u"\". The built-in display attributes are used.";
}

class RefusedDataFilesTest : public DataFileTest {
protected:
    // Loads, checks that the built-in content is in use, saves it unchanged
    // (as the quick text menu does), then changes it and saves twice, as the
    // document and its dialogs would; true when the saves wrote.
    static bool LoadEditAndSave(Library library)
    {
        switch (library) {
        case Library::AreaCodes: {
            AREADEFINETABLE table;
            // A refused load leaves this table empty, and the caller puts in the built-in codes.
            // Without that step FindCode would have no CUST or GLA to return for the edits.
            EXPECT_FALSE(table.Load(true));
            EXPECT_TRUE(table.Table().Members().empty());
            AREADEFINETABLE::BuildDefaultWithCustom(table.Table());
            table.FindCode(u"CUST")->name.Set("Edited");
            // The result is stored and the second Save stands before the &&, so both saves run
            // even if the first fails. A message wrongly repeated by the second save then shows up
            // in the test.
            const bool saved = table.Save();
            table.FindCode(u"GLA")->name.Set("Again");
            return table.Save() && saved;
        }
        case Library::TextLibrary: {
            TEXTLIB texts;
            texts.Load(true);
            // Unlike the area code table, the text library fills in its 21 built-in entries
            // itself. The two additions below make 23, the number HoldsTheEdit looks for.
            EXPECT_EQ(texts.Entries().size(), 21u);
            texts.Sort();
            texts.Save();
            texts.Add(u"Edited", 1);
            texts.Sort();
            texts.Save();
            texts.Add(u"Again", 0);
            texts.Save();
            return MayOverwrite(texts.LoadStatus());
        }
        case Library::Attributes: {
            AreaAttributeMap map;
            map.Load();
            // The map supplies its own 28 built-in entries too. Width 3 for CUST is the edit
            // HoldsTheEdit looks for.
            EXPECT_EQ(map.Size(), 28u);
            map.Save();
            map["CUST"].pen.width = 3;
            map.Save();
            map["SITE"].pen.width = 4;
            map.Save();
            return MayOverwrite(map.LoadStatus());
        }
        }
        return false;
    }
    // Whether the library's file now holds the edit made above.
    static bool HoldsTheEdit(Library library)
    {
        switch (library) {
        case Library::AreaCodes: {
            AREADEFINETABLE table;
            return table.Load(false) && table.FindCode(u"CUST")->name.Text() == "Edited";
        }
        case Library::TextLibrary: {
            TEXTLIB texts;
            texts.Load(false);
            return texts.LoadStatus() == DataFileStatus::Read && texts.Entries().size() == 23u;
        }
        case Library::Attributes: {
            AreaAttributeMap map;
            return map.Load(false) == DataFileStatus::Read && map.Find("CUST") && map.Find("CUST")->pen.width == 3;
        }
        }
        return false;
    }
};

} // namespace

TEST_F(RefusedDataFilesTest, NewerFilesAreKeptAndDamagedOnesSetAsideWithTheirMessage)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so messages of the previous case must go before the exact
        // comparisons below.
        messages.clear();
        const std::u16string name = FileName(c.library);
        const std::u16string aside = name + u".damaged";
        WriteFile(name, c.bytes);
        const bool saved = LoadEditAndSave(c.library);
        if (c.newer) {
            const std::u16string_view incompatible =
                c.library == Library::AreaCodes ? IncompatibleTable : IncompatibleTexts;
            // The comparison also fixes order and number: the load gives the first message, the
            // first save of a change the second, and the later save adds none.
            EXPECT_EQ(messages, (std::vector<std::u16string>{std::u16string(incompatible), NotKept(c.library)}));
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadFile(name), c.bytes) << "the file was overwritten";
        } else {
            EXPECT_EQ(messages, std::vector<std::u16string>{Renamed(c.library, aside)});
            EXPECT_EQ(ReadFile(aside), c.bytes);
            EXPECT_TRUE(saved);
            EXPECT_TRUE(HoldsTheEdit(c.library)) << "the user's edit was dropped";
            // Frees the name for the next damaged case of the same library, whose file would
            // otherwise go to ".damaged-2" and fail the expected message.
            std::filesystem::remove(HostPath(aside));
        }
    }
}

// The plain name counts as the first, so numbers start at 2: with ".damaged" and ".damaged-2"
// taken, the next is ".damaged-3". Files set aside earlier must not be replaced.
TEST_F(RefusedDataFilesTest, ASetAsideNameThatIsTakenIsNumbered)
{
    WriteFile(u"TextLib.dat.damaged", "an earlier one");
    WriteFile(u"TextLib.dat.damaged-2", "and another");
    // These seven bytes cannot hold the two 32-bit integers that start a text library.
    WriteFile(u"TextLib.dat", "damaged");
    TEXTLIB texts;
    texts.Load(true);
    EXPECT_EQ(texts.LoadStatus(), DataFileStatus::SetAside);
    EXPECT_EQ(messages, std::vector<std::u16string>{Renamed(Library::TextLibrary, u"TextLib.dat.damaged-3")});
    EXPECT_EQ(ReadFile(u"TextLib.dat.damaged"), "an earlier one");
    EXPECT_EQ(ReadFile(u"TextLib.dat.damaged-2"), "and another");
    EXPECT_EQ(ReadFile(u"TextLib.dat.damaged-3"), "damaged");
    // The file was moved, not copied, and loading writes no replacement; the name stays free until
    // a save.
    EXPECT_FALSE(Exists(u"TextLib.dat"));
}

TEST_F(RefusedDataFilesTest, AreRefusedSilentlyWhenMessagesAreOff)
{
    WriteFile(u"VNWDDA1.DAT", TableBytes(6));
    WriteFile(u"TextLib.dat", Texts(3, 1, 2, 1, std::string("A\0", 2)));
    WriteFile(u"PNWDDA1.DAT", "");
    AREADEFINETABLE table;
    EXPECT_FALSE(table.Load(false));
    TEXTLIB library;
    library.Load(false);
    AreaAttributeMap attributes;
    EXPECT_EQ(attributes.Load(false), DataFileStatus::SetAside);
    EXPECT_TRUE(messages.empty());
    // With messages off, the status still tells the caller that the version was the reason, which
    // a false from Load alone does not.
    EXPECT_EQ(table.LoadStatus(), DataFileStatus::Incompatible);
    EXPECT_EQ(library.LoadStatus(), DataFileStatus::Incompatible);
    EXPECT_TRUE(Exists(u"PNWDDA1.DAT.damaged"));
}
