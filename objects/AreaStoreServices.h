// What the areas ask of the document's object store beyond what every
// drawing object does: the other areas, their ids and which area lies
// inside which. The store implements it next to ObjectStoreServices.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"

class AREA_CONTAINER;
class AREA_SHAPE_OBJECT;
class OBJECTSTUB;
class SELECTABLE_OBJECT;

class AreaStoreServices {
public:
    virtual ~AreaStoreServices() = default;

    // The area containers that are not polylines, in drawing order, on
    // every page.
    virtual void ListAreas(LLIST& out) = 0;
    // The shape of the first area with that id, or null.
    virtual AREA_SHAPE_OBJECT* FindAreaById(std::int32_t id) = 0;
    // The containing area recorded for the area, or null.
    virtual AREA_SHAPE_OBJECT* GetParentArea(const AREA_SHAPE_OBJECT* area) = 0;
    virtual void SetParentArea(AREA_SHAPE_OBJECT* area, AREA_SHAPE_OBJECT* parent) = 0;
    virtual void ClearParentArea(const AREA_SHAPE_OBJECT* area) = 0;
    // The first valid stub (deleted or not) of the object, or null.
    virtual OBJECTSTUB* FindWrapper(const SELECTABLE_OBJECT* object) = 0;
};
