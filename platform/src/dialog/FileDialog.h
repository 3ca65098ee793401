// The file dialogs' window, and the caller's structure it reads and fills.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace dialog {

// How a file dialog ended: a file chosen (the structure filled), or not,
// with the extended error (0 when cancelled).
struct FileDialogEnd {
    bool chosen = false;
    DWORD error = 0;
};

FileDialogEnd RunFileDialog(OPENFILENAMEW& ofn, bool save);

// The text of lpstrFile as the caller left it, cut to nMaxFile characters.
std::u16string InitialText(const OPENFILENAMEW& ofn);
// Whether the chosen path and its name fit the caller's buffers with their
// terminators; when they do not, lpstrFile[0] becomes the characters the
// path needs.
bool HasRoomFor(OPENFILENAMEW& ofn, std::u16string_view path, std::u16string_view name);
// Writes the chosen path, its name and their offsets (they fit).
void StoreChoice(OPENFILENAMEW& ofn, std::u16string_view path, std::u16string_view name);
// Puts lpstrFile's first text back after a choice was refused.
void RestoreText(OPENFILENAMEW& ofn, std::u16string_view initial);

} // namespace dialog
