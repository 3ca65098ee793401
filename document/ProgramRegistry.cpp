/*
 * Reads a value under the current user's program key as 16-bit units; the text form of it ends at
 * the first null.
 */
#include "document/ProgramRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"

std::optional<std::u16string> ReadProgramUnits(const char16_t* name, DWORD maxBytes)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::u16string> units;
    DWORD size = 0;
    // Asking for the size alone lets a value over maxBytes be refused before a buffer is made.
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size <= maxBytes) {
        std::vector<BYTE> bytes(size);
        DWORD read = size;
        if (RegQueryValueExW(key, name, nullptr, nullptr, bytes.data(), &read) == ERROR_SUCCESS) {
            // The smaller size keeps the loop inside the buffer; an odd last byte is dropped, so 7
            // bytes give 3 units.
            units.emplace(std::min(read, size) / 2, u'\0');
            for (std::size_t i = 0; i < units->size(); ++i)
                (*units)[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    }
    RegCloseKey(key);
    return units;
}

std::optional<std::u16string> ReadProgramText(const char16_t* name, DWORD maxBytes)
{
    std::optional<std::u16string> text = ReadProgramUnits(name, maxBytes);
    // Without a null, find gives npos and min keeps the whole text.
    if (text)
        text->resize(std::min(text->size(), text->find(u'\0')));
    return text;
}
