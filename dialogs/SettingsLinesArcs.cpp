#include "dialogs/SettingsLinesArcs.h"

#include <array>
#include <string>

#include "dialogs/DialogText.h"
#include "dialogs/LineStyles.h"
#include "geometry/Angles.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

// An invisible pen is kept but not offered.
constexpr std::array<SettingsPage::ListItem, 2> LineStyles = {{
    {u"Solid", PenStyle::Solid},
    {u"Dashed", PenStyle::Dashed},
}};

constexpr int FewestPixels = 1;
constexpr int MostPixels = 10;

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

SettingsLinesArcs::SettingsLinesArcs(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption)
    : SettingsPage(settings, pageIndex, caption, Template)
{
}

void SettingsLinesArcs::Initialise(HWND hwnd)
{
    ShowPen(hwnd);
    ShowArcAngle(hwnd);
    ShowDirection(hwnd);
    CheckRadioButton(hwnd, ArcLength, ChordLength, ArcLength);
}

bool SettingsLinesArcs::Command(HWND hwnd, int id, WORD code)
{
    if (code == CBN_CLOSEUP && id == Style) {
        ChooseStyle(hwnd);
    } else if (code == EN_UPDATE && id == Width) {
        StoreWidth(hwnd);
    } else if (code == EN_UPDATE && id == Angle) {
        StoreTypedAngle(hwnd);
    } else if (code != BN_CLICKED) {
        return false;
    } else if (id == Color) {
        ChoosePenColour(hwnd);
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

void SettingsLinesArcs::ShowPen(HWND hwnd)
{
    const PenStyle& pen = Settings().freeFormPen;
    AttachSpin(hwnd, WidthSpin, Width, FewestPixels, MostPixels);
    ShowNumber(hwnd, Width, pen.width <= 0 ? FewestPixels : pen.width);
    FillList(hwnd, Style, LineStyles);
    if (!SelectValue(hwnd, Style, pen.style))
        SelectValue(hwnd, Style, PenStyle::Dashed);
    EnableForStyle(hwnd, pen.style);
}

// A dashed pen is one pixel wide: writing the width stores it.
void SettingsLinesArcs::EnableForStyle(HWND hwnd, std::int32_t style)
{
    switch (style) {
    case PenStyle::Solid:
        EnableField(hwnd, Width, WidthSpin, true);
        Enable(hwnd, Color, true);
        break;
    case PenStyle::Dashed:
        EnableField(hwnd, Width, WidthSpin, false);
        ShowNumber(hwnd, Width, FewestPixels);
        Enable(hwnd, Color, true);
        break;
    case PenStyle::Invisible:
        EnableField(hwnd, Width, WidthSpin, false);
        Enable(hwnd, Color, false);
        break;
    default:
        break;
    }
}

void SettingsLinesArcs::ChooseStyle(HWND hwnd)
{
    std::int32_t style = 0;
    if (!SelectedValue(hwnd, Style, style))
        return;
    Settings().freeFormPen.style = style;
    EnableForStyle(hwnd, style);
    RedrawSample(hwnd);
}

// Widths outside the range are left as they were.
void SettingsLinesArcs::StoreWidth(HWND hwnd)
{
    const double typed = ReadNumber(hwnd, Width);
    if (typed >= FewestPixels && typed <= MostPixels)
        Settings().freeFormPen.width = Truncated(typed);
    RedrawSample(hwnd);
}

void SettingsLinesArcs::ChoosePenColour(HWND hwnd)
{
    AskColour(hwnd, Settings().freeFormPen);
    RedrawSample(hwnd);
}

// The field shows the angle in whole degrees and serves only the custom
// button; an angle of none of the other buttons is a custom one.
void SettingsLinesArcs::ShowArcAngle(HWND hwnd)
{
    const double angle = Settings().defaultArcAngle;
    AttachSpin(hwnd, AngleSpin, Angle, 0, 360);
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
    if (IsChecked(hwnd, CustomAngle))
        Settings().defaultArcAngle = AngleFromDegrees(ReadNumber(hwnd, Angle));
}

void SettingsLinesArcs::ShowDirection(HWND hwnd)
{
    const std::int32_t direction = Settings().arcDirection;
    Check(hwnd, Left, direction == LeftTurn);
    Check(hwnd, Right, direction == RightTurn);
}

void SettingsLinesArcs::RedrawSample(HWND hwnd) const
{
    InvalidateRect(GetDlgItem(hwnd, Sample), nullptr, TRUE);
}

// A white field with one line of the pen across its middle.
LRESULT SettingsLinesArcs::StaticColour(HDC dc, HWND control)
{
    if (GetDlgCtrlID(control) != Sample)
        return 0;
    return DrawLineSample(control, dc, Settings().freeFormPen);
}
