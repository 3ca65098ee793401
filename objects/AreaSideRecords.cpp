/*
 * Converts one side of an area outline to a storage record and back. The record type alone tells a
 * line from an arc, and both kinds keep their start point at offsets 0 and 8. Writer and reader
 * share these offsets, so they have to change together; no end point is written.
 */
#include "objects/AreaSideRecords.h"

#include "objects/StorageRecord.h"

namespace {

constexpr std::int32_t StraightSideSize = 16;
// The arc fields end at byte 28: three doubles and a 32-bit direction.
constexpr std::int32_t ArcSideSize = 32;

} // namespace

LLIST PackSide(const dAREA2D_OBJECT& side)
{
    LLIST records;
    const Point2D start = *side.GetStartPoint();
    const bool arc = side.GetKind() == dAREA2D_OBJECT::KIND_ARC;
    StorageRecord* record = NewRecord(arc ? RecordType::ArcSide : RecordType::StraightSide,
                                      arc ? ArcSideSize : StraightSideSize);
    WriteRecordDouble(*record, 0, start.x);
    WriteRecordDouble(*record, 8, start.y);
    if (arc) {
        const ArcRecord geometry = static_cast<const dAREA2D_ARC&>(side).ToArcRecord();
        WriteRecordDouble(*record, 16, geometry.sweep);
        WriteRecordInt32(*record, 24, geometry.direction);
    }
    records.AddTail(record, record->type);
    return records;
}

dAREA2D_OBJECT* UnpackSide(LLIST records)
{
    // Other record types are passed over and the first side found ends the search. The caller
    // receives a newly allocated object, or null when the list holds no side.
    for (void* item = records.First(); item; item = records.Next()) {
        const auto& record = *static_cast<const StorageRecord*>(item);
        if (record.type != RecordType::StraightSide && record.type != RecordType::ArcSide)
            continue;
        dAREA2D_OBJECT* side = nullptr;
        if (record.type == RecordType::ArcSide) {
            auto* arc = new dAREA2D_ARC;
            arc->SetArc(ReadRecordDouble(record, 16), ReadRecordInt32(record, 24));
            side = arc;
        } else {
            side = new dAREA2D_LINE;
        }
        side->SetStartPoint(ReadRecordDouble(record, 0), ReadRecordDouble(record, 8));
        return side;
    }
    return nullptr;
}
