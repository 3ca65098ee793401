/*
 * Settles on one area from the candidates the constructor collects, asking the user only when
 * there are at least two. Open answers directly for none or one; otherwise Initialise lists them
 * in vector order, so that a row number is also an index into candidates. On OK, Choose turns the
 * marked row back into an area. The chosen area and its flag change together, and the caller reads
 * them once Open has returned.
 */
#include "dialogs/AreaChoose.h"

#include <string>

#include "data/AreaDefinition.h"
#include "data/ComponentBlock.h"
#include "data/Help.h"
#include "dialogs/ListViewRows.h"
#include "dialogs/PageAreas.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/shell.h"

namespace {

// The dialog's own OK and Cancel ids besides the standard ones.
constexpr int OtherOk = 1001;
constexpr int OtherCancel = 1002;

} // namespace

AreaChoose::AreaChoose(ComponentBlock* block, LPCWSTR caption) : DefaultWindowClass(caption, ByCaption), block(block)
{
    // A missing block, world or store leaves the list empty, which Open reports as no areas drawn.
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
        // The same value as IDOK, as if the user had confirmed the only row.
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
    // For a client width of 200 the columns get 50 and 150. Integer division rounds down, so
    // together they are never wider than the list.
    InsertListColumn(list, 0, u"Code", width / 4);
    InsertListColumn(list, 1, u"Name", 3 * width / 4);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Every candidate must have a definition, since it is dereferenced here. Inserting at
        // position i keeps rows and candidates in step.
        const AreaDefinition& definition = *candidates[i]->Member().GetDefinition();
        InsertListRow(list, static_cast<int>(i), DefinitionText(definition.code), DefinitionText(definition.name));
    }
}

// The row of the selection mark, or the first row when there is none.
void AreaChoose::Choose(HWND list)
{
    const LRESULT mark = SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0);
    const std::size_t index = mark < 0 ? 0 : static_cast<std::size_t>(mark);
    // A mark beyond the candidates chooses nothing, though the dialog still closes.
    if (index >= candidates.size())
        return;
    chosenArea = candidates[index];
    isChosen = true;
}

LRESULT AreaChoose::Command(HWND hwnd, int id)
{
    if (id == IDOK || id == OtherOk) {
        Choose(GetDlgItem(hwnd, List));
        // The closing button's id becomes Open's result, so a confirmed choice can return 1 or
        // 1001. GetResult answers whether an area was chosen without comparing ids.
        EndDialog(hwnd, id);
        return TRUE;
    }
    if (id == IDCANCEL || id == OtherCancel) {
        // Nothing needs undoing here, because a choice is made only on the OK path.
        EndDialog(hwnd, id);
        return TRUE;
    }
    return FALSE;
}
