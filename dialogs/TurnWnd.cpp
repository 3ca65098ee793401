/*
 * Runs a dialog that takes a distance and a left or right turn, the turn given as either of two
 * angles that add up to 180 degrees. Typing in an angle field writes the caller's record at once,
 * while distance and side are stored only on OK, so Open keeps a copy to put back. A spin click
 * arrives as two messages: the notification gives the direction, then the scroll message makes the
 * step. The rewritten field reports its change as if typed, and the flag set in ShowAngle keeps
 * the two fields from answering each other.
 */
#include "dialogs/TurnWnd.h"

#include "data/Help.h"
#include "dialogs/DialogNumbers.h"
#include "geometry/Numeric.h"
#include "platform/dialog.h"
#include "platform/shell.h"

namespace {

constexpr double StraightAngle = 180;

} // namespace

TurnWnd::TurnWnd(TurnRecord* data, const SKETCH_SETTINGS& settings, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), data(data), settings(&settings)
{
    // The template holds the shell's input-panel control.
    SHInitExtraControls();
}

TurnWnd::~TurnWnd() = default;

std::int32_t TurnWnd::GetResult()
{
    return result;
}

std::int32_t TurnWnd::Open(HWND parent)
{
    if (data)
        incoming = *data;
    const std::int32_t ended = RunDialogResource(Template, parent);
    // Any ending without OK restores the copy, because Accept is the one place that sets result to
    // 1.
    if (data && result != 1)
        *data = incoming;
    return ended;
}

LRESULT TurnWnd::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the focus is set
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The sign of iDelta is kept for Step, since the scroll message that follows does not
        // carry the direction.
        if (change && change->hdr.code == UDN_DELTAPOS &&
            (change->hdr.idFrom == DeflectionSpin || change->hdr.idFrom == InteriorSpin))
            stepUp = change->iDelta >= 1;
        return FALSE;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (LOWORD(wParam) == SB_THUMBPOSITION)
            Step(hwnd, reinterpret_cast<HWND>(lParam));
        return FALSE;
    default:
        return FALSE;
    }
}

void TurnWnd::Initialise(HWND hwnd)
{
    SHINITDLGINFO shell{SHIDIM_FLAGS, hwnd, SHIDIF_SIPDOWN};
    SHInitDialog(&shell);
    if (!data)
        return;
    const std::int32_t decimals = settings->decimalPlaces;
    DialogNumberText(GetDlgItem(hwnd, DistanceField), RoundToDecimals(data->length, decimals), decimals);
    // Only -1 selects right; a record holding 0 opens as left, and OK then stores 1.
    CheckRadioButton(hwnd, LeftButton, RightButton, data->turn == -1 ? RightButton : LeftButton);
    // ShowAngle holds off the change handlers, so filling the fields does not write the
    // two-decimal text back into the angle.
    ShowAngle(hwnd, DeflectionField, data->angle);
    SendDlgItemMessageW(hwnd, DeflectionSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, DeflectionField)),
                        0);
    // The low word is the upper limit, 180, and the high word the lower, 0; swapped, the arrows
    // would count the other way.
    SendDlgItemMessageW(hwnd, DeflectionSpin, UDM_SETRANGE, 0, MAKELONG(180, 0));
    ShowAngle(hwnd, InteriorField, StraightAngle - data->angle);
    SendDlgItemMessageW(hwnd, InteriorSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, InteriorField)), 0);
    SendDlgItemMessageW(hwnd, InteriorSpin, UDM_SETRANGE, 0, MAKELONG(180, 0));
    HWND focus = GetDlgItem(hwnd, data->length == 0 ? DistanceField : DeflectionField);
    SetFocus(focus);
    SendMessageW(focus, EM_SETSEL, 0, -1);
}

LRESULT TurnWnd::Command(HWND hwnd, int id, int code)
{
    switch (id) {
    case IDOK:
        Accept(hwnd);
        return TRUE;
    case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    case DeflectionField:
        if (code == EN_CHANGE && !updating && data)
            DeflectionChanged(hwnd);
        return TRUE;
    case InteriorField:
        if (code == EN_CHANGE && !updating && data)
            InteriorChanged(hwnd);
        return TRUE;
    default:
        return FALSE;
    }
}

void TurnWnd::DeflectionChanged(HWND hwnd)
{
    DialogNumberValue(GetDlgItem(hwnd, DeflectionField), data->angle);
    // A deflection of 30 shows 150 here.
    ShowAngle(hwnd, InteriorField, StraightAngle - data->angle);
}

// An emptied interior field leaves the angle as it was.
void TurnWnd::InteriorChanged(HWND hwnd)
{
    HWND field = GetDlgItem(hwnd, InteriorField);
    if (GetWindowTextLengthW(field) > 0) {
        double interior = 0;
        DialogNumberValue(field, interior);
        // An interior angle of 135 gives a deflection of 45.
        data->angle = StraightAngle - interior;
    }
    ShowAngle(hwnd, DeflectionField, data->angle);
}

void TurnWnd::ShowAngle(HWND hwnd, int id, double degrees)
{
    updating = true;
    DialogNumberText(GetDlgItem(hwnd, id), degrees, 2);
    updating = false;
}

// One degree up or down, keeping the fraction, as long as the angle stays
// within 0 to 180; the rewritten field then moves the other one.
void TurnWnd::Step(HWND hwnd, HWND spin)
{
    const int id = GetDlgCtrlID(spin);
    if (id != DeflectionSpin && id != InteriorSpin)
        return;
    HWND buddy = GetDlgItem(hwnd, id == DeflectionSpin ? DeflectionField : InteriorField);
    double value = 0;
    DialogNumberValue(buddy, value);
    // At 179.5 a step up gives 180.5, which is out of range, so 179.5 is written back; 45.25
    // becomes 46.25.
    const double stepped = value + (stepUp ? 1 : -1);
    if (stepped >= 0 && stepped <= StraightAngle)
        value = stepped;
    // Written without the updating flag on purpose: the change message must reach the handler that
    // updates the record and the other field.
    DialogNumberText(buddy, value, 2);
}

void TurnWnd::Accept(HWND hwnd)
{
    double distance = 0;
    DialogNumberValue(GetDlgItem(hwnd, DistanceField), distance);
    // A zero distance keeps the dialog open, with result and the record's length and turn
    // untouched.
    if (distance == 0) {
        MessageBoxW(hwnd, u"No distance entered.", u"Please enter a distance.", MB_OK);
        return;
    }
    if (data) {
        data->length = distance;
        DialogNumberValue(GetDlgItem(hwnd, DeflectionField), data->angle);
        data->turn = IsDlgButtonChecked(hwnd, RightButton) == BST_CHECKED ? -1 : 1;
    }
    result = 1;
    EndDialog(hwnd, IDOK);
}
