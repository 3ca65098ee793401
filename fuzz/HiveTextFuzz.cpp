// Feeds arbitrary bytes to the reader of the registry's hive files. A hive
// that is accepted must write back to text that reads again and writes the
// same once more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/registry/RegistryTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string fault;
    const auto hive = platform::ReadHiveText(std::string_view(reinterpret_cast<const char*>(data), size), fault);
    if (!hive)
        return 0;
    const std::string written = platform::WriteHiveText(*hive, u"HKEY_CURRENT_USER");
    const auto again = platform::ReadHiveText(written, fault);
    if (!again || platform::WriteHiveText(*again, u"HKEY_CURRENT_USER") != written)
        __builtin_trap();
    return 0;
}
