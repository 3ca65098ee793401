// GetOpenFileNameW and GetSaveFileNameW: the caller's structure, checked,
// read and filled, and the extended error.
#include <algorithm>
#include <limits>

#include "DialogState.h"
#include "FileDialog.h"

using namespace dialog;

namespace {

// Checks the caller's structure, runs the file dialog on it and keeps the resulting error for
// CommDlgExtendedError, separately for each thread. The functions in the dialog namespace read the
// initial text and write the results back. StoreChoice copies without measuring, so HasRoomFor
// must have accepted the same path and name first.
thread_local DWORD lastError = 0;

DWORD Check(const OPENFILENAMEW* ofn)
{
    if (!ofn || ofn->lStructSize < sizeof(OPENFILENAMEW))
        return CDERR_STRUCTSIZE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
        return CDERR_INITIALIZATION;
    if (ofn->Flags & OFN_ENABLEHOOK) {
        if (!(ofn->Flags & OFN_EXPLORER))
            return CDERR_INITIALIZATION;
        if (!ofn->lpfnHook)
            return CDERR_NOHOOK;
    }
    return 0;
}

void CopyText(LPWSTR buffer, std::u16string_view text)
{
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
}

BOOL Run(OPENFILENAMEW* ofn, bool save)
{
    lastError = Check(ofn);
    if (lastError)
        return FALSE;
    // The dialog works on the caller's own structure, so the filter index is put back when nothing
    // was chosen.
    const DWORD index = ofn->nFilterIndex;
    const FileDialogEnd end = RunFileDialog(*ofn, save);
    lastError = end.error;
    if (!end.chosen)
        ofn->nFilterIndex = index;
    return end.chosen ? TRUE : FALSE;
}

} // namespace

namespace dialog {

void SetCommonDialogError(DWORD error) { lastError = error; }

std::u16string InitialText(const OPENFILENAMEW& ofn)
{
    const LPCWSTR text = ofn.lpstrFile;
    // The search is bounded by the buffer size, so text without a terminator is taken whole.
    return std::u16string(text, std::find(text, text + ofn.nMaxFile, u'\0'));
}

bool HasRoomFor(OPENFILENAMEW& ofn, std::u16string_view path, std::u16string_view name)
{
    // The strict comparison leaves room for the terminator; the WORD limit is there because
    // StoreChoice keeps offsets into the path in WORD fields.
    const bool pathFits = path.size() < ofn.nMaxFile && path.size() <= std::numeric_limits<WORD>::max();
    // The first character carries the size needed, terminator included: a path of 300 characters
    // stores 301.
    if (!pathFits)
        ofn.lpstrFile[0] = static_cast<WCHAR>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
    return pathFits && (!ofn.lpstrFileTitle || name.size() < ofn.nMaxFileTitle);
}

void StoreChoice(OPENFILENAMEW& ofn, std::u16string_view path, std::u16string_view name)
{
    CopyText(ofn.lpstrFile, path);
    if (ofn.lpstrFileTitle)
        CopyText(ofn.lpstrFileTitle, name);
    // The name must be the tail of the path. For "\My Documents\a.txt" the name starts at 14 and
    // the extension at 16; without a dot the extension offset points at the terminator.
    const std::size_t offset = path.size() - name.size();
    const std::size_t dot = name.rfind(u'.');
    ofn.nFileOffset = static_cast<WORD>(offset);
    ofn.nFileExtension = static_cast<WORD>(dot == std::u16string_view::npos ? path.size() : offset + dot + 1);
}

void RestoreText(OPENFILENAMEW& ofn, std::u16string_view initial)
{
    if (initial.size() < ofn.nMaxFile)
        CopyText(ofn.lpstrFile, initial);
    else // it had no terminator
        std::copy(initial.begin(), initial.end(), ofn.lpstrFile);
}

} // namespace dialog

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) { return Run(ofn, false); }

BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) { return Run(ofn, true); }

DWORD CommDlgExtendedError() { return lastError; }
