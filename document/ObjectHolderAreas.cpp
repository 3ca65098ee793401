// The store's areas: ids, lookups, display attributes and the area results
// for a host control.
#include "document/ObjectHolder.h"

#include <algorithm>
#include <unordered_map>

#include "controllink/ICCommunicationData.h"
#include "data/AreaDefinition.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"

namespace {

// Sizes and perimeters handed to the host are rounded to this many decimals, while the calculation
// sheets use their own, finer constant.
constexpr std::int32_t ResultDecimals = 7;

// The type code is compared first, so the costlier cast runs just for areas. Every other object
// gives null, which the callers use as their filter.
AREA_CONTAINER* AsArea(SELECTABLE_OBJECT& object)
{
    return object.GetTypeCode() == ObjectType::Area ? dynamic_cast<AREA_CONTAINER*>(&object) : nullptr;
}

} // namespace

// A given id is taken as it is and leaves nextAreaId_ alone, so a caller that passes ids must keep
// the counter above them itself, as ImportDesktopFile does before it makes its areas.
void OBJECT_HOLDER::AssignAreaId(SELECTABLE_OBJECT* object, const std::int32_t* areaId)
{
    AREA_CONTAINER* area = AsArea(*object);
    if (!area)
        return;
    if (areaId) {
        area->Member().AreaIdRef() = *areaId;
    } else {
        area->Member().AreaIdRef() = nextAreaId_;
        ++nextAreaId_;
    }
}

void OBJECT_HOLDER::ListAreas(LLIST& out)
{
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        AREA_CONTAINER* area = AsArea(object);
        // The list stores untyped pointers, and ListedAreasByPage casts them back to
        // AREA_CONTAINER, so the container must go in here and not its Member().
        if (area && !area->IsPolyline())
            out.AddTail(area, ObjectType::Area);
    });
}

AREA_SHAPE_OBJECT* OBJECT_HOLDER::FindAreaById(std::int32_t id)
{
    AREA_SHAPE_OBJECT* found = nullptr;
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        AREA_CONTAINER* area = AsArea(object);
        // The walk cannot stop early, so the test of found keeps the first match in drawing order
        // when an id occurs twice. Poly-lines are matched too.
        if (!found && area && area->Member().AreaIdRef() == id)
            found = &area->Member();
    });
    return found;
}

bool OBJECT_HOLDER::HasOpenArea() const
{
    bool open = false;
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        const AREA_CONTAINER* area = AsArea(object);
        if (area && !area->IsPolyline() && !area->Member().IsClosed())
            open = true;
    });
    return open;
}

AREA_CONTAINER* OBJECT_HOLDER::ApplyAreaAttributesOf(SELECTABLE_OBJECT& object)
{
    AREA_CONTAINER* area = AsArea(object);
    if (area)
        area->Member().ApplyAreaAttributes();
    return area;
}

void OBJECT_HOLDER::ApplyAreaAttributes() { ForEachLive(ApplyAreaAttributesOf); }

// Entries are keyed by the address of the area's member, so this has to run while the object still
// exists.
void OBJECT_HOLDER::ForgetArea(SELECTABLE_OBJECT& object)
{
    if (AREA_CONTAINER* area = AsArea(object))
        parentAreas_.Forget(&area->Member());
}

bool OBJECT_HOLDER::MarkDeletedIfEmptyArea(OBJECTSTUB& stub)
{
    if (!stub.IsLive())
        return false;
    AREA_CONTAINER* area = AsArea(*stub.GetObject());
    if (!area || area->Member().SegmentCount() != 0)
        return false;
    stub.AddKey(this);
    stub.MarkDeletedFor(this);
    stub.RemoveKey(this);
    area->Detach();
    return true;
}

void OBJECT_HOLDER::MarkEmptyAreasDeleted()
{
    // Marking leaves the stub in the list, so no position shifts during the walk.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        MarkDeletedIfEmptyArea(*objects_[i]);
    Redraw();
}

AreaCommunication& OBJECT_HOLDER::MakeAreaRecord(AreaCommunication& out, AREA_SHAPE_OBJECT* area)
{
    // The record is cleared first, so a reused one keeps no old values and a null area yields an
    // empty record.
    out = AreaCommunication{};
    if (!area)
        return out;
    const AreaDefinition* definition = area->GetDefinition();
    out.code = DefinitionText(definition->code);
    out.name = DefinitionText(definition->name);
    out.page = area->GetPage();
    // This is the area's own size; the calculation sheet's size column takes GetNetAreaSize
    // instead.
    out.size = RoundToDecimals(area->GetAreaSize(), ResultDecimals);
    out.perimeter = RoundToDecimals(area->GetPerimeter(), ResultDecimals);
    out.index = area->AreaIdRef();
    out.multiplier = definition->factor;
    return out;
}

ICCommunicationData& OBJECT_HOLDER::BuildCommunicationData(ICCommunicationData& out)
{
    AreaCommunicationStore areas;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]->IsLive())
            continue;
        AREA_CONTAINER* area = AsArea(*objects_[i]->GetObject());
        if (!area || area->IsPolyline() || area->Member().SegmentCount() == 0)
            continue;
        AreaCommunication record;
        areas.Add(MakeAreaRecord(record, &area->Member()));
    }
    out = ICCommunicationData(areas, pageCount_, {});
    return out;
}

// The areas keep the ids they were saved with. A sub-area id that names no
// area of the file is dropped: an area drawn later would take it and be
// subtracted unasked. Nor is a poly-line subtracted: one read from a desktop
// file takes a new id, which may be such an id.
void OBJECT_HOLDER::LinkLoadedSubAreas(const std::vector<AREA_CONTAINER*>& areas)
{
    std::unordered_map<std::int32_t, AREA_SHAPE_OBJECT*> byId;
    byId.reserve(areas.size());
    for (AREA_CONTAINER* area : areas) {
        AREA_SHAPE_OBJECT& shape = area->Member();
        // Poly-lines raise the counter as well: with the counter at 5 and loaded ids 3 and 7, it
        // ends at 8.
        nextAreaId_ = std::max(nextAreaId_, shape.AreaIdRef() + 1);
        if (!area->IsPolyline())
            byId.emplace(shape.AreaIdRef(), &shape); // the first of an id, as FindAreaById
    }
    for (AREA_CONTAINER* area : areas) {
        AREA_SHAPE_OBJECT& shape = area->Member();
        std::vector<std::int32_t>& ids = shape.SubAreaIdsRef();
        // This must come before the links are set: with unknown ids gone, byId[id] below finds an
        // existing entry and cannot insert a null one.
        std::erase_if(ids, [&](std::int32_t id) { return !byId.contains(id); });
        for (std::int32_t id : ids)
            parentAreas_.Set(byId[id], &shape);
    }
}

// The imported areas take ids after this document's, so that net sizes and
// the calculations never mistake one document's area for the other's; their
// lists of sub-areas follow the new ids.
void OBJECT_HOLDER::RenumberImportedAreas(OBJECT_HOLDER& imported)
{
    // With the counter at 4 and a live area 6, numbering starts at 7: imported areas 1 and 2
    // become 7 and 8, and a sub-area list {2} becomes {8}.
    std::int32_t next = nextAreaId_;
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        if (AREA_CONTAINER* area = AsArea(object))
            next = std::max(next, area->Member().AreaIdRef() + 1);
    });
    std::unordered_map<std::int32_t, std::int32_t> newIds;
    std::vector<AREA_SHAPE_OBJECT*> shapes;
    for (OBJECTSTUB* stub : imported.objects_) {
        // Validity is tested here, not liveness, so areas marked deleted but still held get new
        // ids too.
        AREA_CONTAINER* area = stub->IsValid() ? AsArea(*stub->GetObject()) : nullptr;
        if (!area)
            continue;
        std::int32_t& id = area->Member().AreaIdRef();
        // The old id must be recorded before the next line overwrites it through the reference.
        newIds.emplace(id, next);
        id = next++;
        shapes.push_back(&area->Member());
    }
    // A second pass is needed because a list may name an area that comes later in drawing order
    // and had no new id yet.
    for (AREA_SHAPE_OBJECT* shape : shapes) {
        for (std::int32_t& sub : shape->SubAreaIdsRef()) {
            const auto it = newIds.find(sub);
            if (it != newIds.end())
                sub = it->second;
        }
    }
    nextAreaId_ = next;
}
