/*
 * Shows a tree of area calculations that is filled once, while the dialog opens. Initialise lets
 * waiting messages through, BuildModel gathers the figures from the document into the tree member,
 * and FillTree turns them into text lines and inserts these as tree items. From then on the dialog
 * only answers requests for help and the closing commands.
 */
#include "dialogs/AreaCalculations2.h"

#include "data/AreaDefineTable.h"
#include "data/ComponentBlock.h"
#include "data/Help.h"
#include "data/SketchSettings.h"
#include "distometer/DistoDevice.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/shell.h"

namespace {

// The pause before the second look at an empty queue while the view opens.
constexpr std::int32_t OpeningPumpPauseMs = 10;

} // namespace

AreaCalculations2::AreaCalculations2(ComponentBlock* block, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), block(block)
{
}

AreaCalculations2::~AreaCalculations2() = default;

std::int32_t AreaCalculations2::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

LRESULT AreaCalculations2::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code != PSN_HELP)
            return FALSE;
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam));
    default:
        return FALSE;
    }
}

void AreaCalculations2::Initialise(HWND hwnd)
{
    SHINITDLGINFO shell{SHIDIM_FLAGS, hwnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&shell);
    // The wait cursor covers both the gathering and the filling; the previous one is put back at
    // the end.
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // What is waiting (the paint of the screen the dialog covers) goes first.
    PumpMessagesFor(OpeningPumpPauseMs);
    BuildModel();
    FillTree(GetDlgItem(hwnd, Tree));
    SetCursor(previous);
}

void AreaCalculations2::BuildModel()
{
    WORLD* world = block ? block->world : nullptr;
    OBJECT_HOLDER* store = world ? world->Holder() : nullptr;
    AREADEFINETABLE* table = world ? world->Members()->areaDefinitions : nullptr;
    // Leaving early keeps the model in its initial state, and FillTree still runs on it.
    if (!store || !table)
        return;
    tree = BuildCalculationInformation(*store, table->Table());
}

void AreaCalculations2::FillTree(HWND treeView)
{
    const SKETCH_SETTINGS* documentSettings = DocumentSettings(block);
    // Stands in with default settings when the block yields no document settings.
    const SKETCH_SETTINGS noSettings;
    const std::vector<CalculationLine> lines = CalculationLines(tree, documentSettings ? *documentSettings : noSettings);
    std::vector<HTREEITEM> items;
    items.reserve(lines.size());
    for (const CalculationLine& line : lines) {
        const bool top = line.parent < 0;
        // The parent is an index into items, so a parent line must come before its children.
        // TVI_FIRST puts each new top line above the earlier ones: A then B shows as B, A.
        // Children keep their order.
        HTREEITEM item = InsertTreeLine(treeView, top ? TVI_ROOT : items[static_cast<std::size_t>(line.parent)],
                                        line.text, top ? TVI_FIRST : TVI_LAST);
        items.push_back(item);
        if (line.expanded)
            expandItems.push_back(item);
    }
    // Expanding waits until all lines are in, because an item without children has nothing to
    // expand.
    for (HTREEITEM item : expandItems)
        SendMessageW(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

HTREEITEM AreaCalculations2::InsertTreeLine(HWND tree, HTREEITEM parent, const std::u16string& text,
                                            HTREEITEM insertAfter)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT;
    // The structure wants a writable pointer, but inserting only reads the text. The tree view
    // keeps its own copy, so the caller's string may go afterwards.
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

LRESULT AreaCalculations2::Command(HWND hwnd, int id)
{
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    EndDialog(hwnd, id);
    return TRUE;
}
