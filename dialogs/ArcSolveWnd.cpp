/*
 * Edits a line-or-arc record in place: the user's choices go straight into the caller's record,
 * and Open puts a saved copy back unless the dialog ended with OK. HandleMessage gives the opening
 * message to Initialise, which shows the record, and later ones to Command, which sorts them by
 * control and notification code. The showing flag tells texts written by the dialog from texts the
 * user or the meter enters. Open also redirects the meter's events to this object before the
 * dialog runs and restores them afterwards.
 */
#include "dialogs/ArcSolveWnd.h"

#include <string>
#include <string_view>

#include "data/Help.h"
#include "dialogs/ArcSolving.h"
#include "dialogs/DialogNumbers.h"
#include "geometry/Angles.h"
#include "platform/dialog.h"
#include "platform/shell.h"

using Ventrix::Disto::DistoDistance;

namespace {

// The controls that only an arc uses; Length serves a line too.
constexpr int ArcControls[] = {
    IDC_ARC_ANGLE_0,         IDC_ARC_ANGLE_45,         IDC_ARC_ANGLE_90,       IDC_ARC_ANGLE_180,
    IDC_ARC_ANGLE_270,       IDC_ARC_ANGLE_TYPED,      ArcSolveWnd::SpinAngle, ArcSolveWnd::TypedAngle,
    ArcSolveWnd::LeftButton, ArcSolveWnd::RightButton, ArcSolveWnd::SwapButton, ArcSolveWnd::HeightField,
    ArcSolveWnd::SolveButton,
};

// Read by the typed-angle button: a whole number of degrees.
constexpr int TypedAngleChars = 9;

// Made as the angle constants are, so that a typed 90 is the 90 button's sweep.
double DegreesToSweep(double degrees)
{
    // ArcAngleButton compares sweeps with ==, so a different order of arithmetic here could miss a
    // fixed button by one rounding step.
    return angles_detail::Degrees(degrees);
}

double SweepToDegrees(double sweep)
{
    return 180.0 / PI * sweep;
}

// The whole number at the start of text (blanks and a sign allowed); 0
// without one.
long LeadingWholeNumber(std::u16string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    long value = 0;
    // Stops at the first character that is not a digit: " -45x" gives -45 and "12.7" gives 12. The
    // caller passes at most nine characters, and 999999999 still fits a 32-bit long.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + (text[at] - u'0');
    return negative ? -value : value;
}

std::u16string FieldText(HWND hwnd, int id)
{
    HWND field = GetDlgItem(hwnd, id);
    // The extra character leaves room for the terminator. GetWindowTextW returns the length
    // without it, so the resize trims the string to the text itself.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The field's number; 0 for an empty text or one without a number.
double FieldNumber(HWND hwnd, int id)
{
    double value = 0;
    DialogNumberValue(GetDlgItem(hwnd, id), value);
    return value;
}

} // namespace

ArcSolveWnd::ArcSolveWnd(ArcSolveData* data, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), data(data)
{
    // Bound here so that the handler has its target before TakeOverMeter adds it to the meter's
    // events.
    distanceHandler.Bind(this, &ArcSolveWnd::OnDistoDistance);
}

ArcSolveWnd::~ArcSolveWnd() = default;

// Call this before Open. TakeOverMeter and GiveBackMeter both use this pointer and must see the
// same meter, or one meter's subscribers would be assigned to another.
void ArcSolveWnd::SetDistoDevice(DistoDevice* meter)
{
    device = meter;
}

std::int32_t ArcSolveWnd::GetResult()
{
    return result;
}

std::int32_t ArcSolveWnd::Open(HWND parent)
{
    // Taken before any control can change the record, because edits are written to it at once.
    if (data)
        incoming = *data;
    TakeOverMeter();
    const std::int32_t ended = RunDialogResource(Template, parent);
    GiveBackMeter();
    // On a fresh object result becomes 1 only through OK, so a Cancel and a dialog that never ran
    // both restore the record.
    if (data && result != 1)
        *data = incoming;
    return ended;
}

void ArcSolveWnd::TakeOverMeter()
{
    if (!device)
        return;
    // The subscribers must be saved before the events are cleared below, or there would be nothing
    // to give back.
    saved30.Assign(device->distance30Event);
    saved32.Assign(device->distance32Event);
    saved31.Assign(device->distance31Event);
    savedKey.Assign(device->keyEvent);
    // All three events get the same handler, so a distance from any of them arrives in
    // OnDistoDistance.
    for (DistanceEvent* event : {&device->distance30Event, &device->distance32Event, &device->distance31Event}) {
        event->Clear();
        event->Add(distanceHandler);
    }
    device->keyEvent.Clear();
}

void ArcSolveWnd::GiveBackMeter()
{
    if (!device)
        return;
    device->distance30Event.Assign(saved30);
    device->distance32Event.Assign(saved32);
    device->distance31Event.Assign(saved31);
    device->keyEvent.Assign(savedKey);
}

void ArcSolveWnd::OnDistoDistance(const DistoDistance& distance)
{
    // Writes without raising the showing flag, unlike ShowNumber. A measured Length is therefore
    // taken into the record like typed text, with the two decimals shown. Without a window the
    // distance is dropped.
    if (HWND hwnd = Window())
        DialogNumberText(GetDlgItem(hwnd, meterTarget), static_cast<double>(distance.distance), 2);
}

LRESULT ArcSolveWnd::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the focus is on "Arc" already
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

void ArcSolveWnd::Initialise(HWND hwnd)
{
    SHINITDLGINFO shell{SHIDIM_FLAGS, hwnd, SHIDIF_SIPDOWN};
    SHInitDialog(&shell);
    if (data) {
        // The record holds -1 for right and 1 for left; another value leaves both buttons as they
        // are.
        if (data->direction == -1)
            CheckRadioButton(hwnd, LeftButton, RightButton, RightButton);
        else if (data->direction == 1)
            CheckRadioButton(hwnd, LeftButton, RightButton, LeftButton);
        // The typed angle starts disabled, and ShowSweep below enables it when the sweep matches
        // no fixed button, so this has to come first.
        EnableWindow(GetDlgItem(hwnd, TypedAngle), FALSE);
        SendDlgItemMessageW(hwnd, SpinAngle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, TypedAngle)), 0);
        // The low word is the upper limit and the high word the lower one, giving 0 to 360
        // degrees.
        SendDlgItemMessageW(hwnd, SpinAngle, UDM_SETRANGE, 0, MAKELONG(360, 0));
        ShowSweep(hwnd);
        ShowNumber(hwnd, LengthField, data->length, 2);
        // The record has no rise of its own, so it is worked out from chord and sweep.
        ShowNumber(hwnd, HeightField, ArcHeight(data->length, data->sweep), 2);
        // A line disables the arc controls after ShowSweep has run, since ShowSweep may just have
        // enabled the typed angle.
        if (data->kind == 0) {
            CheckRadioButton(hwnd, LineButton, ArcButton, LineButton);
            EnableArcControls(hwnd, false);
        } else if (data->kind == 1) {
            CheckRadioButton(hwnd, LineButton, ArcButton, ArcButton);
        }
    }
    SetFocus(GetDlgItem(hwnd, ArcButton));
}

LRESULT ArcSolveWnd::Command(HWND hwnd, int id, int code)
{
    if (id == IDOK) {
        // Open reads this after the dialog has ended to decide whether the edits stay.
        result = 1;
        EndDialog(hwnd, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    }
    // Without a record only OK and Cancel work. Everything below, including the methods called
    // from here, uses data without checking it again.
    if (!data)
        return FALSE;
    switch (id) {
    case LengthField:
        // The field that gains the focus becomes the target of the next meter distance, and stays
        // so when the focus moves on to a button.
        if (code == EN_SETFOCUS)
            meterTarget = LengthField;
        else if (code == EN_UPDATE && !showing)
            data->length = FieldNumber(hwnd, LengthField);
        return TRUE;
    case HeightField:
        if (code == EN_SETFOCUS)
            meterTarget = HeightField;
        return TRUE;
    case TypedAngle:
        // The sweep follows every change of the text: typing 90 stores 9 degrees first, then 90.
        if (code == EN_UPDATE && !showing)
            data->sweep = DegreesToSweep(FieldNumber(hwnd, TypedAngle));
        return TRUE;
    default:
        break;
    }
    // The fields are dealt with above because their notifications have other codes; from here on
    // only button clicks count.
    if (code != BN_CLICKED)
        return FALSE;
    switch (id) {
    case IDC_ARC_ANGLE_0:
    case IDC_ARC_ANGLE_45:
    case IDC_ARC_ANGLE_90:
    case IDC_ARC_ANGLE_180:
    case IDC_ARC_ANGLE_270: ChooseFixedAngle(hwnd, id); return TRUE;
    case IDC_ARC_ANGLE_TYPED: ChooseTypedAngle(hwnd); return TRUE;
    case LeftButton:
    case RightButton:
        CheckRadioButton(hwnd, LeftButton, RightButton, id);
        data->direction = id == LeftButton ? 1 : -1;
        return TRUE;
    case LineButton:
    case ArcButton: ChooseKind(hwnd, id); return TRUE;
    case SwapButton: Swap(hwnd); return TRUE;
    case SolveButton: SolveAngle(hwnd); return TRUE;
    default: return FALSE;
    }
}

void ArcSolveWnd::ChooseFixedAngle(HWND hwnd, int button)
{
    static constexpr double Sweeps[] = {0, ANGLE_45, ANGLE_90, ANGLE_180, ANGLE_270};
    CheckRadioButton(hwnd, IDC_ARC_ANGLE_0, IDC_ARC_ANGLE_TYPED, button);
    // The ids must stay consecutive and in the order of Sweeps: the 180 button is 1056 - 1053 = 3,
    // which picks ANGLE_180. Command passes only the five fixed buttons.
    data->sweep = Sweeps[button - IDC_ARC_ANGLE_0];
    EnableWindow(GetDlgItem(hwnd, TypedAngle), FALSE);
}

void ArcSolveWnd::ChooseTypedAngle(HWND hwnd)
{
    CheckRadioButton(hwnd, IDC_ARC_ANGLE_0, IDC_ARC_ANGLE_TYPED, IDC_ARC_ANGLE_TYPED);
    EnableWindow(GetDlgItem(hwnd, TypedAngle), TRUE);
    WCHAR text[TypedAngleChars + 1] = {};
    GetDlgItemTextW(hwnd, TypedAngle, text, TypedAngleChars + 1);
    // The text already in the field counts at once, without waiting for a new edit. Only its first
    // nine characters are read.
    data->sweep = DegreesToSweep(static_cast<double>(LeadingWholeNumber(text)));
}

void ArcSolveWnd::ChooseKind(HWND hwnd, int button)
{
    CheckRadioButton(hwnd, LineButton, ArcButton, button);
    // Sweep and direction stay in the record when a line is chosen, so changing back to an arc
    // finds them again.
    data->kind = button == ArcButton ? 1 : 0;
    EnableArcControls(hwnd, data->kind == 1);
}

void ArcSolveWnd::EnableArcControls(HWND hwnd, bool enable)
{
    for (int id : ArcControls)
        EnableWindow(GetDlgItem(hwnd, id), enable ? TRUE : FALSE);
}

void ArcSolveWnd::ShowSweep(HWND hwnd)
{
    ShowNumber(hwnd, TypedAngle, SweepToDegrees(data->sweep), 0);
    // The button is chosen from the exact sweep, not from the rounded text: 90.2 degrees shows as
    // 90 but selects the typed button.
    const int button = ArcAngleButton(data->sweep);
    CheckRadioButton(hwnd, IDC_ARC_ANGLE_0, IDC_ARC_ANGLE_TYPED, button);
    if (button == IDC_ARC_ANGLE_TYPED)
        EnableWindow(GetDlgItem(hwnd, TypedAngle), TRUE);
}

// A chord that is not positive or a negative rise solves to nothing: the
// angle stays as it was.
void ArcSolveWnd::SolveAngle(HWND hwnd)
{
    // The sweep is written directly into the record, so only the button and the angle text are
    // left to refresh. Chord and rise come from the fields as they stand.
    if (SolveArcSweep(FieldNumber(hwnd, LengthField), FieldNumber(hwnd, HeightField), data->sweep))
        ShowSweep(hwnd);
}

// Length takes the new text as if typed; Height is only read by Solve Angle.
void ArcSolveWnd::Swap(HWND hwnd)
{
    // Both texts are read before either is written; otherwise the second write would copy back
    // what the first had just placed.
    const std::u16string length = FieldText(hwnd, LengthField);
    const std::u16string height = FieldText(hwnd, HeightField);
    SetDlgItemTextW(hwnd, LengthField, height.c_str());
    SetDlgItemTextW(hwnd, HeightField, length.c_str());
}

// The dialog's own texts show the record; taking them back would round it
// to what they show.
void ArcSolveWnd::ShowNumber(HWND hwnd, int id, double value, int decimals)
{
    // The edit control sends its update notification while the text is being set, so the flag
    // needs to be up only for this one call.
    showing = true;
    DialogNumberText(GetDlgItem(hwnd, id), value, decimals);
    showing = false;
}
