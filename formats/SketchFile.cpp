/*
 * Passes a whole sketch through memory in both directions: reading inflates into a buffer and
 * parses the root from there, writing encodes the root into a buffer and deflates that.
 */
#include "formats/SketchFile.h"

#include "formats/MemoryStream.h"
#include "formats/WholeStreamCompression.h"

SketchFileResult ReadSketchFile(DesktopInStream& file, VNFile_VN2File& root)
{
    MemoryOutStream inflated;
    if (InflateWholeStream(inflated, file, WholeStream::kRaw) != WholeStream::kSuccess) {
        return SketchFileResult::kNotCompressed;
    }
    // Has to outlive the stream below, which only views these bytes.
    const std::vector<std::uint8_t> bytes = inflated.Take();
    MemoryInStream in(bytes);
    VNFile_VN2File read;
    try {
        read.Read(in);
    } catch (const DesktopFormatError&) {
        return SketchFileResult::kDamaged;
    }
    // Tested before truncation, so that a newer file whose records seem to end early is still
    // reported as newer.
    if (read.GetVersion() > VNFile_VN2File::kNewestVersion) {
        return SketchFileResult::kNewerVersion;
    }
    // A version-0 root carries only its header: opening it would give an
    // empty sketch that the next save writes over the file.
    if (in.Truncated() || !VNFile_VN2File::HasContent(read.GetVersion())) {
        return SketchFileResult::kDamaged;
    }
    root = std::move(read);
    return SketchFileResult::kRead;
}

bool WriteSketchFile(DesktopOutStream& file, const VNFile_VN2File& root)
{
    MemoryOutStream plain;
    root.Write(plain);
    MemoryInStream in(plain.Bytes());
    return DeflateWholeStream(file, in, WholeStream::kRaw, WholeStream::kDefaultLevel) == WholeStream::kSuccess &&
           !file.Failed();
}
