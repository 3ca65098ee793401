/*
 * Fits the outline editor to a line that stays open. AttachPolyline marks the bound shape as a
 * poly-line and then splits by mode: a new line is hidden and waits for its first point with the
 * input captured, while an existing one hands over its selected handles. DeleteVertices later
 * works from those handles. Cancelling and deleting both close the editor, either keeping what is
 * drawn or marking the whole object deleted through its stub.
 */
#include "editing/PolyEdit.h"

#include <vector>

#include "data/SketchSettings.h"
#include "editing/ContextMenus.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "objects/SelectionPoint.h"

namespace {

constexpr std::int32_t NewMode = 0;
constexpr std::int32_t EditMode = 1;
constexpr std::int32_t Deleted = 2;

const OutlineRules PolylineRules{
    .twoSidesWithArcClose = false,
    .sounds = false,
    .followsSetLocations = true,
    .vertexPrompts = false,
    .arcFromSide = true,
    .idleMarkWithoutSides = false,
    .abandonText = u"Do you want to abandon drawing this poly-line?",
    .abandonCaption = u"Abandon poly-line?",
};

} // namespace

POLY_EDIT::POLY_EDIT() : OutlineEditor(EditorKind::Poly, PolylineRules) {}

void POLY_EDIT::BindObject(OBJECTSTUB* stub)
{
    AttachPolyline(stub);
}

std::int32_t POLY_EDIT::AttachPolyline(OBJECTSTUB* stub)
{
    AREA_CONTAINER* line = AttachStub(stub);
    if (!line)
        return 0;
    line->Member().SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    RegisterPrompts(false);
    if (GetMode() == NewMode) {
        TakeUnit();
        line->SetPage(HiddenPage);
        const SKETCH_SETTINGS* settings = Settings();
        // Missing settings count as annotated, so labels are hidden only when the settings are
        // there and say so.
        if (!settings || settings->annotateMultiLines)
            line->ShowLabels();
        else
            line->HideLabels();
        Capture();
        EnablePrompt(1);
        SelectState(PromptFirstPoint);
    } else if (GetMode() == EditMode) {
        LLIST handles = line->GetSelectedHandles();
        SetHandles(handles);
        EnablePrompt(0);
        SelectState(PromptMovePoint);
    }
    return 0;
}

std::int32_t POLY_EDIT::ShowContextMenu(const Point2D& /*point*/)
{
    // The menu's choice may close this editor: nothing of it is touched
    // after the menu.
    AreaLineMenu(Components()).Show(UserInterface());
    return 1;
}

std::int32_t POLY_EDIT::KeepInView(DRAWABLE_OBJECT* object)
{
    const AREA_SHAPE_OBJECT* shape = Shape();
    // A count of 2 still takes the plain widening below; from 3 on the base editor decides.
    if (shape && shape->SegmentCount() > 2)
        return OutlineEditor::KeepInView(object);
    if (!object)
        return 0;
    WorldRect bounds{};
    object->GetBounds(bounds);
    return AutoExpand(bounds);
}

std::int32_t POLY_EDIT::CancelDrawing()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    // The side to the moving end is not drawn once the line is finished: a
    // new line without a side before it has nothing to keep.
    if (GetMode() == NewMode && shape->SegmentCount() < 2)
        return Abandon();
    SetModified();
    shape->FinishPolyline(false);
    Release();
    Finish();
    return 1;
}

std::int32_t POLY_EDIT::DeleteVertices()
{
    AREA_CONTAINER* line = GetStubObject();
    if (!line || SelectedHandles().empty())
        return 0;
    SetModified();
    AREA_SHAPE_OBJECT& shape = line->Member();
    // With four sides, four chosen vertices delete the object, while three remove three sides and
    // keep the object.
    if (static_cast<std::int32_t>(SelectedHandles().size()) == shape.SegmentCount()) {
        // The mark goes through the stub, so it must come before DropStub lets go of it.
        if (OBJECTSTUB* stub = BoundObject())
            stub->MarkDeletedFor(this);
        DropStub();
        Finish();
        Redraw();
        return Deleted;
    }
    // The sides that start at the chosen vertices, before any goes.
    std::vector<AREA_SEGMENT*> sides;
    for (SELECTION_POINT* handle : SelectedHandles())
        sides.push_back(shape.FindSegmentByVertex(handle->GetStorage()));
    for (AREA_SEGMENT* side : sides)
        RemoveSide(side);
    shape.RecomputeArea(false);
    // The selection still points at handles of corners that have just been removed, so it is
    // emptied before the editor closes.
    ClearHandles();
    Finish();
    Redraw();
    return Deleted;
}
