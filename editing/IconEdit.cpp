/*
 * Places a new symbol or moves an existing one by supplying a single point, the symbol's position,
 * to the gesture steps of ShapeEditor. A new symbol takes the cursor's location in StartNew, and
 * PressNew and FollowNew then write each incoming point to it. An existing one goes through
 * OnGrab, DragTo and OnDrop, which also switch the prompt between the moving text and the symbol's
 * name. The gesture steps rely on a bound symbol, so attaching comes first.
 */
#include "editing/IconEdit.h"

#include <string>

#include "editing/ContextMenus.h"
#include "editing/ControlSelector.h"
#include "formats/DesktopBlock.h"
#include "geometry/StringConversions.h"
#include "objects/IconContainer.h"
#include "objects/SelectionPoint.h"

namespace {

constexpr ShapeEditor::Rules IconRules{.stylusGate = false, .swallowsMovesWhenNew = false, .keepsInView = false};

} // namespace

ICON_EDIT::ICON_EDIT() : ShapeEditor(EditorKind::Icon, ObjectType::Symbol, IconRules) {}

ICON_CONTAINER* ICON_EDIT::Icon()
{
    return static_cast<ICON_CONTAINER*>(GetStubObject());
}

void ICON_EDIT::RegisterPrompts(OBJ_TEXTINFO& object)
{
    AddStateText(0, u"Place the icon.");
    AddStateText(2, u"Move the insertion point to its new location.");
    AddStateText(3, static_cast<ICON_CONTAINER&>(object).GetSymbolName());
}

void ICON_EDIT::SetSymbol(const VNF_OBJECT_TG_BLOCK_OBJECT& block)
{
    ICON_CONTAINER* icon = Icon();
    if (!icon)
        return;
    std::u16string name;
    NarrowToWide(name, block.header.blockName.Text());
    icon->SetSymbolName(name);
}

void ICON_EDIT::StartNew(OBJ_TEXTINFO& object)
{
    if (CONTROL_SELECTOR* controller = Controller())
        Icon()->SetPosition(controller->GetLocation());
    penPhase_ = 1;
    keyedPoint_ = true;
    CursorStyle(0);
    object.MoveToCurrentPage();
}

void ICON_EDIT::PressNew(Point2D p)
{
    Icon()->SetPosition(&p);
}

Point2D ICON_EDIT::NewOrigin()
{
    return *Icon()->GetPosition();
}

bool ICON_EDIT::FollowNew(Point2D p)
{
    // Copied before SetPosition overwrites it, so that a repeat of the same point can be reported
    // as no change.
    const Point2D before = *Icon()->GetPosition();
    Icon()->SetPosition(&p);
    return before.x != p.x || before.y != p.y;
}

void ICON_EDIT::OnGrab()
{
    SelectState(2);
}

Point2D ICON_EDIT::DragOrigin()
{
    Point2D at;
    GrabbedHandle()->GetPoint(at);
    return at;
}

void ICON_EDIT::DragTo(Point2D p)
{
    SelectState(2);
    ShapeEditor::DragTo(p);
    Icon()->SetPosition(&p);
}

void ICON_EDIT::OnDrop()
{
    SelectState(3);
}

void ICON_EDIT::ShowMenu(USERINTERFACE* ui)
{
    IconMenu(Components()).Show(ui);
}
