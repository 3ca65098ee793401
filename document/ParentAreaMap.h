// Which area is subtracted from which: each sub-area to the area it is
// subtracted from, and the way back, so that an area that goes takes every
// entry naming it, as sub-area or as the area subtracted from, without a
// walk over the others.
#pragma once

#include <map>

class AREA_SHAPE_OBJECT;

class ParentAreaMap {
public:
    // A null parent clears the area's entry.
    void Set(const AREA_SHAPE_OBJECT* area, AREA_SHAPE_OBJECT* parent);
    void Clear(const AREA_SHAPE_OBJECT* area);
    // The area's parent, or null.
    AREA_SHAPE_OBJECT* Get(const AREA_SHAPE_OBJECT* area) const;
    // Every entry of an area that goes: its own and those of its sub-areas.
    void Forget(const AREA_SHAPE_OBJECT* area);
    // Takes over the other's entries; the other is left empty.
    void Merge(ParentAreaMap& other);

private:
    std::map<const AREA_SHAPE_OBJECT*, AREA_SHAPE_OBJECT*> parents_;
    std::multimap<const AREA_SHAPE_OBJECT*, const AREA_SHAPE_OBJECT*> subAreas_;
};
