// The desktop area, text, subject and comment records.
#include <gtest/gtest.h>

#include <string>

#include "DesktopBytes.h"
#include "formats/DesktopArea.h"
#include "formats/DesktopInfo.h"
#include "formats/DesktopLabelMap.h"
#include "formats/DesktopText.h"

namespace {

VNF_AREA_OBJECT SampleArea()
{
    VNF_AREA_OBJECT area;
    area.code.text = "GLA1";
    area.description.text = "Gross Living Area";
    area.factor = 1.5;
    area.reservedDouble1 = 0.0;
    area.colourCode = 3;
    area.colour = 0x00123456;
    area.shading = 1;
    area.name.text = "First Floor";
    // Ids are stored one higher, so the golden image has 5 and 8.
    area.subAreaIds.items = {4, 7};
    area.outlineIndex = 2;
    area.symbolIndex = 3;
    area.label3Index = 5;
    area.label2Index = 6;
    area.areaId = 11;
    area.id = 0x0A0B0C0D;
    return area;
}

VNF_TEXT_OBJECT SampleText(std::uint8_t kind)
{
    VNF_TEXT_OBJECT text;
    text.kind = kind;
    text.text.text = "Kitchen";
    text.colour = 0x000000FF;
    text.x = 12.25;
    text.y = -3.5;
    text.font.height = -13;
    text.font.escapement = 900;
    text.font.weight = 700;
    text.font.italic = 1;
    text.font.faceName.Set("Tahoma");
    text.height = 1.25;
    text.angle = 90.0;
    text.reference.text = "R7";
    text.id = 77;
    return text;
}

// Golden images, built from the layouts field by field.
Bytes AreaImageV32()
{
    // Typed in by hand, so that writer and reader are checked against the layout and not against
    // each other. The indices go out as outline, symbol, a zero, label 3, label 2 and area id. The
    // last six bytes have the form of an empty list, 1 and 0, followed by its version 32 id.
    return ByteImage()
        .str6("GLA1").str6("Gross Living Area")
        .u8(0).f64(1.5).f64(0).f64(0).f64(0)
        .i16(3).i32(0x00123456)
        .u8(0).u8(1).u8(0)
        .str6("First Floor").u8(6).u8(0)
        .u8(1).i32(5).i32(8).u8(0)
        .i16(2).i16(3).i16(0).i32(5).i32(6).i32(11).u8(0).u8(0)
        .i32(0x0A0B0C0D)
        .u8(1).u8(0).i32(0)
        .bytes;
}

Bytes TextImageV32Label()
{
    // The font takes 60 bytes: five 32-bit numbers, the italic byte, seven zeros and a 32-byte
    // face name. The zero byte between reference and id belongs to labels; free texts have none.
    return ByteImage()
        .u8(2).str6("Kitchen").i32(0xFF).f64(12.25).f64(-3.5)
        .i32(-13).i32(0).i32(900).i32(0).i32(700).u8(1).zeros(7).chars("Tahoma").zeros(26)
        .f64(1.25).f64(0).u8(0).f64(90.0)
        .str6("R7").u8(0).i32(77)
        .bytes;
}

Bytes TextImageV20Free()
{
    // Below version 21 the five font numbers have 16 bits each, which makes the font 50 bytes.
    // Reference and id are not stored yet.
    return ByteImage()
        .u8(1).str6("Kitchen").i32(0xFF).f64(12.25).f64(-3.5)
        .i16(-13).i16(0).i16(900).i16(0).i16(700).u8(1).zeros(7).chars("Tahoma").zeros(26)
        .f64(1.25).f64(0).u8(0).f64(90.0)
        .bytes;
}

TEST(DesktopArea, VersionThirtyTwoImage)
{
    VNF_AREA_OBJECT area = SampleArea();
    area.SetVersion(32, 0x110);
    EXPECT_EQ(WriteBytes(area), AreaImageV32());

    // Reads the golden image and not the bytes just written, so a mistake shared by Read and Write
    // cannot hide.
    const auto back = ReadAtVersion<VNF_AREA_OBJECT>(AreaImageV32(), 32, 0x110);
    EXPECT_EQ(back.subAreaIds.items, (std::vector<std::uint32_t>{4, 7}));
    EXPECT_EQ(back.symbolIndex, 3);
    EXPECT_EQ(back.id, 0x0A0B0C0D);
}

TEST(DesktopArea, OldCodeForms)
{
    // At version 5 the code is a 16-bit index into a table, and 0 and 30 give an empty text. The
    // data ends after the index; the code is set all the same.
    EXPECT_EQ(ReadAtVersion<VNF_AREA_OBJECT>(ByteImage().i16(22).bytes, 5).code.text, "P/P");
    for (int index : {0, 30}) {
        EXPECT_EQ(ReadAtVersion<VNF_AREA_OBJECT>(ByteImage().i16(index).bytes, 5).code.text, "") << index;
    }
    VNF_AREA_OBJECT area;
    area.SetVersion(5, 0);
    area.code.text = "gla1";
    // The table is searched with case: "gla1" is not found and is written as 0, "GLA1" as 1.
    EXPECT_EQ(WriteBytes(area)[0], 0);
    area.code.text = "GLA1";
    EXPECT_EQ(WriteBytes(area)[0], 1);

    EXPECT_EQ(ReadAtVersion<VNF_AREA_OBJECT>({4, 'B', 'S', 'M', 'T', 0}, 7).code.text, "BSMT");
    // At version 7 the code is a length byte and a field of five letters. A length of 9 is cut to
    // 5, so the Y is not taken, and "GARAGE" is written as 5 and "GARAG".
    EXPECT_EQ(ReadAtVersion<VNF_AREA_OBJECT>({9, 'B', 'S', 'M', 'T', 'X', 'Y'}, 7).code.text, "BSMTX");
    area.SetVersion(7, 0);
    area.code.text = "GARAGE";
    const Bytes written = WriteBytes(area);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 6), (Bytes{5, 'G', 'A', 'R', 'A', 'G'}));
}

TEST(DesktopArea, VersionConversions)
{
    // version 10: colour code 0 reads as -1 and is written back as 0.
    const Bytes v10 =
        ByteImage().str6("GLA1").u8(0).zeros(8 * 5).i16(0).zeros(3).str6("A").i16(0).i16(0).i16(0).u8(1).u8(0).bytes;
    const auto old = ReadAtVersion<VNF_AREA_OBJECT>(v10, 10);
    EXPECT_EQ(old.colourCode, -1);
    EXPECT_EQ(old.code.text, "GLA1");
    EXPECT_EQ(WriteBytes(old), v10);
    // Starts from the colour code -1, so the 0 checked below must come from the read. The same
    // bytes mean -1 at version 10 and 0 at version 11.
    VNF_AREA_OBJECT v11 = old;
    v11.SetVersion(11, 0);
    ReadBytesInto(v11, v10);
    EXPECT_EQ(v11.colourCode, 0);

    VNF_AREA_OBJECT area = SampleArea();
    area.SetVersion(30, 0);
    // The symbol index must come back as 3 at version 30, although the same record gives other
    // bytes at 31.
    const Bytes at30 = WriteBytes(area);
    const auto back30 = ReadAtVersion<VNF_AREA_OBJECT>(at30, 30);
    EXPECT_EQ(back30.symbolIndex, 3);
    area.SetVersion(31, 0);
    EXPECT_NE(WriteBytes(area), at30);

    area.name.text = "A name of twenty-five ch";
    area.SetVersion(32, 0);
    // The name has 24 characters, of which 20 are stored.
    EXPECT_EQ(ReadAtVersion<VNF_AREA_OBJECT>(WriteBytes(area), 32).name.text, "A name of twenty-fiv");

    // 255 is stored as 256, whose low byte is 0. The reader takes that for the end of the list, so
    // the 4 behind it is lost as well.
    area.subAreaIds.items = {255, 4};
    EXPECT_TRUE(ReadAtVersion<VNF_AREA_OBJECT>(WriteBytes(area), 32).subAreaIds.items.empty());
}

TEST(DesktopArea, OldMarkerOnlyAtVersionsTwentyTwoAndTwentyThree)
{
    VNF_AREA_OBJECT area;
    area.code.text = "GLA1";
    // Indexed by version number; the entries for other versions are not used.
    std::size_t sizes[26] = {};
    for (int v : {21, 22, 23, 24}) {
        area.SetVersion(static_cast<std::uint8_t>(v), 0);
        sizes[v] = WriteBytes(area).size();
    }
    // 22 adds the reserved text (2) and the marker (2); 23 the area id (4);
    // 24 swaps the marker for the empty id list (2).
    EXPECT_EQ(sizes[22] - sizes[21], 4u);
    EXPECT_EQ(sizes[23] - sizes[22], 4u);
    EXPECT_EQ(sizes[24], sizes[23]);
}

TEST(DesktopText, LabelImageAtVersionThirtyTwo)
{
    VNF_TEXT_OBJECT text = SampleText(VNF_TEXT_OBJECT::kLabel);
    text.SetVersion(32, 0);
    EXPECT_EQ(WriteBytes(text), TextImageV32Label());
    const auto back = ReadAtVersion<VNF_TEXT_OBJECT>(TextImageV32Label(), 32);
    EXPECT_EQ(back.font, text.font);
    EXPECT_EQ(back.reference.text, "R7");
    EXPECT_EQ(back.id, 77);
}

TEST(DesktopText, ShortFontBelowVersionTwentyOne)
{
    VNF_TEXT_OBJECT text = SampleText(VNF_TEXT_OBJECT::kFreeText);
    text.SetVersion(20, 0);
    EXPECT_EQ(WriteBytes(text), TextImageV20Free());
    EXPECT_EQ(ReadAtVersion<VNF_TEXT_OBJECT>(TextImageV20Free(), 20).font, text.font);

    // 70000 is 0x11170. The 16-bit field keeps 0x1170, which reads back as 4464.
    text.font.weight = 70000;
    const auto back = ReadAtVersion<VNF_TEXT_OBJECT>(WriteBytes(text), 20);
    EXPECT_EQ(back.font.weight, static_cast<std::int16_t>(70000));
}

TEST(DesktopText, NewRecordWritesItsReference)
{
    VNF_TEXT_OBJECT text;
    text.kind = VNF_TEXT_OBJECT::kFreeText;
    text.SetVersion(32, 0);
    // A new text's reference is "0" and not empty, so it takes three bytes; with the id of 0 that
    // makes seven.
    const Bytes written = WriteBytes(text);
    // ... angle, reference "0", id; no old byte for a free text.
    EXPECT_EQ(Bytes(written.end() - 7, written.end()), (Bytes{6, 1, '0', 0, 0, 0, 0}));
}

// Lent texts are found by key whatever order they came in, a key given twice
// keeps its first text as a map would, and a lent map's texts are its own.
TEST(DesktopText, LabelRefsFindTheLentTextsByKey)
{
    // The refs keep addresses and not copies, so the texts must outlive them.
    VNF_TEXT_OBJECT texts[4];
    DesktopLabelRefs refs;
    refs.Add(7, texts[0]);
    refs.Add(2, texts[1]);
    refs.Add(5, texts[2]);
    refs.Add(2, texts[3]);
    EXPECT_EQ(refs.Find(7), &texts[0]);
    EXPECT_EQ(refs.Find(2), &texts[1]);
    EXPECT_EQ(refs.Find(5), &texts[2]);
    // Keys below, between and above the stored 2, 5 and 7, so a search that stops at a neighbour
    // would show.
    for (const std::int32_t missing : {-1, 0, 3, 6, 8})
        EXPECT_EQ(refs.Find(missing), nullptr) << missing;
    refs.Clear();
    EXPECT_EQ(refs.Find(7), nullptr);

    DesktopLabelMap map;
    map[4].text.text = "12'";
    map[1].text.text = "Living";
    const DesktopLabelRefs lent(map);
    // The same object, not an equal copy. Keys 4 and 1 exist already, so indexing adds nothing to
    // the map while its texts are lent.
    EXPECT_EQ(lent.Find(4), &map[4]);
    EXPECT_EQ(lent.Find(1), &map[1]);
    EXPECT_EQ(lent.Find(2), nullptr);
}

TEST(DesktopInfo, SubjectAndCommentImages)
{
    VNFILEINFO_SUBJECT subject;
    subject.subject[0].text = "Owner";
    subject.id = 9;
    subject.SetVersion(31, 0);
    Bytes expected = ByteImage().str6("Owner").bytes;
    // There are twelve texts, and an empty one still takes two bytes: 7 + 11 * 2 = 29 here, and 33
    // with the id that version 32 adds.
    for (int i = 1; i < 12; ++i) {
        expected.insert(expected.end(), {6, 0});
    }
    EXPECT_EQ(WriteBytes(subject), expected);
    subject.SetVersion(32, 0);
    EXPECT_EQ(WriteBytes(subject), ByteImage().append(expected).i32(9).bytes);

    VNFILE_COMMENT comment;
    comment.id = 5;
    comment.SetVersion(24, 0);
    // A comment is a 16-bit line count, the lines and, at version 32, the id. At version 24 the id
    // 5 is left out.
    EXPECT_EQ(WriteBytes(comment), (Bytes{0, 0}));
    comment.SetVersion(32, 0);
    EXPECT_EQ(WriteBytes(comment), (Bytes{0, 0, 5, 0, 0, 0}));
    comment.lines = {VNFILE_6VLPSTRING("a"), VNFILE_6VLPSTRING("bc")};
    const Bytes two = WriteBytes(comment);
    EXPECT_EQ(two, (Bytes{2, 0, 6, 1, 'a', 6, 2, 'b', 'c', 5, 0, 0, 0}));
    EXPECT_EQ(ReadAtVersion<VNFILE_COMMENT>(two, 32).lines, comment.lines);
}

TEST(DesktopInfo, CommentCountPastTheDataIsRefused)
{
    VNFILE_COMMENT comment;
    // Here 0xFFFF is not taken for an empty comment, as it is for an entity list: it asks for more
    // lines than three bytes can hold.
    const Bytes inBytes{0xFF, 0xFF, 6, 1, 'a'};
    MemoryInStream in(inBytes);
    EXPECT_THROW(comment.Read(in), DesktopFormatError);
}

// Every record at every version: written, read back at the same version and
// written again gives the same bytes, all of them consumed, and the fields
// the version stores come back.
TEST(DesktopRecords, RoundTripAtEveryVersion)
{
    for (int version = 1; version <= 32; ++version) {
        const auto v = static_cast<std::uint8_t>(version);
        SCOPED_TRACE(version);

        VNF_AREA_OBJECT area = SampleArea();
        area.SetVersion(v, 0x110);
        const Bytes areaBytes = WriteBytes(area);
        VNF_AREA_OBJECT areaBack;
        areaBack.SetVersion(v, 0x110);
        EXPECT_EQ(ReadBytesInto(areaBack, areaBytes), areaBytes.size());
        EXPECT_EQ(WriteBytes(areaBack), areaBytes);
        // Holds for the oldest versions too, because "GLA1" is in their table; a code outside it
        // would be lost.
        EXPECT_EQ(areaBack.code.text, "GLA1");
        EXPECT_EQ(areaBack.name.text, "First Floor");
        EXPECT_EQ(areaBack.factor, 1.5);
        // From here on each check names the version that first stores the field. Below it the new
        // record keeps its starting value: with version 12, for example, the colour comes back but
        // the description is empty.
        EXPECT_EQ(areaBack.description.text, v >= 13 ? "Gross Living Area" : "");
        EXPECT_EQ(areaBack.colour, v >= 12 ? 0x00123456 : 0);
        EXPECT_EQ(areaBack.symbolIndex, v >= 3 ? 3 : 0);
        EXPECT_EQ(areaBack.label2Index, v >= 16 ? 6 : 0);
        EXPECT_EQ(areaBack.areaId, v >= 23 ? 11 : 0);
        EXPECT_EQ(areaBack.subAreaIds.items.size(), v >= 24 ? 2u : 0u);
        EXPECT_EQ(areaBack.id, v >= 32 ? area.id : 0);

        // Both kinds are run because a label has a byte that a free text lacks.
        for (std::uint8_t kind : {VNF_TEXT_OBJECT::kFreeText, VNF_TEXT_OBJECT::kLabel}) {
            VNF_TEXT_OBJECT text = SampleText(kind);
            text.SetVersion(v, 0);
            const Bytes textBytes = WriteBytes(text);
            VNF_TEXT_OBJECT textBack;
            textBack.kind = kind; // read only from version 9
            textBack.SetVersion(v, 0);
            EXPECT_EQ(ReadBytesInto(textBack, textBytes), textBytes.size());
            EXPECT_EQ(WriteBytes(textBack), textBytes);
            EXPECT_EQ(textBack.text.text, "Kitchen");
            // The sample's font numbers all fit 16 bits, so the short font of versions below 21
            // loses nothing.
            EXPECT_EQ(textBack.font, text.font);
            // Below version 30 the reference is not stored, and the "0" of a new record remains.
            EXPECT_EQ(textBack.reference.text, v >= 30 ? "R7" : "0");
        }

        VNFILE_COMMENT comment;
        comment.lines = {VNFILE_6VLPSTRING("line")};
        comment.id = 3;
        comment.SetVersion(v, 0);
        const Bytes commentBytes = WriteBytes(comment);
        const auto commentBack = ReadAtVersion<VNFILE_COMMENT>(commentBytes, v);
        EXPECT_EQ(WriteBytes(commentBack), commentBytes);
    }
}

// Every cut-off image is read without harm: it throws DesktopFormatError
// or leaves the stream marked as cut off.
template <class Record>
void ExpectPrefixesRefusedOrTruncated(const Bytes& image, std::uint8_t version)
{
    // Stops one byte short of the whole image, which would read to its end without being marked.
    for (std::size_t length = 0; length < image.size(); ++length) {
        const Bytes prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        Record record;
        record.SetVersion(version, 0);
        MemoryInStream in(prefix);
        try {
            record.Read(in);
            EXPECT_TRUE(in.Truncated()) << length;
        } catch (const DesktopFormatError&) {
        }
    }
}

TEST(DesktopRecords, CutOffImagesAreRefusedOrMarked)
{
    // Record cannot be deduced from the arguments, so it is named, and the version has to be the
    // one the image was built for. The kind is in the text images, so it needs no setting here.
    ExpectPrefixesRefusedOrTruncated<VNF_AREA_OBJECT>(AreaImageV32(), 32);
    ExpectPrefixesRefusedOrTruncated<VNF_TEXT_OBJECT>(TextImageV32Label(), 32);
    ExpectPrefixesRefusedOrTruncated<VNF_TEXT_OBJECT>(TextImageV20Free(), 20);
}

} // namespace
