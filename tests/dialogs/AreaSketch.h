// Areas drawn into a real object store for the dialog tests: closed, open,
// crossing themselves, subtracted from another, or poly-lines.
#pragma once

#include <string_view>
#include <vector>

#include "document/AreaDefinition.h"
#include "document/ObjectHolder.h"
#include "geometry/Point2D.h"
#include "objects/AreaContainer.h"

enum class Outline { Closed, Open, Polyline };

// The corners drawn side by side with the pen following, as the area editor
// does, crossings allowed; a closed outline is finished.
inline AREA_CONTAINER* AddOutlineArea(OBJECT_HOLDER& store, std::int32_t page, const std::vector<Point2D>& corners,
                                      std::u16string_view code, std::u16string_view name,
                                      Outline outline = Outline::Closed, double factor = 1.0)
{
    auto* area = static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, page, nullptr)->GetObject());
    AreaDefinition definition{};
    SetDefinitionText(definition.code, code);
    SetDefinitionText(definition.name, name);
    definition.factor = factor;
    definition.positive = 1;
    AREA_SHAPE_OBJECT& shape = area->Member();
    shape.SetDefinition(definition);
    if (outline == Outline::Polyline)
        shape.SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    for (Point2D c : corners) {
        shape.SetStartPoint(c.x, c.y);
        shape.AddLine(c.x, c.y, false);
    }
    if (outline == Outline::Closed)
        shape.FinishOutline(false);
    else if (outline == Outline::Polyline)
        shape.FinishPolyline(false);
    return area;
}

// A width x height rectangle at the origin.
inline AREA_CONTAINER* AddBox(OBJECT_HOLDER& store, std::int32_t page, double width, double height,
                              std::u16string_view code, std::u16string_view name, Outline outline = Outline::Closed,
                              double factor = 1.0)
{
    return AddOutlineArea(store, page, {{0, 0}, {width, 0}, {width, height}, {0, height}}, code, name, outline,
                          factor);
}

// Counted inside the other area: its size is taken from the other's.
inline void SubtractFrom(AREA_CONTAINER& inner, AREA_CONTAINER& outer)
{
    AreaDefinition definition = *inner.Member().GetDefinition();
    definition.autoSubtract = 1;
    inner.SetDefinition(definition);
    inner.SetParentArea(&outer);
}
