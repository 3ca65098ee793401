/*
 * Holds a pointer to a drawing object together with the list of keys allowed to reach it.
 * GetObjectFor and MarkDeletedFor check the caller's key first; GetObject does not.
 */
#include "objects/ObjectStub.h"

bool OBJECTSTUB::HasKey(const void* key) const
{
    if (!key)
        return false;
    for (void* item = keys_.First(); item; item = keys_.Next()) {
        if (item == key)
            return true;
    }
    return false;
}

// Null is ignored, so Clear is the way to drop the object. Setting one also lifts the deleted
// mark, which Clear leaves.
std::int32_t OBJECTSTUB::SetObject(SELECTABLE_OBJECT* object)
{
    if (!object)
        return 0;
    object_ = object;
    valid_ = true;
    deleted_ = false;
    Changed();
    return 0;
}

SELECTABLE_OBJECT* OBJECTSTUB::GetObjectFor(const void* key) const
{
    return HasKey(key) ? object_ : nullptr;
}

std::int32_t OBJECTSTUB::Clear()
{
    object_ = nullptr;
    valid_ = false;
    Changed();
    return 0;
}

std::int32_t OBJECTSTUB::AddKey(void* key)
{
    // No duplicate check is made here, and RemoveKey takes away one entry per call.
    if (key)
        keys_.AddTail(key, 0);
    Changed();
    return 0;
}

std::int32_t OBJECTSTUB::RemoveKey(const void* key)
{
    if (!key)
        return 0;
    for (void* item = keys_.First(); item; item = keys_.Next()) {
        if (item == key) {
            keys_.RemoveCurrent();
            break;
        }
    }
    Changed();
    return 0;
}

std::int32_t OBJECTSTUB::MarkDeletedFor(const void* key)
{
    if (HasKey(key))
        deleted_ = true;
    Changed();
    return 0;
}
