// The file dialogs' types (the filter's pairs) and the names they accept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace dialog {

struct FileType {
    std::u16string text;
    std::vector<std::u16string> patterns;
};

// The pairs of a filter (null: none); a pair without its patterns is dropped.
std::vector<FileType> ParseFilter(LPCWSTR filter);
// Whether a file name matches one of the type's patterns.
bool Matches(const FileType& type, std::u16string_view name);
// The extension of the type's first pattern when it is a plain "*.ext"
// ("ext"); empty otherwise.
std::u16string ExtensionOf(const FileType& type);
// Whether the name has an extension (a ".").
bool HasExtension(std::u16string_view name);
// The text without the blanks at either end.
std::u16string_view Trimmed(std::u16string_view text);
// Whether the device's file system takes the name.
bool IsValidName(std::u16string_view name);

} // namespace dialog
