// The tree view ("SysTreeView32"): its messages, notifications, taps and
// keys. Every notification may run code that changes the tree or destroys
// it, so items are looked up again by handle after each one.
#include <cstring>

#include "ControlSupport.h"
#include "TreeView.h"
#include "platform/strings.h"

namespace controls {

namespace {

// Sends a notification to the parent; false when the tree did not survive it.
bool Send(HWND control, NMHDR& header, UINT code, LRESULT* answer = nullptr)
{
    // The header is the first member of each notification structure, so its address is also that
    // of the whole structure the parent reads.
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    HWND parent = GetParent(control);
    // Without a parent the answer is 0, which counts as not refused.
    const LRESULT result =
        parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
    if (answer)
        *answer = result;
    return IsWindow(control) != FALSE;
}

// The selected bit is worked out from the caret and is not kept in item.state, so no two items can
// report it at once.
UINT StateOfItem(const TreeState& state, const TreeItem& item)
{
    return item.state | (&item == state.caret ? TVIS_SELECTED : 0);
}

void Describe(const TreeState& state, const TreeItem* item, TVITEMW& out)
{
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.stateMask = ~0u;
    // For no item, only the masks are filled in; the handle stays null in a zeroed structure.
    if (!item)
        return;
    out.hItem = item->handle;
    out.state = StateOfItem(state, *item);
    out.lParam = item->param;
}

// Refusable by TVN_SELCHANGING; false when nothing changed.
bool Select(HWND control, TreeState& state, TreeItem* item, UINT action)
{
    // A null item clears the selection. True means the caret moved, not that the window still
    // exists, because TVN_SELCHANGED is sent last and its handler may destroy the tree.
    if (item == state.caret)
        return false;
    NMTREEVIEWW change{};
    change.action = action;
    Describe(state, state.caret, change.itemOld);
    Describe(state, item, change.itemNew);
    // Only the handle is kept over the notification, since the parent may delete the item while
    // answering.
    const HTREEITEM wanted = item ? item->handle : nullptr;
    LRESULT refused = 0;
    if (!Send(control, change.hdr, TVN_SELCHANGING, &refused) || refused)
        return false;
    item = state.items.Find(wanted);
    if (wanted && !item)
        return false;
    // The caret is read again here and not taken from before the notification, which may have
    // moved it.
    InvalidateItem(control, state, state.caret);
    state.caret = item;
    InvalidateItem(control, state, item);
    if (item)
        ScrollIntoView(control, state, *item);
    // Described a second time because the item is now the caret and so reports TVIS_SELECTED; the
    // old item was described while it still had that bit, so it is taken off by hand.
    Describe(state, item, change.itemNew);
    change.itemOld.state &= ~TVIS_SELECTED;
    Send(control, change.hdr, TVN_SELCHANGED);
    return true;
}

// Refusable by TVN_ITEMEXPANDING; false when nothing changed.
bool Expand(HWND control, TreeState& state, TreeItem* item, WPARAM how)
{
    // Keeps just the two direction bits and drops every other flag; toggle is both bits together.
    how &= TVE_TOGGLE;
    if (!item || !item->HasChildren() || how == 0)
        return false;
    const bool open = how == TVE_TOGGLE ? !item->Expanded() : how == TVE_EXPAND;
    if (open == item->Expanded())
        return false;
    NMTREEVIEWW change{};
    // The parent is told the direction that results, not that a toggle was asked for.
    change.action = open ? static_cast<UINT>(TVE_EXPAND) : static_cast<UINT>(TVE_COLLAPSE);
    Describe(state, item, change.itemNew);
    const HTREEITEM handle = item->handle;
    LRESULT refused = 0;
    if (!Send(control, change.hdr, TVN_ITEMEXPANDING, &refused) || refused)
        return false;
    item = state.items.Find(handle);
    // The parent may have deleted the item, or opened or closed it itself, while handling
    // TVN_ITEMEXPANDING.
    if (!item || open == item->Expanded())
        return false;
    // TVIS_EXPANDEDONCE is set at the first opening and stays on when the item is closed again.
    item->state = open ? item->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE : item->state & ~TVIS_EXPANDED;
    // Which rows are shown depends on the expanded bit, so the items must be told of each change
    // to it; Apply does the same.
    state.items.Changed();
    InvalidateRect(control, nullptr, FALSE);
    // The caret does not stay hidden under a collapsed item.
    if (!open && state.caret && TreeItems::Below(*state.caret, *item)) {
        if (!Select(control, state, item, TVC_UNKNOWN) && !IsWindow(control))
            return true;
        if (!(item = state.items.Find(handle)))
            return true;
    }
    Describe(state, item, change.itemNew);
    Send(control, change.hdr, TVN_ITEMEXPANDED);
    return true;
}

// Opens the item's collapsed ancestors, outermost first, and scrolls it
// into view; false when it stays hidden.
bool EnsureVisible(HWND control, TreeState& state, HTREEITEM handle)
{
    // Each pass opens one ancestor. For C in B in A with both closed, it opens A, then B, then
    // finds C shown and scrolls to it. The handle is looked up every time because opening sends
    // notifications.
    for (TreeItem* item = state.items.Find(handle); item; item = state.items.Find(handle)) {
        TreeItem* hidden = state.items.ShownAncestor(*item);
        if (hidden == item) {
            ScrollIntoView(control, state, *item);
            return true;
        }
        // A refused opening must end the loop, or the same ancestor would be tried for ever.
        if (!Expand(control, state, hidden, TVE_EXPAND) || !IsWindow(control))
            return false;
    }
    return false;
}

void SwapBox(HWND control, TreeState& state, TreeItem* item)
{
    // Item may be null. State image 0 means this item has no box, even in a tree with check boxes.
    if (!item || !(StyleOf(control) & TVS_CHECKBOXES) || !item->StateImage())
        return;
    // Image 1 is the empty box and 2 the ticked one, as MakeBoxes draws them; any other index
    // becomes 1. Only the state image bits are replaced, so the expanded bit survives.
    const UINT next = item->StateImage() == 1 ? 2 : 1;
    item->state = (item->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next);
    InvalidateItem(control, state, item);
}

// Copies just the fields named in the mask and repaints nothing; that is left to Insert and
// SetItem.
void Apply(TreeState& state, TreeItem& item, const TVITEMW& in)
{
    if (in.mask & TVIF_TEXT)
        item.text = in.pszText ? in.pszText : u"";
    if (in.mask & TVIF_PARAM)
        item.param = in.lParam;
    if (in.mask & TVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_CHILDREN)
        item.childrenHint = in.cChildren;
    if (in.mask & TVIF_STATE) {
        // The selected bit is left out because selection belongs to the caret and changes through
        // Select.
        const UINT changing = in.stateMask & ~TVIS_SELECTED;
        const UINT before = item.state;
        // Bits outside the mask keep their value: state 0x1020 with mask 0x20 and new state 0
        // becomes 0x1000, closed but with its box unchanged.
        item.state = (item.state & ~changing) | (in.state & changing);
        if ((before ^ item.state) & TVIS_EXPANDED)
            state.items.Changed();
    }
}

LRESULT Insert(HWND control, TreeState& state, const TVINSERTSTRUCTW* in)
{
    TreeItem* parent = in ? state.items.FindParent(in->hParent) : nullptr;
    if (!parent)
        return 0;
    // The text goes in together with hInsertAfter, so it is known when the item is given its
    // place. It is then dropped from the mask, as Apply need not set it again.
    const std::u16string text = (in->item.mask & TVIF_TEXT) && in->item.pszText ? in->item.pszText : u"";
    TreeItem* item = state.items.Insert(*parent, in->hInsertAfter, text);
    if (!item)
        return 0;
    // Must come before Apply, so that a state image given by the caller replaces the empty box and
    // not the other way round.
    if (StyleOf(control) & TVS_CHECKBOXES)
        item->state = INDEXTOSTATEIMAGEMASK(1);
    TVITEMW rest = in->item;
    rest.mask &= ~TVIF_TEXT;
    Apply(state, *item, rest);
    // Under a hidden parent nothing on screen changes. Under a shown but closed one the button may
    // have to appear.
    if (state.items.Shown(*parent))
        InvalidateRect(control, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(item->handle);
}

// TVN_DELETEITEM for each item gone; stops when the tree is gone.
void ReportDeleted(HWND control, const std::vector<std::unique_ptr<TreeItem>>& removed)
{
    // The items have already left the tree and belong to this list, so their handles and values
    // stay readable whatever the parent does to the tree meanwhile.
    for (const auto& item : removed) {
        NMTREEVIEWW gone{};
        gone.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        gone.itemOld.hItem = item->handle;
        gone.itemOld.lParam = item->param;
        if (!Send(control, gone.hdr, TVN_DELETEITEM))
            return;
    }
}

LRESULT Delete(HWND control, TreeState& state, HTREEITEM handle)
{
    // A null handle and TVI_ROOT both mean every item; the root then stands in as the victim.
    const bool all = !handle || handle == TVI_ROOT;
    TreeItem* victim = all ? &state.items.Root() : state.items.Find(handle);
    if (!victim)
        return FALSE;
    // Holds victim by reference, so after the second lookup below it tests against the item found
    // then.
    const auto doomed = [&](const TreeItem* item) {
        return item && (all || item == victim || TreeItems::Below(*item, *victim));
    };
    if (doomed(state.caret)) {
        // The selection passes to the next sibling, else the previous one, else the parent. The
        // root is never an heir, and no heir is sought when everything goes.
        TreeItem* heir = all ? nullptr : victim->next ? victim->next : victim->previous;
        if (!heir && !all && victim->parent != &state.items.Root())
            heir = victim->parent;
        if (heir && !Select(control, state, heir, TVC_UNKNOWN) && !IsWindow(control))
            return FALSE;
        // The selection notifications may have deleted the victim already; then there is nothing
        // left to do, and that counts as success.
        victim = all ? &state.items.Root() : state.items.Find(handle);
        if (!victim)
            return TRUE;
        // Still true when the parent refused the new selection or there was no heir. The caret is
        // then cleared without a notification.
        if (doomed(state.caret))
            state.caret = nullptr;
    }
    // Like the caret, the top is a plain pointer and must leave the subtree before the items are
    // removed, or Settle would follow it to a deleted item.
    if (doomed(state.top)) {
        state.top = all ? nullptr : state.items.AfterSubtree(*victim);
        if (!state.top && !all)
            state.top = state.items.PreviousShown(*victim);
    }
    const auto removed = state.items.Remove(*victim);
    InvalidateRect(control, nullptr, FALSE);
    // Comes last, because the parent may destroy the tree during any of these notifications.
    ReportDeleted(control, removed);
    return TRUE;
}

LRESULT GetItem(const TreeState& state, TVITEMW* out)
{
    const TreeItem* item = out ? state.items.Find(out->hItem) : nullptr;
    if (!item)
        return FALSE;
    // The copy is cut to fit and always ended with a null: room for 5 characters turns "folder"
    // into "fold".
    if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0)
        lstrcpynW(out->pszText, item->text.c_str(), out->cchTextMax);
    if (out->mask & TVIF_PARAM)
        out->lParam = item->param;
    if (out->mask & TVIF_IMAGE)
        out->iImage = item->image;
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->selectedImage;
    // Real children count before the hint, which matters only while the item has none.
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->first ? 1 : item->childrenHint;
    if (out->mask & TVIF_STATE)
        out->state = StateOfItem(state, *item) & out->stateMask;
    return TRUE;
}

LRESULT SetItem(HWND control, TreeState& state, const TVITEMW* in)
{
    TreeItem* item = in ? state.items.Find(in->hItem) : nullptr;
    if (!item)
        return FALSE;
    const bool wasExpanded = item->Expanded();
    Apply(state, *item, *in);
    // Opening or closing moves all the rows below, so everything is repainted; any other change
    // stays within the item's row.
    if (wasExpanded != item->Expanded())
        InvalidateRect(control, nullptr, FALSE);
    else
        InvalidateItem(control, state, item);
    return TRUE;
}

TreeItem* NextItem(HWND control, TreeState& state, WPARAM code, HTREEITEM from)
{
    TreeItem* item = state.items.Find(from);
    switch (code) {
    case TVGN_ROOT: return state.items.Root().first;
    case TVGN_CARET: return state.caret;
    // Settled first, since the stored top may be unset or hidden by now.
    case TVGN_FIRSTVISIBLE: Settle(control, state); return state.top;
    case TVGN_CHILD: {
        // Uses the same lookup as Insert does for hParent, so the handles that name a parent there
        // name it here as well.
        TreeItem* parent = state.items.FindParent(from);
        return parent ? parent->first : nullptr;
    }
    case TVGN_NEXT: return item ? item->next : nullptr;
    case TVGN_PREVIOUS: return item ? item->previous : nullptr;
    // The root is internal, so outermost items report no parent.
    case TVGN_PARENT: return item && item->parent != &state.items.Root() ? item->parent : nullptr;
    // Visible here means not under a closed item; the row may well be scrolled out of view. A
    // hidden starting item has no neighbour.
    case TVGN_NEXTVISIBLE: return item && state.items.Shown(*item) ? state.items.NextShown(*item) : nullptr;
    case TVGN_PREVIOUSVISIBLE: return item && state.items.Shown(*item) ? state.items.PreviousShown(*item) : nullptr;
    default: return nullptr;
    }
}

LRESULT SelectItem(HWND control, TreeState& state, WPARAM code, HTREEITEM handle)
{
    // A null handle is let through, as it clears the selection; an unknown one fails.
    if (handle && !state.items.Find(handle))
        return FALSE;
    if (handle && !EnsureVisible(control, state, handle))
        return FALSE;
    // Looked up again because EnsureVisible may have sent notifications.
    TreeItem* item = state.items.Find(handle);
    if (code == TVGN_CARET) {
        Select(control, state, item, TVC_UNKNOWN);
        // Compares the caret instead of using Select's result, which is false when the item was
        // selected already. The window is checked first, so the state is not read once the tree is
        // gone.
        return IsWindow(control) && state.caret == item;
    }
    if (code == TVGN_FIRSTVISIBLE && item) {
        ScrollTo(control, state, item->row);
        return TRUE;
    }
    return FALSE;
}

HIMAGELIST SetImageList(HWND control, TreeState& state, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST* slot = which == TVSIL_NORMAL ? &state.images : which == TVSIL_STATE ? &state.stateImages : nullptr;
    if (!slot)
        return nullptr;
    HIMAGELIST old = *slot;
    *slot = list;
    // The new images may be higher or lower, so the row height is worked out again when next
    // needed. The old list is handed back, not destroyed.
    state.rowHeight = 0;
    InvalidateRect(control, nullptr, FALSE);
    return old;
}

LRESULT GetItemRect(HWND control, TreeState& state, BOOL labelOnly, RECT* rect)
{
    if (!rect)
        return FALSE;
    HTREEITEM handle = nullptr;
    // The caller passes the item's handle in the first bytes of the rectangle that receives the
    // answer, so it must be read before anything is written there.
    std::memcpy(&handle, rect, sizeof handle);
    TreeItem* item = state.items.Find(handle);
    ItemParts parts{};
    if (!item || !PartsOf(control, state, *item, parts))
        return FALSE;
    *rect = labelOnly ? RECT{parts.label, parts.row.top, parts.labelEnd, parts.row.bottom} : parts.row;
    return TRUE;
}

POINT PointOf(LPARAM lParam)
{
    // The halves are signed: 0xFFFF is -1, a point just outside the client area, and not 65535.
    return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// A tap opens or closes at the button and selects at the image or label;
// then NM_CLICK, and only then a tap on the state image swaps the box.
void Tap(HWND control, TreeState& state, POINT point)
{
    if (!IsWindowEnabled(control))
        return;
    // Taking the focus sends messages whose handlers may destroy the tree. The hit test waits
    // until after that, so it sees the tree as it is then.
    if (GetFocus() != control) {
        SetFocus(control);
        if (!IsWindow(control))
            return;
    }
    TreeItem* item = nullptr;
    const UINT where = HitTest(control, state, point, item);
    const HTREEITEM handle = item ? item->handle : nullptr;
    if (where & TVHT_ONITEMBUTTON)
        Expand(control, state, item, TVE_TOGGLE);
    else if (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))
        Select(control, state, item, TVC_BYMOUSE);
    NMHDR click{};
    if (!IsWindow(control) || !Send(control, click, NM_CLICK))
        return;
    // A handler of NM_CLICK that reads the state image still sees the old one. The item may be
    // gone by now; SwapBox then gets null and does nothing.
    if (where & TVHT_ONITEMSTATEICON)
        SwapBox(control, state, state.items.Find(handle));
}

// The key's TVN_KEYDOWN goes first; the tree acts on it afterwards.
void Key(HWND control, TreeState& state, WPARAM key)
{
    NMTVKEYDOWN down{};
    down.wVKey = static_cast<WORD>(key);
    if (!Send(control, down.hdr, TVN_KEYDOWN))
        return;
    // The caret can lie under a closed item, for example when the parent refused to let the
    // selection move on collapse. Arrow keys then start from the nearest ancestor that is shown.
    TreeItem* caret = state.caret ? state.items.ShownAncestor(*state.caret) : nullptr;
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        // Without a caret the arrows select the top row, which Settle brings up to date; in an
        // empty tree it is null and nothing happens.
        Settle(control, state);
        TreeItem* target = !caret         ? state.top
                           : key == VK_UP ? state.items.PreviousShown(*caret)
                                          : state.items.NextShown(*caret);
        if (target)
            Select(control, state, target, TVC_BYKEYBOARD);
        return;
    }
    // The first press closes an open item, the next moves to its parent; outermost items stay
    // where they are.
    case VK_LEFT:
        if (caret && caret->Expanded() && caret->HasChildren())
            Expand(control, state, caret, TVE_COLLAPSE);
        else if (caret && caret->parent != &state.items.Root())
            Select(control, state, caret->parent, TVC_BYKEYBOARD);
        return;
    // Opens a closed item first and enters it on the next press. An item may be open with only a
    // hint of children, so its first child is checked.
    case VK_RIGHT:
        if (caret && caret->HasChildren() && !caret->Expanded())
            Expand(control, state, caret, TVE_EXPAND);
        else if (caret && caret->Expanded() && caret->first)
            Select(control, state, caret->first, TVC_BYKEYBOARD);
        return;
    case VK_SPACE: SwapBox(control, state, state.caret); return;
    default: return;
    }
}

void Scroll(HWND control, TreeState& state, WPARAM request)
{
    const int top = Settle(control, state);
    const int page = RowsInView(control, state);
    const int count = static_cast<int>(state.items.Rows().size());
    // Targets may lie outside the rows, as ScrollTo clamps them: a line up from row 0 asks for -1
    // and stays at 0, and the bottom asks for count and gets the last full page.
    switch (LOWORD(request)) {
    case SB_LINEUP: ScrollTo(control, state, top - 1); break;
    case SB_LINEDOWN: ScrollTo(control, state, top + 1); break;
    case SB_PAGEUP: ScrollTo(control, state, top - page); break;
    case SB_PAGEDOWN: ScrollTo(control, state, top + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(control, state, HIWORD(request)); break;
    case SB_TOP: ScrollTo(control, state, 0); break;
    case SB_BOTTOM: ScrollTo(control, state, count); break;
    default: break;
    }
}

// Two 16-pixel boxes, drawn doubled at 192 dpi like every list image.
HIMAGELIST MakeBoxes()
{
    constexpr int Side = 16;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // Three cells, since state image 0 means none: the first stays blank, the second holds the
    // empty box and the third the ticked one.
    HBITMAP strip = CreateCompatibleBitmap(dc, 3 * Side, Side);
    HGDIOBJ old = SelectObject(dc, strip);
    const RECT all{0, 0, 3 * Side, Side};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int box = 1; box <= 2; ++box) {
        // For box 2 this spans 34 to 47 across and 2 to 15 down, a square of 13 within its cell.
        const RECT frame{box * Side + 2, 2, box * Side + 15, 15};
        Frame(dc, frame, RGB(0, 0, 0));
    }
    const POINT tick[] = {{Side * 2 + 5, 8}, {Side * 2 + 7, 11}, {Side * 2 + 12, 5}};
    InColour(dc, RGB(0, 0, 0), [&] {
        Polyline(dc, tick, 3);
        // The same tick one pixel lower makes the stroke thicker.
        const POINT lower[] = {{Side * 2 + 5, 9}, {Side * 2 + 7, 12}, {Side * 2 + 12, 6}};
        Polyline(dc, lower, 3);
    });
    // The strip must be out of the device context before the image list reads it. The list takes a
    // copy, so the strip can be deleted afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    HIMAGELIST list = ImageList_Create(Side, Side, ILC_COLOR32, 3, 0);
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
    return list;
}

LRESULT Message(HWND control, TreeState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The list is noted twice, so that it is still known as the tree's own after
        // TVM_SETIMAGELIST has put another in stateImages.
        if (StyleOf(control) & TVS_CHECKBOXES)
            state.stateImages = state.ownBoxes = MakeBoxes();
        return 0;
    // Removes all items while the window still exists, so that the parent gets TVN_DELETEITEM for
    // them and can free what their values refer to.
    case WM_DESTROY: Delete(control, state, TVI_ROOT); return 0;
    case TVM_INSERTITEMW: return Insert(control, state, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
    case TVM_DELETEITEM: return Delete(control, state, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: return Expand(control, state, state.items.Find(reinterpret_cast<HTREEITEM>(lParam)), wParam);
    case TVM_GETITEMRECT:
        return GetItemRect(control, state, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return static_cast<LRESULT>(state.items.Count());
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL  ? state.images
                                         : wParam == TVSIL_STATE ? state.stateImages
                                                                 : nullptr);
    case TVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(SetImageList(control, state, wParam, reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETNEXTITEM: {
        const TreeItem* item = NextItem(control, state, wParam, reinterpret_cast<HTREEITEM>(lParam));
        return reinterpret_cast<LRESULT>(item ? item->handle : nullptr);
    }
    case TVM_SELECTITEM: return SelectItem(control, state, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        TreeItem* item = nullptr;
        info->flags = HitTest(control, state, info->pt, item);
        info->hItem = item ? item->handle : nullptr;
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(control, state, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW: return GetItem(state, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: return SetItem(control, state, reinterpret_cast<const TVITEMW*>(lParam));
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        // Row height depends on the font. The tree repaints only if the sender asks for it in
        // lParam.
        state.rowHeight = 0;
        if (LOWORD(static_cast<std::uintptr_t>(lParam)))
            InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // Without this a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state.focused = message == WM_SETFOCUS;
        // The focus changes only the colours of the selected label, so one row is enough.
        InvalidateItem(control, state, state.caret);
        return 0;
    case WM_LBUTTONDOWN: Tap(control, state, PointOf(lParam)); return 0;
    case WM_KEYDOWN: Key(control, state, wParam); return 0;
    case WM_VSCROLL: Scroll(control, state, wParam); return 0;
    case WM_SIZE:
    // A new size changes how many rows fit; PaintTree settles the top row and the scroll bar
    // before it draws.
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_PAINT: PaintTree(control, state); return 0;
    // Reports the background as erased, since PaintTree fills it; this avoids a flicker between
    // the two.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

LRESULT TreeViewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<TreeState>(control, message, wParam, lParam, &Message);
}

} // namespace controls
