/*
 * Converts lists of names to and from zero-separated registry data. Reading and writing each pair
 * a registry call with one of the two converters.
 */
#include "dialogs/AreaNameLists.h"

#include <optional>

#include "data/ProgramRegistry.h"
#include "platform/errors.h"
#include "platform/registry.h"

namespace {

// Far more names than anyone types; a larger value is not read.
constexpr DWORD MaxNamesBytes = 256 * 1024;

} // namespace

std::u16string MultiStringOf(const std::vector<std::u16string>& names)
{
    // Empty names are skipped because an empty entry would end the list early: "A", "", "B"
    // becomes A 0 B 0 0, five units.
    std::u16string data;
    for (const std::u16string& name : names) {
        if (name.empty())
            continue;
        data += name;
        data += u'\0';
    }
    data += u'\0';
    return data;
}

void AppendMultiString(std::u16string_view data, std::vector<std::u16string>& names)
{
    while (!data.empty()) {
        const std::size_t end = data.find(u'\0');
        const std::u16string_view name = data.substr(0, end);
        if (name.empty())
            return;
        names.emplace_back(name);
        // A last name without its zero unit is still kept.
        if (end == std::u16string_view::npos)
            return;
        data.remove_prefix(end + 1);
    }
}

void ReadAreaNames(const char16_t* value, std::vector<std::u16string>& names)
{
    if (const std::optional<std::u16string> data = ReadProgramUnits(value, MaxNamesBytes))
        AppendMultiString(*data, names);
}

void WriteAreaNames(const char16_t* value, const std::vector<std::u16string>& names)
{
    const ProgramKey key(KEY_WRITE);
    if (!key)
        return;
    const std::u16string data = MultiStringOf(names);
    // One unit is just the closing zero, meaning no names were left, so the value is deleted. The
    // size passed is in bytes, closing zero included.
    if (data.size() > 1)
        RegSetValueExW(key.Get(), value, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size() * sizeof(char16_t)));
    else
        RegDeleteValueW(key.Get(), value);
}
