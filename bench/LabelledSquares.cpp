/*
 * Fills a store with closed squares for the benchmarks. Each is created as an area object on the
 * page and drawn corner by corner; its outline is closed before it gets the definition that
 * carries its code, name, fonts and label switches.
 */
#include "LabelledSquares.h"

#include "data/AreaDefinition.h"
#include "document/ObjectHolder.h"
#include "objects/AreaContainer.h"

namespace {

AreaDefinition LabelledDefinition(bool living)
{
    AreaDefinition definition{};
    SetDefinitionText(definition.code, living ? u"GLA1" : u"GAR");
    SetDefinitionText(definition.name, living ? u"Living" : u"Garage");
    definition.factor = 1.0;
    definition.positive = 1;
    definition.postCode = 1;
    definition.postAreaCalc = 1;
    definition.labelFont = DefaultLabelFont();
    definition.dimensionFont = DefaultLabelFont();
    return definition;
}

} // namespace

void AddLabelledSquare(OBJECT_HOLDER& store, int i, int page)
{
    auto* area = static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, page, nullptr)->GetObject());
    AREA_SHAPE_OBJECT& shape = area->Member();
    // Index 53 is column 3 of row 1, so its square starts at 36, 12.
    const double x = static_cast<double>(i % 50) * 12.0;
    const double y = static_cast<double>(i / 50) * 12.0;
    for (Point2D c : {Point2D{x, y}, Point2D{x + 10, y}, Point2D{x + 10, y + 10}, Point2D{x, y + 10}}) {
        shape.SetStartPoint(c.x, c.y);
        shape.AddLine(c.x, c.y, false);
    }
    shape.FinishOutline(false);
    // Odd squares are Living, even ones Garage.
    shape.SetDefinition(LabelledDefinition(i % 2 == 1));
}

void AddLabelledSquares(OBJECT_HOLDER& store, int count)
{
    for (int i = 0; i < count; ++i)
        AddLabelledSquare(store, i);
}
