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

// ---------------------------------------------------------------------------
// Toolbars.
//
// A toolbar ("ToolbarWindow32") is a row of buttons with images from bitmap
// resources and optional texts. A tap on an enabled button sends WM_COMMAND
// to the parent (the id in the low word, BN_CLICKED in the high word, the
// toolbar in lParam); a TBSTYLE_CHECK button first toggles its check. The
// program's own TBSTATE_PRESSED (an "on" look it keeps) is left as it is by
// a tap. Buttons are laid out left to right over the whole height of the
// bar; pressed and checked buttons look sunken, disabled ones grey. A
// toolbar keeps the place it is given, as with CCS_NORESIZE (it never sizes
// itself). WS_BORDER draws a one-pixel frame inside the bar.
inline constexpr const WCHAR* TOOLBARCLASSNAME = u"ToolbarWindow32";

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
constexpr DWORD ICC_BAR_CLASSES = 0x0004;
// Registers the control classes (all of them, whatever the flags ask for).
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

constexpr DWORD CCS_NORESIZE = 0x0004;

// Button states and styles.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08; // takes no room
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01; // a gap of iBitmap pixels (0: the usual one)
constexpr BYTE TBSTYLE_CHECK = 0x02;
// Drawn and tapped as a plain button here; the menu bar opens its popups
// from such buttons.
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
// As wide as its own image or text; other buttons share the widest width.
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;

// No image for the button.
constexpr int I_IMAGENONE = -2;

// Only in memory: our natural layout. iString is the button's text (a
// zero-terminated text the toolbar copies) or 0 for none.
struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
};

// hInst null: nID is a bitmap handle the caller keeps; otherwise nID names
// a bitmap resource of the module.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
};

constexpr DWORD TBIF_IMAGE = 0x0001;
constexpr DWORD TBIF_TEXT = 0x0002;
constexpr DWORD TBIF_STATE = 0x0004;
constexpr DWORD TBIF_STYLE = 0x0008;
constexpr DWORD TBIF_LPARAM = 0x0010;
constexpr DWORD TBIF_COMMAND = 0x0020;

struct TBBUTTONINFOW {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR lParam;
    LPWSTR pszText; // TB_GETBUTTONINFO copies at most cchText - 1 characters and a terminator
    int cchText;
};
using TBBUTTONINFO = TBBUTTONINFOW;

// Buttons are named by command id unless the message says by index; a
// button the toolbar lacks changes nothing and answers FALSE (-1 where an
// index or a state is answered), as does a TBBUTTONINFO smaller than ours.
// TB_ADDBITMAP: wParam the number of 16-pixel-wide images in the bitmap,
// lParam a TBADDBITMAP; answers the index of the first image added, -1 when
// the bitmap cannot be had. The colour of the bitmap's top left pixel is
// transparent.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1; // (id, on)
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;  // (id, on)
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;  // (id, on)
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_SETSTATE = WM_USER + 17; // (id, state)
constexpr UINT TB_GETSTATE = WM_USER + 18; // (id): the state
constexpr UINT TB_ADDBITMAP = WM_USER + 19;
constexpr UINT TB_GETBUTTON = WM_USER + 23; // (index, TBBUTTON*); iString gives the toolbar's copy
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;    // (index, RECT*) in client coordinates
constexpr UINT TB_GETBUTTONINFOW = WM_USER + 63; // (id, TBBUTTONINFO*): the index
constexpr UINT TB_SETBUTTONINFOW = WM_USER + 64; // (id, const TBBUTTONINFO*)
constexpr UINT TB_ADDBUTTONSW = WM_USER + 68;    // (count, TBBUTTON*)
constexpr UINT TB_HITTEST = WM_USER + 69;        // (0, POINT* client): the index, -1 off every button
constexpr UINT TB_GETBUTTONINFO = TB_GETBUTTONINFOW;
constexpr UINT TB_SETBUTTONINFO = TB_SETBUTTONINFOW;
constexpr UINT TB_ADDBUTTONS = TB_ADDBUTTONSW;
