// Feeds arbitrary bytes to the reader of the command line that a second
// start of the program hands over, as the data of its WM_COPYDATA, and the
// text read to the step that takes the file's name out of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "views/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer's own copy of the input has no room after it: a read past
    // what was sent is caught.
    const COPYDATASTRUCT copy{0, static_cast<DWORD>(size), const_cast<std::uint8_t*>(data)};
    const std::u16string line = HandedOverCommandLine(copy);
    if (line.size() > size / sizeof(char16_t) || line.find(u'\0') != std::u16string::npos)
        __builtin_trap();
    const std::u16string file = CommandLineFile(line);
    if (file.size() > line.size() || file.find(u'/') != std::u16string::npos)
        __builtin_trap();
    return 0;
}
