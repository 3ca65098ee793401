/*
 * Shows and stores the drawing settings: scaling, snapping, zoom step and units. Plain boxes and
 * numbers go through the Flags and Numbers tables, while scaling, snap angle, zoom and units have
 * a Show method for Initialise and a Choose method for Command. Those pairs translate between what
 * the control offers and what the record holds, such as 200% and 0.5. A stored value that the snap
 * angle or zoom list lacks is left in the record until the user picks another.
 */
#include "dialogs/SettingsDrawing.h"

#include <array>

#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "platform/dialog.h"

namespace {

constexpr std::array<SettingsPage::FlagBox, 4> Flags = {{
    {SettingsDrawing::AutoCenter, &SettingsRecord::autoCenter},
    {SettingsDrawing::SnapIncrementOn, &SettingsRecord::snapIncrementOn},
    {SettingsDrawing::SnapAngleOn, &SettingsRecord::snapAngleOn},
    {SettingsDrawing::ShowAlignment, &SettingsRecord::showAlignment},
}};

constexpr std::array<SettingsPage::NumberField, 3> Numbers = {{
    {SettingsDrawing::Margin, SettingsDrawing::MarginSpin, 0, 10, &SettingsRecord::autoScaleMargin},
    {SettingsDrawing::SnapIncrement, SettingsDrawing::SnapIncrementSpin, 0, 10, &SettingsRecord::snapIncrement},
    {SettingsDrawing::StepSize, SettingsDrawing::StepSizeSpin, 1, 150, &SettingsRecord::stepSize},
}};

// Each angle's value is its number of degrees.
constexpr std::array<SettingsPage::ListItem, 4> SnapAngles = {{
    {u"15", 15},
    {u"30", 30},
    {u"45", 45},
    {u"90", 90},
}};

// The record keeps the reciprocal of the zoom step.
struct ZoomStep {
    LPCWSTR text;
    double factor;
};
// A factor is 1 divided by the step: 125% gives 1 / 1.25 = 0.8, and 150% gives 2/3. A new row must
// keep to this, as both ShowZoom and ChooseZoom use the table.
constexpr std::array<ZoomStep, 4> ZoomSteps = {{
    {u"125%", 0.8},
    {u"150%", 2.0 / 3.0},
    {u"200%", 0.5},
    {u"250%", 0.4},
}};

constexpr std::int32_t Imperial = 0;
constexpr std::int32_t Metric = 3;
// An older code of metric.
constexpr std::int32_t OldMetric = 1;

constexpr std::array<SettingsPage::ListItem, 2> Units = {{
    {u"Imperial", Imperial},
    {u"Metric", Metric},
}};

// An id other than CurrentUnit gives the default unit, so callers must pass just the two unit
// lists' ids.
std::int32_t SettingsRecord::*UnitField(int id)
{
    return id == SettingsDrawing::CurrentUnit ? &SettingsRecord::currentUnit : &SettingsRecord::defaultUnit;
}

} // namespace

SettingsDrawing::SettingsDrawing(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption)
    : SettingsPage(settings, pageIndex, caption, Template)
{
}

void SettingsDrawing::Initialise(HWND hwnd)
{
    ShowFlags(hwnd, Flags);
    ShowScaling(hwnd);
    ShowNumbers(hwnd, Numbers);
    ShowSnapAngle(hwnd);
    ShowZoom(hwnd);
    ShowUnits(hwnd);
}

bool SettingsDrawing::Command(HWND hwnd, int id, WORD code)
{
    switch (code) {
    case EN_UPDATE:
        return StoreNumber(hwnd, Numbers, id);
    case BN_CLICKED:
        if (id == AutoExpand || id == AutoScale || id == NoAutoScaling) {
            ChooseScaling(hwnd, id);
            return true;
        }
        return StoreFlag(hwnd, Flags, id);
    case CBN_SELCHANGE:
    case CBN_CLOSEUP:
        // The snap angle is stored when its list closes, and its CBN_SELCHANGE is reported as not
        // handled. Zoom and units are stored on both notices; the second merely repeats the same
        // assignment.
        if (id == SnapAngle && code == CBN_CLOSEUP)
            ChooseSnapAngle(hwnd);
        else if (id == ZoomAmount)
            ChooseZoom(hwnd);
        else if (id == DefaultUnit || id == CurrentUnit)
            ChooseUnit(hwnd, id);
        else
            return false;
        return true;
    default:
        return false;
    }
}

void SettingsDrawing::ShowScaling(HWND hwnd)
{
    const SKETCH_SETTINGS& record = Settings();
    // Auto-Scale wins if the record has both flags set.
    const int chosen = record.autoScale ? AutoScale : (record.autoExpand ? AutoExpand : NoAutoScaling);
    // CheckRadioButton clears the whole range of ids, so the three buttons must keep consecutive
    // numbers with AutoExpand first and NoAutoScaling last.
    CheckRadioButton(hwnd, AutoExpand, NoAutoScaling, chosen);
    Enable(hwnd, AutoCenter, chosen != AutoScale);
}

// Auto-Scale always centres the sketch.
void SettingsDrawing::ChooseScaling(HWND hwnd, int id)
{
    SKETCH_SETTINGS& record = Settings();
    // Both flags are rewritten on a choice, so at most one remains set; NoAutoScaling clears the
    // two.
    record.autoScale = id == AutoScale ? 1 : 0;
    record.autoExpand = id == AutoExpand ? 1 : 0;
    if (id == AutoScale) {
        // The record and the box change together, because the box is disabled below and the user
        // can no longer bring them into line. Leaving Auto-Scale enables it again, still ticked.
        record.autoCenter = 1;
        Check(hwnd, AutoCenter, true);
    }
    Enable(hwnd, AutoCenter, id != AutoScale);
}

// Only an angle of exactly one of the items is shown.
void SettingsDrawing::ShowSnapAngle(HWND hwnd)
{
    FillList(hwnd, SnapAngle, SnapAngles);
    // An index of -1 clears the selection, so a stored angle outside the table shows as a blank
    // list.
    SendDlgItemMessageW(hwnd, SnapAngle, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (const ListItem& item : SnapAngles)
        if (AngleFromDegrees(item.value) == Settings().snapAngle)
            SelectValue(hwnd, SnapAngle, item.value);
}

void SettingsDrawing::ChooseSnapAngle(HWND hwnd)
{
    std::int32_t degrees = 0;
    if (SelectedValue(hwnd, SnapAngle, degrees))
        Settings().snapAngle = AngleFromDegrees(degrees);
}

void SettingsDrawing::ShowZoom(HWND hwnd)
{
    SendDlgItemMessageW(hwnd, ZoomAmount, CB_RESETCONTENT, 0, 0);
    for (const ZoomStep& step : ZoomSteps)
        SendDlgItemMessageW(hwnd, ZoomAmount, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(step.text));
    // Rounding the difference to six decimals lets a stored 0.666667 still match 2/3 and show
    // 150%. The loop's index is also the list position, so the strings must stay in the table's
    // order.
    for (std::size_t i = 0; i < ZoomSteps.size(); ++i)
        if (RoundToDecimals(Settings().zoomFactor - ZoomSteps[i].factor, 6) == 0)
            SendDlgItemMessageW(hwnd, ZoomAmount, CB_SETCURSEL, i, 0);
}

void SettingsDrawing::ChooseZoom(HWND hwnd)
{
    const std::u16string text = SelectedText(hwnd, ZoomAmount);
    for (const ZoomStep& step : ZoomSteps)
        if (text == step.text) {
            Settings().zoomFactor = step.factor;
            return;
        }
}

void SettingsDrawing::ShowUnits(HWND hwnd)
{
    for (int id : {DefaultUnit, CurrentUnit}) {
        // This is a reference into the record: merely showing the page turns a stored 1 into 3,
        // the one metric code that the list contains.
        std::int32_t& unit = Settings().*UnitField(id);
        if (unit == OldMetric)
            unit = Metric;
        FillList(hwnd, id, Units);
        SelectValue(hwnd, id, unit);
    }
    Enable(hwnd, CurrentUnit, currentUnitEnabled);
}

void SettingsDrawing::ChooseUnit(HWND hwnd, int id)
{
    std::int32_t unit = 0;
    // With nothing selected the record keeps its unit.
    if (SelectedValue(hwnd, id, unit))
        Settings().*UnitField(id) = unit;
}
