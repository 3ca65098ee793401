/*
 * Shares top-level windows, window numbers and registered message names among the processes of one
 * device through files in its runtime folder. PublishWindow writes one file per window, holding
 * its owner, names and socket path; FindDeviceWindow and OtherProcessWindows read those files back
 * through LiveOther, which drops this process's own entries and deletes those of dead processes.
 * Window numbers come from a counter file in blocks, message numbers from the order of records in
 * an append-only file, and both files are changed under an exclusive flock. Block state and
 * publishing also rely on the window manager's lock.
 */
#include "DeviceWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device.h"
#include "Endpoints.h"
#include "platform/src/kernel/HostIo.h"

namespace fs = std::filesystem;

namespace window {

namespace {

// Numbers are reserved from the device in blocks, so that creating a window
// seldom touches a file.
constexpr DWORD IdsPerBlock = 256;
constexpr DWORD FirstDeviceId = 0x00010004; // each process's desktop has 0x00010000
constexpr std::size_t AtomCount = 0x4000;

// The unused part of this process's current block: next is the number to hand out, end is one step
// past the last. A default value is empty and forces a new block at the next request.
struct Reservation {
    fs::path folder;
    DWORD next = 0;
    DWORD end = 0;
};
Reservation reserved; // guarded by the window manager's lock

// An open file of the runtime folder, locked for this process while it lives.
class LockedFile {
public:
    explicit LockedFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // Waits until another holder lets go. A failure is only recorded, so users must ask Ok()
        // before relying on the descriptor or the lock.
        if (fd_.Get() >= 0 && ::flock(fd_.Get(), LOCK_EX) != 0)
            ok_ = false;
    }
    bool Ok() const { return fd_.Get() >= 0 && ok_; }
    int Fd() const { return fd_.Get(); }

private:
    platform::UniqueFd fd_;
    bool ok_ = true;
};

fs::path WindowFolder()
{
    // The result of mkdir is not looked at, since the folder usually exists already; a real
    // failure shows when a file in it cannot be opened.
    fs::path folder = DeviceRuntimeFolder() / "windows";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

fs::path WindowFile(const fs::path& folder, DWORD id)
{
    // Always eight lowercase hex digits, so 0x00010004 becomes "00010004". OtherProcessWindows
    // recognizes entries by that length.
    char name[16];
    std::snprintf(name, sizeof name, "%08x", id);
    return folder / name;
}

void Put32(std::string& out, std::uint32_t value)
{
    // Lowest byte first, the order Get32 expects: 0x00010004 is written as 04 00 01 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
}

// Reads the fields of a window file in turn; fails once anything is short.
class Reader {
public:
    explicit Reader(std::string data) : data_(std::move(data)) {}
    bool Ok() const { return ok_; }
    std::uint32_t Get32()
    {
        if (!Need(4))
            return 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
        at_ += 4;
        return value;
    }
    std::u16string GetText(std::uint32_t chars)
    {
        std::u16string text;
        // The count is widened before doubling; in 32 bits a corrupt count of 0x80000000 would
        // double to 0 and pass the check. Since the check comes first, a bad count never leads to
        // a large allocation.
        if (!Need(std::size_t{chars} * 2))
            return text;
        for (std::uint32_t i = 0; i < chars; ++i, at_ += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(data_[at_]) |
                                                 (static_cast<unsigned char>(data_[at_ + 1]) << 8)));
        return text;
    }
    std::string GetBytes(std::uint32_t count)
    {
        if (!Need(count))
            return {};
        std::string bytes = data_.substr(at_, count);
        at_ += count;
        return bytes;
    }

private:
    bool Need(std::size_t count)
    {
        // at_ never passes the end of the data, so the subtraction cannot wrap. Failure sticks:
        // every later read returns zero or empty, which lets callers read several fields and test
        // Ok() once.
        ok_ = ok_ && data_.size() - at_ >= count;
        return ok_;
    }
    std::string data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::optional<DeviceWindow> ReadWindowFile(const fs::path& path, DWORD id)
{
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string data;
    if (fd.Get() < 0 || !platform::ReadToEnd(fd.Get(), data))
        return std::nullopt;
    Reader reader(std::move(data));
    DeviceWindow window;
    window.id = id;
    // The order must match PublishWindow: five 32-bit fields, then class name, text and endpoint.
    // For the class "Edit", the text "Hi" and a 20-byte path the file holds 20 + 8 + 4 + 20 = 52
    // bytes.
    window.process = static_cast<pid_t>(reader.Get32());
    window.thread = reader.Get32();
    const std::uint32_t classChars = reader.Get32();
    const std::uint32_t textChars = reader.Get32();
    const std::uint32_t pathBytes = reader.Get32();
    window.className = reader.GetText(classChars);
    window.text = reader.GetText(textChars);
    window.endpoint = reader.GetBytes(pathBytes);
    if (!reader.Ok())
        return std::nullopt;
    return window;
}

// Another process's window; a dead process's entry is cleared away.
std::optional<DeviceWindow> LiveOther(const fs::path& path, DWORD id)
{
    std::optional<DeviceWindow> window = ReadWindowFile(path, id);
    if (!window || window->process == ::getpid())
        return std::nullopt;
    if (!ProcessAlive(window->process)) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return window;
}

} // namespace

bool ProcessAlive(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The command name sits in parentheses and may itself contain spaces or parentheses, so the
    // last ')' is the one that counts. In "42 (a) b) S 1" the state S stands two characters after
    // it. Z is a zombie and X a dead process.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

DWORD NewWindowId(WindowManager& manager)
{
    const fs::path folder = DeviceRuntimeFolder();
    // A changed runtime folder has its own counter, so the rest of the old block is dropped along
    // with it.
    if (folder != reserved.folder || reserved.next >= reserved.end) {
        LockedFile counter(folder / "window-numbers");
        std::uint32_t next = 0;
        std::size_t done = 0;
        // Without the counter file the number comes from this process's own sequence, and the
        // emptied reservation makes the next call try the file again. An empty new file is no
        // failure: pread returns 0 and next stays 0.
        if (!counter.Ok() || ::pread(counter.Fd(), &next, sizeof next, 0) < 0) {
            reserved = Reservation{};
            const DWORD id = manager.nextId;
            manager.nextId += 4;
            return id;
        }
        // Never below a number this process has handed out already.
        next = std::max({next, FirstDeviceId, manager.nextId});
        // Numbers go up in steps of four, so a block spans 256 * 4 = 0x400. Starting at
        // 0x00010004, the file is set to 0x00010404, where the next process begins. The file lock
        // is held from the read to the write, so two processes cannot take the same block.
        const std::uint32_t end = next + IdsPerBlock * 4;
        if (::lseek(counter.Fd(), 0, SEEK_SET) == 0)
            platform::WriteFully(counter.Fd(), &end, sizeof end, done);
        reserved = Reservation{folder, next, end};
    }
    const DWORD id = reserved.next;
    reserved.next += 4;
    // Keeps the process's own sequence above every number handed out, in case a later call has to
    // fall back to it.
    manager.nextId = std::max(manager.nextId, reserved.next);
    return id;
}

void ForgetReservedIds() { reserved = Reservation{}; }

void PublishWindow(WindowManager& manager, Window& window)
{
    // An entry is of use only with a socket to reach its thread, so the endpoint is opened first.
    // If that fails the window simply goes unpublished, or keeps its earlier entry.
    ThreadQueue* queue = manager.QueueOf(window.thread);
    if (!queue || !OpenEndpoint(manager, *queue))
        return;
    const std::string endpoint = queue->endpoint.string();
    std::string data;
    Put32(data, static_cast<std::uint32_t>(::getpid()));
    Put32(data, window.thread);
    Put32(data, static_cast<std::uint32_t>(window.windowClass->name.size()));
    Put32(data, static_cast<std::uint32_t>(window.text.size()));
    Put32(data, static_cast<std::uint32_t>(endpoint.size()));
    PutText(data, window.windowClass->name);
    PutText(data, window.text);
    data += endpoint;
    // Readers see the old entry or the new one, never half of it.
    const fs::path file = WindowFile(WindowFolder(), window.id);
    fs::path temporary = file;
    temporary += ".new";
    platform::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    // The temporary file lies in the same folder, so rename replaces the entry in one step. On
    // failure the earlier entry and window.published stay as they were.
    if (fd.Get() < 0 || !platform::WriteFully(fd.Get(), data) || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return;
    }
    window.published = file;
}

void WithdrawWindow(Window& window)
{
    if (window.published.empty())
        return;
    ::unlink(window.published.c_str());
    window.published.clear();
}

std::optional<DeviceWindow> FindDeviceWindow(HWND handle)
{
    const DWORD id = ToId(handle);
    // Numbers start at a multiple of four and step by four, so zero or any other remainder is
    // turned down without touching a file.
    if (!id || (id & 3))
        return std::nullopt;
    return LiveOther(WindowFile(WindowFolder(), id), id);
}

std::vector<DeviceWindow> OtherProcessWindows()
{
    std::vector<DeviceWindow> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(WindowFolder(), error)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const unsigned long id = std::strtoul(name.c_str(), &end, 16);
        // Passes over anything that is not exactly eight hex digits, such as the "00010004.new" of
        // a publication in progress.
        if (name.size() != 8 || *end)
            continue;
        if (std::optional<DeviceWindow> window = LiveOther(entry.path(), static_cast<DWORD>(id)))
            found.push_back(std::move(*window));
    }
    // Directory order is unspecified, hence the sort by number.
    std::sort(found.begin(), found.end(), [](const DeviceWindow& a, const DeviceWindow& b) { return a.id < b.id; });
    return found;
}

std::optional<UINT> DeviceMessageNumber(const std::u16string& upperName)
{
    LockedFile atoms(DeviceRuntimeFolder() / "atoms");
    std::string data;
    if (!atoms.Ok() || !platform::ReadToEnd(atoms.Fd(), data))
        return std::nullopt;
    // Records: the name's length in characters (32 bits), then its characters.
    Reader reader(data);
    // A record's place in the file is its number: the third one has index 2 and gives
    // WM_REGISTERED_FIRST + 2. Records must therefore never be removed or reordered. upperName has
    // to arrive in uppercase, or it would match no record and be added again.
    std::size_t index = 0;
    for (;; ++index) {
        const std::uint32_t chars = reader.Get32();
        if (!reader.Ok())
            break;
        const std::u16string name = reader.GetText(chars);
        if (!reader.Ok())
            return std::nullopt;
        if (Upper(name) == upperName)
            return static_cast<UINT>(WM_REGISTERED_FIRST + index);
    }
    // The index now equals the count of records. With 0x4000 of them the range is used up, and 0
    // says so, unlike the empty result for an unusable file.
    if (index >= AtomCount)
        return 0u;
    std::string record;
    Put32(record, static_cast<std::uint32_t>(upperName.size()));
    PutText(record, upperName);
    // Still under the file lock taken at the top, so no other process can add a record between the
    // search and this append, and the index stays true.
    if (::lseek(atoms.Fd(), 0, SEEK_END) < 0 || !platform::WriteFully(atoms.Fd(), record))
        return std::nullopt;
    return static_cast<UINT>(WM_REGISTERED_FIRST + index);
}

} // namespace window
