/*
 * Checks the record layer from both sides: the pack and unpack functions that turn values into
 * typed records, and the stream code that writes records as type, size and payload and reads them
 * back. FileRead and FileWrite then join a stream to a store, here a RecordingStore that copies
 * what it receives. A list does not free its records when it goes away, and copies of a list share
 * them, so each set of records is released once with FreeRecordList. Streams that the packers
 * would not produce are put together byte by byte with AppendRecord and AppendInt32.
 */
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "objects/DrawingObject.h"
#include "objects/RecordPack.h"
#include "objects/RecordStream.h"
#include "shell/ObjectStoreServices.h"
#include "tests/objects/MemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the list, frees it and reads the stream back.
LLIST ThroughStream(LLIST packed)
{
    // Takes over the records of packed and frees them, so pointers into that list are dead
    // afterwards; the caller must free the returned list. It uses EXPECT and not ASSERT because
    // the ASSERT macros return without a value, which a function returning a list does not allow.
    MemoryStream stream;
    EXPECT_TRUE(WriteRecords(stream, packed));
    FreeRecordList(packed);
    LLIST read;
    EXPECT_TRUE(ReadRecords(stream, read));
    return read;
}

// Gives a copy of the bytes. A missing record and one without payload both come out empty, so a
// test that has to tell them apart must call FindRecord first.
Bytes PayloadOf(LLIST records, std::int32_t type)
{
    const StorageRecord* r = FindRecord(std::move(records), type);
    if (!r || !r->payload)
        return {};
    return Bytes(r->payload, r->payload + r->size);
}

// A store that hands out prepared records and keeps what it is given.
class RecordingStore : public ObjectStoreServices {
public:
    std::int32_t GetCurrentPage() const override { return 1; }
    OBJECTSTUB* CreateObject(std::int32_t, std::int32_t, const std::int32_t*) override { return nullptr; }
    LLIST SaveToRecords() override { return toSave(); }
    std::int32_t LoadFromRecords(LLIST records) override
    {
        // Counts calls and not records, so a refused stream, with no call at all, differs from a
        // load of an empty list.
        ++loads;
        for (void* item = records.First(); item; item = records.Next()) {
            const auto* r = static_cast<const StorageRecord*>(item);
            // Copies the payload so that the checks after the read do not depend on how long the
            // records live. A record without payload is kept with empty bytes.
            loaded.push_back({r->type, r->payload ? Bytes(r->payload, r->payload + r->size) : Bytes{}});
        }
        return 0;
    }
    void PurgeDeleted() override {}
    // It holds no objects of its own.
    OBJECTSTUB* FindWrapper(const SELECTABLE_OBJECT*) override { return nullptr; }
    void GetBounds(WorldRect&) override {}
    void ListObjects(LLIST&) const override {}
    void ListObjectsWithSelection(LLIST&) const override {}
    void ListSelectedHandles(LLIST&) const override {}
    SELECTION_POINT* HitTestObjects(const Point2D&, double&) const override { return nullptr; }
    bool SelectHandleAt(const Point2D&) override { return false; }
    bool ToggleHandleAt(const Point2D&) override { return false; }
    void SelectHandlesInRect(const WorldRect&) override {}
    void ToggleHandlesInRect(const WorldRect&) override {}
    void SelectAllOnPage() override {}
    void SelectObject(SELECTABLE_OBJECT*) override {}
    void DeselectAll() override {}
    void BringToFront(SELECTABLE_OBJECT*) override {}
    void SendToBack(SELECTABLE_OBJECT*) override {}

    // A test replaces this to choose what gets written; by default the store saves an empty list.
    std::function<LLIST()> toSave = [] { return LLIST{}; };
    std::vector<std::pair<std::int32_t, Bytes>> loaded;
    int loads = 0;
};

// Exact comparison is right here: coordinates are stored as full doubles, a line taking 32 bytes
// for its four, so nothing is rounded on the way.
bool SamePoint(Point2D a, Point2D b) { return a.x == b.x && a.y == b.y; }

// The pack function makes the records and matches judges the list read back. It gets that list by
// value but shares its records, so it must not free them.
struct RoundTrip {
    const char* name;
    std::function<LLIST()> pack;
    std::function<bool(LLIST)> matches;
};

TEST(RecordPack, EveryRecordRoundTripsThroughTheStream)
{
    PenStyle pen;
    pen.red = 12;
    pen.width = 3;
    pen.style = PenStyle::Dashed;
    BrushStyle brush;
    brush.blue = 200;
    // A value beyond 1 shows that the field travels as a number and is not reduced to a yes or no.
    brush.filled = 1007;
    FontRecord font;
    font.height = -30;
    font.escapement = 900;
    font.italic = 1;
    font.SetFaceName(u"Tahoma");
    font.green = 255;
    const ArcRecord arc{{1.5, -2.0}, {3.25, 4.0}, 2.5, -1};
    const std::array<Point2D, 4> box{{{0, 0}, {10, 0}, {10, 5}, {0, 5}}};
    AreaBlockBytes block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes blob{1, 2, 3, 250};

    // The lambdas hold references to the values above, so the table must not outlive this
    // function. Most rows use values that differ from field to field, which makes swapped fields
    // show up.
    const RoundTrip cases[] = {
        {"font", [&] { return PackFont(font); },
            [&](LLIST r) { FontRecord f; UnpackFont(r, f); return f == font; }},
        {"text", [&] { return PackText(u"Kitchen \u00e9", {4.5, -1.25}, {10, 1, 2, 20}); },
            [&](LLIST r) {
                std::u16string t;
                Point2D p;
                UnpackText(r, t, p);
                // The box goes in as 10, 1, 2, 20 and is read as top, left, bottom, right. It
                // comes from the same records as the text but through a call of its own.
                const WorldRect b = UnpackTextBox(r);
                return t == u"Kitchen \u00e9" && SamePoint(p, {4.5, -1.25}) && b.top == 10 && b.left == 1 && b.bottom == 2 && b.right == 20;
            }},
        {"label head", [] { return PackLabelHead(2, 3); },
            [](LLIST r) { std::int32_t o, k; UnpackLabelHead(r, o, k); return o == 2 && k == 3; }},
        {"pen", [&] { return PackPen(pen); },
            [&](LLIST r) { const PenStyle p = UnpackPen(r); return p.red == 12 && p.width == 3 && p.style == 1; }},
        {"line", [] { return PackLine({1, 2}, {-3, 4.5}); },
            [](LLIST r) { Point2D a, b; UnpackLine(r, a, b); return SamePoint(a, {1, 2}) && SamePoint(b, {-3, 4.5}); }},
        {"arc", [&] { return PackArc(arc); },
            [&](LLIST r) {
                const ArcRecord a = UnpackArc(r);
                return SamePoint(a.start, arc.start) && SamePoint(a.end, arc.end) && a.sweep == 2.5 && a.direction == -1;
            }},
        {"brush", [&] { return PackBrush(brush); },
            [](LLIST r) { const BrushStyle b = UnpackBrush(r); return b.blue == 200 && b.filled == 1007; }},
        {"rectangle", [&] { return PackRectangle(box); },
            [&](LLIST r) {
                const auto c = UnpackRectangle(r);
                return SamePoint(c[0], box[0]) && SamePoint(c[1], box[1]) && SamePoint(c[2], box[2]) && SamePoint(c[3], box[3]);
            }},
        {"circle", [] { return PackCircle({7, 8}, 2.75); },
            [](LLIST r) { Point2D c; double rad; UnpackCircle(r, c, rad); return SamePoint(c, {7, 8}) && rad == 2.75; }},
        {"area block", [&] { return PackAreaBlock(block); },
            [&](LLIST r) { return UnpackAreaBlock(r) == block; }},
        {"straight side", [] {
             dAREA2D_LINE side;
             side.SetStartPoint(3, -4);
             return PackSide(side);
         },
            [](LLIST r) {
                // UnpackSide hands over a new object, which the unique_ptr deletes on every way
                // out of the lambda.
                std::unique_ptr<dAREA2D_OBJECT> side(UnpackSide(r));
                return side && side->GetKind() == 0 && SamePoint(*side->GetStartPoint(), {3, -4});
            }},
        {"arc side", [] {
             dAREA2D_ARC side;
             side.SetStartPoint(1, 2);
             side.SetArc(0.75, -1);
             return PackSide(side);
         },
            [](LLIST r) {
                std::unique_ptr<dAREA2D_OBJECT> side(UnpackSide(r));
                // The kind has to be checked before the static_cast below, which would be
                // undefined on a straight side.
                if (!side || side->GetKind() != 1)
                    return false;
                const ArcRecord shape = static_cast<dAREA2D_ARC&>(*side).ToArcRecord();
                return SamePoint(shape.start, {1, 2}) && shape.sweep == 0.75 && shape.direction == -1;
            }},
        {"mark", [] { return PackMark(4); },
            [](LLIST r) { const auto* m = FindRecord(r, RecordType::Mark); return m && ReadRecordInt32(*m, 0) == 4; }},
        {"page and unit", [] { return PackPageUnit(3, 1); },
            [](LLIST r) { std::int32_t p, u; UnpackPageUnit(r, p, u); return p == 3 && u == 1; }},
        {"holder header", [] { return PackHolderHeader(3, 1, 9); },
            [](LLIST r) { return UnpackHolderHeader(r) == std::array<std::int32_t, 9>{3, 1, 9, 0, 0, 0, 0, 0, 0}; }},
        {"blob", [&] { return PackBlob(blob.data(), 4, 77); },
            [&](LLIST r) {
                Bytes b;
                std::int32_t length = 0, value = 0;
                return UnpackBlob(r, b, length, value) && b == blob && length == 4 && value == 77;
            }},
    };
    for (const RoundTrip& c : cases) {
        // The packed records are freed inside ThroughStream, so only those read back are left to
        // free here.
        LLIST read = ThroughStream(c.pack());
        EXPECT_TRUE(c.matches(read)) << c.name;
        FreeRecordList(read);
    }
}

// Pins the layout, since a changed size would no longer fit files already written. A pen is
// colour, width and style at 4 bytes each, a rectangle four points of two doubles, a circle its
// centre and radius. The holder header writes 12 bytes although it unpacks to nine numbers; the
// six that are not there read as zero.
TEST(RecordPack, RecordsOnDiskHaveTheirFixedSizes)
{
    const std::pair<LLIST, std::vector<std::int32_t>> cases[] = {
        {PackFont({}), {92}},
        {PackPen({}), {12}},
        {PackBrush({}), {8}},
        {PackLine({}, {}), {32}},
        {PackArc({}), {48}},
        {PackRectangle({}), {64}},
        {PackCircle({}, 0), {24}},
        {PackAreaBlock({}), {480}},
        {PackMark(5), {4}},
        {PackLabelHead(1, 0), {8}},
        {PackPageUnit(1, 0), {8}},
        {PackHolderHeader(1, 1, 0), {12}},
        {PackText(u"A", {}, {}), {56, 3}},
    };
    // Takes a copy of the list because walking and freeing change it. The copy shares the records,
    // so freeing through it releases those of the table. Text has two sizes because it packs into
    // two records.
    for (auto [list, sizes] : cases) {
        std::vector<std::int32_t> got;
        for (void* item = list.First(); item; item = list.Next())
            got.push_back(static_cast<StorageRecord*>(item)->size);
        EXPECT_EQ(got, sizes);
        FreeRecordList(list);
    }
}

// The body holds two bytes per UTF-16 unit, low byte first, followed by one zero byte for each
// unit: "AB" is 41 00 42 00 and then 00 00. An empty text still writes its record, with no
// payload.
TEST(RecordPack, TextRecordIsThreeBytesPerUnit)
{
    struct Case {
        std::u16string text;
        Bytes body;
    };
    const Case cases[] = {
        {u"", {}},
        {u"A", {0x41, 0, 0}},
        {u"AB", {0x41, 0, 0x42, 0, 0, 0}},
        {u"ABCDE", {0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0, 0x45, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        LLIST list = PackText(c.text, {1, 2}, {});
        const StorageRecord* geometry = FindRecord(list, RecordType::TextGeometry);
        ASSERT_NE(geometry, nullptr);
        // The geometry record begins with six doubles, the position and the box, which fill 48
        // bytes. The number of units follows at 48 and the number of body bytes at 52, so "ABCDE"
        // gives 5 and 15.
        EXPECT_EQ(ReadRecordInt32(*geometry, 48), static_cast<std::int32_t>(c.text.size()));
        EXPECT_EQ(ReadRecordInt32(*geometry, 52), static_cast<std::int32_t>(3 * c.text.size()));
        // Looked up before PayloadOf is used, because for an empty text that would give the same
        // empty bytes if the record were absent.
        const StorageRecord* body = FindRecord(list, RecordType::Text);
        ASSERT_NE(body, nullptr) << "record 3 is always written";
        EXPECT_EQ(PayloadOf(list, RecordType::Text), c.body);

        std::u16string back = u"unchanged";
        Point2D position;
        // This frees list, and geometry and body with it, so the checks on them have to come
        // before.
        LLIST read = ThroughStream(list);
        UnpackText(read, back, position);
        // An empty body leaves the target string as it was, so a caller that wants an empty text
        // has to clear its string before unpacking.
        EXPECT_EQ(back, c.text.empty() ? u"unchanged" : c.text);
        FreeRecordList(read);
    }
}

// The text is taken only from a body that directly follows the geometry record. Here a pen stands
// between them, so the string keeps its old value while the position is still read.
TEST(RecordPack, TextWithoutItsBodyRightBehindKeepsTheText)
{
    LLIST list = PackText(u"Hall", {3, 4}, {});
    // Last also places the cursor on the record, which RemoveCurrent then unlinks. DeleteRecord
    // frees just the record, so without the second call the list would keep a dangling entry.
    DeleteRecord(static_cast<StorageRecord*>(list.Last()));
    list.RemoveCurrent(); // drop record 3
    StorageRecord* body = nullptr;
    {
        LLIST other = PackText(u"Bath", {}, {});
        body = static_cast<StorageRecord*>(other.Last());
        // Frees only the geometry of the second text. Its body moves to the other list below and
        // is released there with the rest.
        DeleteRecord(static_cast<StorageRecord*>(other.First()));
    }
    list.Concat(PackPen({}));
    list.AddTail(body, body->type);
    std::u16string text = u"old";
    Point2D position;
    UnpackText(list, text, position);
    EXPECT_EQ(text, u"old");
    EXPECT_EQ(position.x, 3);
    FreeRecordList(list);
}

TEST(RecordPack, PenFromHandMadeBytes)
{
    Bytes stream;
    // Twelve bytes in three little-endian fields: a colour with red in its lowest byte, which is
    // how RGB packs it, then width 2 and style 1.
    AppendRecord(stream, RecordType::Pen, {0xFF, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0});
    MemoryStream source(stream);
    LLIST read;
    ASSERT_TRUE(ReadRecords(source, read));
    const PenStyle pen = UnpackPen(read);
    EXPECT_EQ(pen.Colour(), RGB(255, 0, 0));
    EXPECT_EQ(pen.width, 2);
    EXPECT_EQ(pen.style, PenStyle::Dashed);
    FreeRecordList(read);
}

// Absent records are no error for a pen or a page and unit: they unpack to zeros, while a side
// gives null. A record shorter than its layout is filled up with zeros, and a longer one is cut at
// the layout's size.
TEST(RecordPack, MissingAndShortRecordsReadAsZero)
{
    LLIST none;
    EXPECT_EQ(UnpackSide(none), nullptr);
    const PenStyle pen = UnpackPen(none);
    EXPECT_EQ(pen.Colour(), 0u);
    EXPECT_EQ(pen.width, 0);
    EXPECT_EQ(pen.style, 0);
    // Starting from 7 shows that the zeros are really written and not just left over. This differs
    // from UnpackText, which keeps the old string.
    std::int32_t page = 7, unit = 7;
    UnpackPageUnit(none, page, unit);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(unit, 0);

    // One size below and one above the 480 bytes of an area block. With 100, bytes 100 to 479 must
    // be zero; with 500, the last 20 bytes must not be written past the block.
    for (const std::int32_t size : {100, 500}) {
        Bytes payload(static_cast<std::size_t>(size), 0xAB);
        Bytes stream;
        AppendRecord(stream, RecordType::AreaBlock, payload);
        MemoryStream source(stream);
        LLIST read;
        ASSERT_TRUE(ReadRecords(source, read));
        const AreaBlockBytes block = UnpackAreaBlock(read);
        const std::size_t filled = std::min<std::size_t>(static_cast<std::size_t>(size), AreaBlockSize);
        for (std::size_t i = 0; i < AreaBlockSize; ++i)
            ASSERT_EQ(block[i], i < filled ? 0xAB : 0) << size << " at " << i;
        FreeRecordList(read);
    }
}

// Record 25 as its layout gives it, and read back from bytes a file may
// hold: the ids are as many as the count names and the record holds.
TEST(RecordPack, SubAreasRecordHoldsTheIdAndItsSubAreas)
{
    // The layout is the id, the count and then the ids, each in 4 bytes with the low byte first,
    // which turns 0x01020304 into 4, 3, 2, 1.
    LLIST packed = PackSubAreas(5, {7, 0x01020304});
    EXPECT_EQ(PayloadOf(packed, RecordType::SubAreas),
              (Bytes{5, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 4, 3, 2, 1}));
    FreeRecordList(packed);

    struct Case {
        const char* name;
        Bytes payload;
        bool read;
        std::vector<std::int32_t> ids;
    };
    // The number of ids is the smaller of the count and what fits: the second row names 9 but has
    // 9 bytes after its 8-byte head, so two ids are read and the odd byte is ignored. A negative
    // count gives no ids. A record too short to hold the count itself fails.
    const Case cases[] = {
        {"none", {5, 0, 0, 0, 0, 0, 0, 0}, true, {}},
        {"count beyond the record", {5, 0, 0, 0, 9, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 1}, true, {7, 8}},
        {"count below what it holds", {5, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, true, {7}},
        {"negative count", {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}, true, {}},
        {"ends before its count", {5, 0, 0, 0, 1, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        Bytes stream;
        AppendRecord(stream, RecordType::SubAreas, c.payload);
        MemoryStream source(stream);
        LLIST read;
        ASSERT_TRUE(ReadRecords(source, read)) << c.name;
        std::int32_t id = -1;
        // Begins with an entry so that the ids must replace the old content and not be added to
        // it.
        std::vector<std::int32_t> ids{-1};
        EXPECT_EQ(UnpackSubAreas(read, id, ids), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(id, 5) << c.name;
            EXPECT_EQ(ids, c.ids) << c.name;
        } else {
            EXPECT_EQ(id, -1) << c.name << ": nothing given";
        }
        FreeRecordList(read);
    }
}

// A blob is a head record and, directly behind it, a record with its bytes. Without data nothing
// is packed at all, so no head is left without a body.
TEST(RecordPack, BlobNeedsItsBytesRightBehindItsHead)
{
    Bytes bytes;
    std::int32_t length = -1, value = -1;
    {
        LLIST list = PackBlob(nullptr, 4, 1);
        EXPECT_EQ(list.Count(), 0u);
    }
    {
        Bytes stream;
        Bytes head;
        AppendInt32(head, 9);
        AppendInt32(head, 4);
        AppendRecord(stream, RecordType::BlobHead, head); // the last record of the stream
        MemoryStream source(stream);
        LLIST read;
        ASSERT_TRUE(ReadRecords(source, read));
        // The head names 4 bytes but is the last record, so looking for the body runs off the end
        // of the list. The call must fail there and leave the bytes empty.
        EXPECT_FALSE(UnpackBlob(read, bytes, length, value));
        EXPECT_TRUE(bytes.empty());
        FreeRecordList(read);
    }
    {
        // A head that names more bytes than its body holds is refused.
        Bytes stream;
        Bytes head;
        AppendInt32(head, 9);
        // The body has 2 bytes against a named length of 0x7FFFFFFF, so the length has to be
        // compared with the body before anything is copied or allocated by it.
        AppendInt32(head, 0x7FFFFFFF);
        AppendRecord(stream, RecordType::BlobHead, head);
        AppendRecord(stream, RecordType::BlobBytes, {1, 2});
        MemoryStream source(stream);
        LLIST read;
        ASSERT_TRUE(ReadRecords(source, read));
        EXPECT_FALSE(UnpackBlob(read, bytes, length, value));
        FreeRecordList(read);
    }
}

// The cuts narrow a list to a part and keep the mark they cut at. CutBeforeMark starts at the
// first mark with that number, CutAfterLastMark ends at the last one, and CutAfterLabels ends at
// mark 5.
TEST(RecordPack, CutsByMark)
{
    auto build = [] {
        LLIST list = PackPageUnit(1, 0);
        list.Concat(PackMark(1));
        list.Concat(PackPen({}));
        list.Concat(PackMark(5));
        list.Concat(PackMark(1));
        list.Concat(PackBrush({}));
        return list;
    };
    auto types = [](LLIST list) {
        std::vector<std::int32_t> out;
        for (void* item = list.First(); item; item = list.Next()) {
            const auto* r = static_cast<const StorageRecord*>(item);
            // Shows a mark as 100 plus its number, so that marks 1 and 5 appear as 101 and 105 and
            // cannot be confused with record types.
            out.push_back(r->type == RecordType::Mark ? 100 + ReadRecordInt32(*r, 0) : r->type);
        }
        return out;
    };
    LLIST all = build();
    // Each cut starts again from a copy, while all keeps the whole list. Without it the dropped
    // records could no longer be reached to be freed.
    LLIST cut = all;
    EXPECT_TRUE(CutBeforeMark(1, cut));
    EXPECT_EQ(types(cut), (std::vector<std::int32_t>{101, 6, 105, 101, 9}));
    cut = all;
    EXPECT_TRUE(CutAfterLastMark(1, cut));
    EXPECT_EQ(types(cut), (std::vector<std::int32_t>{21, 101, 6, 105, 101}));
    cut = all;
    EXPECT_TRUE(CutAfterLabels(cut));
    EXPECT_EQ(types(cut), (std::vector<std::int32_t>{21, 101, 6, 105}));
    cut = all;
    // A mark that does not occur gives false and leaves the list whole, so the result has to be
    // looked at before the list is taken for a cut one.
    EXPECT_FALSE(CutBeforeMark(3, cut));
    EXPECT_FALSE(CutAfterLastMark(3, cut));
    EXPECT_EQ(cut.Count(), all.Count());
    // All six records are still there, so the cuts changed lists and not records.
    EXPECT_EQ(FreeRecordList(all), 6u) << "cuts free nothing";
}

// Types above the last known one and below zero are passed over together with their payload, so
// the mark between them is still found. An unknown record is no reason to refuse the stream.
TEST(RecordStream, UnknownTypesAreSkippedWithTheirPayload)
{
    Bytes stream;
    AppendRecord(stream, RecordType::Last + 1, Bytes(10, 0xEE));
    AppendRecord(stream, -1, Bytes(3, 0xEE));
    AppendRecord(stream, RecordType::Mark, {5, 0, 0, 0});
    AppendRecord(stream, 1000, {});
    {
        // The first 18 bytes are one unknown record, 8 of header and 10 of payload. Reading
        // succeeds with an empty list, and the position shows that the payload was consumed.
        MemoryStream source(Bytes(stream.begin(), stream.begin() + 18));
        LLIST read;
        ASSERT_TRUE(ReadRecords(source, read));
        EXPECT_EQ(read.Count(), 0u);
        EXPECT_EQ(source.Position(), 18u);
    }
    MemoryStream source(stream);
    LLIST read;
    ASSERT_TRUE(ReadRecords(source, read));
    ASSERT_EQ(read.Count(), 1u);
    EXPECT_EQ(static_cast<StorageRecord*>(read.First())->type, RecordType::Mark);
    EXPECT_EQ(read.CurrentKey(), RecordType::Mark);
    FreeRecordList(read);
}

TEST(RecordStream, DamagedStreamsAreRefusedAndNothingReachesTheStore)
{
    Bytes good;
    // Each damaged stream begins with this sound record, so a reader that passed records on as it
    // went would already have given the store something.
    AppendRecord(good, RecordType::PageUnit, {1, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        const char* name;
        Bytes tail;
    };
    Bytes insidePayload;
    AppendRecord(insidePayload, RecordType::Pen, Bytes(12, 1));
    // The header still names 12 bytes while 7 are left.
    insidePayload.resize(insidePayload.size() - 5);
    Bytes insideSkipped;
    AppendRecord(insideSkipped, 40, Bytes(12, 1));
    // A payload that would be skipped must be there in full too, or the end of the stream would be
    // mistaken for the end of that record.
    insideSkipped.resize(insideSkipped.size() - 1);
    Bytes huge;
    AppendInt32(huge, RecordType::BlobBytes);
    AppendInt32(huge, 0x7FFFFFFF);
    // Only 16 bytes follow a header that names about two gigabytes.
    huge.resize(huge.size() + 16);
    Bytes negative;
    AppendInt32(negative, RecordType::Pen);
    AppendInt32(negative, -12);
    const Case cases[] = {
        {"ends inside a payload", insidePayload},
        {"ends inside a skipped payload", insideSkipped},
        {"ends inside a header", {6, 0, 0}},
        {"names more than remains", huge},
        {"names a negative size", negative},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        MemoryStream source(bytes);
        RecordingStore store;
        FileRead reader;
        // Bind returns the reader itself, which allows the chained call. Read gives 1 for success
        // and 0 for failure.
        EXPECT_EQ(reader.Bind(&source, &store)->Read(), 0) << c.name;
        EXPECT_EQ(store.loads, 0) << c.name;
    }
}

// Every label head would be made into a label: an object's heads up to its
// end of labels are counted, and a stream naming more than any object has
// is refused at the head too many, before the rest is read.
TEST(RecordStream, LabelHeadsAreCountedPerObjectAndAFloodIsRefused)
{
    const auto object = [](Bytes& out, std::int32_t type) {
        // The object's type is the first payload byte. With its 8-byte header the record takes 12
        // bytes in the stream, and a label head takes 16.
        AppendRecord(out, RecordType::Segment, {static_cast<std::uint8_t>(type), 0, 0, 0});
    };
    const auto heads = [](Bytes& out, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i)
            AppendRecord(out, RecordType::LabelHead, {1, 0, 0, 0, static_cast<std::uint8_t>(i), 0, 0, 0});
    };
    const auto endOfLabels = [](Bytes& out) { AppendRecord(out, RecordType::Mark, {EndOfLabelsMark, 0, 0, 0}); };
    struct Case {
        const char* name;
        Bytes bytes;
        bool read;
    };
    std::vector<Case> cases;
    Bytes most;
    object(most, ObjectType::Rectangle);
    heads(most, MaxLabelsPerObject);
    endOfLabels(most);
    cases.push_back({"as many as an object may have", most, true});
    // Three full runs of heads in one stream. It is accepted because the count starts afresh after
    // each end of labels, though the total is three times the limit.
    Bytes apart = most;
    heads(apart, MaxLabelsPerObject);
    endOfLabels(apart);
    object(apart, ObjectType::Line);
    heads(apart, MaxLabelsPerObject);
    cases.push_back({"counted again after an end of labels and for the next object", apart, true});
    Bytes flood;
    object(flood, ObjectType::Rectangle);
    heads(flood, 1000);
    endOfLabels(flood);
    cases.push_back({"a flood of heads", flood, false});
    Bytes oneMore;
    // Heads are counted even where no object has begun, so leaving out the Segment record does not
    // get round the limit.
    heads(oneMore, MaxLabelsPerObject + 1);
    cases.push_back({"one more, before any object", oneMore, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream source(c.bytes);
        LLIST read;
        EXPECT_EQ(ReadRecords(source, read), c.read);
        if (c.read) {
            EXPECT_EQ(source.Position(), c.bytes.size());
            FreeRecordList(read);
        } else {
            EXPECT_EQ(read.Count(), 0u);
            // Allows for one object record of 12 bytes and the heads up to the first one too many.
            // The flood goes on well beyond that, so a reader that finished the stream before
            // refusing it would fail here.
            EXPECT_LE(source.Position(), 12 + (MaxLabelsPerObject + 1) * 16) << "refused at the head too many";
        }
    }
}

TEST(RecordStream, ReaderHandsTheRecordsToTheStore)
{
    Bytes bytes;
    AppendRecord(bytes, RecordType::Segment, {14, 0, 0, 0});
    AppendRecord(bytes, RecordType::HolderHeader, {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    AppendRecord(bytes, RecordType::Reserved, Bytes(32, 0));
    MemoryStream source(bytes);
    RecordingStore store;
    FileRead reader;
    // All three records arrive in stream order in a single load.
    EXPECT_EQ(reader.Bind(&source, &store)->Read(), 1);
    ASSERT_EQ(store.loaded.size(), 3u);
    EXPECT_EQ(store.loaded[0].first, RecordType::Segment);
    EXPECT_EQ(store.loaded[2].first, RecordType::Reserved) << "known types nobody reads are kept";

    FileRead unbound;
    // A reader without stream and store reports failure and does not touch either.
    EXPECT_EQ(unbound.Read(), 0);
}

TEST(RecordStream, WriterReportsShortWrites)
{
    RecordingStore store;
    // Packs a new list at every call, as the store is used by several writers in turn.
    store.toSave = [] {
        LLIST list = PackPageUnit(1, 0);
        list.Concat(PackText(u"Den", {}, {}));
        return list;
    };
    // Three records with 8 bytes of header each: page and unit with 8, the text geometry with 56,
    // and "Den" with 3 * 3 = 9, which makes 97.
    const std::size_t total = 8 + 8 + 8 + 56 + 8 + 9;
    {
        MemoryStream sink;
        FileWrite writer;
        EXPECT_EQ(writer.Bind(&sink, &store)->Write(), 1);
        EXPECT_EQ(sink.Bytes().size(), total);
    }
    // The limits stop the writer in different places: before the first byte, inside the first
    // header, inside its payload, inside the second header (which begins at 16), inside the text
    // body (which begins at 88), and one byte before the end. Each has to be reported as a
    // failure.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{4}, std::size_t{12}, std::size_t{20}, std::size_t{90}, total - 1}) {
        MemoryStream sink;
        sink.LimitWrites(limit);
        FileWrite writer;
        EXPECT_EQ(writer.Bind(&sink, &store)->Write(), 0) << limit;
    }
    MemoryStream sink;
    FileWrite unbound;
    // Without a store the writer fails before it writes anything, so the sink stays empty.
    EXPECT_EQ(unbound.Bind(&sink, nullptr)->Write(), 0);
    EXPECT_TRUE(sink.Bytes().empty());
}

} // namespace
