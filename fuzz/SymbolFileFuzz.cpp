// Feeds arbitrary bytes to the symbol file reader. A file that is accepted
// must write back to bytes that read again to the same file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/DesktopSymbolFile.h"
#include "formats/MemoryStream.h"
#include "fuzz/WrittenBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VNFile_VNIcon file;
    MemoryInStream in(std::span<const std::uint8_t>(data, size));
    if (!ReadSymbolFile(in, file))
        return 0;
    const std::vector<std::uint8_t> written = WrittenBytes(file);
    VNFile_VNIcon again;
    MemoryInStream back(written);
    if (!ReadSymbolFile(back, again) || WrittenBytes(again) != written)
        __builtin_trap();
    return 0;
}
