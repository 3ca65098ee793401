#include "dialogs/AreaChoose.h"

#include <string>

#include "dialogs/PageAreas.h"
#include "document/AreaDefinition.h"
#include "document/Help.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "objects/ComponentBlock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/shell.h"

namespace {

// The dialog's own OK and Cancel ids besides the standard ones.
constexpr int OtherOk = 1001;
constexpr int OtherCancel = 1002;

void AddColumn(HWND list, int index, LPCWSTR title, int width)
{
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = width;
    column.pszText = const_cast<LPWSTR>(title);
    SendMessageW(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void AddRow(HWND list, int index, const std::u16string& code, const std::u16string& name)
{
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(code.c_str());
    const LRESULT row = SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(name.c_str());
    SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

} // namespace

AreaChoose::AreaChoose(ComponentBlock* block, LPCWSTR caption) : DefaultWindowClass(caption, ByCaption), block(block)
{
    OBJECT_HOLDER* store = block && block->world ? block->world->Holder() : nullptr;
    if (store)
        candidates = ListPageAreas(*store, PageMatch::CurrentOrEveryPage);
}

AreaChoose::~AreaChoose() = default;

std::int32_t AreaChoose::Open(HWND parent)
{
    if (candidates.empty()) {
        MessageBoxW(parent, u"No areas are drawn.", u"Error", MB_OK);
        return -1;
    }
    if (candidates.size() == 1) {
        chosenArea = candidates.front();
        isChosen = true;
        return 1;
    }
    return RunDialogResource(Template, parent);
}

LRESULT AreaChoose::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_NOTIFY:
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case PSN_RESET:
            // The choice goes as a whole: never chosen without an area.
            chosenArea = nullptr;
            isChosen = false;
            return TRUE;
        case PSN_HELP:
            ShowHelp(u"");
            return TRUE;
        default:
            return FALSE;
        }
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam));
    default:
        return FALSE;
    }
}

void AreaChoose::Initialise(HWND hwnd)
{
    SHINITDLGINFO shell{SHIDIM_FLAGS, hwnd, SHIDIF_SIPDOWN};
    SHInitDialog(&shell);
    HWND list = GetDlgItem(hwnd, List);
    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right - client.left;
    AddColumn(list, 0, u"Code", width / 4);
    AddColumn(list, 1, u"Name", 3 * width / 4);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const AreaDefinition& definition = *candidates[i]->Member().GetDefinition();
        AddRow(list, static_cast<int>(i), DefinitionText(definition.code), DefinitionText(definition.name));
    }
}

// The row of the selection mark, or the first row when there is none.
void AreaChoose::Choose(HWND list)
{
    const LRESULT mark = SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0);
    const std::size_t index = mark < 0 ? 0 : static_cast<std::size_t>(mark);
    if (index >= candidates.size())
        return;
    chosenArea = candidates[index];
    isChosen = true;
}

LRESULT AreaChoose::Command(HWND hwnd, int id)
{
    if (id == IDOK || id == OtherOk) {
        Choose(GetDlgItem(hwnd, List));
        EndDialog(hwnd, id);
        return TRUE;
    }
    if (id == IDCANCEL || id == OtherCancel) {
        EndDialog(hwnd, id);
        return TRUE;
    }
    return FALSE;
}
