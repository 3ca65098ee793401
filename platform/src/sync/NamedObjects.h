// Events and mutexes with a name, shared by the processes of one device.
//
// Each name is a small file in the device's runtime folder, mapped into every
// process that holds a handle to it; each such process also holds a shared
// file lock on it. Whoever opens the name while nobody holds that lock
// (re)creates the object, so a named object lives exactly while some process
// has it open, also across crashes.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/src/sync/SyncState.h"

namespace platform {

struct NamedOpen {
    std::shared_ptr<Waitable> object; // null on failure, with error set
    bool existed = false;
    DWORD error = 0;
};

// Opens the named object of the kind, or creates it and lets setUp fill in
// its initial state.
NamedOpen OpenNamedObject(SyncKind kind, std::u16string_view name, const std::function<void(SyncState&)>& setUp);

} // namespace platform
