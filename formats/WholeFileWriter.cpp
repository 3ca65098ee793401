#include "formats/WholeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "formats/FileStream.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

// Waits until the file's bytes are on the disk, whatever the writer did.
bool ReachesDisk(const std::u16string& file)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool synced = FlushFileBuffers(handle);
    return CloseHandle(handle) && synced;
}

// Makes a new empty file beside the target under a name no file has, so
// that the writer never touches a file of the user's: the target's name, a
// random part and ".tmp". Empty when none could be made.
std::u16string ReserveTemporary(const std::u16string& target)
{
    constexpr int Attempts = 16;
    std::random_device random;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::u16string name = target + Utf8ToUtf16(FormatNarrow(".%08x.tmp", static_cast<unsigned>(random())));
        // The device finds a file of the name in any letter case.
        const std::filesystem::path host = DevicePathToHost(name);
        std::error_code error;
        if (host.empty() || std::filesystem::exists(host, error) || error)
            continue;
        const int descriptor = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            ::close(descriptor);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

// The platform refuses to write over a read-only file; a rename would not.
bool MayReplace(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

} // namespace

bool WriteFileReplacing(std::u16string_view path, const std::function<bool(const std::u16string& temporary)>& write)
{
    const std::u16string target(path);
    const std::filesystem::path host = DevicePathToHost(target);
    if (host.empty() || !MayReplace(target))
        return false;
    const std::u16string temporary = ReserveTemporary(target);
    if (temporary.empty())
        return false;
    if (write(temporary) && ReachesDisk(temporary) &&
        MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    std::error_code error;
    std::filesystem::remove(DevicePathToHost(temporary), error);
    return false;
}

bool WriteWholeFile(const std::u16string& path, const std::function<void(DesktopOutStream&)>& write)
{
    return WriteFileReplacing(path, [&write](const std::u16string& temporary) {
        FileOutStream out(temporary);
        if (!out.IsOpen())
            return false;
        write(out);
        return out.Close();
    });
}
