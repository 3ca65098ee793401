// The keys and values of one registry hive in memory, and their text form.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Children and values are kept under their lower-case names, so that lookups
// ignore case and enumeration follows that order; each keeps its own spelling.
struct RegistryKey {
    std::u16string name;
    std::map<std::u16string, RegistryKey> subkeys;
    std::map<std::u16string, RegistryValue> values;

    RegistryKey* Find(const std::vector<std::u16string>& path);
    // Finds or creates every key of the path; created tells whether the last one is new.
    RegistryKey& Make(const std::vector<std::u16string>& path, bool& created);
};

// How deep keys nest below a hive's root: a deeper key is neither made nor
// read, since the hive's tree is walked recursively.
constexpr std::size_t MaxKeyDepth = 512;

// Whether a key name can be stored: not empty, no backslash, no control
// character, no unpaired surrogate, at most 255 characters.
bool IsValidKeyName(std::u16string_view name);

// The hive as text: a comment header, then one "[path]" section per key with
// its values as "name"=type:data lines.
std::string WriteHiveText(const RegistryKey& root, std::u16string_view hiveName);

// The hive read back; nullopt with a description of the first fault (and its
// line) when the text is damaged.
std::optional<RegistryKey> ReadHiveText(std::string_view text, std::string& fault);

} // namespace platform
