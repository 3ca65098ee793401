/*
 * Turns values of the document into storage records and back, and cuts record lists into the parts
 * that belong together. A pack function writes its fields at fixed byte offsets and its unpack
 * partner reads the same offsets, so the two must change together, and moving a field also changes
 * what stored data means. FindRecord and FindPair stop at the first record of a type, so a list
 * holding several labels has to be narrowed with the Cut and Take functions before a later one can
 * be read. Those functions walk the list's cursor to a node and then remove what lies before or
 * behind it.
 */
#include "objects/RecordPack.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The id and the count before the ids of record 25.
constexpr std::size_t SubAreasHead = 8;

// The node's key is the record's type; TakeSection carries that key along when it moves nodes to
// another list.
LLIST ListOf(StorageRecord* record)
{
    LLIST list;
    list.AddTail(record, record->type);
    return list;
}

// A point fills 16 bytes, x before y, which is why neighbouring points in the layouts below lie 16
// apart.
void WritePoint(StorageRecord& record, std::size_t offset, Point2D p)
{
    WriteRecordDouble(record, offset, p.x);
    WriteRecordDouble(record, offset + 8, p.y);
}

Point2D ReadPoint(const StorageRecord& record, std::size_t offset)
{
    return {ReadRecordDouble(record, offset), ReadRecordDouble(record, offset + 8)};
}

// The order top, left, bottom, right is part of the stored layout. ReadRect hands the four numbers
// to WorldRect by position, so it relies on WorldRect taking them in this same order.
void WriteRect(StorageRecord& record, std::size_t offset, const WorldRect& r)
{
    WriteRecordDouble(record, offset, r.top);
    WriteRecordDouble(record, offset + 8, r.left);
    WriteRecordDouble(record, offset + 16, r.bottom);
    WriteRecordDouble(record, offset + 24, r.right);
}

WorldRect ReadRect(const StorageRecord& record, std::size_t offset)
{
    return {ReadRecordDouble(record, offset), ReadRecordDouble(record, offset + 8),
        ReadRecordDouble(record, offset + 16), ReadRecordDouble(record, offset + 24)};
}

// A record of the type whose whole payload is one fixed-layout value.
template <typename T>
LLIST PackValue(std::int32_t type, const T& value)
{
    // The value's bytes are copied as they lie in memory, so T must be plain data without
    // pointers, and a field added to or moved within such a struct changes the stored record.
    StorageRecord* record = NewRecord(type, sizeof(T));
    WriteRecordBytes(*record, 0, &value, sizeof(T));
    return ListOf(record);
}

template <typename T>
T UnpackValue(LLIST records, std::int32_t type)
{
    // Cleared first, because the read below is skipped when the list has no such record.
    T value{};
    if (const StorageRecord* record = FindRecord(records, type))
        ReadRecordBytes(*record, 0, &value, sizeof(T));
    return value;
}

// Finds the first record of the type and returns the one right behind it
// (null when there is none or it is not of the second type).
StorageRecord* FindPair(LLIST& records, std::int32_t type, std::int32_t followerType, StorageRecord** first)
{
    *first = nullptr;
    for (void* item = records.First(); item; item = records.Next()) {
        auto* record = static_cast<StorageRecord*>(item);
        if (record->type != type)
            continue;
        *first = record;
        // Only the direct neighbour counts: the search does not go on to a later pair. The first
        // record stays set even when null is returned, which lets UnpackText use the geometry
        // without its text.
        auto* next = static_cast<StorageRecord*>(records.Next());
        return next && next->type == followerType ? next : nullptr;
    }
    return nullptr;
}

bool IsLabelHead(const StorageRecord& record)
{
    return record.type == RecordType::LabelHead;
}

bool IsMark(void* item, std::int32_t value)
{
    return IsMarkOf(*static_cast<const StorageRecord*>(item), value);
}

} // namespace

// Walks from the head, so of several records of one type the earliest wins. The record still
// belongs to the list and must not be deleted through this pointer.
StorageRecord* FindRecord(LLIST records, std::int32_t type)
{
    for (void* item = records.First(); item; item = records.Next()) {
        auto* record = static_cast<StorageRecord*>(item);
        if (record->type == type)
            return record;
    }
    return nullptr;
}

LLIST PackFont(FontRecord font)
{
    return PackValue(RecordType::Font, font);
}

void UnpackFont(LLIST records, FontRecord& out)
{
    // Replaces the whole font, so fields the caller had set before do not survive, even when there
    // is no font record.
    out = UnpackValue<FontRecord>(records, RecordType::Font);
}

LLIST PackText(const std::u16string& text, Point2D position, WorldRect box)
{
    // The record sizes are 32-bit; a text of that many units cannot be stored.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 3))
        throw std::length_error("text too long for a record");
    // The limit above keeps both this cast and 3 x units within 32 bits: the longest text has
    // 715827882 units, and three times that is 2147483646, one below the largest value.
    const auto units = static_cast<std::int32_t>(text.size());

    // Layout of the 56 bytes: box at 0, position at 32, unit count at 48, body size at 52.
    // UnpackText and UnpackTextBox read by these offsets.
    StorageRecord* geometry = NewRecord(RecordType::TextGeometry, 56);
    WriteRect(*geometry, 0, box);
    WritePoint(*geometry, 32, position);
    WriteRecordInt32(*geometry, 48, units);
    WriteRecordInt32(*geometry, 52, 3 * units);

    // 3 x n bytes: the units, the zero unit as far as it fits, then filler.
    StorageRecord* body = NewRecord(RecordType::Text, 3 * units);
    // A text of 2 units gets a body of 6 bytes, 4 of them text, which leaves room for one zero
    // unit. A text of 1 unit gets 3 bytes, and the single byte left over is too small for one.
    if (units > 0) {
        const std::size_t textBytes = 2 * text.size();
        WriteRecordBytes(*body, 0, text.data(), textBytes);
    }

    LLIST list = ListOf(geometry);
    list.AddTail(body, body->type);
    return list;
}

// Position and text are restored separately: the position needs only the geometry record, while
// the text also needs its body right behind. When the body is missing or announced as 0 bytes, the
// caller's text stays as it was.
void UnpackText(LLIST records, std::u16string& text, Point2D& position)
{
    StorageRecord* geometry = nullptr;
    const StorageRecord* body = FindPair(records, RecordType::TextGeometry, RecordType::Text, &geometry);
    if (!geometry)
        return;
    position = ReadPoint(*geometry, 32);
    if (!body || ReadRecordInt32(*geometry, 52) == 0)
        return;
    std::u16string result;
    // Counts whole units only, so an odd last byte is ignored. A 1-unit text has 3 bytes and gives
    // 3 / 2 = 1, ending the loop without a zero unit; a 4-unit text has 12 bytes and gives 6, and
    // the loop stops at the zero unit behind the fourth.
    const std::size_t units = body->payload ? static_cast<std::size_t>(body->size) / 2 : 0;
    for (std::size_t i = 0; i < units; ++i) {
        char16_t unit;
        // Copied bytewise because the payload is a byte buffer and is not read as char16_t in
        // place.
        std::memcpy(&unit, body->payload + 2 * i, 2);
        if (unit == 0)
            break;
        result.push_back(unit);
    }
    text = std::move(result);
}

WorldRect UnpackTextBox(LLIST records)
{
    const StorageRecord* geometry = FindRecord(records, RecordType::TextGeometry);
    return geometry ? ReadRect(*geometry, 0) : WorldRect{};
}

LLIST PackLabelHead(std::int32_t ordinal, std::int32_t kind)
{
    StorageRecord* record = NewRecord(RecordType::LabelHead, 8);
    WriteRecordInt32(*record, 0, ordinal);
    WriteRecordInt32(*record, 4, kind);
    return ListOf(record);
}

void UnpackLabelHead(LLIST records, std::int32_t& ordinal, std::int32_t& kind)
{
    const StorageRecord* record = FindRecord(records, RecordType::LabelHead);
    ordinal = record ? ReadRecordInt32(*record, 0) : 0;
    kind = record ? ReadRecordInt32(*record, 4) : 0;
}

LLIST PackPen(PenStyle pen)
{
    return PackValue(RecordType::Pen, pen);
}

PenStyle UnpackPen(LLIST records)
{
    return UnpackValue<PenStyle>(records, RecordType::Pen);
}

LLIST PackLine(Point2D first, Point2D second)
{
    StorageRecord* record = NewRecord(RecordType::Line, 32);
    WritePoint(*record, 0, first);
    WritePoint(*record, 16, second);
    return ListOf(record);
}

void UnpackLine(LLIST records, Point2D& first, Point2D& second)
{
    const StorageRecord* record = FindRecord(records, RecordType::Line);
    first = record ? ReadPoint(*record, 0) : Point2D{};
    second = record ? ReadPoint(*record, 16) : Point2D{};
}

LLIST PackArc(ArcRecord arc)
{
    // Stored field by field: start at 0, end at 16, sweep at 32, direction at 40. The fields end
    // at byte 44 of the 48.
    StorageRecord* record = NewRecord(RecordType::Arc, 48);
    WritePoint(*record, 0, arc.start);
    WritePoint(*record, 16, arc.end);
    WriteRecordDouble(*record, 32, arc.sweep);
    WriteRecordInt32(*record, 40, arc.direction);
    return ListOf(record);
}

ArcRecord UnpackArc(LLIST records)
{
    ArcRecord arc{};
    if (const StorageRecord* record = FindRecord(records, RecordType::Arc)) {
        arc.start = ReadPoint(*record, 0);
        arc.end = ReadPoint(*record, 16);
        arc.sweep = ReadRecordDouble(*record, 32);
        arc.direction = ReadRecordInt32(*record, 40);
    }
    return arc;
}

LLIST PackBrush(BrushStyle brush)
{
    return PackValue(RecordType::Brush, brush);
}

BrushStyle UnpackBrush(LLIST records)
{
    return UnpackValue<BrushStyle>(records, RecordType::Brush);
}

LLIST PackRectangle(const std::array<Point2D, 4>& corners)
{
    StorageRecord* record = NewRecord(RecordType::Rectangle, 64);
    // Corner i lies at 16 x i, so the four start at 0, 16, 32 and 48. Their order in the array is
    // kept.
    for (std::size_t i = 0; i < corners.size(); ++i)
        WritePoint(*record, 16 * i, corners[i]);
    return ListOf(record);
}

std::array<Point2D, 4> UnpackRectangle(LLIST records)
{
    std::array<Point2D, 4> corners{};
    if (const StorageRecord* record = FindRecord(records, RecordType::Rectangle)) {
        for (std::size_t i = 0; i < corners.size(); ++i)
            corners[i] = ReadPoint(*record, 16 * i);
    }
    return corners;
}

LLIST PackCircle(Point2D centre, double radius)
{
    StorageRecord* record = NewRecord(RecordType::Circle, 24);
    WritePoint(*record, 0, centre);
    WriteRecordDouble(*record, 16, radius);
    return ListOf(record);
}

void UnpackCircle(LLIST records, Point2D& centre, double& radius)
{
    const StorageRecord* record = FindRecord(records, RecordType::Circle);
    centre = record ? ReadPoint(*record, 0) : Point2D{};
    radius = record ? ReadRecordDouble(*record, 16) : 0.0;
}

LLIST PackAreaBlock(const AreaBlockBytes& block)
{
    // The block is stored as it comes, without a look at its contents; its fixed size of 480 bytes
    // is the record's size.
    return PackValue(RecordType::AreaBlock, block);
}

AreaBlockBytes UnpackAreaBlock(LLIST records)
{
    return UnpackValue<AreaBlockBytes>(records, RecordType::AreaBlock);
}

// Stores only where the side starts, and for an arc its sweep and direction as well. The end point
// is not written, so a side read back on its own does not know where it ends.
LLIST PackSide(const dAREA2D_OBJECT& side)
{
    const Point2D* start = side.GetStartPoint();
    const bool arc = side.GetKind() == dAREA2D_OBJECT::KIND_ARC;
    // The record type, not a field in the payload, tells the two kinds apart on reading. A
    // straight side needs 16 bytes for its point; an arc adds the sweep at 16 and the direction at
    // 24.
    StorageRecord* record = NewRecord(arc ? RecordType::ArcSide : RecordType::StraightSide, arc ? 32 : 16);
    WritePoint(*record, 0, *start);
    if (arc) {
        const ArcRecord shape = static_cast<const dAREA2D_ARC&>(side).ToArcRecord();
        WriteRecordDouble(*record, 16, shape.sweep);
        WriteRecordInt32(*record, 24, shape.direction);
    }
    return ListOf(record);
}

// The side is allocated here and passes to the caller, who has to delete it. Later sides in the
// list are not looked at, so the list must be moved on before the next one can be built.
dAREA2D_OBJECT* UnpackSide(LLIST records)
{
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* record = static_cast<const StorageRecord*>(item);
        if (record->type != RecordType::StraightSide && record->type != RecordType::ArcSide)
            continue;
        const Point2D start = ReadPoint(*record, 0);
        if (record->type == RecordType::StraightSide) {
            auto* line = new dAREA2D_LINE;
            line->SetStartPoint(start.x, start.y);
            return line;
        }
        auto* arc = new dAREA2D_ARC;
        arc->SetStartPoint(start.x, start.y);
        arc->SetArc(ReadRecordDouble(*record, 16), ReadRecordInt32(*record, 24));
        return arc;
    }
    return nullptr;
}

LLIST PackMark(std::int32_t value)
{
    StorageRecord* record = NewRecord(RecordType::Mark, 4);
    WriteRecordInt32(*record, 0, value);
    return ListOf(record);
}

bool CutBeforeMark(std::int32_t value, LLIST& records)
{
    for (void* item = records.First(); item; item = records.Next()) {
        if (IsMark(item, value)) {
            // The loop has left the cursor on the mark, and the removal works from there, so the
            // mark itself stays. Moving the cursor before this call would cut at another place.
            records.RemoveBeforeCurrent();
            return true;
        }
    }
    return false;
}

bool CutAfterLastMark(std::int32_t value, LLIST& records)
{
    // Searches from the tail, so an earlier mark with the same value does not end the list too
    // soon. With A, mark, B, mark, C the list becomes A, mark, B, mark.
    for (void* item = records.Last(); item; item = records.Prev()) {
        if (IsMark(item, value)) {
            records.RemoveAfterCurrent();
            return true;
        }
    }
    return false;
}

// Unlike CutAfterLastMark this searches from the head, so when several objects follow one another
// the cut falls behind the labels of the first.
bool CutAfterLabels(LLIST& records)
{
    for (void* item = records.First(); item; item = records.Next()) {
        if (IsMark(item, EndOfLabelsMark)) {
            records.RemoveAfterCurrent();
            return true;
        }
    }
    return false;
}

LLIST TakeSection(LLIST& records, RecordTest opens, RecordTest closes)
{
    LLIST own;
    void* item = records.First();
    while (item && !opens(*static_cast<const StorageRecord*>(item)))
        item = records.Next();
    while (item) {
        // The opening record is added before closes is asked, so one test can serve for both ends,
        // as in TakeLabelRecords. With types 20, 5, 3, 20, 5, 3 the section is 20, 5, 3, and the
        // second 20 becomes the head of what is left.
        own.AddTail(item, records.CurrentKey());
        item = records.Next();
        if (item && closes(*static_cast<const StorageRecord*>(item)))
            break;
    }
    // The section's nodes point at the same records as the old list did, so the removal must drop
    // nodes without deleting records. With no closing record, or none that opens, the old list
    // ends up empty.
    if (item)
        records.RemoveBeforeCurrent();
    else
        records.Clear();
    return own;
}

// The last label has no next head to stop at, so its section runs to the end of the list,
// including records that are not part of the label unless CutAfterLabels was applied before.
LLIST TakeLabelRecords(LLIST& records)
{
    return TakeSection(records, IsLabelHead, IsLabelHead);
}

bool IsMarkOf(const StorageRecord& record, std::int32_t value)
{
    // The type is tested first, because the first word of other record types is not a mark value.
    return record.type == RecordType::Mark && ReadRecordInt32(record, 0) == value;
}

LLIST PackPageUnit(std::int32_t page, std::int32_t unit)
{
    StorageRecord* record = NewRecord(RecordType::PageUnit, 8);
    WriteRecordInt32(*record, 0, page);
    WriteRecordInt32(*record, 4, unit);
    return ListOf(record);
}

void UnpackPageUnit(LLIST records, std::int32_t& page, std::int32_t& unit)
{
    const StorageRecord* record = FindRecord(records, RecordType::PageUnit);
    page = record ? ReadRecordInt32(*record, 0) : 0;
    unit = record ? ReadRecordInt32(*record, 4) : 0;
}

LLIST PackHolderHeader(std::int32_t pageCount, std::int32_t headerFlag, std::int32_t reservedWord)
{
    StorageRecord* record = NewRecord(RecordType::HolderHeader, 12);
    WriteRecordInt32(*record, 0, pageCount);
    WriteRecordInt32(*record, 4, headerFlag);
    WriteRecordInt32(*record, 8, reservedWord);
    return ListOf(record);
}

std::array<std::int32_t, 9> UnpackHolderHeader(LLIST records)
{
    // Only the first three words are stored; the other six keep the zeros set here.
    std::array<std::int32_t, 9> words{};
    if (const StorageRecord* record = FindRecord(records, RecordType::HolderHeader)) {
        for (std::size_t i = 0; i < 3; ++i)
            words[i] = ReadRecordInt32(*record, 4 * i);
    }
    return words;
}

LLIST PackSubAreas(std::int32_t areaId, const std::vector<std::int32_t>& subAreaIds)
{
    const std::size_t count = subAreaIds.size();
    // Four bytes for each id behind the 8-byte head: three ids make a record of 20 bytes.
    StorageRecord* record = NewRecord(RecordType::SubAreas, static_cast<std::int32_t>(SubAreasHead + 4 * count));
    WriteRecordInt32(*record, 0, areaId);
    WriteRecordInt32(*record, 4, static_cast<std::int32_t>(count));
    for (std::size_t k = 0; k < count; ++k)
        WriteRecordInt32(*record, SubAreasHead + 4 * k, subAreaIds[k]);
    return ListOf(record);
}

bool UnpackSubAreas(LLIST records, std::int32_t& areaId, std::vector<std::int32_t>& subAreaIds)
{
    const StorageRecord* record = FindRecord(records, RecordType::SubAreas);
    // Also protects the subtraction below, which is unsigned and would wrap to a huge count for a
    // record shorter than its head.
    if (!record || record->size < static_cast<std::int32_t>(SubAreasHead))
        return false;
    const std::int32_t named = ReadRecordInt32(*record, 4);
    const std::size_t held = (static_cast<std::size_t>(record->size) - SubAreasHead) / 4;
    // The smallest of the three limits wins, so a wrong count cannot make the loop read past the
    // record or reserve too much. A record of 20 bytes that names 5 ids holds (20 - 8) / 4 = 3,
    // and 3 are read; a negative count gives none.
    const std::size_t count = std::min({named > 0 ? static_cast<std::size_t>(named) : 0, held, MaxSubAreaIds});
    areaId = ReadRecordInt32(*record, 0);
    subAreaIds.clear();
    subAreaIds.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        subAreaIds.push_back(ReadRecordInt32(*record, SubAreasHead + 4 * k));
    return true;
}

LLIST PackBlob(const std::uint8_t* bytes, std::int32_t length, std::int32_t value)
{
    LLIST list;
    if (!bytes)
        return list;
    // A negative length is stored as 0. Both records are still written then, so an empty blob can
    // be told from the null pointer, which gives no records at all.
    const std::int32_t size = length > 0 ? length : 0;
    StorageRecord* head = NewRecord(RecordType::BlobHead, 8);
    WriteRecordInt32(*head, 0, value);
    WriteRecordInt32(*head, 4, size);
    StorageRecord* body = NewRecord(RecordType::BlobBytes, size);
    if (size > 0)
        WriteRecordBytes(*body, 0, bytes, static_cast<std::size_t>(size));
    list.AddTail(head, head->type);
    list.AddTail(body, body->type);
    return list;
}

bool UnpackBlob(LLIST records, std::vector<std::uint8_t>& bytes, std::int32_t& length, std::int32_t& value)
{
    StorageRecord* head = nullptr;
    const StorageRecord* body = FindPair(records, RecordType::BlobHead, RecordType::BlobBytes, &head);
    // A body is found only behind a head, so this one test also covers a missing head.
    if (!body)
        return false;
    const std::int32_t named = ReadRecordInt32(*head, 4);
    // The length comes from the file: it must be what record 24 holds, so
    // that a damaged record never makes us allocate what is not there.
    if (named < 0 || named > body->size)
        return false;
    value = ReadRecordInt32(*head, 0);
    length = named;
    // A body longer than the named length is accepted and its surplus left out. The outputs are
    // set only after the checks, so a failed call leaves them as they were.
    bytes.assign(body->payload, body->payload + named);
    return true;
}
