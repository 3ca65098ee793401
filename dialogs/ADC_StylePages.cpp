/*
 * Edits an outline style with one set of pen controls for two destinations. The base class routes
 * messages: penControls sees each command first and works on the shared style member, and the
 * derived page handles the rest. Properties moves the style from and to the shared definition,
 * writing it when the page is left and on OK. Display reads and writes the attribute map instead.
 * Both remember the code they loaded in lastCode and reload on activation once the Define page has
 * chosen another.
 */
#include "dialogs/ADC_StylePages.h"

#include "data/Help.h"
#include "dialogs/DialogNumbers.h"
#include "dialogs/LineStyles.h"
#include "platform/controls.h"
#include "platform/dialog.h"

namespace {

constexpr const char16_t* DisplayHelp = u"#DisplaySettings";
// The one code whose factor can be edited here.
constexpr const char* CustomCode = "CUST";
constexpr int FactorDecimals = 2;

} // namespace

// The shared controls.

ADC_StylePage::ADC_StylePage(VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex, LPCWSTR caption)
    : PropsheetPageWindowClass(pageIndex, caption), definition(definition)
{
}

const std::string& ADC_StylePage::DefinitionCode() const
{
    // Gives a null definition something to refer to. The returned reference otherwise follows the
    // shared definition as it changes, so lastCode has to be a copy for the comparison on
    // activation to work.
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
        // A change reported here has already reached style; StyleChanged only lets the page react.
        // Commands that are not the pen controls' go on to the page.
        switch (penControls.Command(instance, hwnd, id, code)) {
        case PenControls::Notice::Changed:
            StyleChanged(hwnd);
            return TRUE;
        case PenControls::Notice::Seen:
            return TRUE;
        case PenControls::Notice::NotOurs:
            break;
        }
        return Command(hwnd, id, code) ? TRUE : FALSE;
    }
    case WM_CTLCOLORSTATIC:
        return penControls.StaticColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        return FALSE;
    }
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
    // Loaded before the controls are set up, because penControls is built on style and is handed
    // no other.
    if (definition)
        style = StyleFromDefinition(*definition);
    penControls.Initialise(hwnd);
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
        // A new code drops the style edited for the old one; with the same code the edits stay on
        // screen.
        if (DefinitionCode() != lastCode) {
            lastCode = DefinitionCode();
            if (definition)
                style = StyleFromDefinition(*definition);
            ShowFactor(hwnd);
            penControls.ShowStyle(hwnd);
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
        // Copied into a member because the check box is gone once the sheet has closed.
        if (IsDlgButtonChecked(hwnd, SaveAsDefault) == BST_CHECKED)
            saveAsDefault = true;
        isApplied = true;
        return PSNRET_NOERROR;
    }
    case PSN_RESET:
        penControls.CloseColorDialog();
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
    // The factor and the save-as-default box need no handling as they change; both are read on
    // PSN_APPLY.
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
    // With neither a map entry nor a definition, style stays as it was.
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
    // Saved at once, so a style applied with the button survives a later Cancel of the sheet.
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
    penControls.Initialise(hwnd);
    // Comes last, so the button starts disabled even if setting up the controls reported a change.
    EnableApply(hwnd, false);
}

LRESULT ADC_Override::Notify(HWND hwnd, UINT code)
{
    switch (code) {
    case PSN_SETACTIVE:
        // A style not yet applied for the previous code is discarded here, and the button goes
        // back to disabled.
        if (DefinitionCode() != lastCode) {
            lastCode = DefinitionCode();
            LoadDisplayStyle();
            penControls.ShowStyle(hwnd);
            penControls.RedrawSample(hwnd);
            EnableApply(hwnd, false);
        }
        return 0;
    // Unlike Properties, nothing is stored on leaving; the style waits for the Apply button or OK.
    case PSN_KILLACTIVE:
        return FALSE;
    case PSN_APPLY:
        enabled = true;
        // OK writes the entry even if nothing was changed, so a code shown with its definition's
        // style gets an entry of its own.
        ApplyDisplayStyle();
        isApplied = true;
        return PSNRET_NOERROR;
    case PSN_RESET:
        penControls.CloseColorDialog();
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
    // Nothing is pending now; the next StyleChanged enables the button again.
    EnableApply(hwnd, false);
    return true;
}
