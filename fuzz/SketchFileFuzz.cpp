// Feeds arbitrary bytes to the sketch file reader as the contents of a
// compressed desktop sketch file; what is read is written back, so the
// writers see every state the reader accepts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/MemoryStream.h"
#include "formats/SketchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryInStream in(std::span<const std::uint8_t>(data, size));
    VNFile_VN2File root;
    if (ReadSketchFile(in, root) == SketchFileResult::kRead) {
        MemoryOutStream out;
        WriteSketchFile(out, root);
    }
    return 0;
}
