// Desktop sketch files as a whole: the root record's encoding, compressed
// with raw deflate.
#pragma once

#include "formats/DesktopSketch.h"
#include "formats/DesktopStream.h"

enum class SketchFileResult {
    kRead,
    // Not a raw deflate stream, or one that was cut off or is too large.
    kNotCompressed,
    // The records are damaged or end early, or the version is 0.
    kDamaged,
    // Written by a newer desktop program.
    kNewerVersion,
};

// Inflates the whole file and reads the root from it. root is replaced
// only when the file was read completely; otherwise it stays as it was.
SketchFileResult ReadSketchFile(DesktopInStream& file, VNFile_VN2File& root);

// Writes the root into memory and deflates it into file; false when the
// compression or a write failed.
bool WriteSketchFile(DesktopOutStream& file, const VNFile_VN2File& root);
