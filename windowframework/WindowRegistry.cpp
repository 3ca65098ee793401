/*
 * Keeps two indexes in step: one from object to its window and registrations, the other from
 * window to registrations ordered by sequence. Register, Unregister and Rebind change both, while
 * Previous reads only the window index, so an entry missing there is never offered to a walk.
 * Objects are held as plain pointers and never deleted here.
 */
#include "windowframework/WindowRegistry.h"

#include <new>

#include "windowframework/DefaultWindowClass.h"

namespace {

WindowRegistry* registry = nullptr;

} // namespace

WindowRegistry::WindowRegistry()
{
    registry = this;
}

WindowRegistry::~WindowRegistry()
{
    // Later calls to Existing then get null rather than a destroyed registry.
    registry = nullptr;
}

WindowRegistry* WindowRegistry::Instance()
{
    static WindowRegistry instance;
    return &instance;
}

WindowRegistry* WindowRegistry::Existing()
{
    return registry;
}

bool WindowRegistry::Register(DefaultWindowClass* object, std::int32_t key)
{
    const Sequence sequence = last_ + 1;
    try {
        // A repeated registration reuses the record and its stored window, so all entries of one
        // object stay under the same window.
        ObjectRecord& record = objects_[object];
        if (record.registrations.empty())
            record.window = object->Window();
        byWindow_[record.window].emplace(sequence, object);
        record.registrations.emplace_back(sequence, key);
    } catch (const std::bad_alloc&) {
        // Memory may run out after the index entry was added, so both indexes are rolled back;
        // last_ has not advanced yet.
        Forget(object, sequence);
        return false;
    }
    last_ = sequence;
    return true;
}

bool WindowRegistry::Unregister(const DefaultWindowClass* object, std::int32_t key)
{
    const auto found = objects_.find(object);
    if (found == objects_.end())
        return false;
    ObjectRecord& record = found->second;
    for (auto it = record.registrations.rbegin(); it != record.registrations.rend(); ++it) {
        if (it->second != key)
            continue;
        Unindex(record.window, it->first);
        // A reverse iterator's base lies one element further on, so it is advanced first: for the
        // last of three entries this yields index 2, the matching one.
        record.registrations.erase(std::next(it).base());
        if (record.registrations.empty())
            objects_.erase(found);
        return true;
    }
    return false;
}

void WindowRegistry::Rebind(DefaultWindowClass* object, HWND window)
{
    const auto found = objects_.find(object);
    if (found == objects_.end() || found->second.window == window)
        return;
    ObjectRecord& record = found->second;
    // The reference survives the erasures below, because Unindex can only drop the old window's
    // slot, which differs from this one.
    Registrations& target = byWindow_[window];
    for (const auto& [sequence, key] : record.registrations) {
        Unindex(record.window, sequence);
        target.emplace(sequence, object);
    }
    record.window = window;
}

std::optional<WindowRegistry::Entry> WindowRegistry::Previous(HWND window, bool unboundToo, Sequence before) const
{
    std::optional<Entry> bound = PreviousIn(window, before);
    if (!unboundToo || !window)
        return bound;
    // Merges two ordered lists: with bound 7 and unbound 9, a walk from 10 gets 9, then 7.
    std::optional<Entry> unbound = PreviousIn(nullptr, before);
    if (!bound || (unbound && unbound->sequence > bound->sequence))
        return unbound;
    return bound;
}

std::optional<WindowRegistry::Entry> WindowRegistry::PreviousIn(HWND window, Sequence before) const
{
    const auto found = byWindow_.find(window);
    if (found == byWindow_.end())
        return std::nullopt;
    // With keys 3, 5 and 8, before 8 finds 8 and steps back to 5; before 3 finds the first key, so
    // nothing older exists.
    auto it = found->second.lower_bound(before);
    if (it == found->second.begin())
        return std::nullopt;
    --it;
    return Entry{it->first, it->second};
}

void WindowRegistry::Forget(const DefaultWindowClass* object, Sequence sequence)
{
    const auto found = objects_.find(object);
    if (found == objects_.end())
        return;
    Unindex(found->second.window, sequence);
    if (found->second.registrations.empty())
        objects_.erase(found);
}

void WindowRegistry::Unindex(HWND window, Sequence sequence)
{
    const auto found = byWindow_.find(window);
    if (found == byWindow_.end())
        return;
    found->second.erase(sequence);
    // Handles are never reused: drop a window's slot once nothing is bound to it.
    if (found->second.empty())
        byWindow_.erase(found);
}

bool RegisterWindowObject(DefaultWindowClass* object, std::int32_t key)
{
    if (!object)
        return false;
    WindowRegistry* windows = WindowRegistry::Instance();
    return windows && windows->Register(object, key);
}

bool UnregisterWindowObject(const DefaultWindowClass* object, std::int32_t key)
{
    // Existing avoids creating a registry just to remove from it.
    WindowRegistry* windows = WindowRegistry::Existing();
    if (!object || !windows)
        return false;
    return windows->Unregister(object, key);
}
