// The registry calls over the three hive stores.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/src/kernel/Handles.h"
#include "platform/src/registry/HiveStore.h"
#include "platform/strings.h"

namespace {

using platform::HiveStore;
using platform::RegistryKey;
using platform::RegistryValue;
using KeyPath = std::vector<std::u16string>;

// The order is fixed: an entry's index is the predefined key's handle value minus 0x80000000, and
// also selects the store in Hive().
constexpr std::array<const char16_t*, 3> HiveNames = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                                      u"HKEY_LOCAL_MACHINE"};

HiveStore& Hive(std::size_t index)
{
    // HiveStore holds a mutex and cannot be copied or moved, so each element is built in place.
    // The index is not checked; callers pass one obtained from RefOf().
    static auto* stores = new std::array<HiveStore, 3>{HiveStore(HiveNames[0]), HiveStore(HiveNames[1]),
                                                       HiveStore(HiveNames[2])};
    return (*stores)[index];
}

// What a key handle refers to. It holds a path and not a pointer into the tree, because a hive may
// be reloaded between two calls and a pointer would then dangle. The members are const, so threads
// can read them without a lock.
class OpenKey final : public platform::KernelObject {
public:
    OpenKey(std::size_t hive, KeyPath path) : hive(hive), path(std::move(path)) {}
    const std::size_t hive;
    const KeyPath path;
};

struct KeyRef {
    std::size_t hive;
    KeyPath path;
};

// Resolves both kinds of handle to a hive and a path. 0x80000001 gives hive 1 with an empty path,
// which is the root; an opened key gives a copy of its stored path. A handle of another kind gives
// nullopt.
std::optional<KeyRef> RefOf(HKEY key)
{
    auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= 0x80000000u && value < 0x80000000u + HiveNames.size()) {
        return KeyRef{value - 0x80000000u, {}};
    }
    if (auto open = platform::HandleObject<OpenKey>(key)) {
        return KeyRef{open->hive, open->path};
    }
    return std::nullopt;
}

// The names of a subkey path; a leading "\" (and any empty name) is skipped.
KeyPath SplitSubKey(LPCWSTR subKey)
{
    KeyPath parts;
    std::u16string_view text = subKey ? std::u16string_view(subKey) : std::u16string_view();
    std::size_t start = 0;
    while (start < text.size()) {
        // At the last name find returns npos, which min turns into the text's length; start then
        // passes the end and the loop stops. "\A\\B" gives "A" and "B".
        std::size_t end = std::min(text.find(u'\\', start), text.size());
        if (end > start) {
            parts.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Takes base by value, so the caller's path is left unchanged.
KeyPath Join(KeyPath base, const KeyPath& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Runs work (key, changed) on the key that a handle names.
template <class Work>
LONG OnKey(HKEY key, Work work)
{
    auto ref = RefOf(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    // work runs with the hive's mutex and file lock held, so it must not call a registry function
    // on the same hive. The key it receives is valid only during the call.
    return Hive(ref->hive).Run([&](RegistryKey& root, bool& changed) -> LONG {
        RegistryKey* found = root.Find(ref->path);
        if (!found) {
            // The handle outlives its key: this or another process may have deleted it since it
            // was opened. A root has an empty path and is found every time.
            return ERROR_KEY_DELETED;
        }
        return work(*found, changed);
    });
}

LONG NewHandle(std::size_t hive, KeyPath path, HKEY* result)
{
    *result = static_cast<HKEY>(platform::InsertHandle(std::make_shared<OpenKey>(hive, std::move(path))));
    return ERROR_SUCCESS;
}

// Copies a name and reports its length as the enumeration calls do.
LONG CopyName(const std::u16string& name, LPWSTR buffer, DWORD* length)
{
    if (buffer == nullptr || length == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // On input the length is the capacity including the terminator, on output the length without
    // it. "Run" needs a capacity of 4 and reports 3.
    if (name.size() + 1 > *length) {
        *length = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Reports type and data as the query calls do.
LONG CopyData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (type) {
        *type = value.type;
    }
    auto needed = static_cast<DWORD>(value.data.size());
    // A null buffer is a size query: it succeeds and copies nothing.
    if (data == nullptr) {
        if (size) {
            *size = needed;
        }
        return ERROR_SUCCESS;
    }
    if (size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The needed size is reported, so the caller can retry with a larger buffer; the type has been
    // written by then too.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::copy(value.data.begin(), value.data.end(), data);
    *size = needed;
    return ERROR_SUCCESS;
}

template <class Map>
auto NthEntry(Map& map, DWORD index)
{
    // The bound is checked first because std::next past the end is undefined. Positions shift when
    // entries are deleted: after removing entry 0, the former entry 1 is at 0, so a caller that
    // goes on with index 1 skips it.
    return index < map.size() ? std::next(map.begin(), index) : map.end();
}

} // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, DWORD, HKEY* result)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    auto ref = RefOf(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    // A null or empty subkey leaves the path as it is and gives a second handle to the same key.
    // The lookup starts at the hive's root, so a base key that is gone also ends in
    // ERROR_FILE_NOT_FOUND.
    KeyPath path = Join(ref->path, SplitSubKey(subKey));
    LONG status = Hive(ref->hive).Run([&](RegistryKey& root, bool&) -> LONG {
        return root.Find(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    // The handle is made after Run() has released the hive's locks.
    return status == ERROR_SUCCESS ? NewHandle(ref->hive, std::move(path), result) : status;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, DWORD, void*, HKEY* result, DWORD* disposition)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    auto ref = RefOf(key);
    if (!ref) {
        return ERROR_INVALID_HANDLE;
    }
    KeyPath added = SplitSubKey(subKey);
    // Checked before the tree is touched, because Make() accepts any name while ReadHiveText()
    // rejects a bad one; a saved bad name would make the whole hive count as damaged. The depth
    // limit below has the same reason.
    if (!std::all_of(added.begin(), added.end(), [](const auto& name) { return platform::IsValidKeyName(name); })) {
        return ERROR_INVALID_PARAMETER;
    }
    KeyPath path = Join(ref->path, added);
    if (path.size() > platform::MaxKeyDepth) {
        return ERROR_INVALID_PARAMETER;
    }
    bool created = false;
    LONG status = Hive(ref->hive).Run([&](RegistryKey& root, bool& changed) -> LONG {
        // Make() builds every missing part of the path, so without this test it would bring a
        // deleted base key back.
        if (!root.Find(ref->path)) {
            return ERROR_KEY_DELETED;
        }
        root.Make(path, created);
        // Opening a key that exists already does not write the file.
        changed = created;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (disposition) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return NewHandle(ref->hive, std::move(path), result);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    // A null name means the default value, which is stored under the empty name. Names are looked
    // up in lower case, as they are stored.
    std::u16string lower = ToLowerText(name ? name : u"");
    return OnKey(key, [&](RegistryKey& found, bool&) -> LONG {
        auto value = found.values.find(lower);
        return value == found.values.end() ? ERROR_FILE_NOT_FOUND : CopyData(value->second, type, data, size);
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (data == nullptr && size > 0) {
        return ERROR_INVALID_PARAMETER;
    }
    // Copies the caller's bytes before the hive is locked. Null data is accepted here only with
    // size 0 and gives an empty value.
    RegistryValue value{name ? name : u"", type, std::vector<BYTE>(data, data + (data ? size : 0))};
    return OnKey(key, [&](RegistryKey& found, bool& changed) -> LONG {
        // Replaces type, data and the spelling of the name: setting "PATH" over "Path" leaves one
        // value, shown as "PATH". The file is written even when nothing differs.
        found.values[ToLowerText(value.name)] = value;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    std::u16string lower = ToLowerText(name ? name : u"");
    return OnKey(key, [&](RegistryKey& found, bool& changed) -> LONG {
        changed = found.values.erase(lower) > 0;
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    KeyPath path = SplitSubKey(subKey);
    // An empty path would name the handle's own key, which cannot be deleted through this call.
    if (path.empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string last = ToLowerText(path.back());
    path.pop_back();
    return OnKey(key, [&](RegistryKey& found, bool& changed) -> LONG {
        RegistryKey* parent = found.Find(path);
        // Erasing the entry removes everything below it too. A missing parent and a missing key
        // give the same error.
        changed = parent && parent->subkeys.erase(last) > 0;
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegCloseKey(HKEY key)
{
    // RefOf() also accepts the predefined keys, so the second test picks out handles that have an
    // entry to remove.
    if (RefOf(key) && platform::HandleObject<OpenKey>(key)) {
        platform::RemoveHandle(key);
        return ERROR_SUCCESS;
    }
    // Closing a predefined key does nothing, as on the device.
    return RefOf(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, LPWSTR cls, DWORD* classLength,
                   FILETIME* lastWrite)
{
    return OnKey(key, [&](RegistryKey& found, bool&) -> LONG {
        auto entry = NthEntry(found.subkeys, index);
        if (entry == found.subkeys.end()) {
            return ERROR_NO_MORE_ITEMS;
        }
        // A hive stores no class names or write times, so the class is reported as empty and the
        // time as zero. Both are set even when the name then does not fit.
        if (cls && classLength && *classLength > 0) {
            cls[0] = u'\0';
        }
        if (classLength) {
            *classLength = 0;
        }
        if (lastWrite) {
            *lastWrite = FILETIME{0, 0};
        }
        return CopyName(entry->second.name, name, nameLength);
    });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize)
{
    return OnKey(key, [&](RegistryKey& found, bool&) -> LONG {
        auto entry = NthEntry(found.values, index);
        if (entry == found.values.end()) {
            return ERROR_NO_MORE_ITEMS;
        }
        // The name length is already overwritten when the data turns out too large. With a
        // 256-unit buffer and the name "Path" it now holds 4, so a caller must restore it before
        // retrying, or the name itself fails for lack of a fifth unit.
        LONG named = CopyName(entry->second.name, name, nameLength);
        return named != ERROR_SUCCESS ? named : CopyData(entry->second, type, data, dataSize);
    });
}
