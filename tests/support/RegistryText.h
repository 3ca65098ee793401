// Reading what registration left under HKEY_CLASSES_ROOT.
#pragma once

#include <string>

#include "platform/errors.h"
#include "platform/registry.h"

// The value's text, "" for a key without it, "<missing>" without the key.
inline std::u16string RegistryText(const std::u16string& key, LPCWSTR name = nullptr)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return u"<missing>";
    char16_t buffer[512]{};
    DWORD size = sizeof(buffer) - sizeof(char16_t);
    DWORD type = 0;
    RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    return buffer;
}
