/*
 * Keeps a tree of items below an invisible root. Plain pointers link the items, while a map from
 * handle to item owns them, so both must change together. Insert and Remove do that and then mark
 * the row list stale, and Rows rebuilds it when next asked by walking the tree with NextShown.
 * Code that expands or collapses an item through its state has to call Changed itself.
 */
#include "TreeItems.h"

#include <atomic>

#include "platform/strings.h"

namespace controls {

namespace {

// Handles are unique among all trees of the process, so that one tree's
// handle means nothing to another.
HTREEITEM NewHandle()
{
    // A removed item's number is not handed back, so an old handle does not find a newer item. The
    // counter is atomic because trees on several threads share it.
    static std::atomic<std::uintptr_t> next{0x10000};
    return reinterpret_cast<HTREEITEM>(next.fetch_add(4));
}

bool IsSpecial(HTREEITEM handle)
{
    return handle == TVI_ROOT || handle == TVI_FIRST || handle == TVI_LAST || handle == TVI_SORT;
}

} // namespace

// Shown climbs through the root as well, so a collapsed root would hide every item.
TreeItems::TreeItems() { root_.state = TVIS_EXPANDED; }

TreeItem* TreeItems::Find(HTREEITEM handle) const
{
    const auto found = items_.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == items_.end() ? nullptr : found->second.get();
}

TreeItem* TreeItems::FindParent(HTREEITEM handle)
{
    return !handle || handle == TVI_ROOT ? &root_ : Find(handle);
}

TreeItem* TreeItems::Insert(TreeItem& parent, HTREEITEM after, std::u16string text)
{
    TreeItem* before = nullptr; // null: at the end
    if (after == TVI_FIRST) {
        before = parent.first;
    } else if (after == TVI_SORT) {
        // Sorted input arrives in order: look at the end first.
        if (parent.last && CompareNoCase(parent.last->text, text) > 0) {
            before = parent.first;
            // Needs no check for the end, because the last child is known to sort after the text.
            // Equal texts are passed over, so a new item lands behind its equals.
            while (CompareNoCase(before->text, text) <= 0)
                before = before->next;
        }
    } else if (after != TVI_LAST) {
        const TreeItem* sibling = IsSpecial(after) ? nullptr : Find(after);
        // Checked before anything is created, so a refused place leaves the tree as it was.
        if (!sibling || sibling->parent != &parent)
            return nullptr;
        before = sibling->next;
    }
    auto item = std::make_unique<TreeItem>();
    item->handle = NewHandle();
    item->text = std::move(text);
    TreeItem* raw = item.get();
    items_.emplace(reinterpret_cast<std::uintptr_t>(raw->handle), std::move(item));
    Link(parent, *raw, before);
    Changed();
    return raw;
}

void TreeItems::Link(TreeItem& parent, TreeItem& item, TreeItem* before)
{
    item.parent = &parent;
    item.depth = parent.depth + 1;
    item.next = before;
    // Without a following sibling the item goes to the end, behind the parent's last child. The
    // two lines below then mend either a neighbour's link or the parent's own end.
    item.previous = before ? before->previous : parent.last;
    (item.previous ? item.previous->next : parent.first) = &item;
    (before ? before->previous : parent.last) = &item;
}

std::vector<std::unique_ptr<TreeItem>> TreeItems::Remove(TreeItem& item)
{
    std::vector<std::unique_ptr<TreeItem>> removed;
    if (&item == &root_) {
        // Each pass unlinks the first child, which ends the loop. The root itself stays, as it is
        // a member and not in the map.
        while (root_.first)
            Collect(*root_.first, removed);
    } else {
        Collect(item, removed);
    }
    Changed();
    return removed;
}

void TreeItems::Collect(TreeItem& item, std::vector<std::unique_ptr<TreeItem>>& out)
{
    while (item.first)
        Collect(*item.first, out);
    TreeItem& parent = *item.parent;
    (item.previous ? item.previous->next : parent.first) = item.next;
    (item.next ? item.next->previous : parent.last) = item.previous;
    const auto found = items_.find(reinterpret_cast<std::uintptr_t>(item.handle));
    // Moved out before the erase, which would otherwise destroy the item.
    out.push_back(std::move(found->second));
    items_.erase(found);
}

bool TreeItems::Shown(const TreeItem& item) const
{
    for (const TreeItem* above = item.parent; above; above = above->parent)
        if (!above->Expanded())
            return false;
    return true;
}

TreeItem* TreeItems::ShownAncestor(TreeItem& item)
{
    TreeItem* shown = &item;
    // Goes on after the first collapsed ancestor, since one further up hides that one too.
    for (TreeItem* above = item.parent; above && above != &root_; above = above->parent)
        if (!above->Expanded())
            shown = above;
    return shown;
}

TreeItem* TreeItems::NextShown(TreeItem& item)
{
    if (item.Expanded() && item.first)
        return item.first;
    return AfterSubtree(item);
}

TreeItem* TreeItems::AfterSubtree(TreeItem& item)
{
    // Climbs until some level has a next sibling. Reaching the root means the item's subtree was
    // the last.
    for (TreeItem* at = &item; at && at != &root_; at = at->parent)
        if (at->next)
            return at->next;
    return nullptr;
}

TreeItem* TreeItems::PreviousShown(TreeItem& item)
{
    if (!item.previous)
        return item.parent == &root_ ? nullptr : item.parent;
    TreeItem* at = item.previous;
    // The row above is the deepest last descendant still open: after an expanded A whose last
    // child B is collapsed, that is B.
    while (at->Expanded() && at->last)
        at = at->last;
    return at;
}

bool TreeItems::Below(const TreeItem& item, const TreeItem& ancestor)
{
    for (const TreeItem* above = item.parent; above; above = above->parent)
        if (above == &ancestor)
            return true;
    return false;
}

const std::vector<TreeItem*>& TreeItems::Rows()
{
    if (rowsCurrent_)
        return rows_;
    rows_.clear();
    for (TreeItem* item = root_.first; item; item = NextShown(*item)) {
        // Items hidden by a collapse are not visited and keep their old number, so a row counts
        // only for items in this list.
        item->row = static_cast<int>(rows_.size());
        rows_.push_back(item);
    }
    rowsCurrent_ = true;
    return rows_;
}

} // namespace controls
