/*
 * Keeps a group of controls and the page's pen style in step. Once its controls exist, the page
 * calls Initialise and then forwards WM_COMMAND to Command and WM_CTLCOLORSTATIC to StaticColour.
 * ShowStyle carries the style into the controls, and Command carries user changes back into the
 * style. A change only invalidates the sample; its repaint returns through StaticColour, which
 * draws from the style as it then is.
 */
#include "dialogs/PenControls.h"

#include "dialogs/DialogNumbers.h"
#include "dialogs/DialogText.h"
#include "dialogs/LineStyles.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "geometry/Numeric.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

// The width edit as a number; 0 for text that is none.
double WidthShown(HWND edit)
{
    double width = 0.0;
    return ReadLeadingNumber(WindowText(edit), width) ? width : 0.0;
}

} // namespace

PenControls::PenControls(PenStyle& style, Fraction fraction) : style(style), fraction(fraction) {}

void PenControls::Initialise(HWND page)
{
    styleNames = {{PenStyle::Solid, u"Solid"}, {PenStyle::Dashed, u"Dashed"}};
    HWND list = GetDlgItem(page, StyleList);
    // Emptied first, so that a repeated Initialise does not list the entries twice.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const auto& [number, text] : styleNames) {
        const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), number);
    }
    ShowStyle(page);
    SendDlgItemMessageW(page, WidthSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, WidthEdit)), 0);
    // UDM_SETRANGE takes the upper limit in the low word and the lower one in the high word.
    SendDlgItemMessageW(page, WidthSpin, UDM_SETRANGE, 0, MAKELPARAM(MaxWidth, MinWidth));
}

void PenControls::ShowStyle(HWND page)
{
    SetDlgItemTextW(page, WidthEdit, FormatText(u"%d", style.width > 0 ? style.width : 1).c_str());
    HWND list = GetDlgItem(page, StyleList);
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    LRESULT chosen = -1;
    LRESULT dashed = -1;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT number = SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (number == style.style)
            chosen = i;
        if (number == PenStyle::Dashed)
            dashed = i;
    }
    // An invisible style has no entry and shows as "Dashed", but style.style keeps its number
    // until the user picks an entry.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen >= 0 ? chosen : dashed), 0);
    // Follows the width text, because it reads that field to replace a 0.
    UpdateStyleControls(page);
}

void PenControls::UpdateStyleControls(HWND page)
{
    HWND edit = GetDlgItem(page, WidthEdit);
    const bool solid = style.style == PenStyle::Solid;
    const bool invisible = style.style == PenStyle::Invisible;
    EnableWindow(edit, solid ? TRUE : FALSE);
    EnableWindow(GetDlgItem(page, WidthSpin), solid ? TRUE : FALSE);
    EnableWindow(GetDlgItem(page, ColorButton), invisible ? FALSE : TRUE);
    // Choosing dashed at width 5 writes "1" here; the edit's EN_UPDATE then reaches WidthTyped,
    // which stores 1. An invisible style keeps its width unless the field reads 0.
    if ((!solid && !invisible) || WidthShown(edit) == 0.0)
        SetWindowTextW(edit, u"1");
}

PenControls::Notice PenControls::Command(HINSTANCE instance, HWND page, int id, int code)
{
    bool changed = false;
    if (id == WidthEdit && code == EN_UPDATE)
        changed = WidthTyped(page);
    else if (id == StyleList && code == CBN_CLOSEUP)
        changed = StyleChosen(page);
    else if (id == ColorButton && code == BN_CLICKED)
        changed = AskColour(instance, page, style, &colorDialog);
    else
        return Notice::NotOurs;
    if (!changed)
        return Notice::Seen;
    RedrawSample(page);
    return Notice::Changed;
}

// A width outside 1 to 10, or no number, leaves the width as it was.
bool PenControls::WidthTyped(HWND page)
{
    double width = 0.0;
    // The range is tested before the fraction is dropped, so 0.6 and 10.4 are refused, not brought
    // to 1 and 10.
    if (!ReadLeadingNumber(WindowText(GetDlgItem(page, WidthEdit)), width) || width < MinWidth || width > MaxWidth)
        return false;
    // A typed 2.6 is stored as 3 when rounded and as 2 when truncated.
    style.width = fraction == Fraction::Rounded ? RoundToInt(width) : static_cast<std::int32_t>(width);
    return true;
}

bool PenControls::StyleChosen(HWND page)
{
    HWND list = GetDlgItem(page, StyleList);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return false;
    style.style = static_cast<std::int32_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    UpdateStyleControls(page);
    return true;
}

void PenControls::CloseColorDialog()
{
    // Sent as the chooser's own Cancel command, so that it closes by its usual path.
    if (colorDialog && colorDialog->Window())
        SendMessageW(colorDialog->Window(), WM_COMMAND, IDCANCEL, 0);
}

void PenControls::RedrawSample(HWND page) const
{
    InvalidateRect(GetDlgItem(page, Sample), nullptr, TRUE);
}

LRESULT PenControls::StaticColour(HWND control, HDC dc) const
{
    // 0 tells the page that the static is not the sample and still needs an answer.
    if (!control || GetDlgCtrlID(control) != Sample)
        return 0;
    return DrawLineSample(control, dc, style);
}
