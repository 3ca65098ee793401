/*
 * Offers the listed definitions of the model's current level and keeps the chosen one as a copy,
 * currentDefinition, which the other pages reach by pointer. FillList picks the starting row;
 * later selections come through Notify to ChooseRow, which replaces the copy and repaints the
 * sample. OK arrives in Apply, which runs a nested sheet for a definition with children, turns to
 * the Name tab if this page is showing, and otherwise accepts.
 */
#include "dialogs/ADC_Define.h"

#include <string>

#include "data/AreaDefineTable.h"
#include "data/Help.h"
#include "dialogs/AreaDefinitionChoose.h"
#include "dialogs/LineStyles.h"
#include "dialogs/ListViewRows.h"
#include "geometry/StringConversions.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "shell/DocumentDialogs.h"

namespace {

constexpr std::int32_t NamePage = 1;

std::u16string Wide(const std::string& text)
{
    std::u16string wide;
    NarrowToWide(wide, text);
    return wide;
}

// The list sends LVN_ITEMCHANGED before SendMessageW returns, so ChooseRow runs inside this call;
// the filling flag is what can make it ignore the change.
void SelectRow(HWND list, int row)
{
    LVITEM item{};
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

} // namespace

ADC_Define::ADC_Define(AreaDefinitionModel* model, std::int32_t pageIndex, LPCWSTR caption)
    : PropsheetPageWindowClass(pageIndex, caption), model(model)
{
}

bool ADC_Define::IsListed(const VNFILE_DAT_MEMBER& definition)
{
    return definition.lineStyleCode != 1 && definition.flag4 == 0;
}

PROPSHEETPAGEW* ADC_Define::FillPageTemplate(PROPSHEETPAGEW* out)
{
    PropsheetPageWindowClass::FillPageTemplate(out);
    out->pszTemplate = MAKEINTRESOURCEW(Template);
    return out;
}

LRESULT ADC_Define::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_NOTIFY:
        return lParam ? Notify(hwnd, *reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(hwnd, Sample))
            return FALSE;
        return DrawLineSample(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                              StyleFromDefinition(currentDefinition));
    case WM_COMMAND:
        if (LOWORD(wParam) != BackButton || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        // Set before the sheet is cancelled: Back closes the sheet just as Cancel does, and
        // RunNestedSheet one level up tells the two apart by this flag.
        model->backPressed = true;
        SendMessageW(GetParent(hwnd), WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        return FALSE;
    }
}

void ADC_Define::Initialise(HWND hwnd)
{
    filling = false;
    HWND list = GetDlgItem(hwnd, DefinitionList);
    AddColumns(list);
    if (model->isSubCategoryLevel) {
        SetDlgItemTextW(hwnd, AreaGroup, (u"Sub-Categories of " + Wide(model->parentCode)).c_str());
        ShowWindow(GetDlgItem(hwnd, BackButton), SW_SHOW);
    }
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    if (model->levelDefinitions.empty())
        return;
    FillList(list);
    filling = false;
}

void ADC_Define::AddColumns(HWND list)
{
    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right - client.left;
    // A client width of 240 gives columns of 60 and 160, leaving 20 free.
    InsertListColumn(list, 0, u"Code", width / 4);
    InsertListColumn(list, 1, model->isSubCategoryLevel ? u"Name" : u"Description", 2 * width / 3);
}

void ADC_Define::FillList(HWND list)
{
    selectedIndex = 0;
    // A code set beforehand may lie below the level shown. With filling on, ChooseRow does not
    // replace it by the row's own definition. With no code yet, the first listed definition
    // becomes the choice.
    if (!currentDefinition.code.text.empty()) {
        filling = true;
    } else if (const VNFILE_DAT_MEMBER* first = ListedAt(0)) {
        currentDefinition = *first;
    }
    int row = 0;
    for (const VNFILE_DAT_MEMBER& definition : model->levelDefinitions) {
        if (!IsListed(definition))
            continue;
        const bool category = !definition.Children().empty();
        InsertListRow(list, row, (category ? u"+" : u"") + Wide(definition.code.text),
                  Wide(model->isSubCategoryLevel ? definition.name.Text() : definition.description.Text()));
        // A row matches by its own code or by one beneath it: with A1 current and A holding A1,
        // the row of A is selected. currentDefinition keeps the code A1 but takes A's children,
        // and Apply looks at those.
        const std::string& code = currentDefinition.code.text;
        if (definition.code.text == code || FindDefinition(definition.Children(), code)) {
            selectedIndex = row;
            currentDefinition.ChildList() = definition.ChildList();
            SelectRow(list, row);
        }
        // Counts listed entries only: with A shown, B hidden and C shown, C is row 1, and
        // ListedAt(1) finds it again.
        ++row;
    }
}

const VNFILE_DAT_MEMBER* ADC_Define::ListedAt(std::int32_t row) const
{
    std::int32_t listed = 0;
    for (const VNFILE_DAT_MEMBER& definition : model->levelDefinitions) {
        if (!IsListed(definition))
            continue;
        if (listed == row)
            return &definition;
        ++listed;
    }
    return nullptr;
}

void ADC_Define::ChooseRow(HWND hwnd, const NMLISTVIEW& change)
{
    // Only a row newly selected by the user; the list's own selections while
    // it is filled keep what the sheet started from.
    const bool selected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
    if (filling || !(change.uChanged & LVIF_STATE) || !selected)
        return;
    const VNFILE_DAT_MEMBER* definition = ListedAt(change.iItem);
    if (!definition)
        return;
    selectedIndex = change.iItem;
    // Assigning into the same object keeps the pointer from CurrentDefinition valid; the other
    // pages notice a new choice by comparing its code with their lastCode.
    currentDefinition = *definition;
    RedrawSample(hwnd);
}

void ADC_Define::RedrawSample(HWND hwnd) const
{
    InvalidateRect(GetDlgItem(hwnd, Sample), nullptr, TRUE);
}

LRESULT ADC_Define::Notify(HWND hwnd, const NMHDR& header)
{
    if (header.idFrom == static_cast<UINT_PTR>(DefinitionList)) {
        if (header.code == LVN_ITEMCHANGED)
            ChooseRow(hwnd, reinterpret_cast<const NMLISTVIEW&>(header));
        return FALSE;
    }
    switch (header.code) {
    case PSN_SETACTIVE:
        // The Properties page writes its style into the shared definition when it is left, so the
        // sample may be stale.
        RedrawSample(hwnd);
        return 0;
    case PSN_KILLACTIVE:
        return FALSE;
    case PSN_APPLY:
        return Apply(hwnd);
    case PSN_RESET:
        isAccepted = false;
        return 0;
    case PSN_HELP:
        ShowHelp(u"");
        return 0;
    default:
        return FALSE;
    }
}

LRESULT ADC_Define::Apply(HWND hwnd)
{
    if (!currentDefinition.Children().empty())
        return RunNestedSheet(hwnd);
    HWND sheet = GetParent(hwnd);
    // PSN_APPLY also reaches pages that are not showing. The first OK here is refused, and
    // NOCHANGEPAGE leaves the sheet on the tab just selected; an OK pressed there finds another
    // current page and gets through.
    if (reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == hwnd) {
        // OK on the Define tab moves on to the Name tab.
        SendMessageW(sheet, PSM_SETCURSEL, NamePage, 0);
        return PSNRET_INVALID_NOCHANGEPAGE;
    }
    isAccepted = true;
    return PSNRET_NOERROR;
}

LRESULT ADC_Define::RunNestedSheet(HWND hwnd)
{
    // Works on a copy, so that a cancelled nested sheet leaves this level's list and parent code
    // as they were.
    AreaDefinitionModel nested = *model;
    nested.levelDefinitions = currentDefinition.Children();
    nested.isSubCategoryLevel = true;
    nested.parentCode = currentDefinition.code.text;
    nested.backPressed = false;
    SetCursor(nullptr);
    bool accepted = false;
    {
        AreaDefinitionChoose sheet(&nested, DefineAreaCaption);
        sheet.Create(instance, hwnd);
        accepted = sheet.IsAccepted();
    }
    // Display styles applied in there are in the attribute file already,
    // whatever became of the nested sheet.
    model->attributes = nested.attributes;
    // The nested model replaces this level's, so the caller of this sheet finds the result in its
    // own model.
    if (accepted) {
        isAccepted = true;
        *model = nested;
        return PSNRET_NOERROR;
    }
    // Back keeps this sheet open for another choice. After a plain Cancel below, NOERROR lets this
    // sheet close too, with isAccepted false.
    if (nested.backPressed)
        return PSNRET_INVALID_NOCHANGEPAGE;
    isAccepted = false;
    return PSNRET_NOERROR;
}
