/*
 * Drives TEXTLIB against a TextLib.dat in the fixture's folder: byte images are put together field
 * by field, loaded, and the resulting entries compared by kind, text and order. A missing file
 * gives the built-in entries, while a file that holds zero entries gives an empty library. The
 * last test uses no file and checks the separate text sequence format on string streams.
 */
#include "data/TextLib.h"

#include <algorithm>
#include <sstream>

#include "tests/data/DataFileTest.h"

namespace {

using Texts = std::vector<std::u16string>;

Texts TextsOf(const TEXTLIB& library)
{
    Texts texts;
    for (const TextEntry& entry : library.Entries())
        texts.push_back(entry.text);
    return texts;
}

// A version 0 or 2 entry with a UTF-16 text.
FileImage& Entry(FileImage& image, std::int16_t kind, std::u16string_view text)
{
    // An entry is its kind, a zero, the bytes per character, the character count and then the
    // text, so 12 bytes precede the text. Returning the image lets calls nest; the innermost entry
    // is appended first.
    return image.i16(kind).i16(0).i32(2).i32(static_cast<std::int64_t>(text.size())).units(text);
}

class TextLibTest : public DataFileTest {};

} // namespace

TEST_F(TextLibTest, WithoutFileTheBuiltInEntriesAreUsedAndNothingIsWritten)
{
    TEXTLIB library;
    library.Load(true);
    const Texts texts = TextsOf(library);
    ASSERT_EQ(texts.size(), 21u);
    EXPECT_EQ(texts.front(), u"Atrium");
    EXPECT_EQ(texts.back(), u"Wood Deck");
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
    // The built-in table marks twelve entries as favourites.
    EXPECT_EQ(library.Favourites(), (Texts{u"Bath", u"Bedroom", u"Breakfast", u"Dining Room", u"Garage", u"Kitchen",
                                           u"Living Room", u"Master", u"Patio", u"Porch", u"Utility", u"Wood Deck"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(Exists(u"TextLib.dat"));
}

// Neither saving nor loading sorts: Zoo stays ahead of Bath. Kind 7 survives the round trip but
// does not count as a favourite.
TEST_F(TextLibTest, SavedLibraryLoadsBackWithItsKindsAndOrder)
{
    TEXTLIB library;
    library.Add(u"Zoo", 1);
    library.Add(u"Bath", 0);
    library.Add(u"K\u00fcche \u20ac", 7);
    library.Save();
    // Version and count take 8 bytes, and each text adds 12 plus two per UTF-16 unit: 8 + 18 + 20
    // + 26 = 72.
    EXPECT_EQ(ReadFile(u"TextLib.dat").size(), 8u + (12 + 2 * 3) + (12 + 2 * 4) + (12 + 2 * 7));

    TEXTLIB loaded;
    loaded.Load(true);
    EXPECT_EQ(loaded.Entries(), library.Entries());
    EXPECT_EQ(loaded.Favourites(), Texts{u"Zoo"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(TextLibTest, ReadsEveryVersionAndCharacterSize)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<TextEntry> expected;
    };
    FileImage version0;
    version0.i32(0).i32(2);
    Entry(version0, 1, u"Den");
    Entry(version0, 0, u"Hall");
    // Version 1 entries begin with the character size, so they load with kind 0. The size belongs
    // to the entry, not the file: Den has two bytes per character, the next text one, and its byte
    // 0xE9 becomes U+00E9.
    FileImage version1;
    version1.i32(1).i32(2).i32(2).i32(3).units(u"Den").i32(1).i32(2).chars("\xe9t");
    FileImage narrow;
    narrow.i32(2).i32(1).i16(1).i16(0).i32(1).i32(4).chars(std::string_view("A\xe9\0B", 4));
    // The stored count of 3 includes the empty entry; it must still be consumed, or Two would be
    // read from the wrong offset.
    FileImage emptyEntry;
    emptyEntry.i32(2).i32(3);
    Entry(Entry(Entry(emptyEntry, 1, u"One"), 1, u""), 0, u"Two");
    FileImage embeddedZero;
    embeddedZero.i32(2).i32(1);
    Entry(embeddedZero, 0, std::u16string(u"Ab\0cd", 5));
    FileImage emptyLibrary;
    emptyLibrary.i32(2).i32(0);

    const Case cases[] = {
        {"version 0", version0.bytes, {{1, u"Den"}, {0, u"Hall"}}},
        {"version 1 has no kinds", version1.bytes, {{0, u"Den"}, {0, u"\u00e9t"}}},
        {"one byte per character", narrow.bytes, {{1, u"A\u00e9"}}},
        {"an empty text disappears", emptyEntry.bytes, {{1, u"One"}, {0, u"Two"}}},
        {"a text ends at its zero unit", embeddedZero.bytes, {{0, u"Ab"}}},
        {"an emptied library stays empty", emptyLibrary.bytes, {}},
    };
    for (const Case& c : cases) {
        WriteFile(u"TextLib.dat", c.bytes);
        TEXTLIB library;
        library.Load(true);
        EXPECT_EQ(std::vector<TextEntry>(library.Entries().begin(), library.Entries().end()), c.expected) << c.what;
        EXPECT_EQ(library.LoadStatus(), DataFileStatus::Read) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
    }
}

// The two Bath entries keep their insertion order, kind 1 before kind 0. Upper-case Z (0x5A) sorts
// before lower-case b (0x62), and U+00C4 comes last.
TEST_F(TextLibTest, SortIsStableByCodeUnitsWithoutCaseFolding)
{
    TEXTLIB library;
    library.Add(u"bath", 0);
    library.Add(u"Bath", 1);
    library.Add(u"Zoo", 0);
    library.Add(u"Bath", 0);
    library.Add(u"Ba", 0);
    library.Add(u"\u00c4rea", 0);
    library.Sort();
    EXPECT_EQ(std::vector<TextEntry>(library.Entries().begin(), library.Entries().end()),
              (std::vector<TextEntry>{{0, u"Ba"}, {1, u"Bath"}, {0, u"Bath"}, {0, u"Zoo"}, {0, u"bath"}, {0, u"\u00c4rea"}}));
}

TEST_F(TextLibTest, FavouritesAndClear)
{
    TEXTLIB library;
    library.Add(u"Den", 0);
    EXPECT_TRUE(library.Favourites().empty());
    library.Add(u"Hall", 1);
    library.Add(u"Odd", 2);
    EXPECT_EQ(library.Favourites(), Texts{u"Hall"});
    library.Clear();
    EXPECT_TRUE(library.Entries().empty());
}

TEST(TextSequence, RoundTripsAndStopsAtTheEndOfTheStream)
{
    const std::vector<std::u16string> texts{u"AB", u"", u"\u20ac"};
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    WriteTextSequence(texts, stream);
    // A four-byte count, then each text with a two-byte zero after it: 4 + 6 + 2 + 4 = 16 bytes.
    // The explicit length keeps the embedded zeros in the expected string.
    EXPECT_EQ(stream.str(), std::string("\3\0\0\0A\0B\0\0\0\0\0\xac\x20\0\0", 16));

    std::vector<std::u16string> read{u"old"};
    ReadTextSequence(read, stream);
    EXPECT_EQ(read, texts);

    // The count promises five texts, but only A is complete. The lone byte of B is half a unit and
    // is dropped, and the texts from the previous read are replaced.
    std::stringstream cut(std::string("\5\0\0\0A\0\0\0B", 9), std::ios::in | std::ios::binary);
    ReadTextSequence(read, cut);
    EXPECT_EQ(read, std::vector<std::u16string>{u"A"});
}
