#include "editing/RectangleEdit.h"

#include "data/SketchSettings.h"
#include "editing/ContextMenus.h"
#include "objects/RectangleContainer.h"
#include "objects/SelectionPoint.h"

namespace {

constexpr ShapeEditor::Rules BoxRules{.angleSnap = false};
// The handle of the first corner; the others follow in order.
constexpr std::int32_t FirstCornerHandle = 6;

// The corner of a handle, 0 to 3; -1 for another handle.
std::int32_t CornerOf(const SELECTION_POINT* handle)
{
    const std::int32_t corner = handle ? handle->Index() - FirstCornerHandle : -1;
    return corner >= 0 && corner < 4 ? corner : -1;
}

} // namespace

RECTANGLE_EDIT::RECTANGLE_EDIT() : ShapeEditor(EditorKind::Rectangle, ObjectType::Rectangle, BoxRules) {}

void RECTANGLE_EDIT::Activate(ComponentBlock* components, WorldMembers* document)
{
    ShapeEditor::Activate(components, document);
    AddStateText(0, u"Place the first point.");
    AddStateText(1, u"Place the second point.");
    AddStateText(2, u"Move the point to its new location.");
    SelectState(0);
}

Point2D* RECTANGLE_EDIT::Corners()
{
    return static_cast<RECTANGLE_CONTAINER*>(GetStubObject())->CornersRef();
}

bool RECTANGLE_EDIT::Annotated() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->annotateBoxes;
}

void RECTANGLE_EDIT::PressNew(Point2D p)
{
    Point2D* c = Corners();
    c[2] = p;
    if (gestureActive_) {
        c[1].x = p.x;
    } else {
        c[0] = p;
        c[1] = p;
        c[3].x = p.x;
    }
    c[3].y = p.y;
}

Point2D RECTANGLE_EDIT::NewOrigin()
{
    return Corners()[0];
}

bool RECTANGLE_EDIT::FollowNew(Point2D p)
{
    Point2D* c = Corners();
    const bool changed = c[2].x != p.x || c[2].y != p.y;
    c[2] = p;
    c[1].x = p.x;
    c[3].y = p.y;
    return changed;
}

void RECTANGLE_EDIT::OnGrab()
{
    const std::int32_t corner = CornerOf(GrabbedHandle());
    anchorPoint_ = corner < 0 ? nullptr : &Corners()[(corner + 2) % 4];
}

Point2D RECTANGLE_EDIT::DragOrigin()
{
    return anchorPoint_ ? *anchorPoint_ : Corners()[0];
}

void RECTANGLE_EDIT::DragTo(Point2D p)
{
    ShapeEditor::DragTo(p);
    const std::int32_t corner = CornerOf(GrabbedHandle());
    if (corner < 0)
        return;
    // The corners beside the moved one keep the box square: the one that
    // shares its y with it around the box, and the one that shares its x.
    Point2D* c = Corners();
    const Point2D moved = c[corner];
    const bool evenCorner = corner % 2 == 0;
    Point2D& sameY = c[evenCorner ? (corner + 1) % 4 : (corner + 3) % 4];
    Point2D& sameX = c[evenCorner ? (corner + 3) % 4 : (corner + 1) % 4];
    sameY.y = moved.y;
    sameX.x = moved.x;
}

void RECTANGLE_EDIT::ShowMenu(USERINTERFACE* ui)
{
    BoxMenu(Components()).Show(ui);
}
