/*
 * Lets the user type a text or pick one from the document's library, and manages that library.
 * Selecting a row copies its text into the field, and OK takes the field, not the row, as the
 * result. Adding, editing, deleting and toggling a favourite change the library at once; Store
 * then sorts, saves and refills the list, so these changes outlast a Cancel. Rows follow the order
 * of the library's entries, so a row number also serves as an entry's position. The listFilled
 * flag keeps a refill's own notifications from being taken for the user's.
 */
#include "dialogs/TextLibraryWindow.h"

#include <algorithm>
#include <iterator>

#include "data/ComponentBlock.h"
#include "data/Help.h"
#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "dialogs/DialogText.h"
#include "dialogs/FontDialog.h"
#include "dialogs/TextEntryInput.h"
#include "document/World.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

namespace {

// The list view's state image numbers for its check boxes: 1 is the empty box and 2 the ticked
// one.
constexpr UINT Unchecked = 1;
constexpr UINT Checked = 2;
// Item texts are read in steps of this many characters until they fit.
constexpr std::size_t TextStep = 260;

std::u16string ItemText(HWND list, int index)
{
    for (std::size_t size = TextStep;; size += TextStep) {
        std::u16string buffer(size, u'\0');
        LVITEM item{};
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(size);
        const auto copied =
            static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(index),
                                                  reinterpret_cast<LPARAM>(&item)));
        // A copy that fills the buffer may have been cut, so it is read again with more room. A
        // text of 259 characters fills the first buffer of 260 with its null, and the second pass
        // at 520 accepts it.
        if (copied < size - 1) {
            buffer.resize(copied);
            return buffer;
        }
    }
}

// Only the bits in the mask change; the others keep their value. Index -1 addresses all rows at
// once.
void SetItemState(HWND list, int index, UINT state, UINT mask)
{
    LVITEM item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

UINT StateImageOf(UINT state)
{
    // The image number sits in bits 12 to 15, so a state of 0x2000 gives 2, a ticked box.
    return (state & LVIS_STATEIMAGEMASK) >> 12;
}

// Starting at -1 includes the first row in the search; the result is -1 when no row is selected.
int SelectedItem(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The list's own bar takes this much beside the rows once they overflow.
int ScrollBarWidth()
{
    // The thickness is meant for 96 dpi and grows in proportion: at 192 dpi it doubles.
    // Multiplying before dividing keeps the fraction until the end.
    return SCROLLBAR_THICKNESS * GetScreenDpi() / 96;
}

} // namespace

TextLibraryWindow::TextLibraryWindow(ComponentBlock* block, const std::u16string& text, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), block(block), text(text)
{
    if (const SKETCH_SETTINGS* settings = DocumentSettings(block))
        font = settings->textFont;
}

// Null without a block or a world, or when the world has no library; the callers test for that.
TEXTLIB* TextLibraryWindow::Library() const
{
    WORLD* world = block ? block->world : nullptr;
    return world ? world->Members()->textLibrary : nullptr;
}

std::int32_t TextLibraryWindow::Open(HWND parent)
{
    PrepareTextEntryDialog();
    return RunDialogResource(Template, parent);
}

LRESULT TextLibraryWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the focus is on the text already
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom != static_cast<UINT_PTR>(LibraryList))
            return FALSE;
        if (header.code == LVN_ITEMCHANGED)
            ItemChanged(hwnd, reinterpret_cast<const NMLISTVIEW&>(header));
        else if (header.code == NM_CLICK)
            Clicked(hwnd, reinterpret_cast<const NMITEMACTIVATE&>(header));
        return FALSE;
    }
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam));
    default:
        return FALSE;
    }
}

void TextLibraryWindow::Initialise(HWND hwnd)
{
    StartTextEntryDialog(hwnd, sip);
    FillList(hwnd);
    HWND field = GetDlgItem(hwnd, TextField);
    SetWindowTextW(field, text.c_str());
    SetFocus(field);
}

void TextLibraryWindow::FillList(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, LibraryList);
    // Inserting rows and ticking boxes raise LVN_ITEMCHANGED. With the flag down ItemChanged
    // ignores them; otherwise ticking a favourite here would count as a toggle and start another
    // refill.
    listFilled = false;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    // One column for good: a refill finds it there.
    if (SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) == 0) {
        RECT client{};
        GetClientRect(list, &client);
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        // Space for the vertical bar is left from the start, so the column still fits once the
        // rows overflow.
        column.cx = client.right - client.left - ScrollBarWidth();
        column.pszText = const_cast<LPWSTR>(u"Text");
        SendMessageW(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    }
    // A mask of 0 replaces the whole extended style. With check boxes on before the rows go in,
    // new rows start with an empty box and only favourites need a change.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    if (const TEXTLIB* library = Library()) {
        int index = 0;
        for (const TextEntry& entry : library->Entries()) {
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = index;
            item.pszText = const_cast<LPWSTR>(entry.text.c_str());
            const auto inserted =
                static_cast<int>(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
            if (entry.kind == TextEntry::Favourite)
                SetItemState(list, inserted, INDEXTOSTATEIMAGEMASK(Checked), LVIS_STATEIMAGEMASK);
            ++index;
        }
    }
    listFilled = true;
}

void TextLibraryWindow::SelectText(HWND hwnd, const std::u16string& wanted)
{
    HWND list = GetDlgItem(hwnd, LibraryList);
    // Every row is deselected first, so a text that is not found leaves nothing selected.
    SetItemState(list, -1, 0, LVIS_SELECTED);
    const TEXTLIB* library = Library();
    if (!library)
        return;
    const auto& entries = library->Entries();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const TextEntry& entry) { return entry.text == wanted; });
    // The entry's distance from the start is its row, which holds because FillList inserts the
    // rows in the library's order. Among equal texts the first is taken.
    if (found != entries.end())
        SetItemState(list, static_cast<int>(std::distance(entries.begin(), found)), LVIS_SELECTED, LVIS_SELECTED);
}

void TextLibraryWindow::ItemChanged(HWND hwnd, const NMLISTVIEW& change)
{
    // Drops the changes a refill causes, those that are not about state, and index -1, which
    // reports a change to all rows together.
    if (!listFilled || !(change.uChanged & LVIF_STATE) || change.iItem < 0)
        return;
    HWND list = GetDlgItem(hwnd, LibraryList);
    // Only the step from unselected to selected copies the text. Other state changes of a selected
    // row, such as focus, leave what the user has typed.
    if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
        std::u16string picked = ItemText(list, change.iItem);
        if (picked.size() > MaxFieldText)
            picked.resize(MaxFieldText);
        SetDlgItemTextW(hwnd, TextField, picked.c_str());
    }
    // A change of image from 1 to 2 is a tick and from 2 to 1 its removal; equal images mean the
    // box was not touched.
    if (StateImageOf(change.uNewState) != StateImageOf(change.uOldState))
        FavouriteChanged(hwnd, change.iItem, StateImageOf(change.uNewState) == Checked);
}

// The library is sorted anew, so the list is refilled; the row that was
// selected stays selected, without its text replacing the field's.
void TextLibraryWindow::FavouriteChanged(HWND hwnd, int index, bool favourite)
{
    TEXTLIB* library = Library();
    if (!library)
        return;
    HWND list = GetDlgItem(hwnd, LibraryList);
    // Both texts are read before Store, because sorting moves the entries and the old row numbers
    // would then point at other texts.
    const std::u16string itemText = ItemText(list, index);
    const int selected = SelectedItem(list);
    const std::u16string selectedText = selected >= 0 ? ItemText(list, selected) : std::u16string();
    const std::int16_t kind = favourite ? TextEntry::Favourite : TextEntry::Plain;
    for (TextEntry& entry : library->Entries())
        if (entry.text == itemText)
            entry.kind = kind;
    Store(hwnd);
    if (selected < 0)
        return;
    // The refill inside Store has raised the flag again, so it is lowered once more for the
    // reselection.
    listFilled = false;
    SelectText(hwnd, selectedText);
    listFilled = true;
}

// A tap on a row beside its box toggles the box too; a tap on the box was
// toggled by the list itself.
void TextLibraryWindow::Clicked(HWND hwnd, const NMITEMACTIVATE& click)
{
    HWND list = GetDlgItem(hwnd, LibraryList);
    LVHITTESTINFO hit{};
    hit.pt = click.ptAction;
    SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // A click below the last row hits no item and gives a negative index.
    if (hit.iItem < 0 || (hit.flags & LVHT_ONITEMSTATEICON))
        return;
    const auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(hit.iItem),
                                                      LVIS_STATEIMAGEMASK));
    // Only the picture is changed here. The list then reports the new state, and ItemChanged
    // passes it on to the library.
    const UINT next = StateImageOf(state) == Unchecked ? Checked : Unchecked;
    SetItemState(list, hit.iItem, INDEXTOSTATEIMAGEMASK(next), LVIS_STATEIMAGEMASK);
}

void TextLibraryWindow::Store(HWND hwnd)
{
    if (TEXTLIB* library = Library()) {
        // Sorting comes first, so that the saved library and the refilled rows have the same
        // order.
        library->Sort();
        library->Save();
    }
    FillList(hwnd);
}

void TextLibraryWindow::Add(HWND hwnd)
{
    TEXTLIB* library = Library();
    if (!library)
        return;
    const std::u16string added = WindowText(GetDlgItem(hwnd, TextField));
    const auto& entries = library->Entries();
    // The comparison is exact, so texts that differ only in case or spacing are both accepted.
    if (std::any_of(entries.begin(), entries.end(), [&](const TextEntry& entry) { return entry.text == added; })) {
        MessageBoxW(hwnd, u"Cannot insert duplicate text.", u"Unable to insert.", MB_OK);
        return;
    }
    if (added.empty()) {
        MessageBoxW(hwnd, u"Cannot insert empty text.", u"Unable to insert.", MB_OK);
        return;
    }
    library->Add(added, TextEntry::Plain);
    Store(hwnd);
    // The flag is up again by now, so this selection also copies the row's text into the field by
    // way of ItemChanged.
    SelectText(hwnd, added);
}

void TextLibraryWindow::Edit(HWND hwnd)
{
    const std::u16string replacement = WindowText(GetDlgItem(hwnd, TextField));
    if (replacement.empty()) {
        MessageBoxW(hwnd, u"Cannot replace with empty text.", u"Unable to edit.", MB_OK);
        return;
    }
    HWND list = GetDlgItem(hwnd, LibraryList);
    const int selected = SelectedItem(list);
    TEXTLIB* library = Library();
    if (selected < 0 || !library)
        return;
    // The old text comes from the row, since the field already holds the replacement. Entries are
    // matched by that text and keep their kind, so a favourite stays one.
    const std::u16string replaced = ItemText(list, selected);
    for (TextEntry& entry : library->Entries())
        if (entry.text == replaced)
            entry.text = replacement;
    Store(hwnd);
    SelectText(hwnd, replacement);
}

void TextLibraryWindow::Delete(HWND hwnd)
{
    if (MessageBoxW(hwnd, u"Are you sure you want to delete?", u"Confirm.", MB_YESNO) != IDYES)
        return;
    const int selected = SelectedItem(GetDlgItem(hwnd, LibraryList));
    TEXTLIB* library = Library();
    // The row number is used as the entry's position, so one beyond the library's end is refused
    // before the iterator is moved.
    if (selected < 0 || !library || static_cast<std::size_t>(selected) >= library->Entries().size())
        return;
    // This is a copy because remove compares the entries with it while taking them out, and a
    // reference would point at one of those. Any entries equal to it go as well.
    const TextEntry deleted = *std::next(library->Entries().begin(), selected);
    library->Entries().remove(deleted);
    Store(hwnd);
}

void TextLibraryWindow::Properties(HWND hwnd)
{
    RunFontDialog(instance, hwnd, block, font);
}

LRESULT TextLibraryWindow::Command(HWND hwnd, int id)
{
    switch (id) {
    case AddButton:
        Add(hwnd);
        return TRUE;
    case EditButton:
        Edit(hwnd);
        return TRUE;
    case DeleteButton:
        Delete(hwnd);
        return TRUE;
    case PropertiesButton:
        Properties(hwnd);
        return TRUE;
    case IDOK:
        result = true;
        // The field is read before the dialog ends, while its window still exists. An empty field
        // is accepted as the result.
        text = WindowText(GetDlgItem(hwnd, TextField));
        [[fallthrough]];
    case IDCANCEL:
        EndTextEntryDialog(hwnd, sip, id);
        return TRUE;
    default:
        return FALSE;
    }
}
