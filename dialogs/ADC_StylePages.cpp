#include "dialogs/ADC_StylePages.h"

#include "dialogs/DialogNumbers.h"
#include "dialogs/DialogText.h"
#include "dialogs/LineStyles.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "document/Help.h"
#include "geometry/Numeric.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

constexpr const char16_t* DisplayHelp = u"#DisplaySettings";
constexpr const char* CustomCode = "CUST";
constexpr int FactorDecimals = 2;

std::u16string WidthText(std::int32_t width)
{
    return FormatText(u"%d", width > 0 ? width : 1);
}

// The width edit as a number; 0 for text that is none.
double WidthShown(HWND edit)
{
    double width = 0.0;
    return ReadLeadingNumber(WindowText(edit), width) ? width : 0.0;
}

} // namespace

// The shared controls.

ADC_StylePage::ADC_StylePage(VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex, LPCWSTR caption)
    : PropsheetPageWindowClass(pageIndex, caption), definition(definition)
{
}

const std::string& ADC_StylePage::DefinitionCode() const
{
    static const std::string none;
    return definition ? definition->code.text : none;
}

LRESULT ADC_StylePage::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The sheet's notifications; the width's spin steps on its own.
        return header && header->hwndFrom == GetParent(hwnd) ? Notify(hwnd, header->code) : FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == WidthEdit && code == EN_UPDATE)
            WidthChanged(hwnd);
        else if (id == StyleList && code == CBN_CLOSEUP)
            StyleChosen(hwnd);
        else if (id == ColorButton && code == BN_CLICKED)
            ChooseColor(hwnd);
        else
            return Command(hwnd, id, code) ? TRUE : FALSE;
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(hwnd, Sample))
            return FALSE;
        return DrawLineSample(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), style);
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        return FALSE;
    }
}

void ADC_StylePage::SetUpStyleControls(HWND hwnd)
{
    styleNames = {{PenStyle::Solid, u"Solid"}, {PenStyle::Dashed, u"Dashed"}};
    HWND list = GetDlgItem(hwnd, StyleList);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const auto& [number, text] : styleNames) {
        const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), number);
    }
}

void ADC_StylePage::ShowStyle(HWND hwnd)
{
    SetDlgItemTextW(hwnd, WidthEdit, WidthText(style.width).c_str());
    HWND list = GetDlgItem(hwnd, StyleList);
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
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen >= 0 ? chosen : dashed), 0);
    UpdateStyleControls(hwnd);
}

void ADC_StylePage::UpdateStyleControls(HWND hwnd)
{
    HWND edit = GetDlgItem(hwnd, WidthEdit);
    const bool solid = style.style == PenStyle::Solid;
    const bool invisible = style.style == PenStyle::Invisible;
    EnableWindow(edit, solid ? TRUE : FALSE);
    EnableWindow(GetDlgItem(hwnd, WidthSpin), solid ? TRUE : FALSE);
    EnableWindow(GetDlgItem(hwnd, ColorButton), invisible ? FALSE : TRUE);
    // Through the edit's own notice the style takes the width shown.
    if (!solid && !invisible)
        SetWindowTextW(edit, u"1");
    else if (WidthShown(edit) == 0.0)
        SetWindowTextW(edit, u"1");
}

void ADC_StylePage::WidthChanged(HWND hwnd)
{
    double width = 0.0;
    if (!ReadLeadingNumber(WindowText(GetDlgItem(hwnd, WidthEdit)), width) || width < MinWidth || width > MaxWidth)
        return;
    style.width = RoundToInt(width);
    StyleChanged(hwnd);
    RedrawSample(hwnd);
}

void ADC_StylePage::StyleChosen(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, StyleList);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return;
    style.style = static_cast<std::int32_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    UpdateStyleControls(hwnd);
    StyleChanged(hwnd);
    RedrawSample(hwnd);
}

void ADC_StylePage::ChooseColor(HWND hwnd)
{
    VRN4WinColorsWindow chooser({style.red, style.green, style.blue});
    colorDialog = &chooser;
    chooser.Create(instance, hwnd);
    colorDialog = nullptr;
    if (!chooser.accepted)
        return;
    style.red = chooser.colour.red;
    style.green = chooser.colour.green;
    style.blue = chooser.colour.blue;
    StyleChanged(hwnd);
    RedrawSample(hwnd);
}

void ADC_StylePage::CloseColorDialog()
{
    if (colorDialog && colorDialog->Window())
        SendMessageW(colorDialog->Window(), WM_COMMAND, IDCANCEL, 0);
}

void ADC_StylePage::RedrawSample(HWND hwnd) const
{
    InvalidateRect(GetDlgItem(hwnd, Sample), nullptr, TRUE);
}

// Properties.

ADC_Properties::ADC_Properties(VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex, LPCWSTR caption)
    : ADC_StylePage(definition, pageIndex, caption)
{
}

PROPSHEETPAGEW* ADC_Properties::FillPageTemplate(PROPSHEETPAGEW* out)
{
    PropsheetPageWindowClass::FillPageTemplate(out);
    out->pszTemplate = MAKEINTRESOURCEW(Template);
    return out;
}

bool ADC_Properties::IsCustom() const
{
    return DefinitionCode() == CustomCode;
}

void ADC_Properties::Initialise(HWND hwnd)
{
    lastCode = DefinitionCode();
    if (definition)
        style = StyleFromDefinition(*definition);
    SetUpStyleControls(hwnd);
    ShowStyle(hwnd);
    SendDlgItemMessageW(hwnd, WidthSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, WidthEdit)), 0);
    SendDlgItemMessageW(hwnd, WidthSpin, UDM_SETRANGE, 0, MAKELPARAM(MaxWidth, MinWidth));
    ShowFactor(hwnd);
}

void ADC_Properties::ShowFactor(HWND hwnd)
{
    HWND factor = GetDlgItem(hwnd, Factor);
    DialogNumberText(factor, definition ? definition->factor : 0.0, FactorDecimals);
    EnableWindow(factor, IsCustom() ? TRUE : FALSE);
}

LRESULT ADC_Properties::Notify(HWND hwnd, UINT code)
{
    switch (code) {
    case PSN_SETACTIVE:
        if (DefinitionCode() != lastCode) {
            lastCode = DefinitionCode();
            if (definition)
                style = StyleFromDefinition(*definition);
            ShowFactor(hwnd);
            ShowStyle(hwnd);
        }
        return 0;
    case PSN_KILLACTIVE:
        // The other pages and the sheet see the style from now on.
        if (definition)
            StyleToDefinition(style, *definition);
        return FALSE;
    case PSN_APPLY: {
        if (definition)
            StyleToDefinition(style, *definition);
        if (definition && IsCustom()) {
            // Text that is no number leaves the factor as it was.
            double factor = definition->factor;
            if (DialogNumberValue(GetDlgItem(hwnd, Factor), factor))
                definition->factor = factor;
        }
        if (IsDlgButtonChecked(hwnd, SaveAsDefault) == BST_CHECKED)
            saveAsDefault = true;
        isApplied = true;
        return PSNRET_NOERROR;
    }
    case PSN_RESET:
        CloseColorDialog();
        isApplied = false;
        return 0;
    case PSN_HELP:
        ShowHelp(DisplayHelp);
        return 0;
    default:
        return FALSE;
    }
}

bool ADC_Properties::Command(HWND, int, int)
{
    return false;
}

// Display.

ADC_Override::ADC_Override(AreaAttributeMap* attributes, VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex,
                           LPCWSTR caption)
    : ADC_StylePage(definition, pageIndex, caption), attributes(attributes)
{
}

PROPSHEETPAGEW* ADC_Override::FillPageTemplate(PROPSHEETPAGEW* out)
{
    PropsheetPageWindowClass::FillPageTemplate(out);
    out->pszTemplate = MAKEINTRESOURCEW(Template);
    return out;
}

void ADC_Override::LoadDisplayStyle()
{
    if (const DifferenceStore* entry = attributes ? attributes->Find(DefinitionCode()) : nullptr)
        style = entry->pen;
    else if (definition)
        style = StyleFromDefinition(*definition);
}

void ADC_Override::ApplyDisplayStyle()
{
    if (!attributes)
        return;
    (*attributes)[DefinitionCode()].pen = style;
    attributes->Save();
}

void ADC_Override::EnableApply(HWND hwnd, bool on) const
{
    EnableWindow(GetDlgItem(hwnd, ApplyButton), on ? TRUE : FALSE);
}

void ADC_Override::StyleChanged(HWND hwnd)
{
    EnableApply(hwnd, true);
}

void ADC_Override::Initialise(HWND hwnd)
{
    lastCode = DefinitionCode();
    LoadDisplayStyle();
    SetUpStyleControls(hwnd);
    ShowStyle(hwnd);
    SendDlgItemMessageW(hwnd, WidthSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, WidthEdit)), 0);
    SendDlgItemMessageW(hwnd, WidthSpin, UDM_SETRANGE, 0, MAKELPARAM(MaxWidth, MinWidth));
    EnableApply(hwnd, false);
}

LRESULT ADC_Override::Notify(HWND hwnd, UINT code)
{
    switch (code) {
    case PSN_SETACTIVE:
        if (DefinitionCode() != lastCode) {
            lastCode = DefinitionCode();
            LoadDisplayStyle();
            ShowStyle(hwnd);
            RedrawSample(hwnd);
            EnableApply(hwnd, false);
        }
        return 0;
    case PSN_KILLACTIVE:
        return FALSE;
    case PSN_APPLY:
        enabled = true;
        ApplyDisplayStyle();
        isApplied = true;
        return PSNRET_NOERROR;
    case PSN_RESET:
        CloseColorDialog();
        isApplied = false;
        return 0;
    case PSN_HELP:
        ShowHelp(DisplayHelp);
        return 0;
    default:
        return FALSE;
    }
}

bool ADC_Override::Command(HWND hwnd, int id, int code)
{
    if (id != ApplyButton || code != BN_CLICKED)
        return false;
    enabled = true;
    ApplyDisplayStyle();
    EnableApply(hwnd, false);
    return true;
}
