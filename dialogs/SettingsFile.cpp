/*
 * Handles the save format, AutoSave and export settings. Command writes changes to the record at
 * once, including a width that is still out of range while it is being typed. The range is
 * enforced later by MayLeave, and Applying then makes the width even. Two fields depend on a box:
 * the AutoSave confirmation on AllowAutoSave, and the width on ExportBitmaps.
 */
#include "dialogs/SettingsFile.h"

#include <array>

#include "dialogs/DialogNumbers.h"
#include "platform/dialog.h"

namespace {

constexpr std::array<SettingsPage::FlagBox, 4> Flags = {{
    {SettingsFile::AllowAutoSave, &SettingsRecord::allowAutoSaveToStore},
    {SettingsFile::ConfirmAutoSave, &SettingsRecord::confirmAutoSaveToCard},
    {SettingsFile::ExportSpreadsheet, &SettingsRecord::exportSpreadsheet},
    {SettingsFile::ExportBitmaps, &SettingsRecord::exportBitmaps},
}};

// The record's codes of the two desktop formats.
constexpr std::int32_t NewerFormatCode = 1;
constexpr std::int32_t OlderFormatCode = 3;

// What a width of nothing or less becomes as it is typed.
constexpr std::int32_t SmallestTypedWidth = 2;

} // namespace

SettingsFile::SettingsFile(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption)
    : SettingsPage(settings, pageIndex, caption, Template)
{
}

void SettingsFile::Initialise(HWND hwnd)
{
    const SKETCH_SETTINGS& record = Settings();
    // A stored code other than 1 shows as the older format; the record changes only when a button
    // is clicked.
    CheckRadioButton(hwnd, NewerFormat, OlderFormat,
                     record.defaultSaveFormat == NewerFormatCode ? NewerFormat : OlderFormat);
    ShowFlags(hwnd, Flags);
    Enable(hwnd, ConfirmAutoSave, record.allowAutoSaveToStore != 0);
    ShowNumber(hwnd, Width, record.exportWidth);
    Enable(hwnd, Width, record.exportBitmaps != 0);
}

bool SettingsFile::Command(HWND hwnd, int id, WORD code)
{
    if (code == EN_UPDATE && id == Width) {
        StoreWidth(hwnd);
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    if (id == NewerFormat || id == OlderFormat) {
        Settings().defaultSaveFormat = id == NewerFormat ? NewerFormatCode : OlderFormatCode;
        return true;
    }
    if (!StoreFlag(hwnd, Flags, id))
        return false;
    // StoreFlag comes first, so the record already holds the new state when the dependent control
    // is adjusted.
    const bool checked = IsChecked(hwnd, id);
    if (id == AllowAutoSave) {
        // Without AutoSave there is nothing to confirm.
        if (!checked)
            ClearFlag(hwnd, Flags, ConfirmAutoSave);
        Enable(hwnd, ConfirmAutoSave, checked);
    } else if (id == ExportBitmaps) {
        Enable(hwnd, Width, checked);
    }
    return true;
}

void SettingsFile::StoreWidth(HWND hwnd)
{
    const double typed = ReadNumber(hwnd, Width);
    // A typed 250 is stored although it is below 420, since it may be the start of 2500 or a
    // passing state. Zero or less becomes 2, and the field is rewritten to match.
    Settings().exportWidth = typed > 0 ? TruncatedNumber(typed) : SmallestTypedWidth;
    if (typed <= 0)
        ShowNumber(hwnd, Width, SmallestTypedWidth);
}

bool SettingsFile::MayLeave(HWND hwnd)
{
    const std::int32_t width = Settings().exportWidth;
    // The limits themselves pass: 419 and 1921 are refused, 420 and 1920 are not. The messages
    // spell out the numbers, so they must change with the constants.
    LPCWSTR refusal = width < NarrowestImage  ? u"Width must be 420 or higher."
                      : width > WidestImage ? u"Width must be 1920 or less."
                                            : nullptr;
    if (!refusal)
        return true;
    MessageBoxW(hwnd, refusal, u"Invalid width.", MB_OK);
    return false;
}

// Page images are an even number of pixels wide.
void SettingsFile::Applying()
{
    // An odd width goes up by one, 421 to 422. The upper limit is even, so a width that passed
    // MayLeave stays in range: 1919 becomes 1920.
    std::int32_t& width = Settings().exportWidth;
    if (width % 2 != 0)
        ++width;
}
