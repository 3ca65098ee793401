#include "platform/src/sync/NamedObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device.h"
#include "platform/errors.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/kernel/HostIo.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::size_t MappedBytes = 4096;
static_assert(sizeof(SyncState) <= MappedBytes);

class SharedWaitable final : public Waitable {
public:
    SharedWaitable(int fd, SyncState* state) : fd_(fd), state_(state) {}
    ~SharedWaitable() override
    {
        ::munmap(state_, MappedBytes);
        ::close(fd_); // drops this handle's share of the file lock
    }
    SyncState& State() override { return *state_; }

private:
    int fd_;
    SyncState* state_;
};

// A file name for an object name: letters, digits, "-" and "_" kept, every
// other byte of its UTF-8 written as %XX; long names end in a hash.
std::string FileNameFor(std::u16string_view name)
{
    std::string file = "sync-";
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : Utf16ToUtf8(name)) {
        hash = (hash ^ c) * 0x100000001b3ull;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        file += plain ? std::string(1, static_cast<char>(c)) : FormatNarrow("%%%02X", c);
    }
    if (file.size() > 200) {
        file = file.substr(0, 180) + FormatNarrow("~%016llx", static_cast<unsigned long long>(hash));
    }
    return file;
}

NamedOpen Failure(DWORD error)
{
    NamedOpen result;
    result.error = error;
    return result;
}

} // namespace

NamedOpen OpenNamedObject(SyncKind kind, std::u16string_view name, const std::function<void(SyncState&)>& setUp)
{
    fs::path folder = DeviceRuntimeFolder();
    // Creation and the first look at an object happen one process at a time.
    ExclusiveFileLock guard(folder / "names.lock");
    if (!guard.Held()) {
        return Failure(ErrorFromErrno(errno));
    }
    int fd = ::open((folder / FileNameFor(name)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Failure(ErrorFromErrno(errno));
    }
    bool existed = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!existed && (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, MappedBytes) != 0)) {
        int error = errno;
        ::close(fd);
        return Failure(ErrorFromErrno(error));
    }
    void* memory = ::mmap(nullptr, MappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        int error = errno;
        ::close(fd);
        return Failure(ErrorFromErrno(error));
    }
    auto* state = static_cast<SyncState*>(memory);
    if (!existed) {
        InitializeSyncState(*state, kind, true);
        setUp(*state);
    }
    ::flock(fd, LOCK_SH); // from exclusive when created; safe while the guard is held
    auto object = std::make_shared<SharedWaitable>(fd, state);
    if (state->magic != SyncMagic || state->kind != kind) {
        return Failure(ERROR_INVALID_HANDLE); // the name belongs to an object of another kind
    }
    NamedOpen result;
    result.object = std::move(object);
    result.existed = existed;
    return result;
}

} // namespace platform
