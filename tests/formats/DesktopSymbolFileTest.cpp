// Symbol files: the image of a version-1 file with its blocks, the
// versions that carry nothing but the header, and refused files.
#include <gtest/gtest.h>

#include "DesktopBytes.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopSymbolFile.h"

namespace {

// The header of a symbol file as a new root writes it, at the given version.
ByteImage Header(int version)
{
    // The first row makes 18 bytes and the second 36, together 54. The rest adds 11 + 21 + 21 =
    // 53, which gives the 107 bytes used as the header's size in the tests below.
    ByteImage image;
    image.u8(7).chars("VRN4WIN").zeros(3).u8(0x40).i32(272).u8(6).u8(version);
    image.i32(0).i32(0).zeros(10).i32(0).i32(0).zeros(10);
    // From here on the bytes depend on the flags: with 272 they are present, with 0 the header
    // ends before them.
    image.zeros(11);
    image.u8(8).chars("VNFile.h").zeros(12);
    image.u8(8).chars("VNFile.h").zeros(12);
    return image;
}

// Groups A and B, value C, colour code, values D and E.
ByteImage& CommonData(ByteImage& image, int colour)
{
    // Adds 58 bytes and returns the same image, so that callers can chain the fields that follow
    // the common data.
    return image.zeros(16 + 16 + 8).i16(colour).zeros(8 + 8);
}

VNF_OBJECT_TG_ENTITY_OBJECT Line(double x1, double y1, double x2, double y2)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(DesktopEntityType::kLine);
    // This name is not spelt out in the image; it shows there as the single byte 255 ahead of the
    // coordinates. The block's "BYBLOCK" becomes 254 in the same way.
    entity.common.lineTypeName.Set("BYLAYER");
    entity.common.colourCode = 3;
    auto line = std::make_unique<VNF_OBJECT_TG_LINE_OBJECT>();
    line->startX = x1;
    line->startY = y1;
    line->endX = x2;
    line->endY = y2;
    entity.payload = std::move(line);
    return entity;
}

VNF_OBJECT_TG_ENTITY_OBJECT Circle(double x, double y, double radius)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(DesktopEntityType::kCircle);
    auto circle = std::make_unique<VNF_OBJECT_TG_CIRCLE_OBJECT>();
    circle->centreX = x;
    circle->centreY = y;
    circle->radius = radius;
    entity.payload = std::move(circle);
    return entity;
}

VNF_OBJECT_TG_BLOCK_OBJECT Block(const char* name, double baseX, double baseY)
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.blockName.Set(name);
    block.header.styleName.Set("BYBLOCK");
    block.header.baseX = baseX;
    block.header.baseY = baseY;
    return block;
}

// The source of the bytes in TwoSymbolsImage. The two functions describe the same file, so a
// change to a value here needs the matching change there.
VNFile_VNIcon TwoSymbols()
{
    VNFile_VNIcon file;
    VNF_OBJECT_TG_BLOCK_OBJECT door = Block("Door", 1.0, 2.0);
    door.entities.items.push_back(Line(0.0, 0.0, 10.0, 0.0));
    door.entities.items.back().oldWord = 5;
    VNF_OBJECT_TG_BLOCK_OBJECT window = Block("Window36", 0.0, 0.0);
    // Appears in the image as the byte 2 before the 254 of the style name; for the door that byte
    // is 0.
    window.blockFlags = 2;
    window.entities.items.push_back(Circle(3.0, 4.0, 1.5));
    file.Blocks().push_back(std::move(door));
    file.Blocks().push_back(std::move(window));
    // Version 1 is the one at which a symbol file carries its blocks; left at the default of 32,
    // the file would be written as a header only.
    file.SetVersion(1, 272);
    return file;
}

// The image of TwoSymbols: no ids at version 1, old words stored less one.
Bytes TwoSymbolsImage()
{
    ByteImage image = Header(1);
    // Marker 0 says that the list is present, and a 16-bit count of 2 follows. With the header's
    // 107 bytes the marker is at offset 107 and the count at 108 and 109.
    image.u8(0).i16(2);
    image.i16(9).u8(4).chars("Door").u8(6).u8(1).u8(0).u8(254).f64(1.0).f64(2.0);
    image.u8(0).i16(1).i16(2);
    CommonData(image, 3).u8(0).u8(1).chars("0").u8(255);
    // Start and end point, then the old word: 5 in the entity, so 4 here.
    image.f64(0.0).f64(0.0).f64(10.0).f64(0.0).i16(4);
    image.i16(9).u8(8).chars("Window36").u8(6).u8(1).u8(2).u8(254).f64(0.0).f64(0.0);
    image.u8(0).i16(1).i16(3);
    CommonData(image, 0).u8(0).u8(1).chars("0").u8(0).u8(0);
    image.f64(3.0).f64(4.0).f64(1.5).i16(0);
    return image.bytes;
}

// Reports the position reached even when reading fails, and leaves it out if no pointer is given.
bool Read(const Bytes& bytes, VNFile_VNIcon& file, std::uint64_t* consumed = nullptr)
{
    MemoryInStream in(bytes);
    const bool read = ReadSymbolFile(in, file);
    if (consumed)
        *consumed = in.Position();
    return read;
}

} // namespace

TEST(DesktopSymbolFile, NewRootIsVersion32WithAnEmptyListAndWritesItsHeaderOnly)
{
    VNFile_VNIcon file;
    EXPECT_EQ(file.GetVersion(), 32);
    EXPECT_EQ(file.GetFlags(), 272);
    EXPECT_EQ(file.header.fileType, VNFILE_HEADER::kSymbolFile);
    EXPECT_FALSE(file.blocks.absent);
    // The added block must not show in the output, because version 32 writes nothing after the
    // header.
    file.Blocks().push_back(Block("Door", 0.0, 0.0));
    EXPECT_EQ(WriteBytes(file), Header(32).bytes);
}

TEST(DesktopSymbolFile, VersionOneFileRoundTripsByteForByte)
{
    const VNFile_VNIcon file = TwoSymbols();
    const Bytes expected = TwoSymbolsImage();
    EXPECT_EQ(WriteBytes(file), expected);
    EXPECT_EQ(WriteBytes(VNFile_VNIcon(file)), expected);

    VNFile_VNIcon back;
    std::uint64_t consumed = 0;
    ASSERT_TRUE(Read(expected, back, &consumed));
    // Nothing may be left over: equal values alone would not show trailing bytes that the reader
    // skipped.
    EXPECT_EQ(consumed, expected.size());
    EXPECT_EQ(back.GetVersion(), 1);
    ASSERT_EQ(back.Blocks().size(), 2u);
    const VNF_OBJECT_TG_BLOCK_OBJECT& door = back.Blocks()[0];
    EXPECT_EQ(door.header.blockName.Text(), "Door");
    EXPECT_EQ(door.header.styleName.Text(), "BYBLOCK");
    EXPECT_EQ(door.header.baseX, 1.0);
    EXPECT_EQ(door.header.baseY, 2.0);
    EXPECT_EQ(door.GetVersion(), 1);
    ASSERT_EQ(door.entities.items.size(), 1u);
    const VNF_OBJECT_TG_ENTITY_OBJECT& line = door.entities.items[0];
    EXPECT_EQ(line.GetVersion(), 1);
    EXPECT_EQ(line.oldWord, 5) << "stored less one at version 2 and below";
    EXPECT_EQ(line.common.colourCode, 3);
    ASSERT_NE(line.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>(), nullptr);
    EXPECT_EQ(line.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()->endX, 10.0);
    const VNF_OBJECT_TG_BLOCK_OBJECT& window = back.Blocks()[1];
    EXPECT_EQ(window.header.blockName.Text(), "Window36");
    EXPECT_EQ(window.blockFlags, 2);
    // TwoSymbols sets blockFlags alone; the header's copy gets its 2 when the block is read.
    EXPECT_EQ(window.header.flagsCopy, 2);
    // Unlike an index, at() throws on an empty list, so a missing circle fails the test instead of
    // reading out of bounds.
    ASSERT_NE(window.entities.items.at(0).PayloadAs<VNF_OBJECT_TG_CIRCLE_OBJECT>(), nullptr);
    EXPECT_EQ(window.entities.items[0].PayloadAs<VNF_OBJECT_TG_CIRCLE_OBJECT>()->radius, 1.5);
    EXPECT_EQ(WriteBytes(back), expected);
}

TEST(DesktopSymbolFile, OnlyVersionOneCarriesBlocks)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::uint64_t consumed;
    };
    const Bytes whole = TwoSymbolsImage();
    // The image without its header of 107 bytes, to be placed behind headers of other versions.
    const Bytes blocks(whole.begin() + 107, whole.end());
    // An absent list costs its marker, 107 + 1 = 108; an empty one costs marker and count, 107 + 1
    // + 2 = 110. At the other versions reading succeeds but stops at 107, leaving the blocks
    // behind it unread.
    const Case cases[] = {
        {"version 1 with an absent list", ByteImage(Header(1)).u8(1).bytes, 108},
        {"version 1 with a count of 0", ByteImage(Header(1)).u8(0).i16(0).bytes, 110},
        {"version 2 followed by blocks", ByteImage(Header(2)).append(blocks).bytes, 107},
        {"version 32 followed by blocks", ByteImage(Header(32)).append(blocks).bytes, 107},
        {"version 0 followed by blocks", ByteImage(Header(0)).append(blocks).bytes, 107},
    };
    for (const Case& c : cases) {
        VNFile_VNIcon file;
        std::uint64_t consumed = 0;
        ASSERT_TRUE(Read(c.bytes, file, &consumed)) << c.what;
        EXPECT_TRUE(file.Blocks().empty()) << c.what;
        EXPECT_EQ(consumed, c.consumed) << c.what;
    }
}

TEST(DesktopSymbolFile, HeaderFlagsAloneDecideTheVersionTexts)
{
    // Type 6 is never upgraded: without flag bits the header is 54 bytes.
    ByteImage image;
    image.u8(7).chars("VRN4WIN").zeros(3).u8(0x40).i32(0).u8(6).u8(1).zeros(36);
    // The marker of an absent block list. It follows the 18 + 36 = 54 header bytes directly, hence
    // 55 bytes consumed.
    image.u8(1);
    VNFile_VNIcon file;
    std::uint64_t consumed = 0;
    ASSERT_TRUE(Read(image.bytes, file, &consumed));
    EXPECT_EQ(consumed, 55u);
    EXPECT_EQ(file.GetFlags(), 0);
}

TEST(DesktopSymbolFile, DamagedOrCutShortFilesAreRefusedAndLeaveTheRootAlone)
{
    const Bytes whole = TwoSymbolsImage();
    Bytes hugeCount = whole;
    // Low byte first, the two bytes make a count of 0x7FFF, or 32767 blocks, while the data holds
    // two.
    hugeCount[108] = 0xFF;
    hugeCount[109] = 0x7F;
    Bytes deepNesting = Header(1).bytes;
    {
        // Poly-lines inside poly-lines, deeper than any reader allows.
        ByteImage nested;
        nested.u8(0).i16(1).i16(9).u8(1).chars("N").u8(6).u8(1).u8(0).u8(255).f64(0).f64(0);
        // Every round opens an entity list with one poly-line, whose own list is opened by the
        // next round, so the nesting reaches 40 levels.
        for (int level = 0; level < 40; ++level) {
            nested.u8(0).i16(1).i16(13);
            CommonData(nested, 0).u8(255).u8(255).i16(0).f64(0).f64(0);
        }
        deepNesting.insert(deepNesting.end(), nested.bytes.begin(), nested.bytes.end());
        // 2560 zero bytes of padding, so that the file is refused for its depth and not because
        // the data runs out first.
        deepNesting.resize(deepNesting.size() + 40 * 64, 0);
    }
    // The image ends with three doubles and a word, 26 bytes. Cutting off 20 leaves 6 of them, so
    // the data stops inside the circle's centre x. The cut at 60 falls inside the 107-byte header.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut inside a block", Bytes(whole.begin(), whole.end() - 20)},
        {"cut inside the header", Bytes(whole.begin(), whole.begin() + 60)},
        {"a count beyond the data", hugeCount},
        {"poly-lines nested too deeply", deepNesting},
        {"an empty file", Bytes{}},
    };
    for (const auto& c : cases) {
        // Starts with two blocks instead of none, so that a reader which cleared or half filled
        // the root before failing would be noticed.
        VNFile_VNIcon file = TwoSymbols();
        EXPECT_FALSE(Read(c.bytes, file)) << c.what;
        EXPECT_EQ(file.Blocks().size(), 2u) << c.what;
        EXPECT_EQ(WriteBytes(file), whole) << c.what;
    }
}

// A block added after the last SetVersion (taken from a sketch of version
// 32, say) is written at the header's version: no ids in a version-1 file.
TEST(DesktopSymbolFile, BlocksAddedAfterSetVersionAreWrittenAtTheHeadersVersion)
{
    for (const std::uint8_t blockVersion : {0, 2, 32}) {
        VNFile_VNIcon file = TwoSymbols();
        // The block is moved out before pop_back destroys its slot, then goes back in with a
        // version that differs from the header's 1.
        VNF_OBJECT_TG_BLOCK_OBJECT window = std::move(file.Blocks().back());
        file.Blocks().pop_back();
        window.SetVersion(blockVersion, 0);
        file.Blocks().push_back(std::move(window));
        EXPECT_EQ(WriteBytes(file), TwoSymbolsImage()) << int(blockVersion);
    }
}
