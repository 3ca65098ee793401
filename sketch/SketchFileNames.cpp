/*
 * Finds, tests and swaps the extension of a path as text alone; no file is touched. One backward
 * scan gives the position of the last "." in the file name, or npos, and serves both the UTF-16
 * and the narrow overload. The tests compare from that position on, and the replacements cut there
 * and append.
 */
#include "sketch/SketchFileNames.h"

namespace {

template <typename Char>
std::size_t ExtensionStartOf(std::basic_string_view<Char> path)
{
    // The test precedes the decrement, so i runs from the last character down to 0 and an empty
    // path skips the loop.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == Char('.'))
            return i;
        if (path[i] == Char('\\') || path[i] == Char('/'))
            break;
    }
    return path.npos;
}

// The extension compared in any letter case, as the lists of every letter
// case variant of the desktop extensions do.
bool ExtensionIs(std::u16string_view path, std::u16string_view lowerExtension)
{
    const std::size_t start = ExtensionStart(path);
    // Equal lengths keep the loop below inside path: ".vn2x" has five characters against four and
    // fails here.
    if (start == path.npos || path.size() - start != lowerExtension.size())
        return false;
    for (std::size_t i = 0; i < lowerExtension.size(); ++i) {
        char16_t c = path[start + i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lowerExtension[i])
            return false;
    }
    return true;
}

} // namespace

std::size_t ExtensionStart(std::u16string_view path)
{
    return ExtensionStartOf(path);
}

std::size_t ExtensionStart(std::string_view path)
{
    return ExtensionStartOf(path);
}

bool IsDesktopSketchPath(std::u16string_view path)
{
    return ExtensionIs(path, u".vn2") || ExtensionIs(path, u".vn3") || ExtensionIs(path, u".vnf");
}

void FixSketchExtension(std::u16string& path, std::int32_t formatCode)
{
    if (ExtensionStart(path) == path.npos)
        return;
    if (formatCode == 24 && !ExtensionIs(path, u".vn2"))
        path = WithExtension(path, u".vn2");
    else if (formatCode == 32 && !ExtensionIs(path, u".vn3"))
        path = WithExtension(path, u".vn3");
}

std::u16string WithExtension(std::u16string_view path, std::u16string_view extension)
{
    std::u16string result(path.substr(0, ExtensionStart(path)));
    result += extension;
    return result;
}

std::u16string SpreadsheetPathFor(std::u16string_view sketchPath)
{
    if (ExtensionIs(sketchPath, u".vn2") || ExtensionIs(sketchPath, u".vn3"))
        return WithExtension(sketchPath, u".pxl");
    // "plan.vnf" becomes "plan.vnf.pxl".
    return std::u16string(sketchPath) + u".pxl";
}

std::string PageImageBase(std::string_view sketchPath)
{
    return std::string(sketchPath.substr(0, ExtensionStart(sketchPath)));
}
