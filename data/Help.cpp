/*
 * Starts the help viewer as a separate process on the registry's HelpFile value plus an anchor,
 * and does not wait for it.
 */
#include "data/Help.h"

#include <optional>

#include "data/ProgramRegistry.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

// Longer values are no path; they are not read at all.
constexpr DWORD MaxHelpFileBytes = 64 * 1024;

} // namespace

std::u16string HelpCommandLine(const std::u16string& helpFile, const std::u16string& anchor)
{
    return u"file:" + helpFile + (anchor.empty() ? std::u16string(u"#Main_Contents") : anchor);
}

void ShowHelp(std::u16string anchor)
{
    const std::optional<std::u16string> helpFile = ReadProgramText(u"HelpFile", MaxHelpFileBytes);
    if (!helpFile)
        return;
    // CreateProcessW may write into its command line, so it needs a modifiable string.
    std::u16string commandLine = HelpCommandLine(*helpFile, anchor);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(u"peghelp.exe", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &info)) {
        // Closing these handles does not end the viewer; keeping them would leak two per call.
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}
