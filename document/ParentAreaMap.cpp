/*
 * Two maps are kept in step: each entry in parents_ has one matching pair in subAreas_, and
 * changes are made to both sides together.
 */
#include "document/ParentAreaMap.h"

void ParentAreaMap::Set(const AREA_SHAPE_OBJECT* area, AREA_SHAPE_OBJECT* parent)
{
    // Clearing first lets a second Set for the same area replace its parent without leaving the
    // old pair behind.
    Clear(area);
    if (!area || !parent)
        return;
    parents_[area] = parent;
    subAreas_.emplace(parent, area);
}

void ParentAreaMap::Clear(const AREA_SHAPE_OBJECT* area)
{
    const auto it = parents_.find(area);
    if (it == parents_.end())
        return;
    const auto [first, last] = subAreas_.equal_range(it->second);
    for (auto sub = first; sub != last; ++sub) {
        if (sub->second == area) {
            subAreas_.erase(sub);
            break;
        }
    }
    parents_.erase(it);
}

AREA_SHAPE_OBJECT* ParentAreaMap::Get(const AREA_SHAPE_OBJECT* area) const
{
    const auto it = parents_.find(area);
    return it == parents_.end() ? nullptr : it->second;
}

void ParentAreaMap::Forget(const AREA_SHAPE_OBJECT* area)
{
    Clear(area);
    const auto [first, last] = subAreas_.equal_range(area);
    // The pairs are the list of sub-areas whose entries must go, so they are erased only after
    // this loop.
    for (auto sub = first; sub != last; ++sub)
        parents_.erase(sub->second);
    subAreas_.erase(first, last);
}

void ParentAreaMap::Merge(ParentAreaMap& other)
{
    for (const auto& [area, parent] : other.parents_)
        Set(area, parent);
    other.parents_.clear();
    other.subAreas_.clear();
}
