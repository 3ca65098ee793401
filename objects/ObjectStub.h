// The indirection through which the object store and the owners of labels
// reach a drawing object: whether it is still there, whether it is to be
// deleted, and which owners may reach it.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"

class SELECTABLE_OBJECT;

class OBJECTSTUB {
public:
    OBJECTSTUB() = default;
    OBJECTSTUB(const OBJECTSTUB&) = delete;
    OBJECTSTUB& operator=(const OBJECTSTUB&) = delete;
    virtual ~OBJECTSTUB() = default;

    virtual bool HasKey(const void* key) const;
    virtual std::int32_t SetObject(SELECTABLE_OBJECT* object);
    // The object for a key holder; null for anyone else.
    virtual SELECTABLE_OBJECT* GetObjectFor(const void* key) const;
    virtual SELECTABLE_OBJECT* GetObject() const { return object_; }
    virtual std::int32_t Clear();
    virtual std::uint32_t KeyCount() const { return keys_.Count(); }
    virtual bool IsDeleted() const { return deleted_; }
    virtual bool IsValid() const { return valid_; }
    virtual std::int32_t AddKey(void* key);
    virtual std::int32_t RemoveKey(const void* key);
    virtual std::int32_t MarkDeletedFor(const void* key);

    // Valid and not marked deleted.
    bool IsLive() const { return IsValid() && !IsDeleted(); }

    // Counts the changes of every stub: what was found through stubs at one
    // count is still what would be found while the count stays.
    static std::uint64_t Revision() { return revision_; }

private:
    static void Changed() { ++revision_; }

    static inline std::uint64_t revision_ = 0;

    SELECTABLE_OBJECT* object_ = nullptr;
    bool valid_ = false;
    bool deleted_ = false;
    mutable LLIST keys_;
};
