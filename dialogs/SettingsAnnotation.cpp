/*
 * Moves annotation choices between the page's controls and the record behind Settings(): label
 * switches, decimal places and the text font. Initialise fills the controls from the record, and
 * Command stores changes as they are made. Font notices go to fontControls, which is handed the
 * settings' own textFont and is asked before the flag boxes.
 */
#include "dialogs/SettingsAnnotation.h"

#include <algorithm>
#include <array>

#include "dialogs/DialogNumbers.h"
#include "platform/dialog.h"
#include "shell/WorldScreen.h"

namespace {

constexpr std::array<SettingsPage::FlagBox, 7> Flags = {{
    {SettingsAnnotation::CalculatedAreas, nullptr, &SettingsRecord::annotateCalculatedAreas},
    {SettingsAnnotation::MultiLines, nullptr, &SettingsRecord::annotateMultiLines},
    {SettingsAnnotation::FreeFormLines, nullptr, &SettingsRecord::annotateFreeFormLines},
    {SettingsAnnotation::Arcs, nullptr, &SettingsRecord::annotateArcs},
    {SettingsAnnotation::Boxes, nullptr, &SettingsRecord::annotateBoxes},
    {SettingsAnnotation::Circles, nullptr, &SettingsRecord::annotateCircles},
    {SettingsAnnotation::StripTrailingZeros, &SettingsRecord::stripTrailingZeros},
}};

constexpr int FewestDecimals = 1;
constexpr int MostDecimals = 4;

} // namespace

// The settings must not be null, since textFont is taken from them here; components may be, and
// fontControls then gets a null worldScreen.
SettingsAnnotation::SettingsAnnotation(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption,
                                       ComponentBlock* components)
    : SettingsPage(settings, pageIndex, caption, Template),
      fontControls(settings->textFont, components ? components->worldScreen : nullptr,
                   FontControls::Family::FaceOnly)
{
}

void SettingsAnnotation::Initialise(HWND hwnd)
{
    ShowFlags(hwnd, Flags);
    SendDlgItemMessageW(hwnd, DecimalPlaces, EM_LIMITTEXT, 1, 0);
    AttachSpin(hwnd, DecimalPlacesSpin, DecimalPlaces, FewestDecimals, MostDecimals);
    ShowNumber(hwnd, DecimalPlaces, Settings().decimalPlaces);
    fontControls.Initialise(hwnd);
}

bool SettingsAnnotation::Command(HWND hwnd, int id, WORD code)
{
    if (code == EN_UPDATE && id == DecimalPlaces)
        StoreDecimalPlaces(hwnd);
    else if (!fontControls.Command(instance, hwnd, id, code))
        return code == BN_CLICKED && StoreFlag(hwnd, Flags, id);
    return true;
}

void SettingsAnnotation::StoreDecimalPlaces(HWND hwnd)
{
    const double typed = ReadNumber(hwnd, DecimalPlaces);
    // Clamping keeps the record within 1 to 4: a typed 7 is stored as 4 and a 0 as 1, while the
    // field's text stays as typed.
    Settings().decimalPlaces = TruncatedNumber(std::clamp<double>(typed, FewestDecimals, MostDecimals));
}
