// Feeds arbitrary bytes to the reader of the remembered area names, as the
// units of their registry value. The names read must write back to a value
// that reads again to the same names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/AreaNameLists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string units(size / sizeof(char16_t), u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    std::vector<std::u16string> names;
    AppendMultiString(units, names);
    std::vector<std::u16string> again;
    AppendMultiString(MultiStringOf(names), again);
    if (again != names)
        __builtin_trap();
    return 0;
}
