// Opening programs and documents of the device, and its special folders.
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/strings.h"

namespace {

// The help viewer, started the way the help launcher starts it.
constexpr const WCHAR* HtmlViewer = u"\\Windows\\peghelp.exe";

// Compares the end of the path without regard to case, so "A.HTM" has the extension ".htm". The
// length test keeps substr from starting before the text.
bool HasExtension(std::u16string_view path, std::u16string_view extension)
{
    return path.size() >= extension.size() &&
           CompareNoCase(path.substr(path.size() - extension.size()), extension) == 0;
}

// False for a directory as well as for a path that does not exist.
bool IsFile(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct Document {
    std::u16string file;
    std::u16string anchor; // with its "#", or empty
};

// The whole text when it names a file; otherwise the part before its last
// "#" is the file and the rest the anchor.
Document SplitAnchor(std::u16string_view text)
{
    // "\Help\a.htm#top" splits into "\Help\a.htm" and "#top", while an existing file called
    // "a#b.htm" stays whole.
    const std::size_t hash = text.rfind(u'#');
    if (hash == std::u16string_view::npos || IsFile(std::u16string(text)))
        return Document{std::u16string(text), {}};
    return Document{std::u16string(text.substr(0, hash)), std::u16string(text.substr(hash))};
}

// Takes the command line by value because CreateProcessW wants a buffer it may write to.
BOOL Start(LPCWSTR program, std::u16string commandLine, SHELLEXECUTEINFOW& info)
{
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, info.lpDirectory, nullptr,
                        &process))
        return FALSE;
    CloseHandle(process.hThread);
    // With SEE_MASK_NOCLOSEPROCESS the process handle passes to the caller, who must close it;
    // otherwise it is closed here, which does not end the process.
    if (info.fMask & SEE_MASK_NOCLOSEPROCESS)
        info.hProcess = process.hProcess;
    else
        CloseHandle(process.hProcess);
    return TRUE;
}

} // namespace

// Runs an ".exe" directly and hands HTML documents to the viewer. A null verb counts as "open";
// any other verb is refused.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize < sizeof(SHELLEXECUTEINFOW) || !info->lpFile || !*info->lpFile ||
        (info->lpVerb && lstrcmpiW(info->lpVerb, u"open") != 0))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    // Cleared first, so a failed call, or one that did not ask for the handle, leaves no stale
    // value.
    info->hProcess = nullptr;
    const std::u16string_view file = info->lpFile;
    if (HasExtension(file, u".exe"))
        return Start(info->lpFile, info->lpParameters ? info->lpParameters : u"", *info);
    const Document document = SplitAnchor(file);
    // Existence is tested before the type: a missing "a.txt" gives ERROR_FILE_NOT_FOUND, an
    // existing one ERROR_NO_ASSOCIATION.
    if (!IsFile(document.file))
        return platform::Fail(ERROR_FILE_NOT_FOUND);
    if (!HasExtension(document.file, u".htm") && !HasExtension(document.file, u".html"))
        return platform::Fail(ERROR_NO_ASSOCIATION);
    // The anchor still has its "#", so the viewer gets, for example, "file:\Help\a.htm#top".
    return Start(HtmlViewer, u"file:" + document.file + document.anchor, *info);
}

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int folder, BOOL create)
{
    LPCWSTR name = folder == CSIDL_PERSONAL        ? u"\\My Documents"
                   : folder == CSIDL_WINDOWS       ? u"\\Windows"
                   : folder == CSIDL_PROGRAM_FILES ? u"\\Program Files"
                                                   : nullptr;
    if (!name || !path)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    // Creates the folder just when nothing has that name yet; if that fails, path stays untouched.
    if (create && GetFileAttributesW(name) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(name, nullptr))
        return FALSE;
    // The bound is MAX_PATH, so the caller's buffer must have room for that many units.
    lstrcpynW(path, name, MAX_PATH);
    return TRUE;
}
