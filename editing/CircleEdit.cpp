/*
 * Supplies the circle-specific steps to its ShapeEditor base. A press writes the centre and a zero
 * radius straight into the bound container's geometry, and following the pointer rewrites the
 * radius there, so the editor keeps no copy of its own. These steps go through Geometry(), which
 * dereferences the stub's object and so needs a circle bound first.
 */
#include "editing/CircleEdit.h"

#include "data/SketchSettings.h"
#include "editing/ContextMenus.h"
#include "geometry/PlaneGeometry.h"
#include "objects/CircleContainer.h"
#include "objects/SelectionPoint.h"

namespace {

constexpr ShapeEditor::Rules CircleRules{};

} // namespace

CIRCLE_EDIT::CIRCLE_EDIT() : ShapeEditor(EditorKind::Circle, ObjectType::Circle, CircleRules) {}

void CIRCLE_EDIT::Activate(ComponentBlock* components, WorldMembers* document)
{
    ShapeEditor::Activate(components, document);
    AddStateText(0, u"Place the center.");
    AddStateText(1, u"Set the size of the circle.");
    AddStateText(2, u"Move the circle to its new location.");
    SelectState(0);
}

CircleGeometry& CIRCLE_EDIT::Geometry()
{
    return *static_cast<CIRCLE_CONTAINER*>(GetStubObject())->GeometryRef();
}

bool CIRCLE_EDIT::Annotated() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->annotateCircles;
}

void CIRCLE_EDIT::PressNew(Point2D p)
{
    // During an active gesture the centre stays put and the radius drawn so far is not reset.
    if (gestureActive_)
        return;
    Geometry().centre = p;
    Geometry().radius = 0.0;
}

Point2D CIRCLE_EDIT::NewOrigin()
{
    return Geometry().centre;
}

bool CIRCLE_EDIT::FollowNew(Point2D p)
{
    CircleGeometry& circle = Geometry();
    const double radius = Distance(circle.centre, p);
    const bool changed = radius != circle.radius;
    circle.radius = radius;
    return changed;
}

Point2D CIRCLE_EDIT::DragOrigin()
{
    Point2D at;
    GrabbedHandle()->GetPoint(at);
    return at;
}

void CIRCLE_EDIT::ShowMenu(USERINTERFACE* ui)
{
    CircleMenu(Components()).Show(ui);
}
