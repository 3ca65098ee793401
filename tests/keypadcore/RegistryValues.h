// Direct access to the keypad's values under the program's key.
#pragma once

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"

// Creates the key when it is missing. The assertion makes this a void function, and a failure
// leaves only this helper, not the calling test.
inline void PutValue(const char16_t* name, DWORD type, const std::vector<BYTE>& data)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
}

// With the terminator "ab" gives 6 bytes, without it 4, for storing text that lacks its closing
// zero.
inline std::vector<BYTE> TextBytes(const std::u16string& text, bool terminated = true)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return std::vector<BYTE>(bytes, bytes + (text.size() + (terminated ? 1 : 0)) * sizeof(char16_t));
}

// The stored bytes and type; type REG_NONE when the value is missing.
inline std::vector<BYTE> GetValue(const char16_t* name, DWORD& type)
{
    type = REG_NONE;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> data(512);
    // Goes in as the buffer's capacity and comes back as the number of bytes stored.
    DWORD size = static_cast<DWORD>(data.size());
    // A failed query reads as a missing value with no bytes, also when the value exceeds 512
    // bytes.
    if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        type = REG_NONE, size = 0;
    RegCloseKey(key);
    data.resize(size);
    return data;
}
