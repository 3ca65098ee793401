// Strings, lists and streams of the desktop formats.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "DesktopBytes.h"
#include "formats/DesktopEntity.h"
#include "formats/DesktopLists.h"
#include "formats/DesktopStrings.h"

namespace {

struct StringCase {
    const char* name;
    Bytes bytes;
    std::string before;
    std::string after;
    std::uint64_t consumed;
};

TEST(DesktopString, ReadsEveryTagAndKeepsTheTextWhereNothingIsStored)
{
    // Tags 4 and 6 have a one-byte length, tag 20 a signed four-byte one and UTF-8 text. C3 A9
    // becomes the single byte E9, and a character the ANSI page lacks becomes one question mark. A
    // NUL cuts the text, yet all 4 bytes are consumed, so the next field is found. Length 0, a
    // negative length and the end of data leave the old text in place.
    const StringCase cases[] = {
        {"tag 6", {6, 4, 'C', 'U', 'S', 'T'}, "", "CUST", 6},
        {"tag 4 reads like 6", {4, 3, 'G', 'A', 'R'}, "", "GAR", 5},
        {"tag 6 length 0 keeps", {6, 0}, "old", "old", 2},
        {"tag 20 length 0 keeps", {20, 0, 0, 0, 0}, "old", "old", 5},
        {"tag 20 negative keeps", {20, 0xFF, 0xFF, 0xFF, 0xFF}, "old", "old", 5},
        {"tag 20 UTF-8 to ANSI", {20, 5, 0, 0, 0, 'C', 'a', 'f', 0xC3, 0xA9}, "", "Caf\xE9", 10},
        {"tag 20 euro sign", {20, 3, 0, 0, 0, 0xE2, 0x82, 0xAC}, "", "\x80", 8},
        {"tag 20 outside ANSI", {20, 2, 0, 0, 0, 0xD0, 0x96}, "", "?", 7},
        {"NUL cuts the text", {6, 4, 'A', 'B', 0, 'C'}, "", "AB", 6},
        {"end of data keeps", {}, "old", "old", 0},
    };
    for (const StringCase& c : cases) {
        VNFILE_6VLPSTRING text(c.before);
        MemoryInStream in(c.bytes);
        text.Read(in);
        EXPECT_EQ(text.text, c.after) << c.name;
        EXPECT_EQ(in.Position(), c.consumed) << c.name;
    }
}

TEST(DesktopString, RefusesUnknownTagsAndLengthsPastTheData)
{
    const Bytes unknownTag = {7, 1, 'A'};
    VNFILE_6VLPSTRING text;
    MemoryInStream in(unknownTag);
    try {
        text.Read(in);
        FAIL() << "an unknown tag must end the read";
    } catch (const DesktopFormatError& error) {
        EXPECT_STREQ(error.what(), "Unknown Delphi string type.");
    }

    // The length asked for is held against what is left: 10 bytes wanted and 2 there is an error,
    // not a shorter text.
    const Bytes refused[] = {
        {20, 0xFF, 0xFF, 0xFF, 0x7F, 'A'}, // 2 GiB asked for
        {20, 10, 0, 0, 0, 'A', 'B'},
        {6, 10, 'A', 'B', 'C'},
    };
    for (const Bytes& bytes : refused) {
        MemoryInStream stream(bytes);
        EXPECT_THROW(text.Read(stream), DesktopFormatError);
    }
}

TEST(DesktopString, WritesTagSixAndCutsTextsToWhatTheLengthSays)
{
    EXPECT_EQ(WriteBytes(VNFILE_6VLPSTRING("GLA1")), (Bytes{6, 4, 'G', 'L', 'A', '1'}));
    // The length byte cannot say 300, so the text is cut to 255 to keep the two in step.
    const Bytes longText = WriteBytes(VNFILE_6VLPSTRING(std::string(300, 'x')));
    ASSERT_EQ(longText.size(), 2u + 255u);
    EXPECT_EQ(longText[1], 255);

    // No tag here, and the 16-bit length is signed: 40000 is cut to 32767, stored low byte first.
    const Bytes wide = WriteBytes(VNFILE_VLPSTRING<std::int16_t>(std::string(40000, 'y')));
    EXPECT_EQ(wide.size(), 2u + 32767u);
    EXPECT_EQ(wide[0] | wide[1] << 8, 32767);
}

TEST(DesktopString, LengthPrefixedStringsKeepTheirTextWhenEmptyOrNegative)
{
    VNFILE_VLPSTRING<std::int16_t> wide(std::string("kept"));
    // These two bytes are 0x8000, which is -32768 as a signed length.
    ReadBytesInto(wide, {0x00, 0x80});
    EXPECT_EQ(wide.text, "kept");
    ReadBytesInto(wide, {3, 0, 'a', 'b', 'c'});
    EXPECT_EQ(wide.text, "abc");

    VNFILE_VLPSTRING<std::uint8_t> narrow(std::string("kept"));
    EXPECT_EQ(ReadBytesInto(narrow, {0}), 1u);
    EXPECT_EQ(narrow.text, "kept");
    // With an unsigned length byte 200 is not negative, so it is a real length that one byte of
    // data cannot meet.
    const Bytes pastBytes{200, 'a'};
    MemoryInStream past(pastBytes);
    EXPECT_THROW(narrow.Read(past), DesktopFormatError);
}

TEST(DesktopShortText, FixForcesTheTerminatorButNeverTheLengthByte)
{
    struct Case {
        std::int8_t length;
        std::size_t nulAt;
    };
    // Lengths 1 to 9 put the NUL right after the text, so 3 gives index 4. Others, 0 included, put
    // it at index 10, the last byte. The array starts full of 'z', so the zero can only come from
    // Fix or from the length byte itself.
    for (const Case c : {Case{3, 4}, Case{9, 10}, Case{0, 10}, Case{-1, 10}, Case{10, 10}}) {
        ShortText<11> text;
        text.bytes.fill('z');
        text.bytes[0] = static_cast<char>(c.length);
        text.Fix(9);
        EXPECT_EQ(text.bytes[0], static_cast<char>(c.length));
        EXPECT_EQ(text.bytes[c.nulAt], 0) << int(c.length);
    }
    ShortText<11> cut("ABCDEFGHIJKL");
    EXPECT_EQ(cut.Text(), "ABCDEFGHI");
    EXPECT_EQ(cut.bytes[0], 9);
}

class IdList : public VNFILE_UNIQUEID_LIST<VNFILE_OBJECT_PLACEHOLDER> {};

TEST(DesktopList, EmptyListsAndTheirIds)
{
    VNFILE_LIST<VNFILE_6VLPSTRING> plain;
    EXPECT_EQ(WriteBytes(plain), (Bytes{1, 0}));

    IdList list;
    list.id = 0x01020304;
    list.SetVersion(31, 0);
    EXPECT_EQ(WriteBytes(list), (Bytes{1, 0}));
    // From version 32 the list's id follows the end marker, low byte first.
    list.SetVersion(32, 0);
    EXPECT_EQ(WriteBytes(list), (Bytes{1, 0, 4, 3, 2, 1}));

    IdList back = ReadAtVersion<IdList>({1, 0, 4, 3, 2, 1}, 32);
    EXPECT_EQ(back.id, 0x01020304);
}

TEST(DesktopList, AcceptsAnyStartMarkerAndEndsAtZeroOrAtTheEndOfData)
{
    VNFILE_LIST<VNFILE_6VLPSTRING> list;
    // Start marker 77 passes as well as 1. An item's first byte, its tag 6, is not zero, which
    // tells it from the end marker. 1 + 3 + 3 + 1 = 8 bytes are consumed and the rest is left.
    const Bytes twoThenEnd = {77, 6, 1, 'a', 6, 1, 'b', 0, 6, 1, 'c'};
    EXPECT_EQ(ReadBytesInto(list, twoThenEnd), 8u);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].text, "b");

    // Read into the same list: two items, not four, so reading replaces the old ones.
    const Bytes cutOff = {1, 6, 1, 'a', 6, 1, 'b'};
    EXPECT_EQ(ReadBytesInto(list, cutOff), cutOff.size());
    EXPECT_EQ(list.items.size(), 2u);
}

TEST(DesktopList, RefusesItemsThatConsumeNothing)
{
    IdList list;
    list.SetVersion(32, 0);
    // The 5 announces an item, but a placeholder takes no bytes. The loop would meet the same 5
    // for ever, so the read has to fail.
    const Bytes inBytes{1, 5, 0, 0, 0, 0};
    MemoryInStream in(inBytes);
    EXPECT_THROW(list.Read(in), DesktopFormatError);
}

TEST(DesktopDataList, ValuesTravelUntilOneWhoseLowByteIsZero)
{
    VNFILE_DATA_LIST<std::uint32_t> list;
    // 0x300 is written as 0, 3, 0, 0. Its first byte looks like the end marker, so reading stops
    // there and 8 is lost too.
    list.items = {5, 0x300, 8};
    const Bytes written = WriteBytes(list);
    EXPECT_EQ(written, (Bytes{1, 5, 0, 0, 0, 0, 3, 0, 0, 8, 0, 0, 0, 0}));
    VNFILE_DATA_LIST<std::uint32_t> back;
    ReadBytesInto(back, written);
    EXPECT_EQ(back.items, (std::vector<std::uint32_t>{5}));
}

using EntityList = VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ENTITY_OBJECT>;

TEST(DesktopEntityList, AbsentFlagAndCounts)
{
    EntityList list;
    EXPECT_EQ(WriteBytes(list), (Bytes{0, 0, 0}));
    list.absent = true;
    EXPECT_EQ(WriteBytes(list), (Bytes{1}));
    // An item outweighs the absent flag: the list is written with flag 0 and count 1.
    list.items.emplace_back();
    const Bytes full = WriteBytes(list);
    ASSERT_GE(full.size(), 5u);
    EXPECT_EQ(full[0], 0);
    EXPECT_EQ(full[1], 1);

    // Absent, count 0 and count -1 all mean an empty list. The read must stop by offset 3 and
    // leave the 9 that follows.
    for (const Bytes& empty : {Bytes{1, 9, 9}, Bytes{0, 0, 0, 9}, Bytes{0, 0xFF, 0xFF, 9}}) {
        EntityList back;
        MemoryInStream in(empty);
        back.Read(in);
        EXPECT_TRUE(back.items.empty());
        EXPECT_LE(in.Position(), 3u);
    }
}

TEST(DesktopEntityList, RefusesACountTheDataCannotHold)
{
    EntityList list;
    // The count is 32767 with two bytes left. It is refused as a whole, and no items stay in the
    // list.
    const Bytes inBytes{0, 0xFF, 0x7F, 2, 0};
    MemoryInStream in(inBytes);
    EXPECT_THROW(list.Read(in), DesktopFormatError);
    EXPECT_TRUE(list.items.empty());
}

TEST(DesktopStream, FieldsCutOffKeepTheirValuesAndMarkTheStream)
{
    const Bytes inBytes{1, 2, 3};
    MemoryInStream in(inBytes);
    std::int32_t value = 42;
    // Three bytes cannot fill four. The value is not partly overwritten, and the leftover bytes
    // are not offered to the next read.
    EXPECT_FALSE(in.Get(value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(in.Truncated());
    EXPECT_TRUE(in.AtEnd());
}

TEST(DesktopStream, NestingIsBounded)
{
    const Bytes inBytes{};
    MemoryInStream in(inBytes);
    // Each guard holds one level until it is destroyed. The vector is declared after the stream,
    // so the guards go first.
    std::vector<std::unique_ptr<DesktopInStream::Nesting>> levels;
    for (int i = 0; i < DesktopInStream::kMaxNesting; ++i) {
        levels.push_back(std::make_unique<DesktopInStream::Nesting>(in));
    }
    EXPECT_THROW(DesktopInStream::Nesting tooDeep(in), DesktopFormatError);
    levels.pop_back();
    // Fits again after one level is freed, which also shows that the failed attempt above did not
    // leave a level counted.
    EXPECT_NO_THROW(DesktopInStream::Nesting again(in));
}

} // namespace
