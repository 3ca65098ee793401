#include "formats/WholeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "formats/FileStream.h"
#include "platform/device.h"
#include "platform/files.h"

namespace {

// Waits until the file's bytes are on the disk.
bool ReachesDisk(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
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
    const std::u16string temporary = target + u".new";
    const std::filesystem::path hostTemporary = DevicePathToHost(temporary);
    if (hostTemporary.empty())
        return false;
    std::error_code error;
    if (write(temporary) && ReachesDisk(hostTemporary)) {
        std::filesystem::rename(hostTemporary, host, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(hostTemporary, error);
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
