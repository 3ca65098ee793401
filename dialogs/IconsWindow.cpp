/*
 * Shows the symbol tree in a tree view and turns taps and keys into a chosen symbol or into
 * favourites. The constructor loads the catalogue if needed and fetches the tree, which a static
 * pointer keeps for later browsers. FillTree writes the new view's item handles into the tree's
 * nodes, and selections and toggles find their node by searching for such a handle. Ticks reach
 * the favourites at once, while Command saves them when the dialog closes. The chosen entry points
 * into the kept tree until CreateSelectedSymbol copies its block.
 */
#include "dialogs/IconsWindow.h"

#include "data/Help.h"
#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/SymbolScaling.h"
#include "dialogs/PocketDialog.h"
#include "distometer/DistoDevice.h"
#include "document/World.h"
#include "formats/DesktopBlock.h"
#include "platform/dialog.h"
#include "platform/resources.h"

namespace {

// The pause before the second look at an empty queue, so that the screen
// under the browser is painted before the slow work starts.
constexpr std::int32_t PumpPauseMs = 10;
constexpr int StateImageWidth = 16;
constexpr UINT Unchecked = 1;
constexpr UINT Checked = 2;

// Built by the first browser of the run and kept until the program ends.
std::unique_ptr<IconTreeNode>& KeptRoot()
{
    // Browsers hold plain pointers into this tree and never free it. The handles in its nodes
    // belong to the view that was filled last.
    static std::unique_ptr<IconTreeNode> root;
    return root;
}

// Shows the wait cursor while it lives and puts the previous one back at the end of the scope,
// also when an exception leaves it.
class WaitCursorShown {
public:
    WaitCursorShown() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursorShown() { SetCursor(previous); }
    WaitCursorShown(const WaitCursorShown&) = delete;
    WaitCursorShown& operator=(const WaitCursorShown&) = delete;

private:
    HCURSOR previous;
};

HTREEITEM InsertItem(HWND tree, HTREEITEM parent, const std::u16string& text, bool checked)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    // The view sorts siblings by text, so folders and symbols mix there and their order differs
    // from that of the node's vectors.
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    // The state image index sits in bits 12 to 15: Checked, 2, becomes 0x2000, and StateImageOf
    // shifts it back to 2. Index 0 would show no box, so unchecked is 1.
    insert.item.state = INDEXTOSTATEIMAGEMASK(checked ? Checked : Unchecked);
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

UINT StateImageOf(HWND tree, HTREEITEM item)
{
    // Zeroed, so that a failed read gives image 0, which Toggle takes as not checked.
    TVITEMW read{};
    read.mask = TVIF_HANDLE | TVIF_STATE;
    read.hItem = item;
    read.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&read));
    return (read.state & TVIS_STATEIMAGEMASK) >> 12;
}

void SetStateImage(HWND tree, HTREEITEM item, UINT image)
{
    TVITEMW write{};
    write.mask = TVIF_HANDLE | TVIF_STATE;
    write.hItem = item;
    write.state = INDEXTOSTATEIMAGEMASK(image);
    write.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&write));
}

// Searches depth first below the node and does not test the node itself, so the root is never
// returned. Null tells Toggle that the item is a symbol or unknown.
IconTreeNode* FindFolder(IconTreeNode& node, HTREEITEM item)
{
    for (const std::unique_ptr<IconTreeNode>& child : node.children) {
        if (child->handle == item)
            return child.get();
        if (IconTreeNode* found = FindFolder(*child, item))
            return found;
    }
    return nullptr;
}

// Looks at the folder's own symbols before going down. The pointer returned stays good because the
// symbol vectors do not change once the tree is built.
IconTreeSymbol* FindSymbol(IconTreeNode& node, HTREEITEM item)
{
    for (IconTreeSymbol& symbol : node.symbols)
        if (symbol.handle == item)
            return &symbol;
    for (const std::unique_ptr<IconTreeNode>& child : node.children)
        if (IconTreeSymbol* found = FindSymbol(*child, item))
            return found;
    return nullptr;
}

} // namespace

IconsWindow::IconsWindow(IconFolder* catalogue, IconFavorites* favourites, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), favourites(favourites), catalogue(catalogue)
{
    // Registers the common control classes, so that the dialog template can create its tree view.
    InitCommonControls();
    BuildTree();
}

IconsWindow::~IconsWindow()
{
    // Only when the dialog ended without OK or Cancel (a quit).
    if (stateImages)
        ImageList_Destroy(stateImages);
}

std::int32_t IconsWindow::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

void IconsWindow::BuildTree()
{
    // Without a catalogue the root stays null; the dialog still opens, with an empty tree.
    if (!catalogue)
        return;
    if (!catalogue->IsLoaded()) {
        WaitCursorShown wait;
        PumpMessagesFor(PumpPauseMs);
        catalogue->LoadAllSymbols();
    }
    std::unique_ptr<IconTreeNode>& kept = KeptRoot();
    if (!kept) {
        WaitCursorShown wait;
        PumpMessagesFor(PumpPauseMs);
        kept = BuildIconTree(*catalogue);
    }
    root = kept.get();
}

std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> IconsWindow::CreateSelectedSymbol(WORLD* world) const
{
    if (!chosen)
        return nullptr;
    // Scaling works on this new object, so the catalogue's block keeps its size and can be picked
    // again.
    auto symbol = std::make_unique<VNF_OBJECT_TG_BLOCK_OBJECT>(chosen->block);
    if (IsMetricSketch(world ? world->Members() : nullptr))
        ScaleSymbolToMetres(*symbol);
    return symbol;
}

LRESULT IconsWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartPocketDialog(hwnd, FullScreenPanelDown);
        FillTree(hwnd);
        return TRUE;
    case WM_NOTIFY:
        Notify(hwnd, *reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam));
    default:
        return FALSE;
    }
}

void IconsWindow::FillTree(HWND hwnd)
{
    HWND tree = GetDlgItem(hwnd, TreeControl);
    // The tree view does not free its state image list, so the window owns it; Command or the
    // destructor destroys it.
    if (!stateImages)
        stateImages =
            ImageList_LoadBitmapW(instance, MAKEINTRESOURCEW(StateImagesBitmap), StateImageWidth, 0, CLR_NONE);
    if (stateImages)
        SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(stateImages));
    // While this is false the space key toggles nothing, since the nodes may still hold handles of
    // an earlier view.
    treeFilled = false;
    if (root)
        FillNode(tree, *root);
    treeFilled = true;
}

void IconsWindow::FillNode(HWND tree, IconTreeNode& node)
{
    for (const std::unique_ptr<IconTreeNode>& child : node.children) {
        // The handle must be stored before the recursion, which inserts the child's contents under
        // it.
        child->handle = InsertItem(tree, node.handle, child->name, false);
        FillNode(tree, *child);
    }
    // Only the folder's own symbols count, not those of its sub-folders. With two favourites among
    // three symbols it stays unchecked, as does a folder that holds nothing but sub-folders.
    bool allFavourites = !node.symbols.empty();
    for (IconTreeSymbol& symbol : node.symbols) {
        const bool favourite = favourites && favourites->Contains(symbol.entry);
        symbol.handle = InsertItem(tree, node.handle, symbol.name, favourite);
        allFavourites = allFavourites && favourite;
    }
    // TVI_ROOT is a placeholder for the top level, not an item with a box to set.
    if (allFavourites && node.handle != TVI_ROOT)
        SetStateImage(tree, node.handle, Checked);
}

void IconsWindow::Notify(HWND hwnd, const NMHDR& header)
{
    if (header.idFrom != static_cast<UINT_PTR>(TreeControl))
        return;
    HWND tree = GetDlgItem(hwnd, TreeControl);
    switch (header.code) {
    case TVN_SELCHANGED:
        SelectionChanged(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem);
        return;
    case TVN_KEYDOWN:
        if (reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey == VK_SPACE && treeFilled)
            Toggle(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
        return;
    case NM_CLICK:
        ToggleAt(tree);
        return;
    default:
        return;
    }
}

void IconsWindow::SelectionChanged(HTREEITEM caret)
{
    IconTreeSymbol* symbol = root && caret ? FindSymbol(*root, caret) : nullptr;
    // Selecting a folder finds no symbol and so clears an earlier choice.
    chosen = symbol ? &symbol->entry : nullptr;
    chosenFlag = symbol ? 1 : 0;
}

// The tap's own point: NM_CLICK carries none.
void IconsWindow::ToggleAt(HWND tree)
{
    const DWORD position = GetMessagePos();
    TVHITTESTINFO hit{};
    // The casts to short keep the sign: a word of 0xFFFF is -1, not 65535, as screens left of or
    // above the main one need.
    hit.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ScreenToClient(tree, &hit.pt);
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // A tap on the label only moves the selection; the box alone toggles.
    if (hit.flags & TVHT_ONITEMSTATEICON)
        Toggle(tree, item);
}

// Called before the tree swaps the item's own box.
void IconsWindow::Toggle(HWND tree, HTREEITEM item)
{
    if (!root || !item)
        return;
    // The state read here is the one before the tap, so the new state is its opposite. The item's
    // own box is left to the tree; setting it here as well would see it swapped back. For a folder
    // only what lies below is set.
    const bool wasChecked = StateImageOf(tree, item) == Checked;
    if (IconTreeNode* folder = FindFolder(*root, item)) {
        SetBelow(tree, *folder, !wasChecked);
        return;
    }
    IconTreeSymbol* symbol = FindSymbol(*root, item);
    if (!symbol || !favourites)
        return;
    if (wasChecked)
        favourites->Remove(symbol->entry);
    else
        favourites->Add(symbol->entry);
}

// Setting a box by message raises neither a click nor a key notification, so each symbol's
// favourite has to be changed here along with its box. Without a favourites list the boxes still
// change.
void IconsWindow::SetBelow(HWND tree, const IconTreeNode& node, bool favourite)
{
    const UINT image = favourite ? Checked : Unchecked;
    for (const std::unique_ptr<IconTreeNode>& child : node.children) {
        SetStateImage(tree, child->handle, image);
        SetBelow(tree, *child, favourite);
    }
    for (const IconTreeSymbol& symbol : node.symbols) {
        SetStateImage(tree, symbol.handle, image);
        if (!favourites)
            continue;
        if (favourite)
            favourites->Add(symbol.entry);
        else
            favourites->Remove(symbol.entry);
    }
}

LRESULT IconsWindow::Command(HWND hwnd, int id)
{
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    // Only this flag tells OK from Cancel. Ticks are already in the favourites, so Cancel keeps
    // and saves them too.
    if (id == IDOK)
        accepted = true;
    if (stateImages)
        ImageList_Destroy(stateImages);
    // Null tells the destructor that the list is already gone.
    stateImages = nullptr;
    if (favourites)
        favourites->Save();
    EndDialog(hwnd, id);
    return TRUE;
}
