// The device's modules, their file names and version texts; the system version.
#include <algorithm>
#include <cstring>
#include <optional>
#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/process.h"
#include "platform/src/files/DevicePaths.h"
#include "platform/strings.h"

namespace {

// The file name carries no folder. An empty version makes the version calls treat the module as
// having no version block.
struct Module {
    std::u16string fileName;
    std::u16string fileVersion;
};

// Module handles look like load addresses: 0x400000, 0x410000, ...
constexpr std::uintptr_t FirstModule = 0x400000;
constexpr std::uintptr_t ModuleStep = 0x10000;

// The lock guards both the list and the program's index, which stays SIZE_MAX until a program is
// registered or first asked for.
struct ModuleTable {
    std::mutex lock;
    std::vector<Module> modules;
    std::size_t program = SIZE_MAX;
};

// The table is never freed, so calls made while static objects are destroyed at exit still find
// it.
ModuleTable& Modules()
{
    static auto* table = new ModuleTable;
    return *table;
}

// Index 2 gives 0x400000 + 2 * 0x10000 = 0x420000. Entries are neither removed nor reordered, so a
// handle keeps naming the same module.
HMODULE HandleOf(std::size_t index) { return reinterpret_cast<HMODULE>(FirstModule + index * ModuleStep); }

// The caller must hold the table's lock. A name already present, in whatever case, gets the new
// version but keeps its index, its handle and its first spelling.
std::size_t Add(ModuleTable& table, std::u16string_view fileName, std::u16string_view fileVersion)
{
    for (std::size_t i = 0; i < table.modules.size(); ++i) {
        if (CompareNoCase(table.modules[i].fileName, fileName) == 0) {
            table.modules[i].fileVersion = fileVersion;
            return i;
        }
    }
    table.modules.push_back(Module{std::u16string(fileName), std::u16string(fileVersion)});
    return table.modules.size() - 1;
}

// The module a handle names (null: the program); nullopt when unknown.
std::optional<Module> ModuleOf(HMODULE handle)
{
    auto& table = Modules();
    std::lock_guard guard(table.lock);
    if (handle == nullptr) {
        // Nobody has registered a program yet, so a default one without a version takes its place.
        if (table.program == SIZE_MAX) {
            table.program = Add(table, DEFAULT_PROGRAM_FILE, u"");
        }
        return table.modules[table.program];
    }
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    // A value below FirstModule wraps round here, but the next test rejects it before the index is
    // used. A value between two steps, such as 0x418000, is rejected by its remainder.
    std::size_t index = (value - FirstModule) / ModuleStep;
    if (value < FirstModule || (value - FirstModule) % ModuleStep != 0 || index >= table.modules.size()) {
        return std::nullopt;
    }
    // A copy, so the caller can read it after the lock is released.
    return table.modules[index];
}

std::u16string DevicePathOf(const Module& module) { return std::u16string(PROGRAM_FOLDER) + u"\\" + module.fileName; }

// The device path in one spelling: components joined by "\".
std::u16string Normalised(std::u16string_view path)
{
    // When the path cannot be split the result is empty, which equals no module's path.
    auto components = platform::SplitDevicePath(path);
    std::u16string joined;
    for (const auto& part : components ? *components : std::vector<std::u16string>{}) {
        joined += u"\\" + part;
    }
    return joined;
}

// Compares the whole device path without regard to case, so the folder must match too, unlike in
// GetModuleHandleW.
std::optional<Module> ModuleAt(LPCWSTR path)
{
    if (path == nullptr) {
        return std::nullopt;
    }
    std::u16string wanted = Normalised(path);
    auto& table = Modules();
    std::lock_guard guard(table.lock);
    for (const auto& module : table.modules) {
        if (CompareNoCase(DevicePathOf(module), wanted) == 0) {
            return module;
        }
    }
    return std::nullopt;
}

// The version block: "VELV", its size in bytes, then pairs of zero-terminated
// UTF-16 texts (key, value).
constexpr char BlockMagic[4] = {'V', 'E', 'L', 'V'};
constexpr const char16_t* FileVersionKey = u"\\StringFileInfo\\040904b0\\FileVersion";
constexpr const char16_t* ProductVersionKey = u"\\StringFileInfo\\040904b0\\ProductVersion";

// Both keys carry the same version text. The size query and the fill both build their texts here,
// so their sizes agree.
std::u16string BlockTexts(const Module& module)
{
    std::u16string texts;
    for (const char16_t* key : {FileVersionKey, ProductVersionKey}) {
        // The zeros are appended as characters and so count in the string's size.
        texts += std::u16string(key) + u'\0' + module.fileVersion + u'\0';
    }
    return texts;
}

} // namespace

HMODULE RegisterModule(std::u16string_view fileName, std::u16string_view fileVersion, ModuleKind kind)
{
    auto& table = Modules();
    std::lock_guard guard(table.lock);
    std::size_t index = Add(table, fileName, fileVersion);
    // A later program takes over the null handle; the earlier one stays in the table under its own
    // handle.
    if (kind == ModuleKind::Program) {
        table.program = index;
    }
    return HandleOf(index);
}

HMODULE GetModuleHandleW(LPCWSTR name)
{
    if (name == nullptr) {
        ModuleOf(nullptr); // makes sure the program is known
        auto& table = Modules();
        // Locked only after ModuleOf has released the same mutex; std::mutex is not recursive, so
        // calling it under this guard would deadlock.
        std::lock_guard guard(table.lock);
        return HandleOf(table.program);
    }
    std::u16string_view wanted(name);
    // Only the part after the last slash of either kind counts: a path into another folder still
    // finds a module of that name.
    std::size_t slash = wanted.find_last_of(u"\\/");
    std::u16string_view fileName = slash == std::u16string_view::npos ? wanted : wanted.substr(slash + 1);
    auto& table = Modules();
    std::lock_guard guard(table.lock);
    for (std::size_t i = 0; i < table.modules.size(); ++i) {
        if (CompareNoCase(table.modules[i].fileName, fileName) == 0) {
            return HandleOf(i);
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE handle, LPWSTR buffer, DWORD size)
{
    auto module = ModuleOf(handle);
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::u16string path = DevicePathOf(*module);
    // Keeps one unit for the terminator. A size of 5 and a longer path copy 4 units, end them with
    // a zero and return 5 with the error set; a path that fits returns its length without the
    // terminator.
    std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::copy_n(path.begin(), copied, buffer);
    buffer[copied] = u'\0';
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}

DWORD GetFileVersionInfoSizeW(LPCWSTR path, DWORD* handle)
{
    if (handle) {
        *handle = 0;
    }
    auto module = ModuleAt(path);
    if (!module || module->fileVersion.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // Eight bytes of header, then two per UTF-16 unit. For version "1.0" the pairs take 41 and 44
    // units, so the block is 8 + 85 * 2 = 178 bytes.
    return static_cast<DWORD>(8 + BlockTexts(*module).size() * 2);
}

BOOL GetFileVersionInfoW(LPCWSTR path, DWORD, DWORD size, void* data)
{
    auto module = ModuleAt(path);
    if (!module || module->fileVersion.empty() || data == nullptr) {
        // An unknown path reports a missing file; a known module with no version, or a null
        // buffer, reports a bad parameter.
        SetLastError(module ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::u16string texts = BlockTexts(*module);
    auto total = static_cast<DWORD>(8 + texts.size() * 2);
    if (size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* bytes = static_cast<BYTE*>(data);
    std::memcpy(bytes, BlockMagic, 4);
    // The stored size tells VerQueryValueW where the texts end, as it is given no length.
    std::memcpy(bytes + 4, &total, 4);
    std::memcpy(bytes + 8, texts.data(), texts.size() * 2);
    return TRUE;
}

BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, void** value, UINT* length)
{
    if (block == nullptr || subBlock == nullptr || value == nullptr || length == nullptr ||
        std::memcmp(block, BlockMagic, 4) != 0) {
        return FALSE;
    }
    DWORD total = 0;
    std::memcpy(&total, static_cast<const BYTE*>(block) + 4, 4);
    const auto* units = reinterpret_cast<const char16_t*>(static_cast<const BYTE*>(block) + 8);
    std::u16string_view texts(units, (total - 8) / 2);
    for (std::size_t at = 0; at < texts.size();) {
        std::size_t keyEnd = texts.find(u'\0', at);
        // A missing key end is passed on as npos, so one test below covers both a cut-off key and
        // a cut-off value.
        std::size_t valueEnd = keyEnd == std::u16string_view::npos ? keyEnd : texts.find(u'\0', keyEnd + 1);
        if (valueEnd == std::u16string_view::npos) {
            break;
        }
        // The value points into the caller's block and lives only as long as that does. Its length
        // counts the terminator: "1.0" gives 4.
        if (CompareNoCase(texts.substr(at, keyEnd - at), subBlock) == 0) {
            *value = const_cast<char16_t*>(units + keyEnd + 1);
            *length = static_cast<UINT>(valueEnd - keyEnd);
            return TRUE;
        }
        // Steps over the value's terminator to the next key.
        at = valueEnd + 1;
    }
    return FALSE;
}

BOOL GetVersionExW(OSVERSIONINFOW* info)
{
    // The caller must fill in the size first; a larger structure is accepted too.
    if (info == nullptr || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 20;
    info->dwBuildNumber = 0;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
