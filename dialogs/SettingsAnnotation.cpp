#include "dialogs/SettingsAnnotation.h"

#include <algorithm>
#include <array>
#include <list>
#include <string>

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
constexpr int LargestSize = 200;
constexpr std::int32_t BoldWeight = 800;
constexpr std::int32_t NormalWeight = 400;

std::u16string FaceNameOf(const FontRecord& font)
{
    const auto* end = std::find(std::begin(font.faceName), std::end(font.faceName), u'\0');
    return std::u16string(std::begin(font.faceName), end);
}

} // namespace

SettingsAnnotation::SettingsAnnotation(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption,
                                       ComponentBlock* components)
    : SettingsPage(settings, pageIndex, caption, Template), components(components)
{
}

SettingsAnnotation::~SettingsAnnotation()
{
    Release();
}

void SettingsAnnotation::Initialise(HWND hwnd)
{
    ShowFlags(hwnd, Flags);
    SendDlgItemMessageW(hwnd, DecimalPlaces, EM_LIMITTEXT, 1, 0);
    AttachSpin(hwnd, DecimalPlacesSpin, DecimalPlaces, FewestDecimals, MostDecimals);
    ShowNumber(hwnd, DecimalPlaces, Settings().decimalPlaces);
    ShowFonts(hwnd);
    ShowSize(hwnd);
    ShowStyle(hwnd);
}

bool SettingsAnnotation::Command(HWND hwnd, int id, WORD code)
{
    if (code == EN_UPDATE && id == DecimalPlaces)
        StoreDecimalPlaces(hwnd);
    else if (code == EN_UPDATE && id == Size)
        StoreSize(hwnd);
    else if (code == CBN_CLOSEUP && id == Font)
        ChooseFont(hwnd);
    else if (code == BN_CLICKED && (id == Bold || id == Italic || id == Underlined))
        StoreStyle(hwnd, id);
    else if (code == BN_CLICKED && id == Color)
        ChooseColour(hwnd);
    else
        return code == BN_CLICKED && StoreFlag(hwnd, Flags, id);
    return true;
}

void SettingsAnnotation::Release()
{
    if (sampleFont)
        DeleteObject(sampleFont);
    sampleFont = nullptr;
    families.clear();
}

void SettingsAnnotation::StoreDecimalPlaces(HWND hwnd)
{
    const double typed = ReadNumber(hwnd, DecimalPlaces);
    Settings().decimalPlaces = Truncated(std::clamp<double>(typed, FewestDecimals, MostDecimals));
}

void SettingsAnnotation::ShowFonts(HWND hwnd)
{
    families.clear();
    std::list<LOGFONTW> listed;
    if (components && components->worldScreen)
        components->worldScreen->EnumerateFonts(listed);
    families.assign(listed.begin(), listed.end());
    SendDlgItemMessageW(hwnd, Font, CB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < families.size(); ++i) {
        const LRESULT at =
            SendDlgItemMessageW(hwnd, Font, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(families[i].lfFaceName));
        if (at >= 0)
            SendDlgItemMessageW(hwnd, Font, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    const std::u16string face = FaceNameOf(Settings().textFont);
    SendDlgItemMessageW(hwnd, Font, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face.c_str()));
}

void SettingsAnnotation::ChooseFont(HWND hwnd)
{
    std::int32_t family = 0;
    if (!SelectedValue(hwnd, Font, family) || family < 0 || static_cast<std::size_t>(family) >= families.size())
        return;
    Settings().textFont.SetFaceName(families[static_cast<std::size_t>(family)].lfFaceName);
    RedrawSample(hwnd);
}

void SettingsAnnotation::ShowSize(HWND hwnd)
{
    AttachSpin(hwnd, SizeSpin, Size, 0, LargestSize);
    if (!components || !components->worldScreen)
        return;
    std::int32_t points = 0;
    components->worldScreen->PixelsToPoints(points, Settings().textFont.height);
    ShowNumber(hwnd, Size, points);
}

void SettingsAnnotation::StoreSize(HWND hwnd)
{
    if (!components || !components->worldScreen)
        return;
    FontRecord& font = Settings().textFont;
    components->worldScreen->PointsToPixels(font.height, Truncated(ReadNumber(hwnd, Size)));
    font.width = 0;
    RedrawSample(hwnd);
}

void SettingsAnnotation::ShowStyle(HWND hwnd)
{
    const FontRecord& font = Settings().textFont;
    Check(hwnd, Bold, font.weight >= BoldWeight);
    Check(hwnd, Italic, font.italic != 0);
    Check(hwnd, Underlined, font.underline != 0);
}

void SettingsAnnotation::StoreStyle(HWND hwnd, int id)
{
    FontRecord& font = Settings().textFont;
    const bool checked = IsChecked(hwnd, id);
    if (id == Bold)
        font.weight = checked ? BoldWeight : NormalWeight;
    else if (id == Italic)
        font.italic = checked ? 1 : 0;
    else
        font.underline = checked ? 1 : 0;
    RedrawSample(hwnd);
}

void SettingsAnnotation::ChooseColour(HWND hwnd)
{
    AskColour(hwnd, Settings().textFont);
    RedrawSample(hwnd);
}

void SettingsAnnotation::RedrawSample(HWND hwnd) const
{
    InvalidateRect(GetDlgItem(hwnd, Sample), nullptr, TRUE);
}

// The sample's text in the font and colour of new texts; the static paints
// it with what is selected into its device context.
LRESULT SettingsAnnotation::StaticColour(HDC dc, HWND control)
{
    if (GetDlgCtrlID(control) != Sample)
        return 0;
    const FontRecord& font = Settings().textFont;
    SetTextColor(dc, font.Colour());
    const LOGFONTW logFont = ToLogFont(font);
    HFONT made = CreateFontIndirectW(&logFont);
    SelectObject(dc, made);
    if (sampleFont)
        DeleteObject(sampleFont);
    sampleFont = made;
    return reinterpret_cast<LRESULT>(GetCurrentObject(dc, OBJ_BRUSH));
}
