// The folders and files the file dialogs show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FileTypes.h"

namespace dialog {

// A folder the folder chooser offers: its device path, and its name
// indented by its depth.
struct FolderChoice {
    std::u16string path;
    std::u16string label;
};

// "\My Documents" (made when missing).
std::u16string DocumentsFolder();
// "\My Documents" and every folder below it, then the storage card and
// every folder on it when the card is in; each folder before its own, in
// name order.
std::vector<FolderChoice> DocumentFolders();
// The folder a path names, absolute or relative to "\My Documents",
// without a trailing backslash; empty when there is no such folder.
std::u16string ExistingFolder(std::u16string_view path);
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);
bool IsFolder(std::u16string_view path);
bool IsFile(std::u16string_view path);

// A file as the list shows it.
struct FileRow {
    std::u16string name;
    std::u16string date; // local, M/D/YY
    std::u16string size; // bytes, K or M
};

// The folder's files that match the type (every file without a type), in
// name order.
std::vector<FileRow> FilesIn(std::u16string_view folder, const FileType* type);

} // namespace dialog
