#include "formats/WholeFileWriter.h"

#include "formats/FileStream.h"
#include "platform/files.h"

bool WriteWholeFile(const std::u16string& path, const std::function<void(DesktopOutStream&)>& write)
{
    const std::u16string temporary = path + u".tmp";
    bool written = false;
    {
        FileOutStream out(temporary);
        if (!out.IsOpen())
            return false;
        write(out);
        written = out.Close();
    }
    // The platform's copy replaces a file whole or leaves it as it was, and
    // honours a read-only target; a move would refuse an existing target.
    const bool replaced = written && CopyFileW(temporary.c_str(), path.c_str(), FALSE);
    DeleteFileW(temporary.c_str());
    return replaced;
}
