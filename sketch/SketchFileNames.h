// The names around a sketch file: which format its extension chooses, the
// extension that matches a desktop format version, and the names of the
// workbook and the page images written beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where the extension of the file name starts (its last "."); npos when the
// file name has none. A "." in a folder name is not an extension.
std::size_t ExtensionStart(std::u16string_view path);
std::size_t ExtensionStart(std::string_view path);

// ".vn2", ".vn3" or ".vnf" in any letter case: the desktop format. Every
// other path, one without an extension too, is a pocket sketch.
bool IsDesktopSketchPath(std::u16string_view path);

// Gives the path the extension of the format code: ".vn2" for 24, ".vn3"
// for 32 (any letter case counts as matching). Other codes, and paths
// without an extension, stay as they are.
void FixSketchExtension(std::u16string& path, std::int32_t formatCode);

// The path with its extension replaced (appended when it has none).
std::u16string WithExtension(std::u16string_view path, std::u16string_view extension);

// The workbook beside a saved sketch: a ".vn2" or ".vn3" extension gives
// way to ".pxl", any other keeps its place before it.
std::u16string SpreadsheetPathFor(std::u16string_view sketchPath);

// The page images' common start: the path without the file's extension.
std::string PageImageBase(std::string_view sketchPath);
