// An area in the record stream: the pen and brush level's records, the area
// block (record 16), its id with those of its sub-areas (record 25), then
// each side between marks.
#include <cstring>

#include "formats/DesktopArea.h"
#include "objects/AreaContainer.h"
#include "objects/AreaStoreServices.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "shell/ObjectStoreServices.h"

namespace {

namespace Marks {
constexpr std::int32_t Sides = 1;
constexpr std::int32_t SideRecord = 4;
constexpr std::int32_t SideObject = 2;
constexpr std::int32_t EndOfSides = 3;
} // namespace Marks

bool OpensSide(const StorageRecord& record)
{
    return IsMarkOf(record, Marks::SideRecord);
}

bool ClosesSide(const StorageRecord& record)
{
    return IsMarkOf(record, Marks::SideRecord) || IsMarkOf(record, Marks::EndOfSides);
}

constexpr std::size_t DefinitionOffset = 32;
// The block holds the whole definition: readers that take the first 480
// bytes get the part they know, and the rest (show code and the two
// line-colour flags) comes back to readers that look for it.
constexpr std::size_t FullBlockSize = DefinitionOffset + sizeof(AreaDefinition);

// An id a file may hold; any other names no area.
bool IsStoredAreaId(std::int32_t id) { return id >= 0 && id <= VNF_AREA_OBJECT::kMaxAreaId; }

} // namespace

LLIST AREA_SHAPE_OBJECT::Save()
{
    LLIST records = PEN_AND_BRUSH_OBJECT::Save();
    StorageRecord* block = NewRecord(RecordType::AreaBlock, static_cast<std::int32_t>(FullBlockSize));
    const std::uint8_t closed = IsClosed() ? 1 : 0;
    WriteRecordBytes(*block, 0, &closed, 1);
    WriteRecordInt32(*block, 4, kind_);
    const Point2D start = outline_.StartPoint();
    WriteRecordDouble(*block, 8, start.x);
    WriteRecordDouble(*block, 16, start.y);
    WriteRecordInt32(*block, 24, SegmentCount());
    WriteRecordBytes(*block, DefinitionOffset, &definition_, sizeof(AreaDefinition));
    records.AddTail(block, block->type);
    records.Concat(PackSubAreas(areaId_, subAreaIds_));
    if (!sides_.empty())
        records.Concat(SaveSides());
    return records;
}

LLIST AREA_SHAPE_OBJECT::SaveSides()
{
    LLIST records = PackMark(Marks::Sides);
    for (AREA_SEGMENT* side : sides_) {
        records.Concat(PackMark(Marks::SideRecord));
        records.Concat(PackSide(*side->GetGeometry()));
        records.Concat(PackMark(Marks::SideObject));
        records.Concat(side->Save());
    }
    records.Concat(PackMark(Marks::EndOfSides));
    return records;
}

std::int32_t AREA_SHAPE_OBJECT::Load(LLIST records)
{
    PEN_AND_BRUSH_OBJECT::Load(records);
    GeometryMoved();
    AreaDefinition definition{};
    std::uint8_t closed = 0;
    Point2D start;
    std::int32_t count = 0;
    if (const StorageRecord* block = FindRecord(records, RecordType::AreaBlock)) {
        ReadRecordBytes(*block, 0, &closed, 1);
        kind_ = ReadRecordInt32(*block, 4);
        start = {ReadRecordDouble(*block, 8), ReadRecordDouble(*block, 16)};
        count = ReadRecordInt32(*block, 24);
        // Bytes the record does not hold read as zero.
        ReadRecordBytes(*block, DefinitionOffset, &definition, sizeof(AreaDefinition));
    } else {
        kind_ = KindArea;
    }
    SetDefinitionQuiet(definition);
    LoadSubAreas(records);
    if (count > 0)
        LoadSides(records, count);
    outline_.MoveTo(start.x, start.y);
    FinishRestoring(closed != 0);
    return 0;
}

// The id the store gave while loading stays unless the file names one; the
// store then links the sub-areas and drops ids that name no area.
void AREA_SHAPE_OBJECT::LoadSubAreas(LLIST records)
{
    std::int32_t id = 0;
    std::vector<std::int32_t> ids;
    if (!UnpackSubAreas(records, id, ids))
        return;
    if (IsStoredAreaId(id))
        areaId_ = id;
    std::erase_if(ids, [](std::int32_t sub) { return !IsStoredAreaId(sub); });
    subAreaIds_ = std::move(ids);
}

void AREA_SHAPE_OBJECT::FinishRestoring(bool closed)
{
    if (closed)
        FinishOutline(true);
    else
        FinishPolyline(true);
    // Loading is no change of the geometry.
    for (AREA_SEGMENT* side : sides_) {
        side->TakeGeometryChange();
        side->TakeLabelChange();
    }
    changed_ = false;
    labelsDirty_ = false;
    if (sides_.empty())
        DiscardFromStore();
}

void AREA_SHAPE_OBJECT::LoadSides(LLIST records, std::int32_t count)
{
    LLIST view = records;
    if (!CutBeforeMark(Marks::Sides, view))
        return;
    for (std::int32_t k = 0; k < count; ++k) {
        // Each side is given its own records only, not those of every side
        // behind it: the load stays linear in the sides.
        LLIST own = TakeSection(view, OpensSide, ClosesSide);
        dAREA2D_OBJECT* geometry = UnpackSide(own);
        if (!CutBeforeMark(Marks::SideObject, own) || !geometry) {
            delete geometry;
            break;
        }
        outline_.Append(geometry);
        AREA_SEGMENT* side = CreateSegment(geometry, true);
        side->Load(own);
    }
}

void AREA_SHAPE_OBJECT::DiscardFromStore()
{
    AreaStoreServices* store = AreaStore();
    if (!store || !container_)
        return;
    if (OBJECTSTUB* stub = store->FindWrapper(container_)) {
        stub->AddKey(this);
        stub->MarkDeletedFor(this);
        stub->RemoveKey(this);
    }
    container_->Detach();
}
