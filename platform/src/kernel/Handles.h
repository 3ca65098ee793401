// The process's table of kernel handles (files, finds, events, mutexes,
// threads, processes, registry keys). Handle values are never reused.
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Ends the object's use when its handle closes and no call still holds
    // it; false (last error set) when that failed: a file's last writes.
    virtual bool Close() { return true; }
};

// A handle other than a file that ReadFile and WriteFile serve (a serial
// port). The counts are always set.
class DeviceStream : public KernelObject {
public:
    virtual BOOL Read(void* buffer, DWORD toRead, DWORD& read) = 0;
    virtual BOOL Write(const void* buffer, DWORD toWrite, DWORD& written) = 0;
};

HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// Removes the handle; false when it was not in the table.
bool RemoveHandle(HANDLE handle);
// Removes the handle and gives its object; null when it was not in the table.
std::shared_ptr<KernelObject> TakeHandle(HANDLE handle);

// The object behind a handle when it is of type T; null (and the last error
// ERROR_INVALID_HANDLE) otherwise.
template <class T>
std::shared_ptr<T> HandleObject(HANDLE handle);

void SetInvalidHandleError();

template <class T>
std::shared_ptr<T> HandleObject(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
    if (!object) {
        SetInvalidHandleError();
    }
    return object;
}

} // namespace platform
