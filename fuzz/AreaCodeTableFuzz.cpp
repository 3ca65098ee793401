// Feeds arbitrary bytes to the reader of the area-code table file. A table
// that is accepted must write back to bytes that read again to the same
// table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/AreaDefineTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VNFile_DATFile table;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ReadAreaCodeTable(bytes, table) != DataFileStatus::Read)
        return 0;
    const std::string written = WriteAreaCodeTable(table);
    VNFile_DATFile again;
    if (ReadAreaCodeTable(written, again) != DataFileStatus::Read || WriteAreaCodeTable(again) != written)
        __builtin_trap();
    return 0;
}
