// Damaged, truncated and newer data files: each is refused with its message
// (where its library reports), the built-in content takes its place, and the
// file survives later saves unchanged.
#include "document/AreaAttributeMap.h"
#include "document/AreaDefineTable.h"
#include "document/TextLib.h"
#include "tests/document/DataFileTest.h"

namespace {

// Selects both the loader that a case runs through and the file name its bytes are written under.
enum class Library { AreaCodes, TextLibrary, Attributes };

struct Case {
    const char* what;
    Library library;
    // The whole content of the file, which must still be there byte for byte after the save.
    std::string bytes;
    std::u16string_view message; // empty: refused silently
};

constexpr std::u16string_view IncompatibleTable = u"Incompatible area code table file version.";
constexpr std::u16string_view DamagedTable = u"The area code table file is damaged. The built-in area codes are used.";
constexpr std::u16string_view IncompatibleTexts = u"Incompatible text library file version.";
constexpr std::u16string_view DamagedTexts = u"The text library file is damaged. The built-in entries are used.";

// Gives a complete built-in table under the version asked for. Version 5 serves as the base of the
// damaged cases, so that the damage alone causes the refusal; version 6 stands for a newer file.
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
    EXPECT_EQ(bytes.at(code), 6);
    bytes[code] = 7;
    return bytes;
}

// Writes one entry whatever the count says, and a length that need not match the text. Each case
// can thus break one field and leave the others sound.
std::string Texts(std::int32_t version, std::int32_t count, std::int32_t charSize, std::int32_t length,
                  std::string_view text)
{
    FileImage image;
    image.i32(version).i32(count).i16(1).i16(0).i32(charSize).i32(length).chars(text);
    return image.bytes;
}

// The count is written as given and is not derived from the entries, so the two can contradict
// each other.
std::string Attributes(std::int32_t count, std::string_view entries)
{
    FileImage image;
    image.i32(count).chars(entries);
    return image.bytes;
}

// One entry is 20 bytes: a code of four with its terminator, then 16 bytes of value. The length 4
// is needed because the string would otherwise end before the terminator.
const std::string OneAttribute = std::string("GLA\0", 4) + std::string(16, '\1');

// A refusal for the version has its own message, and the other faults of a reporting library share
// the damaged one. In the text file the entry header starts at byte 12, so a cut at 14 falls
// inside the character size. A length of 10 at two bytes a character asks for 20 bytes where only
// 4 follow.
std::vector<Case> Cases()
{
    return {
        {"area codes of a newer version", Library::AreaCodes, TableBytes(6), IncompatibleTable},
        {"area codes cut short", Library::AreaCodes, TableBytes(5).substr(0, 600), DamagedTable},
        {"area codes without their end marker", Library::AreaCodes, TableBytes(5).substr(0, TableBytes(5).size() - 1),
         DamagedTable},
        {"area codes with an unknown string tag", Library::AreaCodes, UnknownTag(), DamagedTable},
        {"area codes zeroed", Library::AreaCodes, std::string(300, '\0'), DamagedTable},
        {"area codes in an empty file", Library::AreaCodes, "", DamagedTable},
        {"texts of a newer version", Library::TextLibrary, Texts(3, 1, 2, 1, std::string("A\0", 2)), IncompatibleTexts},
        {"texts of version 1 without entries", Library::TextLibrary, Texts(1, 0, 2, 0, ""), IncompatibleTexts},
        {"texts with fewer entries than counted", Library::TextLibrary, Texts(2, 3, 2, 1, std::string("A\0", 2)),
         DamagedTexts},
        {"texts cut inside a text", Library::TextLibrary, Texts(2, 1, 2, 10, "ABCD"), DamagedTexts},
        {"texts cut inside an entry header", Library::TextLibrary, Texts(2, 1, 2, 1, "").substr(0, 14), DamagedTexts},
        {"texts with a huge length", Library::TextLibrary, Texts(2, 1, 2, 0x7FFFFFFF, "AB"), DamagedTexts},
        {"texts with three bytes a character", Library::TextLibrary, Texts(2, 1, 3, 1, "ABC"), DamagedTexts},
        {"texts with a negative version", Library::TextLibrary, Texts(-1, 1, 2, 1, std::string("A\0", 2)),
         DamagedTexts},
        {"texts in an empty file", Library::TextLibrary, "", DamagedTexts},
        {"attributes with fewer entries than counted", Library::Attributes, Attributes(5, OneAttribute + OneAttribute),
         u""},
        {"attributes with a negative count", Library::Attributes, Attributes(-1, OneAttribute), u""},
        {"attributes cut inside a code", Library::Attributes, Attributes(1, "GLA"), u""},
        {"attributes cut inside an entry", Library::Attributes, Attributes(1, OneAttribute.substr(0, 10)), u""},
        {"attributes in an empty file", Library::Attributes, "", u""},
    };
}

class RefusedDataFilesTest : public DataFileTest {
protected:
    // Loads, checks that the built-in content is in use, changes it and
    // saves, as the document and its dialogs would.
    void LoadAndSave(const Case& c)
    {
        switch (c.library) {
        case Library::AreaCodes: {
            AREADEFINETABLE table;
            EXPECT_FALSE(table.Load(true)) << c.what;
            EXPECT_TRUE(table.Table().Members().empty()) << c.what;
            // A refused area code table is left empty, so the caller has to build the defaults.
            // The other two libraries fill themselves during Load, with 21 and 28 entries.
            AREADEFINETABLE::BuildDefaultWithCustom(table.Table());
            table.FindCode(u"CUST")->name.Set("Edited");
            // The refused load must make this save fail even though the table now holds valid,
            // edited content.
            EXPECT_FALSE(table.Save()) << c.what;
            break;
        }
        case Library::TextLibrary: {
            TEXTLIB library;
            library.Load(true);
            EXPECT_EQ(library.Entries().size(), 21u) << c.what;
            // The change makes the content differ from the built-in one, so the save has something
            // to write.
            library.Add(u"Edited", 1);
            library.Sort();
            library.Save();
            break;
        }
        case Library::Attributes: {
            AreaAttributeMap map;
            EXPECT_EQ(map.Load(), DataFileStatus::Damaged) << c.what;
            EXPECT_EQ(map.Size(), 28u) << c.what;
            // The entry has to be among the built-in ones already, as the size was checked just
            // before.
            map["CUST"].pen.width = 3;
            map.Save();
            break;
        }
        }
    }
};

const char16_t* FileName(Library library)
{
    switch (library) {
    case Library::AreaCodes:
        return u"VNWDDA1.DAT";
    case Library::TextLibrary:
        return u"TextLib.dat";
    case Library::Attributes:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path.
        break;
    }
    return u"PNWDDA1.DAT";
}

} // namespace

TEST_F(RefusedDataFilesTest, AreReportedReplacedByTheBuiltInContentAndKept)
{
    for (const Case& c : Cases()) {
        // The messages gather in the fixture, so those of the case before must go first.
        messages.clear();
        WriteFile(FileName(c.library), c.bytes);
        LoadAndSave(c);
        if (c.message.empty())
            EXPECT_TRUE(messages.empty()) << c.what;
        else
            EXPECT_EQ(messages, std::vector<std::u16string>{std::u16string(c.message)}) << c.what;
        // Compares against the original bytes after the save, which covers the two libraries whose
        // Save result is not looked at.
        EXPECT_EQ(ReadFile(FileName(c.library)), c.bytes) << c.what << ": the file was overwritten";
    }
}

TEST_F(RefusedDataFilesTest, AreRefusedSilentlyWhenMessagesAreOff)
{
    WriteFile(u"VNWDDA1.DAT", TableBytes(6));
    WriteFile(u"TextLib.dat", Texts(3, 1, 2, 1, std::string("A\0", 2)));
    AREADEFINETABLE table;
    EXPECT_FALSE(table.Load(false));
    TEXTLIB library;
    library.Load(false);
    EXPECT_TRUE(messages.empty());
    // Turning the messages off hides only the report: the reason for the refusal can still be read
    // from the status.
    EXPECT_EQ(table.LoadStatus(), DataFileStatus::Incompatible);
    EXPECT_EQ(library.LoadStatus(), DataFileStatus::Incompatible);
}
