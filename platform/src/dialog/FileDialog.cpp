// The file dialogs' window: a modal dialog of the platform's own controls,
// full screen below the title bar, with the caller's hook as a hidden child
// dialog.
#include "FileDialog.h"

#include <utility>
#include <vector>

#include "DialogState.h"
#include "FileFolders.h"
#include "FileTypes.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/strings.h"

namespace dialog {

namespace {

using gdi::Scaled;

// Runs one open or save choice on the caller's OPENFILENAMEW. RunFileDialog makes a FileDialog
// whose Run enters the modal loop; WM_INITDIALOG puts the object's pointer in DWL_USER, through
// which Procedure then routes messages to its methods. Choosing a type, folder or row updates the
// controls and the state behind them. OK goes through Accept to Choose, which checks the name,
// asks the user and the hook, fills the structure and ends the dialog, leaving the outcome in end_
// for Run.
constexpr int TypeLabel = 0x0441;
constexpr int NameLabel = 0x0442;
constexpr int FolderLabel = 0x0443;

// The combos' height with their lists down, in dialog units.
constexpr short DroppedHeight = 110;

// The title must stay valid while the template is in use; Run passes title_, which lives as long
// as the object. The items' order here is also their tab order.
DLGTEMPLATE Template(LPCWSTR title)
{
    constexpr DWORD label = SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
    // WS_GROUP starts a group at each field. Cancel goes without it and so shares OK's group.
    constexpr DWORD field = WS_TABSTOP | WS_GROUP;
    constexpr DWORD chooser = CBS_DROPDOWNLIST | WS_VSCROLL | field;
    // Placed by the layout; the combos keep the height they are made with.
    return DLGTEMPLATE{
        .caption = title,
        .style = WS_POPUP,
        .items = {
            {.className = WC_STATIC, .text = u"Name:", .id = NameLabel, .style = label},
            {.className = WC_EDIT, .id = edt1, .style = WS_BORDER | ES_AUTOHSCROLL | field},
            {.className = WC_STATIC, .text = u"Folder:", .id = FolderLabel, .style = label},
            {.className = WC_COMBOBOX, .id = cmb2, .style = chooser, .cy = DroppedHeight},
            {.className = WC_STATIC, .text = u"Type:", .id = TypeLabel, .style = label},
            {.className = WC_COMBOBOX, .id = cmb1, .style = chooser, .cy = DroppedHeight},
            {.className = WC_BUTTON, .text = u"OK", .id = IDOK, .style = BS_DEFPUSHBUTTON | field},
            {.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP},
            {.className = WC_LISTVIEW, .id = lst1,
             .style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | field},
        }};
}

int HeightOf(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return place.bottom - place.top;
}

class FileDialog {
public:
    // The structure is held by reference and written to, so it must outlive the dialog. Its file
    // text is copied into initial_ now, before a choice can overwrite it.
    FileDialog(OPENFILENAMEW& ofn, bool save)
        : ofn_(ofn), save_(save), types_(ParseFilter(ofn.lpstrFilter)), initial_(InitialText(ofn)),
          title_(ofn.lpstrTitle ? ofn.lpstrTitle : save ? u"Save As" : u"Open")
    {
    }

    FileDialogEnd Run()
    {
        const DLGTEMPLATE frame = Template(title_.c_str());
        // The object travels as the WM_INITDIALOG parameter.
        const INT_PTR result = DialogBoxIndirectParamW(ofn_.hInstance, &frame, ofn_.hwndOwner, &Procedure,
                                                       reinterpret_cast<LPARAM>(this));
        // The window could not be made or was gone before its loop began; this is reported as an
        // error, not as a cancel.
        if (result == -1)
            return FileDialogEnd{false, CDERR_DIALOGFAILURE};
        // Ended otherwise after a choice (a quit message, say): none made.
        end_.chosen = end_.chosen && result == IDOK;
        return end_;
    }

private:
    static FileDialog* Of(HWND window) { return reinterpret_cast<FileDialog*>(GetWindowLongW(window, DWL_USER)); }

    static INT_PTR Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongW(window, DWL_USER, lParam);
            reinterpret_cast<FileDialog*>(lParam)->Initialise(window);
            return TRUE;
        }
        // Null before WM_INITDIALOG and after WM_DESTROY, when messages can still arrive.
        FileDialog* self = Of(window);
        if (!self)
            return FALSE;
        switch (message) {
        case WM_COMMAND: return self->Command(LOWORD(wParam), HIWORD(wParam));
        case WM_NOTIFY: return lParam ? self->Notice(*reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
        case WM_SIZE: self->LayOut(); return FALSE;
        // Cleared so that late messages, including those of the hook's child dialog, no longer
        // reach the object.
        case WM_DESTROY: SetWindowLongW(window, DWL_USER, 0); return FALSE;
        default: return FALSE;
        }
    }

    // The caller's hook, called as the dialog procedure of its child dialog.
    static INT_PTR HookProcedure(HWND hook, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Found through the parent, which leaves the child's own DWL_USER to the caller's hook.
        FileDialog* self = Of(GetParent(hook));
        return self ? static_cast<INT_PTR>(self->ofn_.lpfnHook(hook, message, wParam, lParam)) : FALSE;
    }

    HWND Item(int id) const { return GetDlgItem(window_, id); }

    void Initialise(HWND window)
    {
        // Set first, as Item and the steps below work on window_.
        window_ = window;
        SetUpList();
        // The types come before ShowFolder, whose listing is filtered by the selected one.
        FillTypes();
        FillFolders();
        // Splits the caller's text at its last separator: "\Docs\a.txt" gives folder "\Docs" and
        // name "a.txt". A separator at 0 means the root, which would otherwise be cut to nothing.
        // The starting folder is this one, else lpstrInitialDir, else the documents folder.
        const std::size_t slash = initial_.find_last_of(u"\\/");
        std::u16string folder;
        if (slash != std::u16string::npos)
            folder = ExistingFolder(slash == 0 ? std::u16string(u"\\") : initial_.substr(0, slash));
        if (folder.empty())
            folder = ExistingFolder(ofn_.lpstrInitialDir ? ofn_.lpstrInitialDir : u"");
        // A text ending in a separator leaves the edit empty, as the index then lands on the
        // terminator.
        SetDlgItemTextW(window_, edt1, slash == std::u16string::npos ? initial_.c_str() : &initial_[slash + 1]);
        ShowFolder(folder.empty() ? DocumentsFolder() : folder);
        SHINITDLGINFO screen{SHIDIM_FLAGS, window_, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
        SHInitDialog(&screen);
        // After SHInitDialog, because the layout is computed from the client area, which going
        // full screen changes.
        LayOut();
        // Made last, so that the hook finds filled and placed controls at its own WM_INITDIALOG,
        // which gets the caller's structure as its parameter.
        if (ofn_.Flags & OFN_ENABLEHOOK) {
            const DLGTEMPLATE child{.style = WS_CHILD};
            hook_ = CreateDialogIndirectParamW(ofn_.hInstance, &child, window_, &HookProcedure,
                                               reinterpret_cast<LPARAM>(&ofn_));
        }
        NotifyHook(CDN_INITDONE, nullptr);
    }

    void SetUpList()
    {
        HWND list = Item(lst1);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        const std::pair<LPCWSTR, int> columns[] = {{u"Name", LVCFMT_LEFT}, {u"Date", LVCFMT_LEFT},
                                                   {u"Size", LVCFMT_RIGHT}};
        for (int i = 0; i < 3; ++i) {
            // No width yet; LayOut gives the columns theirs. The index i is also the subitem
            // number that FillList writes to.
            LVCOLUMN column{LVCF_TEXT | LVCF_FMT, columns[i].second, 0, const_cast<LPWSTR>(columns[i].first), 0, 0};
            SendMessageW(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
    }

    // Labels and fields in rows, OK and Cancel at the right below them, the
    // files filling the rest (what the input panel may cover).
    void LayOut()
    {
        // The list is the template's last item, so once it exists the others do too.
        if (!window_ || !Item(lst1))
            return;
        RECT client{};
        GetClientRect(window_, &client);
        const int margin = Scaled(3);
        const int labelWidth = Scaled(38);
        // The combo's own height sets the row, and the labels and the edit follow it.
        const int row = HeightOf(Item(cmb1));
        const int fieldLeft = margin + labelWidth;
        int y = margin;
        const std::pair<int, int> rows[] = {{NameLabel, edt1}, {FolderLabel, cmb2}, {TypeLabel, cmb1}};
        for (const auto& [label, field] : rows) {
            MoveWindow(Item(label), margin, y, labelWidth, row, TRUE);
            MoveWindow(Item(field), fieldLeft, y, client.right - fieldLeft - margin, row, TRUE);
            y += row + margin;
        }
        const int buttonWidth = Scaled(50);
        const int buttonHeight = row + Scaled(2);
        int right = client.right - margin;
        // Placed from the right edge inwards, Cancel first. With a client width of 240, a margin
        // of 3 and buttons 50 wide, Cancel starts at 187 and OK at 134.
        for (int id : {IDCANCEL, IDOK}) {
            MoveWindow(Item(id), right - buttonWidth, y, buttonWidth, buttonHeight, TRUE);
            right -= buttonWidth + margin;
        }
        y += buttonHeight + margin;
        HWND list = Item(lst1);
        MoveWindow(list, margin, y, client.right - 2 * margin, client.bottom - y - margin, TRUE);
        const int dateWidth = Scaled(48);
        const int sizeWidth = Scaled(40);
        // The name column gets what the others leave, less room for a vertical scroll bar, so that
        // the columns fit without scrolling sideways.
        const int nameWidth = client.right - 2 * margin - dateWidth - sizeWidth - Scaled(SCROLLBAR_THICKNESS + 2);
        int column = 0;
        for (int width : {nameWidth, dateWidth, sizeWidth})
            SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column++), width);
    }

    void FillTypes()
    {
        HWND chooser = Item(cmb1);
        for (const FileType& type : types_)
            SendMessageW(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.text.c_str()));
        // Without types the chooser is disabled and CurrentType gives null.
        if (types_.empty()) {
            EnableWindow(chooser, FALSE);
            return;
        }
        // nFilterIndex counts from 1 and the combo from 0. Zero or a number past the end becomes
        // 1, in the caller's structure too.
        if (ofn_.nFilterIndex == 0 || ofn_.nFilterIndex > types_.size())
            ofn_.nFilterIndex = 1;
        SendMessageW(chooser, CB_SETCURSEL, ofn_.nFilterIndex - 1, 0);
    }

    // The combo's items are the folders, in the same order.
    void FillFolders()
    {
        folders_ = DocumentFolders();
        for (const FolderChoice& folder : folders_)
            SendDlgItemMessageW(window_, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.label.c_str()));
    }

    // Chooses the folder, adding it (its whole path) when it is not offered.
    void ShowFolder(const std::u16string& folder)
    {
        std::size_t index = 0;
        // Case is ignored, so "\docs" selects an entry "\Docs" rather than adding a second one.
        while (index < folders_.size() && CompareNoCase(folders_[index].path, folder) != 0)
            ++index;
        if (index == folders_.size()) {
            folders_.push_back(FolderChoice{folder, folder});
            SendDlgItemMessageW(window_, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        }
        // Selecting by message sends no CBN_SELCHANGE, so the folder and the list are updated here
        // directly.
        SendDlgItemMessageW(window_, cmb2, CB_SETCURSEL, index, 0);
        folder_ = folders_[index].path;
        FillList();
    }

    const FileType* CurrentType() const
    {
        // The index is negative when nothing is selected. The pointer stays valid because types_
        // never changes.
        const LRESULT index = SendDlgItemMessageW(window_, cmb1, CB_GETCURSEL, 0, 0);
        return index >= 0 && static_cast<std::size_t>(index) < types_.size() ? &types_[static_cast<std::size_t>(index)]
                                                                               : nullptr;
    }

    void FillList()
    {
        HWND list = Item(lst1);
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        int index = 0;
        for (const FileRow& file : FilesIn(folder_, CurrentType())) {
            // The cast is needed because LVITEM also serves for reading text; inserting does not
            // write through it.
            LVITEM item{LVIF_TEXT, index, 0, 0, 0, const_cast<LPWSTR>(file.name.c_str()), 0, 0, 0};
            SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            int subItem = 1;
            // Subitems 1 and 2, in the column order of SetUpList.
            for (const std::u16string* text : {&file.date, &file.size}) {
                item.iSubItem = subItem++;
                item.pszText = const_cast<LPWSTR>(text->c_str());
                SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
            }
            ++index;
        }
    }

    INT_PTR Command(WORD id, WORD code)
    {
        switch (id) {
        case IDOK: Accept(); return TRUE;
        // Only marks the dialog as ended; the modal loop destroys it after this returns.
        case IDCANCEL: EndDialog(window_, IDCANCEL); return TRUE;
        case cmb1:
            if (code == CBN_SELCHANGE)
                TypeChosen();
            return TRUE;
        case cmb2:
            if (code == CBN_SELCHANGE)
                FolderChosen();
            return TRUE;
        default: return FALSE;
        }
    }

    INT_PTR Notice(const NMHDR& header)
    {
        if (header.idFrom != static_cast<UINT_PTR>(lst1))
            return FALSE;
        if (header.code == LVN_ITEMCHANGED) {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            // True just when the selected bit is newly set. Losing the selection, or a focus
            // change on a row already selected, leaves the name alone.
            if (change.uNewState & ~change.uOldState & LVIS_SELECTED)
                RowChosen(change.iItem);
        } else if (header.code == NM_CLICK) {
            // Clicking a row that is already selected changes no state, so the click itself brings
            // its name back after the user has typed another. A click beside the rows has item -1.
            const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
            if (click.iItem >= 0)
                RowChosen(click.iItem);
        }
        return FALSE;
    }

    void TypeChosen()
    {
        const LRESULT index = SendDlgItemMessageW(window_, cmb1, CB_GETCURSEL, 0, 0);
        if (index < 0)
            return;
        // Stored before the hook is told, so that it reads the new type from the structure.
        ofn_.nFilterIndex = static_cast<DWORD>(index + 1);
        FillList();
        NotifyHook(CDN_TYPECHANGE, nullptr);
    }

    void FolderChosen()
    {
        const LRESULT index = SendDlgItemMessageW(window_, cmb2, CB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<std::size_t>(index) >= folders_.size())
            return;
        // The combo already shows the selection, so only the path and the list need to follow.
        folder_ = folders_[static_cast<std::size_t>(index)].path;
        FillList();
    }

    void RowChosen(int row)
    {
        WCHAR name[MAX_PATH] = {};
        LVITEM item{0, row, 0, 0, 0, name, MAX_PATH, 0, 0};
        // A failed or empty read keeps what is in the edit.
        if (SendDlgItemMessageW(window_, lst1, LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(&item)) > 0)
            SetDlgItemTextW(window_, edt1, name);
    }

    LRESULT NotifyHook(UINT code, LPWSTR file)
    {
        // hook_ is also null while the child dialog is being created, so a notification then is
        // answered with 0.
        if (!hook_ || !IsWindow(hook_))
            return 0;
        OFNOTIFYW notice{{window_, 0, code}, &ofn_, file};
        return AnswerOf(hook_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    }

    void Refuse(const std::u16string& text)
    {
        MessageBoxW(window_, text.c_str(), title_.c_str(), MB_OK | MB_ICONEXCLAMATION);
        // The dialog stays open with the refused name ready to be retyped.
        FocusItem(Item(edt1));
    }

    bool Ask(const std::u16string& text)
    {
        return MessageBoxW(window_, text.c_str(), title_.c_str(), MB_YESNO) == IDYES;
    }

    // Save gives a name without an extension the chosen type's.
    std::u16string WithExtension(std::u16string name) const
    {
        if (!save_ || HasExtension(name))
            return name;
        // The chosen type's extension comes before lpstrDefExt: "note" under a type with extension
        // "txt" becomes "note.txt". With neither, the name stays bare.
        const FileType* type = CurrentType();
        std::u16string extension = type ? ExtensionOf(*type) : std::u16string();
        if (extension.empty() && ofn_.lpstrDefExt)
            extension = ofn_.lpstrDefExt;
        return extension.empty() ? name : name + u'.' + extension;
    }

    // What the flags ask of an existing or a missing file.
    bool Confirmed(const std::u16string& path, const std::u16string& name)
    {
        const bool exists = IsFile(path);
        // An existing file needs consent only under OFN_OVERWRITEPROMPT; a new one passes at once.
        if (save_)
            return !exists || !(ofn_.Flags & OFN_OVERWRITEPROMPT) ||
                   Ask(name + u" already exists.\nDo you want to replace it?");
        if (exists)
            return true;
        // Tested before OFN_FILEMUSTEXIST, so with both flags set the user is asked instead of
        // refused.
        if (ofn_.Flags & OFN_CREATEPROMPT)
            return Ask(name + u" does not exist.\nDo you want to create it?");
        if (ofn_.Flags & OFN_FILEMUSTEXIST) {
            Refuse(name + u"\nThe file was not found. Check the name and try again.");
            return false;
        }
        // With neither flag a missing file is accepted, and the caller has to cope with it.
        return true;
    }

    void Accept()
    {
        // OK again from a prompt's loop (the title bar's, say) waits for the first.
        if (accepting_)
            return;
        accepting_ = true;
        Choose();
        // Reset here once for the many early returns of Choose; left set, it would make OK dead.
        accepting_ = false;
    }

    void Choose()
    {
        std::u16string name(Trimmed(controls::TextOf(Item(edt1))));
        if (name.empty()) {
            FocusItem(Item(edt1));
            return;
        }
        // Separators are refused too, so the choice lies directly in folder_.
        if (!IsValidName(name)) {
            Refuse(name + u"\nA name cannot hold any of these characters: \\ / : * ? \" < > |");
            return;
        }
        // The folder may have gone since it was listed. OFN_FILEMUSTEXIST implies this test, so
        // that the message names the folder and not the file.
        if ((ofn_.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(folder_)) {
            Refuse(folder_ + u"\nThe folder was not found.");
            return;
        }
        // The name of a folder opens it.
        if (const std::u16string folder = JoinPath(folder_, name); IsFolder(folder)) {
            // Emptied so that the next OK does not look for the same name inside the new folder.
            SetDlgItemTextW(window_, edt1, u"");
            ShowFolder(folder);
            return;
        }
        // After the folder test, because saving would turn a folder's name "Work" into something
        // like "Work.txt" and miss it.
        name = WithExtension(std::move(name));
        std::u16string path = JoinPath(folder_, name);
        // Measured with the extension added, and before the prompts, so that the user is not asked
        // about a choice that cannot be returned. Ending with IDCANCEL makes Run report the error
        // with nothing chosen.
        if (!HasRoomFor(ofn_, path, name)) {
            end_.error = FNERR_BUFFERTOOSMALL;
            EndDialog(window_, IDCANCEL);
            return;
        }
        if (!Confirmed(path, name))
            return;
        // Stored before the hook is asked, so that it sees the final path in the structure. A
        // nonzero answer refuses the choice: the first text goes back and the dialog stays open.
        StoreChoice(ofn_, path, name);
        if (NotifyHook(CDN_FILEOK, path.data()) != 0) {
            RestoreText(ofn_, initial_);
            return;
        }
        // Counts only together with the IDOK result, which Run checks.
        end_.chosen = true;
        EndDialog(window_, IDOK);
    }

    OPENFILENAMEW& ofn_;
    const bool save_;
    const std::vector<FileType> types_;
    // Never changed, so repeated refusals restore the same text.
    const std::u16string initial_;
    const std::u16string title_;
    std::vector<FolderChoice> folders_;
    // The folder now listed, to which Choose joins the typed name.
    std::u16string folder_;
    HWND window_ = nullptr;
    HWND hook_ = nullptr;
    bool accepting_ = false;
    FileDialogEnd end_;
};

} // namespace

// The temporary object lives until the modal Run returns, so the pointer in DWL_USER does not
// outlast it while the loop runs.
FileDialogEnd RunFileDialog(OPENFILENAMEW& ofn, bool save) { return FileDialog(ofn, save).Run(); }

} // namespace dialog
