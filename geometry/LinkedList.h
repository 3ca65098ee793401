// The system's general container: a doubly linked list of untyped item
// pointers with a key each and one built-in cursor. It never owns its items.
#pragma once

#include <cstdint>

class NODE {
public:
    NODE() = default;
    NODE(const NODE&) = delete;
    NODE& operator=(const NODE&) = delete;
    virtual ~NODE();

    NODE* Prev() const { return prev_; }
    NODE* Next() const { return next_; }
    void* Item() const { return item_; }
    std::int32_t Key() const { return key_; }
    void SetItem(void* item, std::int32_t key)
    {
        item_ = item;
        key_ = key;
    }
    void SetLinks(NODE* prev, NODE* next)
    {
        prev_ = prev;
        next_ = next;
    }

private:
    friend class LLIST;
    NODE* prev_ = nullptr;
    NODE* next_ = nullptr;
    void* item_ = nullptr;
    std::int32_t key_ = 0;
};

class LLIST {
public:
    LLIST() = default;
    LLIST(const LLIST& other);
    LLIST& operator=(const LLIST& other) { return CopyFrom(other); }
    virtual ~LLIST();

    virtual void MakeCurrentFirst();
    virtual std::uint32_t AddHead(void* item, std::int32_t key);
    virtual std::uint32_t AddTail(void* item, std::int32_t key);
    virtual std::uint32_t AppendAll(const LLIST& other);
    virtual std::uint32_t RemoveHead();
    virtual std::uint32_t RemoveTail();
    virtual void RemoveCurrent();
    virtual void RemoveCurrentBackward();
    virtual void RemoveBeforeCurrent();
    virtual void RemoveAfterCurrent();
    virtual LLIST& CopyFrom(const LLIST& other);
    virtual LLIST& Concat(const LLIST& other);

    std::uint32_t Clear();
    std::uint32_t Count() const { return count_; }
    std::int32_t CurrentKey() const { return cursor_ ? cursor_->key_ : 0; }
    void* Current() const { return cursor_ ? cursor_->item_ : nullptr; }
    void* First();
    void* Last();
    void* Next();
    void* Prev();

private:
    // Removes the cursor node; a node in the middle leaves the cursor on its
    // successor (forward) or its predecessor.
    void RemoveCurrentAndStep(bool forward);

    // Walking another list moves its cursor, which the caller sees as
    // unchanged afterwards; hence the cursor is mutable.
    NODE* head_ = nullptr;
    NODE* tail_ = nullptr;
    mutable NODE* cursor_ = nullptr;
    std::uint32_t count_ = 0;
};
