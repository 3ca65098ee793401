// The desktop file header: its image, the upgrade of old files' versions
// and flags, and the time stamps.
#include <gtest/gtest.h>

#include "DesktopBytes.h"
#include "formats/DesktopHeader.h"

namespace {

// One day in units of 100 nanoseconds: 86,400 seconds times 10,000,000.
constexpr std::int64_t kDay = 864000000000LL;

// The fixed part: signature, mark, flags, type, version, two stamps with ids.
ByteImage FixedPart(int type, int version, std::int32_t flags, std::int32_t modifiedDays)
{
    // Comes to 54 bytes: signature and mark take 12 and the flags 4, type and version sit at
    // offsets 16 and 17, then come two stamps of 8 bytes, each with a ten-byte id. The signature
    // has a length byte, the ids have none.
    ByteImage image;
    image.u8(7).chars("VRN4WIN").zeros(3).u8(0x40).i32(flags).u8(type).u8(version);
    image.i32(145000).i32(3600).chars("Velumar").zeros(3);
    image.i32(modifiedDays).i32(7200).chars("PocketApp").zeros(1);
    return image;
}

TEST(DesktopHeader, NewSketchHeaderImage)
{
    VNFILE_HEADER header;
    header.fileType = VNFILE_HEADER::kSketchFile;
    // 272 is 0x110. Bit 0x10 adds the writer version, 11 bytes, and bit 0x100 two fields of 21
    // bytes: 54 + 11 + 42 = 107.
    header.SetVersion(32, 272);
    header.createdDays = 145000;
    header.createdSeconds = 3600;
    header.createdBy.Set("Velumar");
    header.modifiedDays = 146592;
    header.modifiedSeconds = 7200;
    header.modifiedBy.Set("PocketApp");
    header.writerVersion.Set("1.0.0");

    ByteImage expected = FixedPart(1, 32, 272, 146592);
    expected.u8(5).chars("1.0.0").zeros(5);
    expected.u8(8).chars("VNFile.h").zeros(12);
    expected.u8(8).chars("VNFile.h").zeros(12);
    const Bytes written = WriteBytes(header);
    ASSERT_EQ(written.size(), 107u);
    EXPECT_EQ(written, expected.bytes);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 18),
              (Bytes{7, 'V', 'R', 'N', '4', 'W', 'I', 'N', 0, 0, 0, 0x40, 0x10, 0x01, 0, 0, 0x01, 0x20}));

    // No version is set before this read: the header brings version and flags itself.
    VNFILE_HEADER back;
    EXPECT_EQ(ReadBytesInto(back, written), 107u);
    EXPECT_EQ(back.GetVersion(), 32);
    EXPECT_EQ(back.GetFlags(), 272);
    EXPECT_EQ(back.writerVersion.Text(), "1.0.0");
    EXPECT_EQ(back.modifiedBy.Text(), "PocketApp");
}

struct UpgradeCase {
    const char* name;
    int type;
    int version;
    std::int32_t storedFlags;
    std::int32_t modifiedDays;
    int expectedVersion;
    std::int32_t expectedFlags;
    // Bytes the read must consume, which can be fewer than the image offers.
    std::size_t length;
};

TEST(DesktopHeader, ReadUpgradesOldVersionsAndFlags)
{
    // Day 0 is 1 January 1600, so 145075 is 15 March 1997. For type 1, version 1 becomes 2 in the
    // rows dated 1997 or later and after January; January 1999 stays at 1 although it is later
    // than March 1997. Type 1 gains flag 0x10 at version 21 and 0x110 at 22 and 32, type 5 gains
    // 0x110 at version 5, and type 6 stays as stored. New bits are added to the old ones: 0x4
    // becomes 0x114.
    const UpgradeCase cases[] = {
        {"v1 March 1997", 1, 1, 0, 145075, 2, 0, 54},
        {"v1 May 2001", 1, 1, 0, 146592, 2, 0, 54},
        {"v1 February 1998", 1, 1, 0, 145398, 2, 0, 54},
        {"v1 January 1999 stays", 1, 1, 0, 145751, 1, 0, 54},
        {"v1 January 1997 stays", 1, 1, 0, 145032, 1, 0, 54},
        {"v1 1996 stays", 1, 1, 0, 145001, 1, 0, 54},
        {"v1 before file times stays", 1, 1, 0, 10, 1, 0, 54},
        {"v1 of an area-code table stays", 5, 1, 0, 146592, 1, 0, 54},
        {"v20 sketch", 1, 20, 0, 0, 20, 0, 54},
        {"v21 sketch", 1, 21, 0, 0, 21, 0x10, 65},
        {"v22 sketch", 1, 22, 0, 0, 22, 0x110, 107},
        {"v32 sketch keeps other bits", 1, 32, 0x4, 0, 32, 0x114, 107},
        {"v4 table as stored", 5, 4, 0x10, 0, 4, 0x10, 65},
        {"v5 table", 5, 5, 0, 0, 5, 0x110, 107},
        {"symbol file never upgraded", 6, 30, 0x100, 0, 30, 0x100, 96},
    };
    for (const UpgradeCase& c : cases) {
        ByteImage image = FixedPart(c.type, c.version, c.storedFlags, c.modifiedDays);
        // Goes by the upgraded flags, because the version 21 file stores 0 and has this field all
        // the same.
        if (c.expectedFlags & 0x10) {
            image.u8(3).chars("2.5").zeros(7);
        }
        // Appended in every case, so a reader that ignores flag 0x100 consumes too much and fails
        // the length check.
        image.u8(4).chars("Desk").zeros(16).u8(4).chars("Ptop").zeros(16);
        VNFILE_HEADER header;
        EXPECT_EQ(ReadBytesInto(header, image.bytes), c.length) << c.name;
        EXPECT_EQ(header.GetVersion(), c.expectedVersion) << c.name;
        EXPECT_EQ(header.fileVersion, c.expectedVersion) << c.name;
        EXPECT_EQ(header.GetFlags(), c.expectedFlags) << c.name;
        EXPECT_EQ(header.writerVersion.Text(), c.expectedFlags & 0x10 ? "2.5" : "") << c.name;
        EXPECT_EQ(header.createdByVersion.Text(), c.expectedFlags & 0x100 ? "Desk" : "") << c.name;
    }
}

TEST(DesktopHeader, FixedFieldsStayBounded)
{
    ByteImage image;
    // Type 6 keeps version 1 and its flags as stored. The length bytes 200 and 12 exceed their
    // fields, where nine letters are kept and the eleventh byte is left to the terminator. The ids
    // have no length byte and use all ten.
    image.u8(200).chars("ABCDEFGHIJ").u8(0x40).i32(0x10).u8(6).u8(1).i32(0).i32(0).chars("0123456789");
    image.i32(0).i32(0).chars("abcdefghij").u8(12).chars("0123456789");
    VNFILE_HEADER header;
    ReadBytesInto(header, image.bytes);
    EXPECT_EQ(header.signature.bytes[0], static_cast<char>(200));
    EXPECT_EQ(header.signature.Text(), "ABCDEFGHI");
    EXPECT_EQ(header.createdBy.Text(), "0123456789");
    EXPECT_EQ(header.modifiedBy.Text(), "abcdefghij");
    EXPECT_EQ(header.writerVersion.Text(), "012345678");
    // Written back with the length bytes as they were.
    const Bytes written = WriteBytes(header);
    EXPECT_EQ(written[0], 200);
    EXPECT_EQ(written[54], 12);
}

TEST(DesktopHeader, CutOffHeaderKeepsItsDefaults)
{
    const Bytes cut = FixedPart(1, 32, 272, 0).bytes;
    VNFILE_HEADER header;
    // Ends two bytes into createdDays, which starts at offset 18. The field is not half filled but
    // keeps 0.
    MemoryInStream in(std::span<const std::uint8_t>(cut.data(), 20));
    header.Read(in);
    EXPECT_TRUE(in.Truncated());
    EXPECT_EQ(header.createdDays, 0);
    EXPECT_EQ(header.signature.Text(), "VRN4WIN");
}

TEST(DesktopHeader, TimeStamps)
{
    const std::int32_t epochDay = 366, zero = 0, firstDay = 0, noon = 43200;
    EXPECT_EQ(VNFILE_HEADER::StampToFileTime(&epochDay, &zero), 0);
    EXPECT_EQ(VNFILE_HEADER::StampToFileTime(&firstDay, &zero), -366 * kDay);
    EXPECT_EQ(VNFILE_HEADER::StampToFileTime(&epochDay, &noon), kDay / 2);

    std::int32_t days = 0, seconds = 0;
    VNFILE_HEADER::FileTimeToStamp(0, &days, &seconds);
    EXPECT_EQ(days, 366);
    EXPECT_EQ(seconds, 0);
    // Rounds down: one unit before day 366 is the last second of day 365. Division towards zero
    // would give day 366, second 0.
    VNFILE_HEADER::FileTimeToStamp(-1, &days, &seconds);
    EXPECT_EQ(days, 365);
    EXPECT_EQ(seconds, 86399);
    // The last 9999999 units are just under a second and are dropped, not rounded up.
    VNFILE_HEADER::FileTimeToStamp(3 * kDay + 12345 * 10000000LL + 9999999, &days, &seconds);
    EXPECT_EQ(days, 369);
    EXPECT_EQ(seconds, 12345);

    // Day numbers no calendar holds wrap instead of overflowing.
    const std::int32_t huge = 0x7FFFFFFF;
    // The product is about 1.9e21, beyond 64 bits. No result is compared; the test is that the
    // call returns.
    VNFILE_HEADER::StampToFileTime(&huge, &huge);
}

} // namespace
