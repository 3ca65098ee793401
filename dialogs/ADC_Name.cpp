/*
 * Edits an area's name, sign and label options in the page's own copy of NamePageInit, while the
 * name itself goes through the definition pointer into the definition shared with the Define page.
 * Initialise fills the controls once; Activate reloads name, subtract list and sign when the
 * shared definition's code has changed since the last visit. The name field and the saved-names
 * combo follow each other, with settingText stopping the echo. Apply stores the name and remembers
 * a changed one in the registry. While the page is active the input panel is switched to the null
 * method, and isActive records that it must be put back.
 */
#include "dialogs/ADC_Name.h"

#include <algorithm>

#include "data/AreaDefineTable.h"
#include "data/AreaDefinition.h"
#include "data/Help.h"
#include "data/ProgramRegistry.h"
#include "dialogs/DialogText.h"
#include "dialogs/LaterDialogs.h"
#include "geometry/StringConversions.h"
#include "keypadcore/KeypadSelection.h"
#include "objects/AreaContainer.h"
#include "platform/controls.h"
#include "platform/dialog.h"

namespace {

std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    WideToNarrow(narrow, text.data(), static_cast<std::int32_t>(text.size()));
    return narrow;
}

std::u16string Wide(const std::string& text)
{
    std::u16string wide;
    NarrowToWide(wide, text);
    return wide;
}

bool Checked(HWND hwnd, int id)
{
    return IsDlgButtonChecked(hwnd, id) == BST_CHECKED;
}

void Check(HWND hwnd, int id, bool on)
{
    CheckDlgButton(hwnd, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// The top-level entry that is the code or holds it at any depth.
const VNFILE_DAT_MEMBER* TopLevelEntryOf(const std::vector<VNFILE_DAT_MEMBER>& tree, const std::string& code)
{
    for (const VNFILE_DAT_MEMBER& entry : tree)
        if (entry.code.text == code || FindDefinition(entry.Children(), code))
            return &entry;
    return nullptr;
}

// The comparison is exact, so names differing only in case are both kept; the order of adding is
// preserved.
void AddOnce(std::vector<std::u16string>& names, const std::u16string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

} // namespace

ADC_Name::ADC_Name(const NamePageInit& values, std::int32_t pageIndex, LPCWSTR caption)
    : PropsheetPageWindowClass(pageIndex, caption), values(values)
{
}

PROPSHEETPAGEW* ADC_Name::FillPageTemplate(PROPSHEETPAGEW* out)
{
    PropsheetPageWindowClass::FillPageTemplate(out);
    out->pszTemplate = MAKEINTRESOURCEW(Template);
    return out;
}

LRESULT ADC_Name::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the name has the focus already
    case WM_NOTIFY:
        return lParam ? Notify(hwnd, *reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        return FALSE;
    }
}

void ADC_Name::Initialise(HWND hwnd)
{
    // Must come before ShowSign, here and in Activate: it enables or disables the AutoSubtract
    // button, and ShowSign accepts sign 2 only while that button is enabled.
    FillSubtractList(hwnd);
    ShowSign(hwnd, values.sign);
    LoadDefaults(hwnd);
    // These limits hold for typing only. Text set by the program, such as a picked saved name, can
    // be longer, which is why ReadName cuts it.
    SendDlgItemMessageW(hwnd, NameEdit, EM_LIMITTEXT, NameLimit, 0);
    SendDlgItemMessageW(hwnd, SavedNames, CB_LIMITTEXT, NameLimit, 0);
    // Name and code exclude each other. If both start set, the name wins, because postCode is
    // cleared before it is tested below.
    if (values.postName) {
        Check(hwnd, PostName, true);
        values.postCode = false;
    }
    if (values.postCode) {
        Check(hwnd, PostCode, true);
        values.postName = false;
    }
    Check(hwnd, PostCalculation, values.postCalculation);
    Check(hwnd, DimensionsSameColor, values.dimensionsSameColor);
    Check(hwnd, LabelsSameColor, values.labelsSameColor);
    LoadNames();
    FillSavedNames(hwnd);
    SetFocus(GetDlgItem(hwnd, NameEdit));
    SendDlgItemMessageW(hwnd, NameEdit, EM_SETSEL, 0, -1);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Lists the areas the edited one may be subtracted from. Left out are null entries, areas off the
// current page, the edited area itself, areas with the same code and areas whose code lies beneath
// the same top-level entry. With A holding A1 and A2, editing A1 hides the areas of A2 but keeps
// those of B.
void ADC_Name::FillSubtractList(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, SubtractFrom);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const std::string code = values.definition ? values.definition->code.text : std::string();
    // Null when the code is not in the table; then only areas with the identical code are ruled
    // out below.
    const VNFILE_DAT_MEMBER* top = TopLevelEntryOf(values.allDefinitions, code);
    for (AREA_CONTAINER* area : values.areas) {
        if (!area || !area->IsOnCurrentPage())
            continue;
        // An area subtracted from itself would measure nothing.
        if (values.editedAreaId != -1 && area->Member().AreaIdRef() == values.editedAreaId)
            continue;
        const AreaDefinition& definition = *area->Member().GetDefinition();
        const std::u16string areaCode = DefinitionText(definition.code);
        const std::string narrowCode = Narrow(areaCode);
        if (narrowCode == code || (top && FindDefinition(top->Children(), narrowCode)))
            continue;
        const std::u16string text = areaCode + u" " + DefinitionText(definition.name);
        // The returned index is used for the item data because a sorted combo need not add at the
        // end. Negative values report failure, and the area is then skipped.
        const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (index < 0)
            continue;
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(area));
        if (area == values.subtractFrom)
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    const bool any = SendMessageW(list, CB_GETCOUNT, 0, 0) > 0;
    // With no area given, the first entry is both shown and stored, so the value agrees with the
    // screen even if the user never opens the list.
    if (any && !values.subtractFrom) {
        SendMessageW(list, CB_SETCURSEL, 0, 0);
        values.subtractFrom = reinterpret_cast<AREA_CONTAINER*>(SendMessageW(list, CB_GETITEMDATA, 0, 0));
    }
    EnableWindow(GetDlgItem(hwnd, AutoSubtract), any ? TRUE : FALSE);
}

// Starts from positive and departs from it only for 0, or for 2 with AutoSubtract enabled. A 2
// with no area to subtract from, or a value such as 7, therefore ends as 1, both on screen and in
// values.
void ADC_Name::ShowSign(HWND hwnd, std::uint8_t sign)
{
    int button = Positive;
    values.sign = 1;
    if (sign == 0) {
        button = Negative;
        values.sign = 0;
    } else if (sign == 2 && IsWindowEnabled(GetDlgItem(hwnd, AutoSubtract))) {
        button = AutoSubtract;
        values.sign = 2;
    }
    // Clears the whole id range before checking one button, so the three ids must stay consecutive
    // (1010 to 1012).
    CheckRadioButton(hwnd, Positive, AutoSubtract, button);
    EnableWindow(GetDlgItem(hwnd, SubtractFrom), button == AutoSubtract ? TRUE : FALSE);
}

void ADC_Name::LoadDefaults(HWND hwnd)
{
    // Set before the text goes into the field, since that raises EN_UPDATE and NameTextChanged
    // compares against originalName.
    originalName = values.definition ? Wide(values.definition->name.Text()) : std::u16string();
    name = originalName;
    SetDlgItemTextW(hwnd, NameEdit, name.c_str());
}

void ADC_Name::LoadNames()
{
    ReadAreaNames(UserAreaNamesValue, values.userNames);
    ReadAreaNames(SessionAreaNamesValue, values.sessionNames);
}

void ADC_Name::SaveNames()
{
    WriteAreaNames(UserAreaNamesValue, values.userNames);
    WriteAreaNames(SessionAreaNamesValue, values.sessionNames);
}

void ADC_Name::AddName(const std::u16string& added)
{
    // Before the page has a window there is no check box to ask, and the name goes to the user's
    // list. Only the list in memory changes; SaveNames writes it out.
    HWND hwnd = Window();
    AddOnce(hwnd && Checked(hwnd, SessionOnly) ? values.sessionNames : values.userNames, added);
}

void ADC_Name::FillSavedNames(HWND hwnd)
{
    // Appends without clearing, so a refill needs CB_RESETCONTENT first, as in EditNames. A name
    // held in both lists appears twice.
    for (const std::vector<std::u16string>* names : {&values.userNames, &values.sessionNames})
        for (const std::u16string& saved : *names)
            SendDlgItemMessageW(hwnd, SavedNames, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(saved.c_str()));
}

LRESULT ADC_Name::Notify(HWND hwnd, const NMHDR& header)
{
    switch (header.code) {
    case PSN_SETACTIVE:
        Activate(hwnd);
        return 0;
    case PSN_KILLACTIVE:
        SelectKeypad();
        isActive = false;
        ReadName(hwnd);
        return FALSE;
    case PSN_APPLY:
        Apply(hwnd);
        return PSNRET_NOERROR;
    case PSN_RESET:
        // If the page was left earlier, PSN_KILLACTIVE has already put the keypad back.
        if (isActive)
            SelectKeypad();
        isApplied = false;
        return 0;
    case PSN_HELP:
        ShowHelp(u"");
        return 0;
    default:
        return FALSE;
    }
}

void ADC_Name::Activate(HWND hwnd)
{
    SipState state;
    sip.SelectNullInputMethod(state);
    isActive = true;
    const std::string code = values.definition ? values.definition->code.text : std::string();
    // An unchanged code keeps what the user typed across tab changes. lastCode starts empty and
    // Initialise leaves it so, hence the first activation with a code reloads too, and the sign
    // then comes from the definition's shading.
    if (code != lastCode) {
        lastCode = code;
        LoadDefaults(hwnd);
        FillSubtractList(hwnd);
        ShowSign(hwnd, values.definition ? values.definition->shading : 1);
    }
    SetFocus(GetDlgItem(hwnd, NameEdit));
}

void ADC_Name::SelectKeypad()
{
    SipState state;
    sip.SelectInputMethod(state, CLSID_Panel);
}

// A saved name may be longer than the area keeps: it is taken as kept.
void ADC_Name::ReadName(HWND hwnd)
{
    name = WindowText(GetDlgItem(hwnd, NameEdit)).substr(0, NameLimit);
}

void ADC_Name::Apply(HWND hwnd)
{
    if (isActive)
        SelectKeypad();
    isApplied = true;
    ReadName(hwnd);
    if (values.definition)
        values.definition->name.Set(Narrow(name));
    // An untouched default name is not added to the remembered names.
    if (name != originalName) {
        AddName(name);
        SaveNames();
    }
}

LRESULT ADC_Name::Command(HWND hwnd, int id, int code)
{
    switch (id) {
    case Positive:
    case Negative:
    case AutoSubtract:
        // Only the button that ends up checked sets the sign: 1 for Positive, 0 for Negative, 2
        // for AutoSubtract.
        if (code != BN_CLICKED || !Checked(hwnd, id))
            return FALSE;
        values.sign = id == Positive ? 1 : (id == Negative ? 0 : 2);
        EnableWindow(GetDlgItem(hwnd, SubtractFrom), id == AutoSubtract ? TRUE : FALSE);
        return TRUE;
    case NameEdit:
        if (code == EN_UPDATE)
            NameTextChanged(hwnd);
        return FALSE;
    case SavedNames:
        SavedNameCommand(hwnd, code);
        return FALSE;
    case SubtractFrom:
        if (code == CBN_CLOSEUP || code == CBN_SELENDOK) {
            // Without a selection the result is negative, and the area chosen before stays.
            const LRESULT selected = SendDlgItemMessageW(hwnd, SubtractFrom, CB_GETCURSEL, 0, 0);
            if (selected >= 0)
                values.subtractFrom = reinterpret_cast<AREA_CONTAINER*>(
                    SendDlgItemMessageW(hwnd, SubtractFrom, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        }
        return FALSE;
    case NameListButton:
        if (code == BN_CLICKED)
            EditNames(hwnd);
        return TRUE;
    case PostName:
    case PostCode:
    case PostCalculation:
    case DimensionsSameColor:
    case LabelsSameColor:
        if (code == BN_CLICKED)
            PostCheck(hwnd, id);
        return TRUE;
    default:
        return FALSE;
    }
}

void ADC_Name::NameTextChanged(HWND hwnd)
{
    const std::u16string text = WindowText(GetDlgItem(hwnd, NameEdit));
    // Skipped while SetText is at work: a name picked in the combo is put into the edit field, and
    // copying it back would change the combo in the middle of its own notification.
    if (!settingText)
        SetText(hwnd, SavedNames, text);
    // The choice of list matters only for a changed name, as Apply adds no other.
    EnableWindow(GetDlgItem(hwnd, SessionOnly), text != originalName ? TRUE : FALSE);
}

void ADC_Name::SavedNameCommand(HWND hwnd, int code)
{
    HWND combo = GetDlgItem(hwnd, SavedNames);
    switch (code) {
    case CBN_SELCHANGE: {
        // The combo's own text still shows the old entry at this point, so the new one is fetched
        // by index. The length excludes the terminator: 5 characters need a buffer of 6, cut back
        // to 5 afterwards.
        const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        const LRESULT length = selected >= 0 ? SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0)
                                             : CB_ERR;
        if (length < 0)
            return;
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        SetText(hwnd, NameEdit, text);
        return;
    }
    case CBN_EDITUPDATE:
        // Typing into the combo is carried over to the name field, and the focus moves along so
        // that typing continues there.
        SetDlgItemTextW(hwnd, NameEdit, WindowText(combo).c_str());
        SetFocus(GetDlgItem(hwnd, NameEdit));
        return;
    case CBN_CLOSEUP:
    case CBN_SELENDOK:
        SetDlgItemTextW(hwnd, NameEdit, WindowText(combo).c_str());
        SetFocus(GetDlgItem(hwnd, NameEdit));
        SendDlgItemMessageW(hwnd, NameEdit, EM_SETSEL, 0, -1);
        return;
    default:
        return;
    }
}

void ADC_Name::EditNames(HWND hwnd)
{
    if (RunNameListEditor(instance, hwnd, values.userNames, name))
        SaveNames();
    // Refilled whether or not the editor reported a change; the registry is written only if it
    // did.
    SendDlgItemMessageW(hwnd, SavedNames, CB_RESETCONTENT, 0, 0);
    FillSavedNames(hwnd);
}

void ADC_Name::PostCheck(HWND hwnd, int id)
{
    // CheckDlgButton raises no BN_CLICKED, so clearing the opposite box does not come back here
    // and its value has to be cleared by hand. Unchecking one box leaves the other alone, so both
    // may be off.
    const bool on = Checked(hwnd, id);
    switch (id) {
    case PostName:
        values.postName = on;
        if (on) {
            values.postCode = false;
            Check(hwnd, PostCode, false);
        }
        return;
    case PostCode:
        values.postCode = on;
        if (on) {
            values.postName = false;
            Check(hwnd, PostName, false);
        }
        return;
    case PostCalculation:
        values.postCalculation = on;
        return;
    case DimensionsSameColor:
        values.dimensionsSameColor = on;
        return;
    default:
        values.labelsSameColor = on;
        return;
    }
}

void ADC_Name::SetText(HWND hwnd, int id, const std::u16string& text)
{
    // The edit control sends EN_UPDATE before SetDlgItemTextW returns, so the flag covers just the
    // notifications caused by this write.
    settingText = true;
    SetDlgItemTextW(hwnd, id, text.c_str());
    settingText = false;
}
