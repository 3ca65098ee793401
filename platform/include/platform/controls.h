// The basic controls: "STATIC", "BUTTON" and "EDIT". Each paints itself on
// its own window surface and reports to its parent by WM_COMMAND (the
// control id in the low word, the notification in the high word, the
// control's window in lParam).
//
// The classes are registered on first use of the dialog manager or of
// InitControls. The common controls follow the basic ones, one section each.
#pragma once

#include "platform/window.h"

inline constexpr const WCHAR* WC_STATIC = u"STATIC";
inline constexpr const WCHAR* WC_BUTTON = u"BUTTON";
inline constexpr const WCHAR* WC_EDIT = u"EDIT";
inline constexpr const WCHAR* UPDOWN_CLASS = u"msctls_updown32";

// Registers the control classes (again harmless).
void InitControls();

// Messages shared by the controls and their parents.
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Static styles. A static with WS_BORDER draws a one-pixel frame (a
// separator line when one pixel high). SS_ICON draws the system sign named
// by its text: "i", "!", "?" or "x".
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr WORD STN_CLICKED = 0;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;

constexpr UINT BST_UNCHECKED = 0x0000;
constexpr UINT BST_CHECKED = 0x0001;
constexpr UINT BST_INDETERMINATE = 0x0002;
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

constexpr WORD BN_CLICKED = 0;

// Edit styles (single line).
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Edit notifications. EN_UPDATE and then EN_CHANGE follow every change of
// the text, also one the program makes (WM_SETTEXT), even while the edit is
// disabled.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

// Owner-drawn buttons ask their parent to draw them.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

// The header of every WM_NOTIFY (lParam points at it; wParam is the id).
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Up-down styles. With UDS_SETBUDDYINT the up-down writes its position into
// the buddy as an integer (which raises the buddy's EN_UPDATE) and reads it
// back on UDM_GETPOS; without it the buddy's text is the parent's business.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// UDM_SETRANGE: lParam = MAKELONG(upper, lower), 16-bit signed each; the
// upper end may be the smaller one (the up arrow then counts down).
// UDM_GETPOS answers the position in the low word, nonzero in the high word
// when the buddy's text is no integer.
constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;

// Before each step the parent gets WM_NOTIFY with UDN_DELTAPOS (nonzero
// answer refuses the step), then WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with
// SB_THUMBPOSITION and the new position, lParam the up-down.
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};

// ---------------------------------------------------------------------------
// List boxes.

// ---------------------------------------------------------------------------
// Combo boxes.

// ---------------------------------------------------------------------------
// Scroll bars.

// ---------------------------------------------------------------------------
// Trackbars.

// ---------------------------------------------------------------------------
// Image lists.

// ---------------------------------------------------------------------------
// List views.

// ---------------------------------------------------------------------------
// Tree views.

// ---------------------------------------------------------------------------
// Tab controls and property sheets.

// The tab control ("SysTabControl32"): a row of tabs, one of them selected.
// The selected tab is also the focused one (there is no button mode). A tap
// on another tab asks the parent first with WM_NOTIFY TCN_SELCHANGING (a
// nonzero answer refuses the change), then selects it and sends
// TCN_SELCHANGE. TCM_SETCURSEL selects without asking or telling;
// TCM_SETCURFOCUS selects as a tap does. The first tab inserted is selected.
// With TCS_BOTTOM the tabs sit below the display area, as a sheet's do on the
// handheld.
inline constexpr const WCHAR* WC_TABCONTROL = u"SysTabControl32";

constexpr DWORD TCS_BOTTOM = 0x0002;

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
// wParam the index; answers TRUE or FALSE.
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
// wParam the index, lParam a RECT* filled in client coordinates.
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
// -1 when nothing is selected.
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
// Answers the previous selection, -1 for an index out of range.
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
// wParam FALSE: the RECT* (the control's rectangle) becomes its display
// area; TRUE: the display area becomes the control's rectangle.
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
// wParam the index, lParam a TCITEMW*.
constexpr UINT TCM_GETITEM = TCM_FIRST + 60;
// wParam the index (past the end appends); answers the new index or -1.
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;

constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// Only in memory: our natural layout. TCM_GETITEM copies at most
// cchTextMax - 1 characters and a terminator into pszText.
struct TCITEMW {
    UINT mask;
    LPWSTR pszText;
    int cchTextMax;
    LPARAM lParam;
};

// Property sheets. PropertySheetW runs a modal sheet full screen below the
// title bar: its caption with OK and Cancel at its right, the pages above
// the tabs (each tab labelled with its page template's caption, or the
// page's pszTitle with PSP_USETITLE). The loop is the dialog manager's
// (dialog.h): the owner is disabled, timers keep firing, a WM_QUIT taken
// ends the sheet as cancelled (no page is told) and is posted again, and the
// modal script sees the sheet. F1 hands WM_HELP to the current page.
//
// A page's dialog is made when its tab is first shown, as a child of the
// sheet, with the page's PROPSHEETPAGEW in WM_INITDIALOG's lParam; by then
// TCM_GETCURFOCUS of the sheet's tab control gives the page's index. Pages
// hear from the sheet by WM_NOTIFY with a PSHNOTIFY (hwndFrom the sheet):
// PSN_SETACTIVE each time the page is shown; PSN_KILLACTIVE before the
// current page is left or OK is carried out (nonzero refuses); on OK
// PSN_APPLY (lParam TRUE) to every page made so far, in index order, where
// PSNRET_INVALID shows the page that answered and PSNRET_INVALID_NOCHANGEPAGE
// stays on the current page, both keeping the sheet open; on Cancel
// PSN_RESET to the pages made so far.
//
// A page answers a notification either way: what its dialog procedure put
// in DWL_MSGRESULT while handling it, or else what the procedure returned.
// A message the page handles meanwhile (a nested dialog's, say) leaves
// that answer alone.
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};

constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);
constexpr UINT PSN_RESET = static_cast<UINT>(-203);
// The sheet has no Help button and never sends PSN_HELP.
constexpr UINT PSN_HELP = static_cast<UINT>(-205);

constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

// Messages to the sheet. PSM_SETCURSEL: wParam the index; the current page
// is asked to let go first; answers TRUE when the page is shown.
constexpr UINT PSM_SETCURSEL = WM_USER + 101;
// wParam a PSBTN_ code: OK and Cancel act as their buttons do (as
// WM_COMMAND IDOK and IDCANCEL to the sheet do).
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;

constexpr WPARAM PSBTN_OK = 3;
constexpr WPARAM PSBTN_CANCEL = 5;

// The sheet callback: PSCB_PRECREATE without a window (lParam the sheet's
// DLGTEMPLATE, which may be changed), then PSCB_INITIALIZED once the sheet's
// window has its caption and tab control, before any page is made. The
// same value as WM_CREATE.
constexpr UINT PSCB_INITIALIZED = 1;
constexpr UINT PSCB_PRECREATE = 2;
using PFNPROPSHEETCALLBACK = int (*)(HWND sheet, UINT code, LPARAM lParam);

constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_USETITLE = 0x0008;

// Only in memory: our natural layout; dwSize at least sizeof. pszTemplate
// names a dialog template of hInstance's module.
struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;
    LPCWSTR pszTitle;
    INT_PTR (*pfnDlgProc)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    LPARAM lParam;
};

constexpr DWORD PSH_DEFAULT = 0x0000;
constexpr DWORD PSH_PROPSHEETPAGE = 0x0008;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_USECALLBACK = 0x0100;

// Only in memory: our natural layout; dwSize at least sizeof. The pages
// come as an array of PROPSHEETPAGEW (PSH_PROPSHEETPAGE); a start page out
// of range starts at the first.
struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
    const PROPSHEETPAGEW* ppsp;
    PFNPROPSHEETCALLBACK pfnCallback;
};

// Answers 1 when the sheet closed with OK, 0 when cancelled, -1 when it
// could not be made (a header or page too small, no pages, no page array,
// a page template missing).
INT_PTR PropertySheetW(const PROPSHEETHEADERW* header);

// ---------------------------------------------------------------------------
// Toolbars.
