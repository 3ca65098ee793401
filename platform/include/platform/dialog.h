// Dialogs: dialog boxes made from templates (resources.h), their modal
// loop, the dialog item calls, keyboard navigation, and message boxes.
//
// A dialog is a window of the class "Dialog" whose procedure is DefDlgProcW:
// it calls the dialog procedure first and does the default work for what
// that leaves (returns FALSE). Template dialog units become pixels with the
// dialog's base units, 6 x 13 pixels per 4 x 8 units at 96 dots per inch
// (twice that at 192). A dialog with WS_CAPTION has a caption band of
// CAPTION_HEIGHT pixels across its top inside its window; its items sit
// below the band.
//
// The modal loop (DialogBoxParamW and friends) disables the owner, pumps the
// thread's messages (timers keep firing; a modal dialog opened from within
// runs its own loop inside) and ends when EndDialog was called. A WM_QUIT it
// takes ends the dialog with IDCANCEL and is posted again for the loop
// outside.
#pragma once

#include <functional>

#include "platform/controls.h"
#include "platform/resources.h"
#include "platform/window.h"

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr const WCHAR* WC_DIALOG = u"Dialog";

// Command ids of the standard buttons, and message box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CENTER = 0x0800;

// Dialog window data (GetWindowLongW).
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 8;
constexpr int DWL_USER = 16;
constexpr int DLGWINDOWEXTRA = 32;

constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// The high word of DM_GETDEFID's answer when there is a default button.
constexpr WORD DC_HASDEFID = 0x534B;

constexpr int CAPTION_HEIGHT = 18;

// WM_HELP's lParam (only in memory: our natural layout).
constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
}; // at 96 dots per inch

// Dialogs from a template in a module's resources (a number or a name), or
// from one in memory. WM_INITDIALOG carries the focus item in wParam (TRUE
// from the procedure puts the focus there) and the parameter in lParam.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure,
                                LPARAM parameter);
inline INT_PTR DialogBoxW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure)
{
    return DialogBoxParamW(instance, templateName, owner, procedure, 0);
}
// Modeless: the caller's own loop passes messages through IsDialogMessageW.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter);
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure,
                                LPARAM parameter);
// Ends a modal dialog's loop with the result (the window is destroyed when
// the loop returns); destroys a modeless dialog at once.
BOOL EndDialog(HWND dialog, INT_PTR result);

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog's keys: Tab and Shift+Tab move through the WS_TABSTOP items,
// the arrow keys through a WS_GROUP group, Enter clicks the focused push
// button or else the default one (IDOK when none is set), Esc gives
// IDCANCEL; each as WM_COMMAND to the dialog. F1 is how the user asks for
// help: WM_HELP to the dialog with a HELPINFO naming the focused item. Dispatches every other
// message for the dialog and its items; FALSE for messages of other windows.
BOOL IsDialogMessageW(HWND dialog, MSG* message);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// *translated is FALSE (and 0 returned) unless the text is a number that
// fits, with blanks around it allowed.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks the one radio button and clears the others from first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// Message boxes: a modal dialog with the caption, the text (wrapped), the
// sign of the icon asked for and the buttons asked for.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The text item of a message box, and its sign.
constexpr int IDC_MESSAGEBOX_TEXT = 0xFFFF;
constexpr int IDC_MESSAGEBOX_ICON = 0xFFFE;

// Returns the button pressed: Esc or closing gives IDCANCEL when there is a
// Cancel button, IDOK for a lone OK button, and is ignored otherwise.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Whether the calling thread can show a message box and have it answered:
// a modal script is set, or the thread has windows of its own (its user
// interface runs).
BOOL CanShowMessageBoxes();

// Test hook: called with every modal dialog (message boxes included) once
// it is shown and initialised, before its loop runs; the script acts as the
// user would (BM_CLICK on a button, typing, EndDialog, or InjectKey input
// that the loop then takes). Returns the script replaced; an empty one
// removes it.
using ModalScript = std::function<void(HWND dialog)>;
ModalScript SetModalScript(ModalScript script);

// ---------------------------------------------------------------------------
// File dialogs.
//
// GetOpenFileNameW and GetSaveFileNameW run a modal dialog over the work
// area, below the title bar (whose "OK" is the dialog's OK) and above the
// menu bar, titled lpstrTitle or "Open"
// and "Save As": the name field (edt1), the folder chooser (cmb2: "My
// Documents" and every folder below it, then "Storage Card" and its folders
// when the card is in, deeper folders indented), the type chooser (cmb1: the
// filter's texts), OK and Cancel, and the list of the folder's files that
// match the chosen type's patterns (lst1: Name, Date, Size, in name order;
// folders are reached through the folder chooser). A tap on a file puts its
// name in the name field; Enter is OK, Esc Cancel. OK with a name that names
// a folder of the current one opens that folder.
//
// In: lpstrFilter holds pairs of texts (the type's text, then its patterns
// separated by ";"), each ending in a zero, the last pair followed by a
// second zero; nFilterIndex counts them from 1 (0, or one past the last,
// chooses the first). lpstrFile holds the name first shown, cut to nMaxFile
// characters; when it holds a folder too (a backslash), that folder is shown
// if it exists. Otherwise lpstrInitialDir: a device path, or one relative to
// "\My Documents"; "\My Documents" when it is missing or names no folder.
//
// Out, on TRUE: the chosen device path in lpstrFile, its name in
// lpstrFileTitle (when given), nFileOffset the name's index in the path,
// nFileExtension the index after its last "." (the terminator's index when
// it has none), nFilterIndex the type chosen. A path (or name) that does not
// fit its buffer with a terminator ends the dialog with FALSE and
// FNERR_BUFFERTOOSMALL; a path too long leaves in lpstrFile[0] the
// characters it needs. Cancel gives FALSE with CommDlgExtendedError 0 and
// changes nothing.
//
// Blanks around the typed name are dropped. Names with a character the
// device's file system refuses (\ / : * ? " < > | or a control character)
// are refused with a message, and the dialog stays. Open returns an
// existing file; a missing one asks first with OFN_CREATEPROMPT (No stays),
// is refused with OFN_FILEMUSTEXIST, and is returned otherwise. Save adds
// the chosen type's extension (its first pattern's, "*.ext"; else
// lpstrDefExt, given without the ".") to a name without one, and with
// OFN_OVERWRITEPROMPT asks before it returns an existing file (No stays).
// OFN_PATHMUSTEXIST and OFN_FILEMUSTEXIST refuse a folder that went away
// meanwhile.
//
// The hook (OFN_ENABLEHOOK, with OFN_EXPLORER only) is the dialog procedure
// of a hidden child dialog of the file dialog: GetParent of its window is
// the file dialog, whose items edt1 and cmb1 it may read and write. It gets
// WM_INITDIALOG with the OPENFILENAMEW in lParam, then WM_NOTIFY with an
// OFNOTIFYW (hdr.hwndFrom the file dialog, lpOFN the caller's structure):
// CDN_INITDONE once the dialog is ready, CDN_TYPECHANGE after the user chose
// another type (nFilterIndex already the new one), CDN_FILEOK before OK ends
// the dialog (lpstrFile already written, pszFile the path; a nonzero answer,
// returned or put in DWL_MSGRESULT, keeps the dialog open).
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004; // there is no read-only box anyway
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// The file dialog's items.
constexpr int lst1 = 0x0460;
constexpr int cmb1 = 0x0470; // the type chooser
constexpr int cmb2 = 0x0471; // the folder chooser
constexpr int edt1 = 0x0480; // the name field

using LPOFNHOOKPROC = UINT_PTR (*)(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

// Only in memory: our natural layout; lStructSize at least sizeof.
struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
};
using OPENFILENAME = OPENFILENAMEW;

struct OFNOTIFYW {
    NMHDR hdr;
    OPENFILENAMEW* lpOFN;
    LPWSTR pszFile;
};
using OFNOTIFY = OFNOTIFYW;

constexpr UINT CDN_INITDONE = static_cast<UINT>(-601);
constexpr UINT CDN_FILEOK = static_cast<UINT>(-606);
constexpr UINT CDN_TYPECHANGE = static_cast<UINT>(-607);

// CommDlgExtendedError's answers.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE when the user chose a file. FALSE with CDERR_STRUCTSIZE for no
// structure or one smaller than ours, CDERR_INITIALIZATION for no lpstrFile
// (or nMaxFile 0) and for OFN_ENABLEHOOK without OFN_EXPLORER (that older
// kind of hook is not offered), CDERR_NOHOOK for OFN_ENABLEHOOK without
// lpfnHook, CDERR_DIALOGFAILURE when the dialog could not be made.
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
// Why the calling thread's last file dialog returned FALSE; 0 after Cancel
// or success.
DWORD CommDlgExtendedError();

// ---------------------------------------------------------------------------
// The colour dialog.
//
// ChooseColorW runs a modal dialog "Color" of the platform's own controls on
// the whole work area, the input panel down and the title bar's "OK" its OK:
// a grid of basic colours, the caller's sixteen custom colours below it,
// the fields COLOR_RED, COLOR_GREEN and COLOR_BLUE (0 to 255; a field left
// empty or not a number counts 0, a larger number 255) with the colour shown
// beside them, OK and Cancel. A tap on a colour puts it into the fields; the
// fields are the colour chosen. The custom colours are shown, never changed.

constexpr DWORD CC_RGBINIT = 0x00000001; // start from rgbResult (else black)
constexpr DWORD CC_SOLIDCOLOR = 0x00000080; // every colour of the screen is solid: no effect
constexpr DWORD CC_ANYCOLOR = 0x00000100; // the fields offer any colour anyway: no effect

// The dialog's items: the basic colours from COLOR_BASIC_FIRST on, the
// custom ones from COLOR_CUSTOM_FIRST on, each a button of its colour.
constexpr int COLOR_BASIC_COUNT = 32;
constexpr int COLOR_BASIC_FIRST = 0x0500;
constexpr int COLOR_CUSTOM_FIRST = 0x0540;
constexpr int COLOR_RED = 0x02C2;
constexpr int COLOR_GREEN = 0x02C3;
constexpr int COLOR_BLUE = 0x02C4;
constexpr int COLOR_SAMPLE = 0x02C5;

// Only in memory: our natural layout; lStructSize at least sizeof.
struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance; // not used
    COLORREF rgbResult;
    COLORREF* lpCustColors; // 16 colours
    DWORD Flags;
    LPARAM lCustData; // not used
};
using CHOOSECOLOR = CHOOSECOLORW;

// TRUE when the user chose a colour: rgbResult is that colour. FALSE after
// Cancel (CommDlgExtendedError 0; nothing changed), and with
// CDERR_STRUCTSIZE for no structure or one smaller than ours,
// CDERR_INITIALIZATION for no custom colours or flags other than those
// above, CDERR_DIALOGFAILURE when the dialog could not be made.
BOOL ChooseColorW(CHOOSECOLORW* choice);
