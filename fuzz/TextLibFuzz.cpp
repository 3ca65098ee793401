// Feeds arbitrary bytes to the reader of the text library file. A library
// that is accepted must write back to bytes that read again to the same
// entries, but for those whose text is empty: they are written with length
// 0, which reading skips.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/TextLib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::list<TextEntry> entries;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ReadTextLibrary(bytes, entries) != DataFileStatus::Read)
        return 0;
    std::list<TextEntry> again;
    const bool read = ReadTextLibrary(WriteTextLibrary(entries), again) == DataFileStatus::Read;
    entries.remove_if([](const TextEntry& entry) { return entry.text.empty(); });
    if (!read || again != entries)
        __builtin_trap();
    return 0;
}
