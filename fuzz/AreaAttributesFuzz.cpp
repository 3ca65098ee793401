// Feeds arbitrary bytes to the reader of the area display attributes file.
// Attributes that are accepted must write back to bytes that read again to
// the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/AreaAttributeMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AreaAttributeMap::Entries entries;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ReadAreaAttributes(bytes, entries) != DataFileStatus::Read)
        return 0;
    const std::string written = WriteAreaAttributes(entries);
    AreaAttributeMap::Entries again;
    if (ReadAreaAttributes(written, again) != DataFileStatus::Read || WriteAreaAttributes(again) != written)
        __builtin_trap();
    return 0;
}
