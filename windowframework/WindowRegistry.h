// The process-wide registry of live window objects. The shared procedures
// ask its objects, newest first, whether a window is theirs.
//
// Every registration gets a sequence number that is never given out again,
// so a walk can tell an object registered or destroyed after it began, and
// objects are indexed by the window they are bound to: a message costs a
// look-up, not a walk over every live object. Unbound objects sit under the
// null window. Used on the user-interface thread only; no locks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/types.h"

class DefaultWindowClass;

class WindowRegistry {
public:
    using Sequence = std::uint64_t;

    struct Entry {
        Sequence sequence;
        DefaultWindowClass* object;
    };

    // Made on first use. It is destroyed at the end of the process (or when
    // the library holding it is unloaded) after every object with static
    // storage that registered in it, since it is complete before they are.
    static WindowRegistry* Instance();
    // Null until the first registration.
    static WindowRegistry* Existing();

    WindowRegistry();
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // Appends the object, indexed under its current window.
    bool Register(DefaultWindowClass* object, std::int32_t key);
    // Removes the newest registration of the object with the key.
    bool Unregister(const DefaultWindowClass* object, std::int32_t key);
    // Moves every registration of the object under its new window.
    void Rebind(DefaultWindowClass* object, HWND window);

    bool Empty() const { return objects_.empty(); }
    // The sequence of the newest registration so far.
    Sequence Newest() const { return last_; }
    // The newest registration older than `before` bound to the window, or
    // unbound when `unboundToo`.
    std::optional<Entry> Previous(HWND window, bool unboundToo, Sequence before) const;

private:
    using Registrations = std::map<Sequence, DefaultWindowClass*>;

    struct ObjectRecord {
        HWND window = nullptr;
        std::vector<std::pair<Sequence, std::int32_t>> registrations; // oldest first
    };

    std::optional<Entry> PreviousIn(HWND window, Sequence before) const;
    void Unindex(HWND window, Sequence sequence);
    // Undoes a registration that could not be completed.
    void Forget(const DefaultWindowClass* object, Sequence sequence);

    std::unordered_map<const DefaultWindowClass*, ObjectRecord> objects_;
    std::unordered_map<HWND, Registrations> byWindow_;
    Sequence last_ = 0;
};

// Registration of a window object. False for a null object or when the
// registry cannot be made (the object then never receives messages).
bool RegisterWindowObject(DefaultWindowClass* object, std::int32_t key);
// False for a null object, an empty registry, or an object not registered
// with the key.
bool UnregisterWindowObject(const DefaultWindowClass* object, std::int32_t key);
