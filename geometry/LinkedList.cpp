/*
 * Keeps nodes chained both ways between head_ and tail_, with one cursor that the removals and the
 * walking methods share. An empty list has a null head_, tail_ and cursor_ and a zero count_, and
 * each change has to keep these in step. Copying and concatenation run through AppendAll, and the
 * removals around the cursor run through RemoveHead and RemoveTail where an end is involved. Nodes
 * are deleted here, their items are not.
 */
#include "geometry/LinkedList.h"

#include <new>

NODE::~NODE()
{
    prev_ = nullptr;
    next_ = nullptr;
    item_ = nullptr;
    key_ = 0;
}

LLIST::LLIST(const LLIST& other)
{
    // The members already have their defaults, so the Clear inside CopyFrom finds an empty list.
    LLIST::CopyFrom(other);
}

LLIST::~LLIST()
{
    Clear();
}

void* LLIST::First()
{
    cursor_ = head_;
    return Current();
}

void* LLIST::Last()
{
    cursor_ = tail_;
    return Current();
}

void* LLIST::Next()
{
    // Stepping past the end makes the cursor null, and it stays null until First or Last. A stored
    // null item returns the same value as the end.
    if (cursor_)
        cursor_ = cursor_->next_;
    return Current();
}

void* LLIST::Prev()
{
    if (cursor_)
        cursor_ = cursor_->prev_;
    return Current();
}

std::uint32_t LLIST::AddHead(void* item, std::int32_t key)
{
    NODE* node = new (std::nothrow) NODE;
    if (!node)
        return 0;
    node->item_ = item;
    node->key_ = key;
    node->next_ = head_;
    if (head_)
        head_->prev_ = node;
    else
        tail_ = node;
    head_ = node;
    // The result is the count before the insertion: 0 for a first node as well as for a failed
    // allocation.
    return count_++;
}

std::uint32_t LLIST::AddTail(void* item, std::int32_t key)
{
    NODE* node = new (std::nothrow) NODE;
    if (!node)
        return 0;
    node->item_ = item;
    node->key_ = key;
    node->prev_ = tail_;
    if (tail_)
        tail_->next_ = node;
    else
        head_ = node;
    tail_ = node;
    return count_++;
}

std::uint32_t LLIST::AppendAll(const LLIST& other)
{
    // Taking the count first makes appending a list to itself end.
    const std::uint32_t count = other.count_;
    NODE* const saved = other.cursor_;
    other.cursor_ = other.head_;
    for (std::uint32_t i = 0; i < count && other.cursor_; ++i) {
        AddTail(other.cursor_->item_, other.cursor_->key_);
        other.cursor_ = other.cursor_->next_;
    }
    other.cursor_ = saved;
    return count;
}

LLIST& LLIST::CopyFrom(const LLIST& other)
{
    Clear();
    AppendAll(other);
    return *this;
}

LLIST& LLIST::Concat(const LLIST& other)
{
    AppendAll(other);
    return *this;
}

std::uint32_t LLIST::RemoveHead()
{
    if (!head_)
        return 0;
    NODE* const node = head_;
    head_ = node->next_;
    if (head_)
        head_->prev_ = nullptr;
    // The cursor must leave the node before it is deleted, or it would dangle.
    if (cursor_ == node)
        cursor_ = head_;
    delete node;
    const std::uint32_t before = count_--;
    if (count_ == 0)
        tail_ = nullptr;
    return before;
}

std::uint32_t LLIST::RemoveTail()
{
    if (!tail_)
        return 0;
    NODE* const node = tail_;
    tail_ = node->prev_;
    if (tail_)
        tail_->next_ = nullptr;
    if (cursor_ == node)
        cursor_ = tail_;
    delete node;
    const std::uint32_t before = count_--;
    if (count_ == 0)
        head_ = nullptr;
    return before;
}

void LLIST::RemoveCurrent()
{
    RemoveCurrentAndStep(true);
}

void LLIST::RemoveCurrentBackward()
{
    RemoveCurrentAndStep(false);
}

void LLIST::RemoveCurrentAndStep(bool forward)
{
    if (!cursor_ || count_ == 0)
        return;
    // At either end the direction has no effect: the cursor lands on the new tail or the new head.
    // Testing the tail first also covers a single node, which leaves the cursor null.
    if (cursor_ == tail_) {
        RemoveTail();
        cursor_ = tail_;
    } else if (cursor_ == head_) {
        RemoveHead();
        cursor_ = head_;
    } else {
        NODE* const node = cursor_;
        node->prev_->next_ = node->next_;
        node->next_->prev_ = node->prev_;
        cursor_ = forward ? node->next_ : node->prev_;
        delete node;
        --count_;
    }
}

void LLIST::RemoveBeforeCurrent()
{
    if (!cursor_)
        return;
    // The cursor's own node survives, because the loop stops once it has become the head.
    while (cursor_ != head_)
        RemoveHead();
}

void LLIST::RemoveAfterCurrent()
{
    if (!cursor_)
        return;
    while (cursor_ != tail_)
        RemoveTail();
}

std::uint32_t LLIST::Clear()
{
    const std::uint32_t count = count_;
    NODE* node = head_;
    while (node) {
        NODE* const next = node->next_;
        delete node;
        node = next;
    }
    head_ = tail_ = cursor_ = nullptr;
    count_ = 0;
    return count;
}

void LLIST::MakeCurrentFirst()
{
    if (count_ <= 1 || !cursor_ || cursor_ == head_)
        return;
    // Closes the list into a ring and cuts it before the cursor: A B C D with the cursor on C
    // becomes C D A B. The new tail must be read first, because the cursor's prev_ is cleared
    // below.
    NODE* const newTail = cursor_->prev_;
    tail_->next_ = head_;
    head_->prev_ = tail_;
    cursor_->prev_ = nullptr;
    newTail->next_ = nullptr;
    head_ = cursor_;
    tail_ = newTail;
}
