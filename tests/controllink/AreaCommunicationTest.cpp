/*
 * Checks how area records and the sketch data around them are written to bytes, read back, walked
 * and totalled. Exact byte images pin the format, and each round trip is judged by writing the
 * result again and comparing bytes. Damaged input must fail without reading past its end, though
 * fields read before the failure keep their new values. The store's cursor is tested apart from
 * indexed access and totals, which must not move it.
 */
#include <gtest/gtest.h>

#include "controllink/ICCommunicationData.h"
#include "formats/MemoryStream.h"
#include "tests/controllink/SketchDataSample.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class T>
Bytes Image(const T& value)
{
    MemoryOutStream out;
    value.Write(out);
    return out.Take();
}

TEST(AreaRecords, ByteImagesAreExact)
{
    // Page count 1, then the empty text as a count of 1 and its two-byte terminator, then 0
    // records: 4 + 4 + 2 + 4 = 14 bytes.
    EXPECT_EQ(Image(ICCommunicationData(AreaCommunicationStore{}, 1, u"")),
        (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The code takes 4 + 10 bytes and the empty name 4 + 2, which leaves 32 for the numbers.
    EXPECT_EQ(Image(Area(u"GLA1", u"", 0, 0, 0, 0, 0)).size(), 52u);

    const Bytes& expected = OneAreaSketchImage;
    const ICCommunicationData data = OneAreaSketch();
    ASSERT_EQ(Image(data), expected);

    MemoryInStream in(expected);
    ICCommunicationData read;
    EXPECT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetPageCount(), 1);
    EXPECT_EQ(read.GetFileName(), u"\\a.pvn");
    EXPECT_EQ(Image(read), expected);
}

TEST(AreaRecords, DamagedImagesReadNoFurtherThanTheirData)
{
    // A count of 0 leaves the text; a count past the data reads nothing.
    Bytes zeroCount{0, 0, 0, 0, 1, 0, 0, 0, 0x41, 0, 0, 0};
    MemoryInStream zero(zeroCount);
    AreaCommunication kept = Area(u"KEEP", u"", 0, 0, 0, 0, 0);
    EXPECT_FALSE(kept.Read(zero)) << "the numbers are missing";
    EXPECT_EQ(kept.code, u"KEEP");
    EXPECT_EQ(kept.name, u"A");

    // Page count 2 is taken, text count 0 keeps "x", and the record count then promises far more
    // than the data holds.
    Bytes huge{2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    MemoryInStream hugeIn(huge);
    ICCommunicationData data(AreaCommunicationStore{}, 5, u"x");
    data.GetAreas().Add(Area(u"OLD", u"", 0, 0, 0, 0, 0));
    EXPECT_FALSE(data.Read(hugeIn));
    EXPECT_EQ(data.GetPageCount(), 2);
    EXPECT_EQ(data.GetFileName(), u"x");
    EXPECT_EQ(data.GetAreas().Count(), 0) << "reading replaces the records";

    Bytes manyRecords{0xFF, 0xFF, 0xFF, 0x7F};
    MemoryInStream manyIn(manyRecords);
    AreaCommunicationStore store;
    EXPECT_FALSE(store.Read(manyIn));
    EXPECT_EQ(store.Count(), 0);
}

TEST(AreaRecords, CursorAndTotals)
{
    AreaCommunicationStore store;
    // Filled beforehand, so that an emptied result shows.
    AreaCommunication out = Area(u"X", u"", 1, 1, 1, 1, 1);
    store.GetFirst(out);
    EXPECT_TRUE(out.code.empty());
    EXPECT_EQ(store.GetPosition(), 0);

    store.Add(Area(u"GBA1", u"a", 10, 1, 1, 0, 1));
    store.Add(Area(u"gba1", u"b", 20, 2, 1, 1, 1));
    store.Add(Area(u"GBA1", u"c", 40, 4, 2, 2, 1));
    store.GetAt(out, 3);
    EXPECT_TRUE(out.code.empty()) << "index = count";
    store.GetAt(out, 1);
    EXPECT_EQ(out.name, u"b");

    store.GetFirst(out);
    std::u16string names = out.name;
    for (int i = 0; i < 2; ++i) {
        store.GetNext(out);
        names += out.name;
    }
    EXPECT_EQ(names, u"abc");
    EXPECT_EQ(store.GetPosition(), 3);
    // Past the end the result is emptied and the position stays at the count.
    store.GetNext(out);
    EXPECT_TRUE(out.name.empty());
    EXPECT_EQ(store.GetPosition(), 3);

    AreaCommunication total;
    // Codes match by case, so "gba1" is left out: 10 + 40 = 50 and 1 + 4 = 5. Name and page come
    // from the query, whose own 99s are not added.
    store.Totals(total, Area(u"GBA1", u"query", 99, 99, 7, 8, 2));
    EXPECT_EQ(total.size, 50);
    EXPECT_EQ(total.perimeter, 5);
    EXPECT_EQ(total.name, u"query");
    EXPECT_EQ(total.page, 7);
    store.Totals(total, AreaCommunication{});
    EXPECT_EQ(total.size, 70) << "an empty code totals every area";
    EXPECT_EQ(store.GetPosition(), 3) << "totals leave the cursor";

    AreaCommunicationStore copy(store);
    EXPECT_EQ(copy.Count(), 3);
    // A copy takes the records but not the cursor.
    EXPECT_EQ(copy.GetPosition(), 0);
    const Bytes image = Image(store);
    MemoryInStream in(image);
    AreaCommunicationStore read;
    EXPECT_TRUE(read.Read(in));
    EXPECT_EQ(Image(read), image);
}

} // namespace
