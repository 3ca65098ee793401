// Starting device programs as host processes.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <thread>

#include "platform/device.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/src/files/DevicePaths.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/sync/SyncState.h"
#include "platform/strings.h"

// POSIX leaves this declaration to the program; ChildEnvironment() reads the list through it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Compared with the output of ProgramPath(), so a bare "peghelp.exe" matches as well as the full
// path.
constexpr const char16_t* HelpViewer = u"\\Windows\\peghelp.exe";

// Shared by all threads: both the programs and the launcher are read and written under the lock.
struct ProgramTable {
    std::mutex lock;
    std::map<std::u16string, fs::path> programs; // lower-case device path -> host executable
    ProcessLauncher launcher;
};

ProgramTable& Programs()
{
    // Allocated once and not destroyed, so calls made while the process shuts down still find a
    // valid table.
    static auto* table = new ProgramTable;
    return *table;
}

// The device path of a program as CreateProcessW is given it; empty when it cannot be one.
std::u16string ProgramPath(std::u16string_view application)
{
    std::u16string path(application);
    if (path.find_first_of(u"\\/") == std::u16string::npos) {
        path = u"\\Windows\\" + path; // a bare name is a program of the system folder
    }
    auto components = platform::SplitDevicePath(path);
    std::u16string joined;
    // A path that SplitDevicePath rejects gives an empty list, so the result stays empty and
    // CreateProcessW reports ERROR_FILE_NOT_FOUND.
    for (const auto& part : components ? *components : std::vector<std::u16string>{}) {
        joined += u"\\" + part;
    }
    return joined;
}

// Works on bytes, so a UTF-8 "é" becomes "%C3%A9" and a space "%20". The slash stays plain to keep
// a path's structure.
std::string PercentEncoded(std::string_view text)
{
    std::string out;
    // Unsigned, because a negative char would be widened and print more than two hex digits.
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos;
        out += plain ? std::string(1, static_cast<char>(c)) : FormatNarrow("%%%02X", c);
    }
    return out;
}

fs::path RegisteredProgram(const std::u16string& program)
{
    auto& table = Programs();
    std::lock_guard guard(table.lock);
    auto found = table.programs.find(ToLowerText(program));
    // The path is copied out while the lock is held; a later registration cannot change what the
    // caller has.
    return found == table.programs.end() ? fs::path() : found->second;
}

// A program file of the device that is a host executable (after its links):
// what an installation puts into the device folder.
fs::path InstalledProgram(const std::u16string& program)
{
    fs::path host = DevicePathToHost(program);
    std::error_code error;
    if (host.empty() || !fs::is_regular_file(host, error) || ::access(host.c_str(), X_OK) != 0) {
        return {};
    }
    return host;
}

// The caller's environment, with the device named: a program started from
// the device runs in the same device.
std::vector<std::string> ChildEnvironment()
{
    constexpr std::string_view deviceVariable = "VELUMAR_DEVICE=";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        // The prefix includes the "=", so a variable whose name is merely longer is kept. Dropping
        // the old entry leaves one definition in the child's list.
        if (std::string_view(*entry).substr(0, deviceVariable.size()) != deviceVariable) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back(std::string(deviceVariable) + DeviceFolder().string());
    return variables;
}

// The host arguments that start a device program; empty when it is unknown.
std::vector<std::string> HostArguments(const std::u16string& program, std::u16string_view commandLine)
{
    // The help viewer is decided first, so a registration under the same path has no effect. After
    // it a registered program wins over an installed file.
    if (CompareNoCase(program, HelpViewer) == 0) {
        return HelpViewerArguments(commandLine);
    }
    fs::path executable = RegisteredProgram(program);
    if (executable.empty()) {
        executable = InstalledProgram(program);
    }
    if (executable.empty()) {
        return {};
    }
    std::vector<std::string> arguments{executable.string()};
    if (!commandLine.empty()) {
        // The whole command line becomes one argument and is not split at spaces: "a b" arrives as
        // argv[1] equal to "a b".
        arguments.push_back(Utf16ToUtf8(commandLine));
    }
    return arguments;
}

// Starts the host program; the completion is signalled when it ends.
bool Spawn(const std::vector<std::string>& arguments, const std::shared_ptr<platform::Completion>& end, pid_t& pid)
{
    // These pointers borrow from the strings in arguments and variables, which must stay unchanged
    // until posix_spawnp returns. Both arrays end with a null pointer, as the call requires.
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = ChildEnvironment();
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // An argument vector, never a shell: the command line comes from settings and callers.
    int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
    if (error != 0) {
        SetLastError(platform::ErrorFromErrno(error));
        return false;
    }
    // One waiting thread per child reaps it, so no zombie remains. It holds its own reference to
    // the completion, which therefore outlives handles the caller closes early.
    std::thread([pid, end] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal has no exit status of its own and is reported as 1.
        end->End(WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1);
    }).detach();
    return true;
}

} // namespace

std::vector<std::string> HelpViewerArguments(std::u16string_view commandLine)
{
    constexpr std::u16string_view scheme = u"file:";
    if (commandLine.substr(0, scheme.size()) != scheme) {
        return {};
    }
    std::u16string_view rest = commandLine.substr(scheme.size());
    std::size_t hash = rest.find(u'#');
    // Without a "#", hash is npos and substr takes the whole rest.
    std::u16string_view file = rest.substr(0, hash);
    fs::path host = DevicePathToHost(file);
    std::error_code error;
    if (host.empty() || !fs::is_regular_file(host, error)) {
        return {};
    }
    std::string uri = "file://" + PercentEncoded(host.string());
    if (hash != std::u16string_view::npos) {
        // Added outside PercentEncoded(), which would turn the separator into "%23".
        uri += '#';
        uri += PercentEncoded(Utf16ToUtf8(rest.substr(hash + 1)));
    }
    return {"xdg-open", uri};
}

// A second registration of the same path, in whatever letter case, replaces the first.
void RegisterDeviceProgram(std::u16string_view devicePath, const fs::path& hostExecutable)
{
    auto& table = Programs();
    std::lock_guard guard(table.lock);
    table.programs[ToLowerText(ProgramPath(devicePath))] = hostExecutable;
}

// Returns the launcher that was set before, so a caller can put it back. Setting an empty one
// makes CreateProcessW start host processes again.
ProcessLauncher SetProcessLauncher(ProcessLauncher launcher)
{
    auto& table = Programs();
    std::lock_guard guard(table.lock);
    std::swap(table.launcher, launcher);
    return launcher;
}

// The unnamed parameters are ignored: the child gets ChildEnvironment() and inherits the working
// directory.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                    PROCESS_INFORMATION* info)
{
    if (application == nullptr || *application == u'\0') {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    std::u16string program = ProgramPath(application);
    std::u16string_view line = commandLine ? std::u16string_view(commandLine) : std::u16string_view();
    if (program.empty()) {
        return platform::Fail(ERROR_FILE_NOT_FOUND);
    }
    // Copied so that it runs without the lock; a launcher that registers or starts a program
    // itself would otherwise deadlock on the mutex.
    ProcessLauncher launcher;
    {
        auto& table = Programs();
        std::lock_guard guard(table.lock);
        launcher = table.launcher;
    }
    auto end = std::make_shared<platform::Completion>();
    pid_t pid = 0;
    if (launcher) {
        if (!launcher(program, line)) {
            return platform::Fail(ERROR_FILE_NOT_FOUND);
        }
        // A launcher's program counts as ended with code 0 once the launcher returns, and its
        // process id stays 0.
        end->End(0);
    } else {
        std::vector<std::string> arguments = HostArguments(program, line);
        if (arguments.empty()) {
            return platform::Fail(ERROR_FILE_NOT_FOUND);
        }
        if (!Spawn(arguments, end, pid)) {
            // Spawn() has already set the last error, so it is not replaced here.
            return FALSE;
        }
    }
    if (info) {
        // Both handles refer to the same completion, so the thread handle ends together with the
        // process handle.
        info->hProcess = platform::InsertHandle(end);
        info->hThread = platform::InsertHandle(end);
        info->dwProcessId = static_cast<DWORD>(pid);
        info->dwThreadId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    // Either handle from CreateProcessW is accepted, since both name a Completion.
    auto end = platform::HandleObject<platform::Completion>(process);
    if (!end || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = end->ExitCode();
    return TRUE;
}
