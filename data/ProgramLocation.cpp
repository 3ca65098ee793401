/*
 * Finds the running program's path through the Windows API and derives its folder and version text
 * from it. ProgramDirectory and ProgramFileVersion both start from ProgramFilePath, and failures
 * come back as empty strings.
 */
#include "data/ProgramLocation.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/process.h"

std::int32_t FindLastOf(const std::u16string& text, const char16_t* set, std::uint32_t position, std::int32_t count)
{
    if (text.empty() || !set || count <= 0)
        return -1;
    const std::u16string_view characters(set, static_cast<std::size_t>(count));
    // The position is inclusive and clamped to the last character, so the largest value means from
    // the end. Counting with i-- > 0 lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = std::min<std::size_t>(position, text.size() - 1) + 1; i-- > 0;) {
        if (characters.find(text[i]) != std::u16string_view::npos)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::u16string ProgramFilePath()
{
    std::u16string buffer(1024, u'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result that fills the whole buffer may have been cut.
        if (length == 0 || length < buffer.size())
            break;
        buffer.assign(buffer.size() * 2, u'\0');
    }
    // After a failed call the buffer is still all nulls, so the result is empty.
    return buffer.substr(0, buffer.find(u'\0'));
}

std::u16string ProgramDirectory()
{
    std::u16string path = ProgramFilePath();
    const std::int32_t slash = FindLastOf(path, u"\\", static_cast<std::uint32_t>(-1), 1);
    if (slash < 0)
        return std::u16string(); // a bare name, which only a root folder holds
    // The backslash goes too: "C:\App\a.exe" becomes "C:\App".
    path.erase(static_cast<std::size_t>(slash));
    return path;
}

std::u16string ProgramFileVersion()
{
    const std::u16string path = ProgramFilePath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return std::u16string();
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(path.c_str(), handle, size, info.data()))
        return std::u16string();
    void* value = nullptr;
    UINT units = 0;
    if (!VerQueryValueW(info.data(), u"\\StringFileInfo\\040904b0\\FileVersion", &value, &units) || !value)
        return std::u16string();
    const std::u16string_view text(static_cast<const char16_t*>(value), units);
    // The value points into info, so it is copied out before that buffer is freed, up to its first
    // null if it has one.
    return std::u16string(text.substr(0, text.find(u'\0')));
}
