/*
 * Starts the help viewer on the file named in the user's registry settings, at the given anchor or
 * at the main contents. Without a readable registry value ShowHelp does nothing.
 */
#include "document/Help.h"

#include <algorithm>
#include <optional>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace {

// Longer values are no path; they are not read at all.
constexpr DWORD MaxHelpFileBytes = 64 * 1024;

// The text of the value "HelpFile", whatever its type.
std::optional<std::u16string> ReadHelpFile()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::u16string> text;
    DWORD size = 0;
    // The first query passes no buffer and only fetches the size in bytes; the second one reads
    // the data.
    if (RegQueryValueExW(key, u"HelpFile", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS
        && size <= MaxHelpFileBytes) {
        // The size is in bytes and the buffer in 16-bit units: 10 bytes give 5 units plus one
        // spare, which also makes room for an odd last byte.
        std::u16string buffer(size / 2 + 1, u'\0');
        DWORD read = size;
        if (RegQueryValueExW(key, u"HelpFile", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &read)
            == ERROR_SUCCESS) {
            buffer.resize(std::min<std::size_t>(read / 2, buffer.size()));
            // Cuts at the first NUL; without one, find returns npos and the whole text is kept.
            text = buffer.substr(0, buffer.find(u'\0'));
        }
    }
    RegCloseKey(key);
    return text;
}

} // namespace

std::u16string HelpCommandLine(const std::u16string& helpFile, const std::u16string& anchor)
{
    return u"file:" + helpFile + (anchor.empty() ? std::u16string(u"#Main_Contents") : anchor);
}

void ShowHelp(std::u16string anchor)
{
    const std::optional<std::u16string> helpFile = ReadHelpFile();
    if (!helpFile)
        return;
    std::u16string commandLine = HelpCommandLine(*helpFile, anchor);
    // CreateProcessW may write into the command line, so it gets a modifiable string of its own.
    PROCESS_INFORMATION info{};
    if (CreateProcessW(u"peghelp.exe", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &info)) {
        // Closing the handles does not end the viewer; it only gives up this process's references
        // to it.
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}
