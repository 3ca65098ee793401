/*
 * Handles the free-form pen, the default arc angle and the arc direction. Notices are offered to
 * penControls first, and Command deals with what they decline. The angle has two sources: four
 * fixed buttons that take their value from AngleButtons, and a custom button that reads the edit
 * field. The field is enabled only for the custom button, and StoreTypedAngle ignores typing
 * unless that button is checked.
 */
#include "dialogs/SettingsLinesArcs.h"

#include <array>
#include <string>

#include "dialogs/DialogText.h"
#include "geometry/Angles.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

struct AngleButton {
    int id;
    double angle;
};
constexpr std::array<AngleButton, 4> AngleButtons = {{
    {SettingsLinesArcs::Angle45, ANGLE_45},
    {SettingsLinesArcs::Angle90, ANGLE_90},
    {SettingsLinesArcs::Angle180, ANGLE_180},
    {SettingsLinesArcs::Angle270, ANGLE_270},
}};

// The custom angle button reads this much of the field.
constexpr std::size_t AngleChars = 9;

constexpr std::int32_t LeftTurn = 1;
constexpr std::int32_t RightTurn = -1;

// The whole number at the start of the text (blanks and a sign allowed); 0
// without one.
long LeadingWholeNumber(std::u16string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    // Reading stops at the first character that is no digit, so " -90x" gives -90. There is no
    // overflow check: the caller's limit of nine characters keeps the value at 999999999 or less,
    // which fits a 32-bit long.
    long value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + (text[at] - u'0');
    return negative ? -value : value;
}

void EnableField(HWND hwnd, int edit, int spin, bool enabled)
{
    EnableWindow(GetDlgItem(hwnd, edit), enabled ? TRUE : FALSE);
    EnableWindow(GetDlgItem(hwnd, spin), enabled ? TRUE : FALSE);
}

} // namespace

// The settings must not be null, since penControls is built on their freeFormPen.
SettingsLinesArcs::SettingsLinesArcs(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption)
    : SettingsPage(settings, pageIndex, caption, Template),
      penControls(settings->freeFormPen, PenControls::Fraction::Truncated)
{
}

void SettingsLinesArcs::Initialise(HWND hwnd)
{
    penControls.Initialise(hwnd);
    ShowArcAngle(hwnd);
    ShowDirection(hwnd);
    // The record is not consulted here: the page starts with ArcLength checked.
    CheckRadioButton(hwnd, ArcLength, ChordLength, ArcLength);
}

bool SettingsLinesArcs::Command(HWND hwnd, int id, WORD code)
{
    // Any answer but NotOurs means the pen controls dealt with the notice, and it ends here.
    if (penControls.Command(instance, hwnd, id, code) != PenControls::Notice::NotOurs)
        return true;
    if (code == EN_UPDATE && id == Angle) {
        StoreTypedAngle(hwnd);
    } else if (code != BN_CLICKED) {
        return false;
    } else if (id == Left || id == Right) {
        Settings().arcDirection = id == Left ? LeftTurn : RightTurn;
    } else if ((id >= Angle45 && id <= Angle270) || id == CustomAngle) {
        ChooseArcAngle(hwnd, id);
    } else {
        // The "Post Dimension of:" buttons only move their check.
        return id >= ArcLength && id <= ChordLength;
    }
    return true;
}

// The field shows the angle in whole degrees and serves only the custom
// button; an angle of none of the other buttons is a custom one.
void SettingsLinesArcs::ShowArcAngle(HWND hwnd)
{
    const double angle = Settings().defaultArcAngle;
    AttachSpin(hwnd, AngleSpin, Angle, 0, 360);
    // Setting the text can raise EN_UPDATE. This method checks CustomAngle only afterwards, so
    // that StoreTypedAngle does not replace an angle such as 28.65 degrees by the rounded 29
    // shown.
    SetDlgItemTextW(hwnd, Angle, FormatText(u"%.0f", 180.0 / PI * angle).c_str());
    EnableField(hwnd, Angle, AngleSpin, false);
    for (const AngleButton& button : AngleButtons)
        if (button.angle == angle) {
            CheckRadioButton(hwnd, Angle45, CustomAngle, button.id);
            return;
        }
    CheckRadioButton(hwnd, Angle45, CustomAngle, CustomAngle);
    EnableField(hwnd, Angle, AngleSpin, true);
}

void SettingsLinesArcs::ChooseArcAngle(HWND hwnd, int id)
{
    // A fixed button locks the field but leaves its text, which is what CustomAngle picks up when
    // it is chosen next.
    EnableField(hwnd, Angle, AngleSpin, id == CustomAngle);
    if (id == CustomAngle) {
        const std::u16string text = WindowText(GetDlgItem(hwnd, Angle));
        const long degrees = LeadingWholeNumber(std::u16string_view(text).substr(0, AngleChars));
        Settings().defaultArcAngle = AngleFromDegrees(static_cast<double>(degrees));
        return;
    }
    for (const AngleButton& button : AngleButtons)
        if (button.id == id)
            Settings().defaultArcAngle = button.angle;
}

void SettingsLinesArcs::StoreTypedAngle(HWND hwnd)
{
    // The check also covers text set by the program while a fixed button is chosen; that must not
    // overwrite the button's angle.
    if (IsChecked(hwnd, CustomAngle))
        Settings().defaultArcAngle = AngleFromDegrees(ReadNumber(hwnd, Angle));
}

void SettingsLinesArcs::ShowDirection(HWND hwnd)
{
    const std::int32_t direction = Settings().arcDirection;
    // A direction other than 1 or -1 leaves both buttons unchecked.
    Check(hwnd, Left, direction == LeftTurn);
    Check(hwnd, Right, direction == RightTurn);
}
