// The list view ("SysListView32") in report view: columns, items with their
// sub-items' texts, states with their notifications, taps and keys.
//
// A notification may run any code in the parent, destroying the control or
// changing its items; after each, the state is looked up again and indexes
// checked before they are used.
#include <algorithm>

#include "ListView.h"
#include "platform/src/window/WindowState.h"

namespace controls {

namespace listview {

namespace {

// The handle is checked first because a notification may have destroyed the window; null then
// stands for "no control left". A pointer from here holds only until the next call that can run
// the parent's code.
ListViewState* Live(HWND control) { return IsWindow(control) ? StateOf<ListViewState>(control) : nullptr; }

bool InRange(const ListViewState& state, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < state.items.size();
}

// Sub-item 0 is the item itself and counts even when there are no columns. Any other must belong
// to a column, which also rules out negative numbers, as no column is stored with one.
bool ShowsSubItem(const ListViewState& state, int subItem)
{
    return subItem == 0 || std::any_of(state.columns.begin(), state.columns.end(),
                                        [&](const Column& c) { return c.subItem == subItem; });
}

void Redraw(HWND control) { InvalidateRect(control, nullptr, FALSE); }

// Fills in the sender and its id, so callers set only the code. The parent's answer comes back at
// once; without a parent it is 0, which ChangeState reads as permission.
LRESULT ToParent(HWND control, NMHDR& header)
{
    HWND parent = GetParent(control);
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    return parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

LRESULT NotifyState(HWND control, UINT code, int index, UINT before, UINT after, LPARAM param)
{
    // The structure takes the new state before the old one, the reverse of this function's
    // parameters.
    NMLISTVIEW note{{nullptr, 0, code}, index, 0, after, before, LVIF_STATE, POINT{0, 0}, param};
    return ToParent(control, note.hdr);
}

// Changes the bits of mask in one item's state, between LVN_ITEMCHANGING
// (which may refuse) and LVN_ITEMCHANGED. False when refused or when the
// item or the control is gone.
bool ChangeState(HWND control, int index, UINT bits, UINT mask)
{
    ListViewState* state = Live(control);
    if (!state || !InRange(*state, index))
        return false;
    const Item& item = state->items[static_cast<std::size_t>(index)];
    // Only bits inside mask move. State 0x2001 (checked, focused) with bits 0x2 and mask 0x3 gives
    // 0x2002: selected, no longer focused, still checked.
    const UINT wanted = (item.state & ~mask) | (bits & mask);
    // Nothing would change, so the parent hears nothing and the caller is told it succeeded.
    if (wanted == item.state)
        return true;
    if (NotifyState(control, LVN_ITEMCHANGING, index, item.state, wanted, item.param) != 0)
        return false;
    // The parent's handler has just run, so the old pointer and the reference to the item may
    // dangle; both are fetched anew.
    state = Live(control);
    if (!state || !InRange(*state, index))
        return false;
    Item& changed = state->items[static_cast<std::size_t>(index)];
    // Read again rather than kept from above: the handler may have changed this item, and
    // LVN_ITEMCHANGED must report the state that is really being replaced.
    const UINT before = changed.state;
    changed.state = (before & ~mask) | (bits & mask);
    // The first item to gain the selection becomes the mark when there is none. A mark already set
    // stays; only Choose and LVM_SETSELECTIONMARK move it to another item.
    if ((changed.state & ~before & LVIS_SELECTED) && state->selectionMark < 0)
        state->selectionMark = index;
    Redraw(control);
    NotifyState(control, LVN_ITEMCHANGED, index, before, changed.state, changed.param);
    // The second notification may have destroyed the control too, so success also tells the caller
    // that the window is still there.
    return Live(control) != nullptr;
}

// Sets an item's state after taking the exclusive bits it gains from every
// other item.
bool ChangeExclusively(HWND control, int index, UINT bits, UINT mask, UINT exclusive)
{
    // Only bits being set are taken from the others; clearing a bit takes nothing and skips the
    // loop. With bits 0x2 and both mask and exclusive 0x3, others lose the selection but keep the
    // focus.
    const UINT taken = bits & mask & exclusive;
    for (int other = 0; taken != 0; ++other) {
        // Each change below notifies the parent, which may delete items or the control, so state
        // and range are checked on every pass instead of keeping a count.
        const ListViewState* state = Live(control);
        if (!state || !InRange(*state, other))
            break;
        // Items that hold none of the taken bits are passed over. The result of ChangeState is not
        // used: a parent that refuses to let one item go does not stop the rest.
        if (other != index && (state->items[static_cast<std::size_t>(other)].state & taken))
            ChangeState(control, other, 0, taken);
    }
    return ChangeState(control, index, bits, mask);
}

bool SetState(HWND control, int index, UINT bits, UINT mask)
{
    // At most one item is meant to have the focus in any style, but the selection is exclusive
    // only under LVS_SINGLESEL. This is the way for changes asked for by messages; taps and arrow
    // keys go through Choose, where both are exclusive.
    const UINT exclusive = LVIS_FOCUSED | ((StyleOf(control) & LVS_SINGLESEL) ? LVIS_SELECTED : 0u);
    return ChangeExclusively(control, index, bits, mask, exclusive);
}

// The user chose a row: it alone is selected and focused, and it is the mark.
void Choose(HWND control, int index)
{
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    // When the parent refuses the new row, the mark and the scroll position stay put, though other
    // rows may already have lost their bits.
    if (!ChangeExclusively(control, index, both, both, both))
        return;
    if (ListViewState* state = Live(control); state && InRange(*state, index)) {
        state->selectionMark = index;
        EnsureVisible(control, *state, index);
    }
}

void ToggleCheck(HWND control, int index)
{
    const ListViewState* state = Live(control);
    if (!state || !InRange(*state, index) || !(state->extended & LVS_EX_CHECKBOXES))
        return;
    // State image 2 is a ticked box and 1 an empty one, so 2 becomes 1 and anything else becomes
    // 2. The change goes through ChangeState, so the parent can refuse a tick as it can a
    // selection.
    const UINT image = StateImage(state->items[static_cast<std::size_t>(index)]) == 2 ? 1 : 2;
    ChangeState(control, index, INDEXTOSTATEIMAGEMASK(image), LVIS_STATEIMAGEMASK);
}

// Gives -1 when no item has the focus, which is so until one is chosen or after the focused item
// was deleted.
int Focused(const ListViewState& state)
{
    const auto it = std::find_if(state.items.begin(), state.items.end(),
                                 [](const Item& item) { return (item.state & LVIS_FOCUSED) != 0; });
    return it == state.items.end() ? -1 : static_cast<int>(it - state.items.begin());
}

void SetText(Item& item, int subItem, LPCWSTR text)
{
    // Texts are stored only as far as they were set. Setting sub-item 2 of an item with one text
    // grows the list to three and leaves sub-item 1 empty. The sub-item must not be negative;
    // callers check it with ShowsSubItem or pass 0.
    if (item.texts.size() <= static_cast<std::size_t>(subItem))
        item.texts.resize(static_cast<std::size_t>(subItem) + 1);
    item.texts[static_cast<std::size_t>(subItem)] = text ? text : u"";
}

// ---------------------------------------------------------------------------
// Columns.

// Widths are kept small enough that their sum cannot overflow.
int Width(LPARAM pixels) { return static_cast<int>(std::clamp<LPARAM>(pixels, 0, 0x7FFF)); }

LRESULT InsertColumn(HWND control, ListViewState& state, WPARAM before, const LVCOLUMN* in)
{
    if (!in)
        return -1;
    // A position past the end appends: with three columns, 10 becomes 3. The position actually
    // used is the answer.
    const std::size_t at = std::min(static_cast<std::size_t>(before), state.columns.size());
    Column column;
    if (in->mask & LVCF_TEXT)
        column.title = in->pszText ? in->pszText : u"";
    if (in->mask & LVCF_WIDTH)
        column.width = Width(in->cx);
    if (in->mask & LVCF_FMT)
        column.format = in->fmt;
    // Without an explicit sub-item the column shows the one numbered like its position. Columns
    // already there keep their sub-items when they shift. Raising negatives to 0 lets SetText
    // index by any sub-item that a column shows.
    column.subItem = (in->mask & LVCF_SUBITEM) ? std::max(0, in->iSubItem) : static_cast<int>(at);
    state.columns.insert(state.columns.begin() + static_cast<std::ptrdiff_t>(at), std::move(column));
    Redraw(control);
    return static_cast<LRESULT>(at);
}

Column* ColumnAt(ListViewState& state, WPARAM index)
{
    return index < state.columns.size() ? &state.columns[index] : nullptr;
}

LRESULT DeleteColumn(HWND control, ListViewState& state, WPARAM index)
{
    if (!ColumnAt(state, index))
        return FALSE;
    // The items keep their texts for this column's sub-item, so a later column with the same
    // sub-item shows them again.
    state.columns.erase(state.columns.begin() + static_cast<std::ptrdiff_t>(index));
    Redraw(control);
    return TRUE;
}

LRESULT SetColumnWidth(HWND control, ListViewState& state, WPARAM index, LPARAM width)
{
    Column* column = ColumnAt(state, index);
    if (!column)
        return FALSE;
    column->width = Width(width);
    Redraw(control);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Items.

void GiveBoxes(ListViewState& state)
{
    // An item without a state image gets the empty box; ticks already set stay. The bits are
    // written directly, so the parent is not notified.
    for (Item& item : state.items)
        if (StateImage(item) == 0)
            item.state |= INDEXTOSTATEIMAGEMASK(1);
}

LRESULT SetExtendedStyle(HWND control, ListViewState& state, WPARAM mask, LPARAM styles)
{
    const DWORD old = state.extended;
    // A mask of 0 means that all styles are replaced. Otherwise styles outside it stay: old 0x4
    // with mask and styles both 0x20 gives 0x24.
    const DWORD changing = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
    state.extended = (old & ~changing) | (static_cast<DWORD>(styles) & changing);
    if (state.extended & LVS_EX_CHECKBOXES)
        GiveBoxes(state);
    if (state.extended != old)
        Redraw(control);
    return static_cast<LRESULT>(old);
}

// Selection and focus of an inserted or set item go the notified way.
constexpr UINT NotifiedBits = LVIS_SELECTED | LVIS_FOCUSED;

LRESULT InsertItem(HWND control, const LVITEM* in)
{
    ListViewState* state = Live(control);
    if (!state || !in || in->iItem < 0 || in->iSubItem != 0)
        return -1;
    // An index past the end appends, so the answer can be smaller than the index asked for.
    const int at = std::min(in->iItem, static_cast<int>(state->items.size()));
    Item item;
    if (in->mask & LVIF_TEXT)
        SetText(item, 0, in->pszText);
    if (in->mask & LVIF_IMAGE)
        item.image = in->iImage;
    if (in->mask & LVIF_PARAM)
        item.param = in->lParam;
    // Selection and focus are held back here and given below, once the item is in the list and
    // ChangeState can find it and notify. The other state bits arrive with the item, unnotified.
    if (in->mask & LVIF_STATE)
        item.state = in->state & in->stateMask & ~NotifiedBits;
    if ((state->extended & LVS_EX_CHECKBOXES) && StateImage(item) == 0)
        item.state |= INDEXTOSTATEIMAGEMASK(1);
    state->items.insert(state->items.begin() + at, std::move(item));
    // The mark follows its item: with the mark at 3, inserting at 2 moves it to 4.
    if (state->selectionMark >= at)
        ++state->selectionMark;
    // The top row stays the same, but the scroll bar must learn the new count.
    ScrollTo(control, *state, state->top);
    Redraw(control);
    // Last, because the notifications may delete items or the control; neither state nor the item
    // may be touched after this.
    if ((in->mask & LVIF_STATE) && (in->state & in->stateMask & NotifiedBits))
        SetState(control, at, in->state, in->stateMask & NotifiedBits);
    return at;
}

LRESULT SetItem(HWND control, const LVITEM* in)
{
    ListViewState* state = Live(control);
    // A sub-item has only a text, so a mask asking for an image, param or state on one fails
    // before anything is stored.
    if (!state || !in || !InRange(*state, in->iItem) || !ShowsSubItem(*state, in->iSubItem) ||
        (in->iSubItem != 0 && (in->mask & ~LVIF_TEXT)))
        return FALSE;
    Item& item = state->items[static_cast<std::size_t>(in->iItem)];
    if (in->mask & LVIF_TEXT)
        SetText(item, in->iSubItem, in->pszText);
    if (in->mask & LVIF_IMAGE)
        item.image = in->iImage;
    if (in->mask & LVIF_PARAM)
        item.param = in->lParam;
    Redraw(control);
    // The state goes last because its notifications can invalidate the item reference. If the
    // parent refuses, the answer is FALSE although text, image and param are already stored.
    return (in->mask & LVIF_STATE) ? SetState(control, in->iItem, in->state, in->stateMask) : TRUE;
}

// The item comes from the message's index, not from the structure, and the mask is not looked at.
// A null text stores an empty one.
LRESULT SetItemText(HWND control, ListViewState& state, WPARAM index, const LVITEM* in)
{
    const int item = static_cast<int>(index);
    if (!in || !InRange(state, item) || !ShowsSubItem(state, in->iSubItem))
        return FALSE;
    SetText(state.items[static_cast<std::size_t>(item)], in->iSubItem, in->pszText);
    Redraw(control);
    return TRUE;
}

LRESULT GetItem(const ListViewState& state, LVITEM* out)
{
    if (!out || !InRange(state, out->iItem) || !ShowsSubItem(state, out->iSubItem))
        return FALSE;
    const Item& item = state.items[static_cast<std::size_t>(out->iItem)];
    if (out->mask & LVIF_TEXT)
        window::CopyText(CellText(item, out->iSubItem), out->pszText, out->cchTextMax);
    // Sub-items have no state, image or param of their own, so those fields of the caller's
    // structure are left as they were.
    if (out->iSubItem != 0)
        return TRUE;
    if (out->mask & LVIF_STATE)
        out->state = item.state & out->stateMask;
    if (out->mask & LVIF_IMAGE)
        out->iImage = item.image;
    if (out->mask & LVIF_PARAM)
        out->lParam = item.param;
    return TRUE;
}

LRESULT GetItemText(const ListViewState& state, WPARAM index, LVITEM* out)
{
    const int item = static_cast<int>(index);
    if (!out)
        return 0;
    // A bad item or sub-item is answered with an empty text, so the caller's buffer goes through
    // the same copy as for a real one.
    if (!InRange(state, item) || !ShowsSubItem(state, out->iSubItem))
        return window::CopyText(u"", out->pszText, out->cchTextMax);
    return window::CopyText(CellText(state.items[static_cast<std::size_t>(item)], out->iSubItem), out->pszText,
                   out->cchTextMax);
}

LRESULT SetItemState(HWND control, WPARAM index, const LVITEM* in)
{
    if (!in)
        return FALSE;
    const int item = static_cast<int>(index);
    // An index of -1 means every item. There is no shared count for the loop below, since each
    // SetState may let the parent add or remove items; it ends when the index runs out of range or
    // the control is gone.
    if (item != -1)
        return SetState(control, item, in->state, in->stateMask);
    bool all = true;
    for (int i = 0;; ++i) {
        const ListViewState* state = Live(control);
        if (!state || !InRange(*state, i))
            return all;
        // SetState stands first so that it still runs after an earlier item has failed; the answer
        // is false if any of them did.
        all = SetState(control, i, in->state, in->stateMask) && all;
    }
}

LRESULT GetItemState(const ListViewState& state, WPARAM index, LPARAM mask)
{
    const int item = static_cast<int>(index);
    return InRange(state, item) ? static_cast<LRESULT>(state.items[static_cast<std::size_t>(item)].state &
                                                       static_cast<UINT>(mask))
                                : 0;
}

LRESULT DeleteItem(HWND control, ListViewState& state, WPARAM index)
{
    const int item = static_cast<int>(index);
    if (!InRange(state, item))
        return FALSE;
    state.items.erase(state.items.begin() + item);
    // Deleting the marked item leaves no mark, and a mark further down moves up with its item.
    // Neither focus nor selection passes to a neighbour, and no notification is sent.
    if (state.selectionMark == item)
        state.selectionMark = -1;
    else if (state.selectionMark > item)
        --state.selectionMark;
    // With fewer rows the old top may lie too far down; ScrollTo brings it back into range and
    // updates the bar.
    ScrollTo(control, state, state.top);
    Redraw(control);
    return TRUE;
}

LRESULT DeleteAllItems(HWND control, ListViewState& state)
{
    state.items.clear();
    state.selectionMark = -1;
    ScrollTo(control, state, 0);
    Redraw(control);
    return TRUE;
}

// Searches after start, which is itself left out, so -1 begins at the first item. When both flags
// are given an item must have both bits; with neither, wanted is 0 and the very next item matches.
LRESULT NextItem(const ListViewState& state, WPARAM start, LPARAM flags)
{
    const UINT wanted = (LOWORD(static_cast<std::uintptr_t>(flags)) & LVNI_FOCUSED ? LVIS_FOCUSED : 0u) |
                        (LOWORD(static_cast<std::uintptr_t>(flags)) & LVNI_SELECTED ? LVIS_SELECTED : 0u);
    const int from = static_cast<int>(start);
    if (from < -1)
        return -1;
    for (std::size_t i = static_cast<std::size_t>(from + 1); i < state.items.size(); ++i)
        if ((state.items[i].state & wanted) == wanted)
            return static_cast<LRESULT>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Stylus and keys.

POINT PointOf(LPARAM lParam)
{
    // The halves are signed: while the control has the capture the stylus can be left of or above
    // it, and 0xFFFB must read as -5, not 65531.
    return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

void PenDown(HWND control, LPARAM lParam)
{
    if (!IsWindowEnabled(control))
        return;
    // Taking the focus runs other windows' code, so the state is looked up only afterwards.
    SetFocus(control);
    ListViewState* state = Live(control);
    if (!state)
        return;
    const LVHITTESTINFO hit = HitTest(control, *state, PointOf(lParam));
    // PenUp reports this hit. The local copy serves the lines below, where a notification may free
    // the state.
    state->pressed = hit;
    state->tracking = true;
    SetCapture(control);
    // A tap beside the rows changes no selection but stays tracked, so its release still sends
    // NM_CLICK, with item -1.
    if (hit.iItem < 0)
        return;
    // A tap on the box only ticks or unticks; the selection and the focus stay where they are.
    if ((hit.flags & LVHT_ONITEMSTATEICON) && (state->extended & LVS_EX_CHECKBOXES))
        ToggleCheck(control, hit.iItem);
    else
        Choose(control, hit.iItem);
}

void PenUp(HWND control, LPARAM lParam)
{
    ListViewState* state = Live(control);
    if (!state || !state->tracking)
        return;
    // Cleared here, and by WM_CAPTURECHANGED when the capture is lost midway; a pen-up without
    // tracking sends no click.
    state->tracking = false;
    ReleaseCapture();
    const POINT at = PointOf(lParam);
    RECT client{};
    GetClientRect(control, &client);
    // Letting go outside the control cancels the click.
    if (at.x < client.left || at.x >= client.right || at.y < client.top || at.y >= client.bottom)
        return;
    const LVHITTESTINFO& hit = state->pressed;
    // The item may have been deleted since the pen went down, so its param is read only if the
    // index still exists. The click names what was pressed, even if the stylus has slid to another
    // row.
    const LPARAM param = InRange(*state, hit.iItem) ? state->items[static_cast<std::size_t>(hit.iItem)].param : 0;
    NMITEMACTIVATE click{{nullptr, 0, NM_CLICK}, hit.iItem, hit.iSubItem, 0, 0, 0, hit.pt, param, 0};
    ToParent(control, click.hdr);
}

void Key(HWND control, WPARAM key)
{
    const ListViewState* state = Live(control);
    if (!state || state->items.empty())
        return;
    const int focused = Focused(*state);
    const int last = static_cast<int>(state->items.size()) - 1;
    switch (key) {
    // Without a focused row both arrows choose the first one. Otherwise they move by one and stop
    // at the ends, where the same row is chosen again and scrolled into view.
    case VK_UP: Choose(control, focused < 0 ? 0 : std::max(0, focused - 1)); break;
    case VK_DOWN: Choose(control, focused < 0 ? 0 : std::min(last, focused + 1)); break;
    case VK_SPACE:
        if (focused >= 0)
            ToggleCheck(control, focused);
        break;
    default: break;
    }
}

void Scroll(HWND control, ListViewState& state, WPARAM wParam)
{
    // A page is the number of whole rows. The cases below may ask for rows before the first or
    // past the last, as ScrollTo clamps them; SB_BOTTOM relies on this by passing the row count.
    const int page = RowsPerPage(LayoutOf(control, state));
    switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollTo(control, state, state.top - 1); break;
    case SB_LINEDOWN: ScrollTo(control, state, state.top + 1); break;
    case SB_PAGEUP: ScrollTo(control, state, state.top - page); break;
    case SB_PAGEDOWN: ScrollTo(control, state, state.top + page); break;
    case SB_TOP: ScrollTo(control, state, 0); break;
    case SB_BOTTOM: ScrollTo(control, state, static_cast<int>(state.items.size())); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(control, state, static_cast<short>(HIWORD(wParam))); break;
    default: break;
    }
}

void Focus(HWND control, ListViewState& state, bool focused)
{
    // Paint picks the selection's colours by this flag, hence the redraw on each change.
    state.focused = focused;
    Redraw(control);
}

LRESULT HitTestMessage(HWND control, ListViewState& state, LVHITTESTINFO* info)
{
    if (!info)
        return -1;
    *info = HitTest(control, state, info->pt);
    return info->iItem;
}

// Handlers that may notify the parent get only the window and look the state up themselves, since
// this reference can die during the notification. After calling one of them, a case must not use
// state again.
LRESULT Message(HWND control, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state.items.size());
    case LVM_INSERTCOLUMN: return InsertColumn(control, state, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(control, state, wParam);
    case LVM_GETCOLUMNWIDTH: return ColumnAt(state, wParam) ? ColumnAt(state, wParam)->width : 0;
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(control, state, wParam, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(control, state, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(state.extended);
    case LVM_INSERTITEM: return InsertItem(control, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(control, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(state, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: return SetItemText(control, state, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT: return GetItemText(state, wParam, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMSTATE: return SetItemState(control, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE: return GetItemState(state, wParam, lParam);
    case LVM_DELETEITEM: return DeleteItem(control, state, wParam);
    case LVM_DELETEALLITEMS: return DeleteAllItems(control, state);
    case LVM_GETNEXTITEM: return NextItem(state, wParam, lParam);
    case LVM_GETSELECTIONMARK: return state.selectionMark;
    case LVM_SETSELECTIONMARK: {
        const int old = state.selectionMark;
        // An index without an item clears the mark. The answer is the previous mark either way.
        state.selectionMark = InRange(state, static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
        return old;
    }
    case LVM_ENSUREVISIBLE:
        if (!InRange(state, static_cast<int>(wParam)))
            return FALSE;
        EnsureVisible(control, state, static_cast<int>(wParam));
        return TRUE;
    case LVM_HITTEST: return HitTestMessage(control, state, reinterpret_cast<LVHITTESTINFO*>(lParam));
    case WM_LBUTTONDOWN: PenDown(control, lParam); return 0;
    case WM_LBUTTONUP: PenUp(control, lParam); return 0;
    // Another window took the capture, so the tap is over and the next pen-up must not count as a
    // click.
    case WM_CAPTURECHANGED: state.tracking = false; return 0;
    case WM_KEYDOWN: Key(control, wParam); return 0;
    case WM_VSCROLL: Scroll(control, state, wParam); return 0;
    case WM_SETFOCUS: Focus(control, state, true); return 0;
    case WM_KILLFOCUS: Focus(control, state, false); return 0;
    case WM_CREATE: ScrollTo(control, state, 0); return 0;
    // A taller control fits more rows, so the old top may now be too far down.
    case WM_SIZE: ScrollTo(control, state, state.top); Redraw(control); return 0;
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        // 0 makes LineHeight measure again with the new font. It must come before ScrollTo, which
        // works out the page from the row height.
        state.lineHeight = 0;
        ScrollTo(control, state, state.top); // the rows' height changed
        if (lParam)
            Redraw(control);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // In a dialog this keeps the arrow keys for Key instead of moving the focus to the next
    // control.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: Redraw(control); return 0;
    case WM_PAINT: Paint(control); return 0;
    // Paint fills the whole client area itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

} // namespace listview

LRESULT ListViewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    using listview::ListViewState;
    return WithState<ListViewState>(control, message, wParam, lParam, &listview::Message);
}

} // namespace controls
