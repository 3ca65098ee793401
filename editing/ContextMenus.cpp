/*
 * Shows popup menus through the Win32 menu calls and acts on the choice. The object and area menus
 * join item tables, run Track, try the drawing-order commands, then any area commands they offer,
 * and pass the rest to the view as WM_COMMAND. Track runs a message loop, so the view or the
 * document may be gone when it returns. For that reason ViewGone is tested before anything else is
 * touched, and the controller is looked up again rather than kept from before the popup.
 */
#include "editing/ContextMenus.h"

#include <numbers>
#include <string>
#include <unordered_set>

#include "data/ComponentBlock.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "objects/SelectionPoint.h"
#include "platform/menu.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

using namespace MenuCommand;

constexpr double QuarterTurn = std::numbers::pi / 2.0;

// Where the last popup opened.
POINT popupPosition{};

constexpr ContextMenu::Item OrderItems[] = {
    {BringToFront, u"Bring to Front"},
    {SendToBack, u"Send to Back"},
};
constexpr ContextMenu::Item TurnItems[] = {
    {RotateLeft, u"Rotate Left"},
    {RotateRight, u"Rotate Right"},
    {FlipHorizontal, u"Flip Horizontal"},
    {FlipVertical, u"Flip Vertical"},
};
constexpr ContextMenu::Item ObjectPropertiesItem[] = {{ObjectProperties, u"Object Properties"}};
constexpr ContextMenu::Item AreaItems[] = {
    {AreaProperties, u"Area Properties"},
    {CloneArea, u"Clone Area"},
};

bool IsTurn(std::int32_t command)
{
    // The range test relies on the four turn identifiers being consecutive, 44003 to 44006;
    // CloneArea at 44007 falls just outside. A new turn command must keep that run unbroken.
    return command >= static_cast<std::int32_t>(RotateLeft) && command <= static_cast<std::int32_t>(FlipVertical);
}

// Each area turned a quarter about its own centre, or mirrored across its
// own vertical or horizontal axis.
void Turn(std::span<AREA_CONTAINER* const> areas, std::int32_t command)
{
    // Rotate Left gives plus pi/2 and every other command minus pi/2. The value is also computed
    // for the flips, which do not use it.
    const double angle = command == static_cast<std::int32_t>(RotateLeft) ? QuarterTurn : -QuarterTurn;
    for (AREA_CONTAINER* area : areas) {
        if (command == static_cast<std::int32_t>(FlipHorizontal) || command == static_cast<std::int32_t>(FlipVertical))
            area->Flip(command == static_cast<std::int32_t>(FlipVertical));
        else
            area->Rotate(&angle);
    }
}

std::vector<ContextMenu::Item> Join(std::initializer_list<std::span<const ContextMenu::Item>> parts)
{
    // The items are copied, but their texts are views, so the tables joined here must outlive the
    // result; the constant arrays above do.
    std::vector<ContextMenu::Item> items;
    for (std::span<const ContextMenu::Item> part : parts)
        items.insert(items.end(), part.begin(), part.end());
    return items;
}

} // namespace

void ContextMenu::GetPopupPosition(POINT& out)
{
    GetCursorPos(&popupPosition);
    out = popupPosition;
}

std::int32_t ContextMenu::Track(USERINTERFACE* ui, std::span<const Item> items, bool returnChoice)
{
    const HMENU menu = CreatePopupMenu();
    // Without a menu the result is 0, which callers treat like a dismissal.
    if (!menu)
        return 0;
    // The text is a view with no guaranteed terminating zero, so a temporary string supplies one.
    // AppendMenuW keeps its own copy, which lets the temporary end with the statement.
    for (const Item& item : items)
        AppendMenuW(menu, MF_STRING, item.id, std::u16string(item.text).c_str());
    POINT at{};
    GetPopupPosition(at);
    const HWND view = ui ? ui->GetViewWindow() : nullptr;
    // With TPM_RETURNCMD the result is the chosen identifier, for example 44001, or 0 when nothing
    // was chosen.
    const BOOL result = TrackPopupMenuEx(menu, returnChoice ? TPM_RETURNCMD : 0, at.x, at.y, view, nullptr);
    DestroyMenu(menu);
    // Tests the handle fetched before the popup opened, because ui itself may no longer exist
    // after the loop. When there was no view to begin with, the flag stays false.
    viewGone_ = view && !IsWindow(view);
    return result;
}

void ContextMenu::SendToView(USERINTERFACE* ui, std::int32_t command)
{
    // The command goes in the low word; the zero high word marks it as a menu choice. SendMessageW
    // returns only after the view has handled it.
    if (const HWND view = ui ? ui->GetViewWindow() : nullptr)
        SendMessageW(view, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
}

CONTROL_SELECTOR* ContextMenu::Controller() const
{
    return CONTROL_SELECTOR::Current(components_);
}

bool ContextMenu::CarryOutOrder(std::int32_t command)
{
    if (command != static_cast<std::int32_t>(BringToFront) && command != static_cast<std::int32_t>(SendToBack))
        return false;
    // Without a controller nothing is moved, but the command still counts as handled, so callers
    // do not forward it to the view.
    if (CONTROL_SELECTOR* controller = Controller()) {
        Modifying();
        if (command == static_cast<std::int32_t>(BringToFront))
            controller->BringToFront();
        else
            controller->SendToBack();
    }
    return true;
}

void ContextMenu::Modifying()
{
    if (WORLD* world = components_ ? components_->world : nullptr)
        world->SetModified();
}

void ContextMenu::Redraw()
{
    if (WORLDSCREEN* screen = components_ ? components_->worldScreen : nullptr)
        screen->Redraw();
}

std::int32_t ObjectMenu::Show(USERINTERFACE* ui)
{
    const std::vector<Item> items = Join({OrderItems, ObjectPropertiesItem});
    const std::int32_t choice = FilterCommand(Track(ui, items, true));
    // When the view is gone, the order of the tests keeps both components_ and ui untouched, and
    // only the choice is returned.
    if (!ViewGone() && !CarryOutOrder(choice))
        SendToView(ui, choice);
    return choice;
}

bool ContextMenu::IsAreaChoice(std::int32_t command)
{
    return command == static_cast<std::int32_t>(AreaProperties) || command == static_cast<std::int32_t>(CloneArea)
        || IsTurn(command);
}

void ContextMenu::CarryOutForAreas(std::int32_t command, std::span<AREA_CONTAINER* const> areas)
{
    CONTROL_SELECTOR* controller = Controller();
    // The empty check protects the two uses of areas.front() below.
    if (!controller || areas.empty())
        return;
    // Modifying is left to the turn branch: the properties dialog may be cancelled, and
    // EditAreaProperties marks the document itself on OK.
    if (command == static_cast<std::int32_t>(AreaProperties)) {
        controller->EditAreaProperties(*areas.front());
        Redraw();
    } else if (command == static_cast<std::int32_t>(CloneArea)) {
        controller->CloneArea(*areas.front());
    } else {
        // Both callers have passed IsAreaChoice, so only the four turn commands get here. Turn
        // depends on this, since it treats anything that is not a left turn or a flip as a right
        // turn.
        Modifying();
        Turn(areas, command);
        Redraw();
    }
}

std::int32_t AreaObjectMenu::Show(USERINTERFACE* ui)
{
    const std::vector<Item> items = Join({OrderItems, AreaItems, TurnItems});
    const std::int32_t choice = FilterCommand(Track(ui, items, true));
    if (ViewGone() || CarryOutOrder(choice))
        return choice;
    if (!IsAreaChoice(choice)) {
        SendToView(ui, choice);
        return choice;
    }
    // Only an area the document still holds: the menu's loop may have
    // replaced the document.
    CONTROL_SELECTOR* controller = Controller();
    ObjectStoreServices* holder = controller ? controller->Holder() : nullptr;
    // area_ was stored before the popup, so it is used only if the current store finds a live stub
    // for it. Otherwise the choice is returned with nothing done.
    const OBJECTSTUB* stub = holder && area_ ? holder->FindWrapper(area_) : nullptr;
    if (stub && stub->IsLive()) {
        AREA_CONTAINER* const area[] = {area_};
        CarryOutForAreas(choice, area);
    }
    return choice;
}

std::vector<AREA_CONTAINER*> MultipleObjectMenu::ClosedAreas(CONTROL_SELECTOR* controller)
{
    std::vector<AREA_CONTAINER*> areas;
    ObjectStoreServices* holder = controller ? controller->Holder() : nullptr;
    if (!holder)
        return areas;
    LLIST handles;
    holder->ListSelectedHandles(handles);
    std::unordered_set<const SELECTABLE_OBJECT*> seen;
    for (void* item = handles.First(); item; item = handles.Next()) {
        SELECTABLE_OBJECT* owner = static_cast<SELECTION_POINT*>(item)->Owner();
        // An area with several selected handles is taken once: handles owned by A, B, A give A, B.
        // The insertion comes last in the condition, so only areas enter the set.
        if (!owner || owner->GetTypeCode() != ObjectType::Area || !seen.insert(owner).second)
            continue;
        auto* area = static_cast<AREA_CONTAINER*>(owner);
        if (!area->IsPolyline())
            areas.push_back(area);
    }
    return areas;
}

std::int32_t MultipleObjectMenu::Show(USERINTERFACE* ui)
{
    // This list only decides which items are offered. It is not used after Track, because its
    // pointers may belong to a document that has been replaced.
    std::vector<AREA_CONTAINER*> areas = ClosedAreas(Controller());
    std::vector<Item> items = Join({OrderItems, ObjectPropertiesItem});
    if (!areas.empty()) {
        // Properties and cloning act on the first area alone, so they are offered only when there
        // is exactly one; turning needs just one or more.
        if (areas.size() == 1 && areas.front()->IsWhollySelected())
            items.insert(items.end(), std::begin(AreaItems), std::end(AreaItems));
        items.insert(items.end(), std::begin(TurnItems), std::end(TurnItems));
    }
    const std::int32_t choice = FilterCommand(Track(ui, items, true));
    if (ViewGone() || CarryOutOrder(choice))
        return choice;
    if (IsAreaChoice(choice)) {
        // The selection as it stands now: the menu's loop may have replaced
        // the document.
        CarryOutForAreas(choice, ClosedAreas(Controller()));
    } else {
        SendToView(ui, choice);
    }
    return choice;
}

std::int32_t GlobalMenu::Show(USERINTERFACE* ui)
{
    static constexpr Item Items[] = {{Preferences, u"Preferences"}};
    // The platform sends the choice to the view itself.
    return Track(ui, Items, false);
}
