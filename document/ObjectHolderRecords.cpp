// The document in the typed record stream: segments that each start with a
// marker record, the header first, then the objects in drawing order (labels
// come with their owners), then the stored blobs.
#include "document/ObjectHolder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/SketchSettings.h"
#include "document/World.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "objects/SelectableObject.h"

namespace {

constexpr std::int32_t HeaderSegment = ObjectType::HeaderSection;
constexpr std::int32_t BlobSegment = ObjectType::BlobSection;
// A page count beyond this in a file is damage; rebuilding it would never end.
constexpr std::int32_t MaxLoadedPages = 999;
constexpr std::int32_t ImperialUnit = 0;
constexpr std::int32_t MetricUnit = 3;

bool IsMeasuredArea(SELECTABLE_OBJECT& object)
{
    const auto* area = object.GetTypeCode() == ObjectType::Area ? dynamic_cast<AREA_CONTAINER*>(&object) : nullptr;
    return area && !area->IsPolyline();
}

LLIST PackSegment(std::int32_t kind)
{
    StorageRecord* record = NewRecord(RecordType::Segment, 4);
    WriteRecordInt32(*record, 0, kind);
    LLIST list;
    list.AddTail(record, record->type);
    return list;
}

// The segment that starts at index: its marker, its records and the next
// marker when one follows; index moves to that next marker.
LLIST TakeSegment(const std::vector<StorageRecord*>& records, std::size_t& index)
{
    LLIST segment;
    segment.AddTail(records[index], records[index]->type);
    for (++index; index < records.size() && records[index]->type != RecordType::Segment; ++index)
        segment.AddTail(records[index], records[index]->type);
    if (index < records.size())
        segment.AddTail(records[index], records[index]->type);
    return segment;
}

} // namespace

LLIST OBJECT_HOLDER::SaveToRecords()
{
    LLIST records = PackSegment(HeaderSegment);
    records.Concat(PackHolderHeader(pageCount_, headerFlag_, reservedWord_));
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        const std::int32_t type = object.GetTypeCode();
        if (type == ObjectType::Label || type == ObjectType::KeyInput)
            return;
        records.Concat(PackSegment(type));
        records.Concat(object.Save());
    });
    for (const StoredBlob& blob : blobs_) {
        records.Concat(PackSegment(BlobSegment));
        if (blob.bytes)
            records.Concat(PackBlob(blob.bytes, blob.length, blob.value));
    }
    return records;
}

std::int32_t OBJECT_HOLDER::LoadFromRecords(LLIST list)
{
    std::vector<StorageRecord*> records;
    for (void* item = list.First(); item; item = list.Next())
        records.push_back(static_cast<StorageRecord*>(item));
    loadedUnit_.reset();
    bool unitFromArea = false;
    std::size_t index = 0;
    while (index < records.size() && records[index]->type != RecordType::Segment)
        ++index;
    while (index < records.size()) {
        const std::int32_t kind = ReadRecordInt32(*records[index], 0);
        LLIST body = TakeSegment(records, index);
        if (kind == HeaderSegment) {
            const auto header = UnpackHolderHeader(body);
            headerFlag_ = header[1];
            reservedWord_ = header[2];
            nextAreaId_ = 0;
            desktopSettingBytes_.fill(0);
            desktopOptionByte_ = 0;
            const std::int32_t pages = std::min(header[0], MaxLoadedPages);
            pageCount_ = 1;
            for (std::int32_t page = 1; page < pages; ++page)
                AppendPage();
            continue;
        }
        if (kind == BlobSegment) {
            StoredBlob blob;
            std::vector<std::uint8_t> bytes;
            if (UnpackBlob(body, bytes, blob.length, blob.value) && !bytes.empty()) {
                blob.bytes = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
                if (blob.bytes)
                    std::memcpy(blob.bytes, bytes.data(), bytes.size());
            }
            if (!blob.bytes)
                blob = {};
            blobs_.push_back(blob);
            continue;
        }
        if (OBJECTSTUB* stub = CreateObject(kind, pageCount_, nullptr)) {
            SELECTABLE_OBJECT& object = *stub->GetObject();
            object.Load(body);
            // Lines and texts drawn before the sketch's unit was switched keep
            // theirs; the areas, counted in that unit, are what it measures.
            const bool area = IsMeasuredArea(object);
            if (!loadedUnit_ || (area && !unitFromArea)) {
                loadedUnit_ = object.GetUnit();
                unitFromArea = area;
            }
            // A damaged area segment (its outline's records missing) would
            // stay in the document as an open area without sides; the rest
            // of the file is still good.
            MarkDeletedIfEmptyArea(*stub);
        }
    }
    // The sketch being opened measures in the unit its objects were drawn in.
    if (loadedUnit_ && settings_ && screen_)
        settings_->currentUnit = IsMetricUnit(*loadedUnit_) ? MetricUnit : ImperialUnit;
    if (world_)
        world_->ShowAll();
    FinishOpen();
    return 0;
}
