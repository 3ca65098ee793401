/*
 * Reads and writes the keypad's settings as values under the program's registry key. Readers open
 * the key for reading and report a missing key as no setting, while writers share WriteValue,
 * which creates the key when needed.
 */
#include "keypadcore/LayoutRegistry.h"

#include "platform/errors.h"
#include "platform/registry.h"
#include "windowframework/ProgramKey.h"

namespace {

constexpr const char16_t* LayoutNameValue = u"Keyboard Layout";

bool WriteValue(const char16_t* name, DWORD type, const BYTE* data, DWORD size)
{
    const ProgramKey settings(KEY_ALL_ACCESS, KeyOpening::MadeIfMissing);
    return settings && RegSetValueExW(settings.Get(), name, 0, type, data, size) == ERROR_SUCCESS;
}

} // namespace

std::u16string ReadLayoutName()
{
    const ProgramKey settings(KEY_READ);
    if (!settings)
        return {};
    // Room for 63 characters and a terminator. Longer text makes the query fail, which gives an
    // empty name.
    char16_t buffer[MaxLayoutNameLength + 1] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof(buffer);
    if (RegQueryValueExW(settings.Get(), LayoutNameValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    // The stored text may lack its terminator: stop at the data's end.
    std::u16string name(buffer, size / sizeof(char16_t));
    // The size reported by the registry normally counts the terminator, which must not stay in the
    // string or comparisons with layout names would fail.
    const std::size_t end = name.find(u'\0');
    if (end != std::u16string::npos)
        name.resize(end);
    return name;
}

bool WriteLayoutName(const std::u16string& name)
{
    // The size is in bytes and includes the terminator: Blue Layout has 11 characters, so 24 bytes
    // are written.
    return WriteValue(LayoutNameValue, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                      static_cast<DWORD>((name.size() + 1) * sizeof(char16_t)));
}

bool ReadLayoutColors(const std::u16string& layoutName, LayoutColorBytes& out)
{
    const ProgramKey settings(KEY_READ);
    if (!settings)
        return false;
    // Read into a local first, so that a failure leaves the caller's bytes untouched.
    LayoutColorBytes bytes{};
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(bytes.size());
    if (RegQueryValueExW(settings.Get(), layoutName.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS ||
        type != REG_BINARY || size != bytes.size())
        return false;
    out = bytes;
    return true;
}

bool WriteLayoutColors(const std::u16string& layoutName, const LayoutColorBytes& colors)
{
    return WriteValue(layoutName.c_str(), REG_BINARY, colors.data(), static_cast<DWORD>(colors.size()));
}
