// The items of a tree view: their links, their handles and the rows shown.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls.h"

namespace controls {

struct TreeItem {
    HTREEITEM handle = nullptr;
    TreeItem* parent = nullptr; // null for the invisible root only
    TreeItem* first = nullptr;
    TreeItem* last = nullptr;
    TreeItem* next = nullptr;
    TreeItem* previous = nullptr;
    int depth = -1; // 0 for the items at the top
    std::u16string text;
    LPARAM param = 0;
    UINT state = 0; // never TVIS_SELECTED: the tree keeps its caret itself
    int image = 0;
    int selectedImage = 0;
    int childrenHint = 0;
    int row = -1; // among the rows shown, while they are current

    bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
    bool HasChildren() const { return first || childrenHint > 0; }
    UINT StateImage() const { return (state & TVIS_STATEIMAGEMASK) >> 12; }
};

class TreeItems {
public:
    TreeItems();

    TreeItem& Root() { return root_; }
    // The item behind a handle; null for unknown handles and the special ones.
    TreeItem* Find(HTREEITEM handle) const;
    // TVI_ROOT and null name the invisible root.
    TreeItem* FindParent(HTREEITEM handle);
    std::size_t Count() const { return items_.size(); }

    // A new item under the parent, placed by `after` (TVI_FIRST, TVI_LAST,
    // TVI_SORT or one of the parent's children); null for any other place.
    TreeItem* Insert(TreeItem& parent, HTREEITEM after, std::u16string text);
    // Unlinks the item with everything below it (the root: everything) and
    // hands them over, children before their parents, their handles gone.
    std::vector<std::unique_ptr<TreeItem>> Remove(TreeItem& item);

    // Shown: every ancestor expanded.
    bool Shown(const TreeItem& item) const;
    // The item itself when shown, else its outermost collapsed ancestor.
    TreeItem* ShownAncestor(TreeItem& item);
    TreeItem* NextShown(TreeItem& item);
    TreeItem* PreviousShown(TreeItem& item);
    // The first shown item after the item and everything below it.
    TreeItem* AfterSubtree(TreeItem& item);
    static bool Below(const TreeItem& item, const TreeItem& ancestor);

    // The shown items in order, each knowing its row; rebuilt after Changed.
    const std::vector<TreeItem*>& Rows();
    // Something that changes the shown rows happened.
    void Changed() { rowsCurrent_ = false; }

private:
    void Link(TreeItem& parent, TreeItem& item, TreeItem* before);
    void Collect(TreeItem& item, std::vector<std::unique_ptr<TreeItem>>& out);

    TreeItem root_;
    std::unordered_map<std::uintptr_t, std::unique_ptr<TreeItem>> items_;
    std::vector<TreeItem*> rows_;
    bool rowsCurrent_ = false;
};

} // namespace controls
