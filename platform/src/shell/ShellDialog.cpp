// Pocket PC dialogs: sized to the work area, the input panel lowered, a Done
// button in the title bar.
#include "TitleBar.h"
#include "WorkArea.h"
#include "platform/errors.h"
#include "platform/shell.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/window/WindowState.h"

namespace {

constexpr DWORD KnownFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN |
                             SHIDIF_FULLSCREENNOMENUBAR;
constexpr DWORD SizingFlags = SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;

// Where the flags put the dialog; the wider choice wins.
RECT DialogPlace(DWORD flags)
{
    if (flags & SHIDIF_FULLSCREENNOMENUBAR) {
        RECT place = shell::WorkArea();
        place.bottom = window::ScreenSize().cy;
        return place;
    }
    return (flags & SHIDIF_SIZEDLGFULLSCREEN) ? shell::WorkArea() : shell::VisibleDesktop();
}

} // namespace

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    if (!info || (info->dwMask & ~SHIDIM_FLAGS) || !IsWindow(info->hDlg))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const DWORD flags = (info->dwMask & SHIDIM_FLAGS) ? info->dwFlags : 0;
    if (flags & ~KnownFlags)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    shell::EnsureTitleBar();
    // The panel goes down first, so that the size above it is the whole work area.
    if (flags & SHIDIF_SIPDOWN)
        SHSipPreference(info->hDlg, SIP_DOWN);
    if (flags & SizingFlags) {
        const RECT place = DialogPlace(flags);
        MoveWindow(info->hDlg, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    }
    if (flags & SHIDIF_DONEBUTTON)
        shell::AddDoneButton(info->hDlg);
    return TRUE;
}
