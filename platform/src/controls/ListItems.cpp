// The items of list boxes and combo boxes, and the messages about them.
#include "ListItems.h"

#include <algorithm>
#include <climits>
#include <new>

#include "platform/strings.h"

namespace controls {

// Holds the items and the one selected index behind list boxes and combo boxes. A control's
// message number is looked up in its table, giving an ItemOp, and ItemMessage carries that out on
// the ItemList, so both kinds of control share one implementation. The selection is -1 or a valid
// index, and inserting or deleting moves it along with its item. Nothing is drawn here: the
// control uses Changes to learn whether it has to update its view.
const ListItem* ItemList::At(int index) const
{
    return Has(index) ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

ListItem* ItemList::At(int index) { return Has(index) ? &items_[static_cast<std::size_t>(index)] : nullptr; }

int ItemList::Add(std::u16string_view text, bool sorted)
{
    if (!sorted)
        return Insert(-1, text);
    // Finds the first item that sorts after the text, so equal texts keep the order they came in:
    // a second "b" in a, b, c gets index 2. This relies on the items already being in order, which
    // Insert does not ensure.
    const auto at = std::upper_bound(items_.begin(), items_.end(), text, [](std::u16string_view t, const ListItem& item) {
        return CompareNoCase(t, item.text) < 0;
    });
    return Insert(static_cast<int>(at - items_.begin()), text);
}

int ItemList::Insert(int index, std::u16string_view text)
{
    // -1 means append; other negative indexes are refused below.
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    items_.insert(items_.begin() + index, ListItem{std::u16string(text), 0});
    // Keeps the same item selected: with 2 selected, inserting at 2 or before makes it 3. A
    // selection of -1 is below any valid index and stays.
    if (selected_ >= index)
        ++selected_;
    return index;
}

int ItemList::Delete(int index)
{
    if (!Has(index))
        return -1;
    items_.erase(items_.begin() + index);
    // Deleting the selected item leaves nothing selected, rather than its neighbour.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    return Count();
}

void ItemList::Clear()
{
    items_.clear();
    selected_ = -1;
}

int ItemList::Find(std::u16string_view text, int after, bool exact) const
{
    const int count = Count();
    // Starts behind the given item and wraps round to end on it: with 5 items and after 3, the
    // order is 4, 0, 1, 2, 3. A bad index, such as -1, starts at 0.
    const int first = Has(after) ? after + 1 : 0;
    for (int k = 0; k < count; ++k) {
        // An empty list never gets here, so count is not 0.
        const int i = (first + k) % count;
        const std::u16string_view item = items_[static_cast<std::size_t>(i)].text;
        // A shorter item cannot have the text as its beginning, so sizes are compared first.
        if (exact ? CompareNoCase(item, text) == 0
                  : item.size() >= text.size() && CompareNoCase(item.substr(0, text.size()), text) == 0)
            return i;
    }
    return -1;
}

bool ItemList::Select(int index)
{
    // An index that fits no item clears the selection, which is how -1 deselects.
    selected_ = Has(index) ? index : -1;
    return Has(index);
}

namespace {

struct Mapping {
    UINT message;
    ItemOp op;
};

constexpr Mapping ListBoxMessages[] = {
    {LB_ADDSTRING, ItemOp::Add},          {LB_INSERTSTRING, ItemOp::Insert},
    {LB_DELETESTRING, ItemOp::Delete},    {LB_RESETCONTENT, ItemOp::Reset},
    {LB_GETCOUNT, ItemOp::Count},         {LB_GETTEXT, ItemOp::Text},
    {LB_GETTEXTLEN, ItemOp::TextLength},  {LB_SETITEMDATA, ItemOp::SetData},
    {LB_GETITEMDATA, ItemOp::Data},       {LB_SETCURSEL, ItemOp::Select},
    {LB_GETCURSEL, ItemOp::Selected},     {LB_FINDSTRING, ItemOp::Find},
    {LB_FINDSTRINGEXACT, ItemOp::FindExact}, {LB_SELECTSTRING, ItemOp::SelectString},
};

// Has an entry for the same operations as the list box's table. The shared code can answer with
// LB_ codes, since the CB_ codes have the same values.
constexpr Mapping ComboBoxMessages[] = {
    {CB_ADDSTRING, ItemOp::Add},          {CB_INSERTSTRING, ItemOp::Insert},
    {CB_DELETESTRING, ItemOp::Delete},    {CB_RESETCONTENT, ItemOp::Reset},
    {CB_GETCOUNT, ItemOp::Count},         {CB_GETLBTEXT, ItemOp::Text},
    {CB_GETLBTEXTLEN, ItemOp::TextLength}, {CB_SETITEMDATA, ItemOp::SetData},
    {CB_GETITEMDATA, ItemOp::Data},       {CB_SETCURSEL, ItemOp::Select},
    {CB_GETCURSEL, ItemOp::Selected},     {CB_FINDSTRING, ItemOp::Find},
    {CB_FINDSTRINGEXACT, ItemOp::FindExact}, {CB_SELECTSTRING, ItemOp::SelectString},
};

// No value tells the window procedure that the message is not about items and is its own to
// handle.
template <std::size_t N>
std::optional<ItemOp> Lookup(const Mapping (&table)[N], UINT message)
{
    for (const Mapping& m : table)
        if (m.message == message)
            return m.op;
    return std::nullopt;
}

// An index from wParam; one that no int holds counts as a bad one.
int IndexOf(WPARAM wParam)
{
    const auto value = static_cast<std::intptr_t>(wParam);
    // Without the range check a 64-bit 0x100000000 would narrow to 0 and name the first item.
    // INT_MIN fits no item and, unlike -1, does not mean append.
    return value < INT_MIN || value > INT_MAX ? INT_MIN : static_cast<int>(value);
}

const WCHAR* TextOf(LPARAM lParam) { return reinterpret_cast<const WCHAR*>(lParam); }

LRESULT CopyText(const ListItem* item, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    if (!item || !buffer)
        return LB_ERR;
    // The buffer must have room for the length that TextLength reports plus one for the
    // terminator.
    std::copy(item->text.begin(), item->text.end(), buffer);
    buffer[item->text.size()] = u'\0';
    return static_cast<LRESULT>(item->text.size());
}

LRESULT Found(const ItemList& items, WPARAM wParam, LPARAM lParam, bool exact)
{
    // Find's -1 for no match is also LB_ERR, so it is passed on as it is.
    return TextOf(lParam) ? items.Find(TextOf(lParam), IndexOf(wParam), exact) : LB_ERR;
}

} // namespace

std::optional<int> KeyedIndex(const ItemList& items, WPARAM key)
{
    // Two different answers: no value for a key that does not move the selection, -1 for one that
    // does when the list is empty.
    if (key != VK_UP && key != VK_DOWN && key != VK_HOME && key != VK_END)
        return std::nullopt;
    const int last = items.Count() - 1;
    const int at = items.Selected();
    if (last < 0)
        return -1;
    // With nothing selected at is -1, so both Up and Down go to item 0. At either end the
    // selection stays put.
    switch (key) {
    case VK_UP: return std::max(0, at - 1);
    case VK_DOWN: return std::min(at + 1, last);
    case VK_HOME: return 0;
    default: return last;
    }
}

std::optional<ItemOp> ListBoxOp(UINT message) { return Lookup(ListBoxMessages, message); }
std::optional<ItemOp> ComboBoxOp(UINT message) { return Lookup(ComboBoxMessages, message); }

// Goes by the operation alone, so it is true even when the operation failed.
bool Changes(ItemOp op)
{
    switch (op) {
    case ItemOp::Add:
    case ItemOp::Insert:
    case ItemOp::Delete:
    case ItemOp::Reset:
    case ItemOp::SetData:
    case ItemOp::Select:
    case ItemOp::SelectString: return true;
    default: return false;
    }
}

LRESULT ItemMessage(ItemList& items, ItemOp op, bool sorted, WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    try {
        switch (op) {
        case ItemOp::Add: return TextOf(lParam) ? items.Add(TextOf(lParam), sorted) : LB_ERR;
        case ItemOp::Insert: return TextOf(lParam) ? items.Insert(index, TextOf(lParam)) : LB_ERR;
        case ItemOp::Delete: return items.Delete(index);
        case ItemOp::Reset: items.Clear(); return LB_OKAY;
        case ItemOp::Count: return items.Count();
        case ItemOp::Text: return CopyText(items.At(index), lParam);
        case ItemOp::TextLength: return items.Has(index) ? static_cast<LRESULT>(items.At(index)->text.size()) : LB_ERR;
        case ItemOp::SetData:
            if (!items.Has(index))
                return LB_ERR;
            items.At(index)->data = static_cast<ULONG_PTR>(lParam);
            return TRUE;
        case ItemOp::Data: return items.Has(index) ? static_cast<LRESULT>(items.At(index)->data) : LB_ERR;
        // Deselecting with -1 works but answers LB_ERR, since Select reports whether an item is
        // now selected.
        case ItemOp::Select: return items.Select(index) ? index : LB_ERR;
        case ItemOp::Selected: return items.Selected();
        case ItemOp::Find: return Found(items, wParam, lParam, false);
        case ItemOp::FindExact: return Found(items, wParam, lParam, true);
        case ItemOp::SelectString: {
            const LRESULT found = Found(items, wParam, lParam, false);
            // With no match the old selection stays.
            if (found >= 0)
                items.Select(static_cast<int>(found));
            return found;
        }
        }
    } catch (const std::bad_alloc&) {
        // Adding or inserting may run out of memory; the exception ends here and the sender gets a
        // result code instead.
        return LB_ERRSPACE;
    }
    return LB_ERR;
}

} // namespace controls
