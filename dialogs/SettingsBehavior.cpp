/*
 * Ties the page's boxes and number fields to the settings record through two tables, Flags and
 * Numbers. The base class's helpers walk these tables both to show the record and to store a
 * change, so a plain new option needs a row rather than new code. Command adds the one rule the
 * tables cannot express, that a posted name and a posted code exclude each other.
 */
#include "dialogs/SettingsBehavior.h"

#include <array>

#include "platform/dialog.h"

namespace {

constexpr std::array<SettingsPage::FlagBox, 11> Flags = {{
    {SettingsBehavior::TextMarkers, nullptr, &SettingsRecord::showTextMarkers},
    // The record keeps whether symbol markers are hidden.
    {SettingsBehavior::SymbolMarkers, &SettingsRecord::hideSymbolMarkers, nullptr, true},
    {SettingsBehavior::DefineAreaOnCreation, &SettingsRecord::defineAreaOnCreation},
    {SettingsBehavior::JumpToPob, &SettingsRecord::jumpToPob},
    {SettingsBehavior::DimensionsLineColor, &SettingsRecord::dimensionsLineColor},
    {SettingsBehavior::LabelsLineColor, &SettingsRecord::labelsLineColor},
    {SettingsBehavior::AutoShadeArea, &SettingsRecord::autoShadeArea},
    {SettingsBehavior::AutoPostName, &SettingsRecord::autoPostAreaName},
    {SettingsBehavior::AutoPostCode, &SettingsRecord::autoPostAreaCode},
    {SettingsBehavior::AutoPostCalculation, &SettingsRecord::autoPostAreaCalculation},
    {SettingsBehavior::DimInactiveAreas, &SettingsRecord::dimInactiveAreas},
}};

// A row gives the edit field, its spin, the lowest and highest value, and the record's field.
constexpr std::array<SettingsPage::NumberField, 2> Numbers = {{
    {SettingsBehavior::MinTextSize, SettingsBehavior::MinTextSizeSpin, 1, 10, &SettingsRecord::minTextDisplaySize},
    {SettingsBehavior::JumpDistance, SettingsBehavior::JumpDistanceSpin, 0, 10, &SettingsRecord::jumpToPobDistance},
}};

} // namespace

SettingsBehavior::SettingsBehavior(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption)
    : SettingsPage(settings, pageIndex, caption, Template)
{
}

void SettingsBehavior::Initialise(HWND hwnd)
{
    ShowNumbers(hwnd, Numbers);
    ShowFlags(hwnd, Flags);
}

// An area posts either its name or its code, once the user chose one.
bool SettingsBehavior::Command(HWND hwnd, int id, WORD code)
{
    if (code == EN_UPDATE)
        return StoreNumber(hwnd, Numbers, id);
    if (code != BN_CLICKED || !StoreFlag(hwnd, Flags, id))
        return false;
    // StoreFlag has already stored the clicked box, so just the other one is left to clear.
    // Ticking the code while the name is on leaves the code alone on; unticking either clears
    // nothing more, so both may be off.
    if (id == AutoPostName && IsChecked(hwnd, id))
        ClearFlag(hwnd, Flags, AutoPostCode);
    else if (id == AutoPostCode && IsChecked(hwnd, id))
        ClearFlag(hwnd, Flags, AutoPostName);
    return true;
}
