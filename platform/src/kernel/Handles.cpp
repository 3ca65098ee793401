/*
 * Maps handle values to shared kernel objects in one table guarded by a mutex. Lookups hand out a
 * further reference, so an object outlives the closing of its handle while a call still uses it.
 * CloseHandle takes the entry out first and then ends the object's use outside the lock.
 */
#include "platform/src/kernel/Handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/files.h"

namespace platform {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Starts well above small integers so that a stray number is not taken for a handle.
    std::uintptr_t next = 0x10000;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // outlives every static destructor
    return *table;
}

} // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    std::uintptr_t value = table.next;
    // Values run 0x10000, 0x10004, 0x10008 and so on.
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

std::shared_ptr<KernelObject> TakeHandle(HANDLE handle)
{
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.objects.end()) {
        return nullptr;
    }
    // Moved out before the erase, so the object's destructor runs with the caller and not under
    // the table's lock.
    std::shared_ptr<KernelObject> object = std::move(found->second);
    table.objects.erase(found);
    return object;
}

bool RemoveHandle(HANDLE handle) { return TakeHandle(handle) != nullptr; } // released outside the lock

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

} // namespace platform

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<platform::KernelObject> object = platform::TakeHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A count above 1 means another call still holds the object: Close is skipped and the result
    // is TRUE. Otherwise Close decides the result.
    return object.use_count() > 1 || object->Close() ? TRUE : FALSE;
}
