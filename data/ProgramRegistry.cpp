/*
 * Reads a value of the program's key in two steps, first its size and then its bytes, and turns
 * the bytes into UTF-16 units or into a text cut at the first zero.
 */
#include "data/ProgramRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"

std::optional<std::u16string> ReadProgramUnits(const char16_t* name, DWORD maxBytes)
{
    const ProgramKey key(KEY_READ);
    if (!key)
        return std::nullopt;
    std::optional<std::u16string> units;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size <= maxBytes) {
        std::vector<BYTE> bytes(size);
        DWORD read = size;
        if (RegQueryValueExW(key.Get(), name, nullptr, nullptr, bytes.data(), &read) == ERROR_SUCCESS) {
            // Data that shrank between the two queries counts by what was read; 7 bytes give 3
            // units.
            units.emplace(std::min(read, size) / 2, u'\0');
            for (std::size_t i = 0; i < units->size(); ++i)
                (*units)[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    }
    return units;
}

std::optional<std::u16string> ReadProgramText(const char16_t* name, DWORD maxBytes)
{
    std::optional<std::u16string> text = ReadProgramUnits(name, maxBytes);
    // Without a zero unit find gives npos, and min keeps the whole length.
    if (text)
        text->resize(std::min(text->size(), text->find(u'\0')));
    return text;
}
