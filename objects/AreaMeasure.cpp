// What an area measures: its perimeter, its size with the definition's sign
// and factor, and its net size with the areas counted inside it.
#include <algorithm>

#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/AreaStoreServices.h"
#include "shell/ObjectStoreServices.h"

double AREA_SHAPE_OBJECT::GetPerimeter() const
{
    const double perimeter = outline_.Perimeter();
    return GetUnit() == UNIT_FEET_SHOWN_AS_METRES ? perimeter * METRES_PER_FOOT : perimeter;
}

double AREA_SHAPE_OBJECT::GetAreaSize()
{
    const bool positive = definition_.positive != 0;
    // The sign is corrected in the stored value too, so a changed definition takes effect without
    // measuring again: a size of 20 becomes -20 once positive is 0.
    if ((positive && areaSize_ < 0.0) || (!positive && areaSize_ > 0.0))
        areaSize_ = -areaSize_;
    return areaSize_;
}

double AREA_SHAPE_OBJECT::GetNetAreaSize()
{
    double net = GetAreaSize();
    // The direction is fixed by the starting size, before any inner area is counted. For an inner
    // size of 30, 100 becomes 70 and -100 becomes -70.
    const bool negative = net < 0.0;
    AreaStoreServices* store = AreaStore();
    if (!store)
        return net;
    for (std::int32_t id : subAreaIds_) {
        // An id with no area behind it is skipped and leaves the net size unchanged.
        AREA_SHAPE_OBJECT* sub = store->FindAreaById(id);
        if (!sub)
            continue;
        net = negative ? net + sub->GetAreaSize() : net - sub->GetAreaSize();
    }
    return net;
}

// Reports a given net size once: it is noted here, and the next call returns false until the value
// differs.
bool AREA_SHAPE_OBJECT::TakeAreaChange()
{
    if (state_ == StateDrawing || !labelsDirty_)
        return false;
    const double net = GetNetAreaSize();
    if (net == lastNetSize_)
        return false;
    lastNetSize_ = net;
    return true;
}

void AREA_SHAPE_OBJECT::RecomputeArea(bool quiet)
{
    // An open outline keeps the sizes it had.
    if (!IsClosed())
        return;
    double a = outline_.SignedArea(orientation_);
    crossing_ = !HasNoCrossings();
    if (crossing_)
        a = 0.0;
    if (!definition_.positive)
        a *= -1.0;
    // Noted with its sign but before the unit conversion and the factor, which go into areaSize_
    // only.
    measuredArea_ = a;
    if (GetUnit() == UNIT_FEET_SHOWN_AS_METRES)
        a *= SQUARE_METRES_PER_SQUARE_FOOT;
    a *= definition_.factor;
    areaSize_ = a;
    if (quiet)
        return;
    if (AreaStoreServices* store = AreaStore()) {
        // The parent's net size depends on this one, so its labels are refreshed as well.
        if (AREA_SHAPE_OBJECT* parent = store->GetParentArea(this))
            parent->RefreshAreaLabels();
        RefreshAreaLabels();
    }
}

void AREA_SHAPE_OBJECT::SetParentArea(AREA_CONTAINER* parent)
{
    AreaStoreServices* store = AreaStore();
    if (!store)
        return;
    LLIST areas;
    store->ListAreas(areas);
    // The id is taken out of every area that lists it before a new parent is chosen, so that this
    // area is not subtracted in two places.
    for (void* item = areas.First(); item; item = areas.Next()) {
        AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(item)->Member();
        auto& ids = shape.subAreaIds_;
        const auto it = std::find(ids.begin(), ids.end(), areaId_);
        if (it == ids.end())
            continue;
        ids.erase(it);
        shape.RefreshAreaLabels();
    }
    store->ClearParentArea(this);
    // With autoSubtract off, the area stays without a parent even when one is passed.
    if (definition_.autoSubtract && parent) {
        parent->Member().subAreaIds_.push_back(areaId_);
        parent->Member().RefreshAreaLabels();
        store->SetParentArea(this, &parent->Member());
    }
}
