// The items of a list box or of a combo box's list: texts with item values,
// and the selected one; and the messages both controls answer alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace controls {

struct ListItem {
    std::u16string text;
    ULONG_PTR data = 0;
};

class ItemList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    // Null for a bad index.
    const ListItem* At(int index) const;
    ListItem* At(int index);
    // The new item's index: in sorted place (after equal texts) or at the end.
    int Add(std::u16string_view text, bool sorted);
    // At the index (-1: the end); -1 when the index lies beyond the end.
    int Insert(int index, std::u16string_view text);
    // The count left; -1 for a bad index.
    int Delete(int index);
    void Clear();
    // The first item whose text starts with (or is) the text, ignoring case,
    // searching from the one after `after` round to `after` itself.
    int Find(std::u16string_view text, int after, bool exact) const;
    int Selected() const { return selected_; }
    // A bad index (and -1) leaves nothing selected; false then.
    bool Select(int index);

private:
    std::vector<ListItem> items_;
    int selected_ = -1;
};

// What a list box's or a combo box's message asks of its items.
enum class ItemOp {
    Add,
    Insert,
    Delete,
    Reset,
    Count,
    Text,
    TextLength,
    SetData,
    Data,
    Select,
    Selected,
    Find,
    FindExact,
    SelectString,
};

// Where the keys up, down, home and end move the selection: the index (-1
// in an empty list); nothing for other keys.
std::optional<int> KeyedIndex(const ItemList& items, WPARAM key);

std::optional<ItemOp> ListBoxOp(UINT message);
std::optional<ItemOp> ComboBoxOp(UINT message);
// Whether the op may change what the control shows.
bool Changes(ItemOp op);
// The answer as LB_ and CB_ messages give it (-1 an error, -2 no memory).
LRESULT ItemMessage(ItemList& items, ItemOp op, bool sorted, WPARAM wParam, LPARAM lParam);

} // namespace controls
