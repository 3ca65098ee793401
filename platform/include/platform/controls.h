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

// "LISTBOX": a column of texts, each with a pointer-sized item value, one of
// them selected. Taps and the keys up, down, home and end select; the rows
// scroll to keep the selection in view. Texts compare without regard to case
// (LBS_SORT keeps them in that order; the find messages match that way).
inline constexpr const WCHAR* WC_LISTBOX = u"LISTBOX";

// Only with LBS_NOTIFY does the parent hear of the user's selections.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;

constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;

// LB_ADDSTRING (lParam the text) answers the new item's index: in sorted
// place with LBS_SORT, else at the end. LB_INSERTSTRING puts it at wParam
// (-1: at the end), sorted or not. The selection stays with its item when
// others come or go; deleting the selected item leaves none selected.
// LB_FINDSTRING (a prefix) and LB_FINDSTRINGEXACT (the whole text) search
// from the item after wParam round to wParam itself (-1: from the first);
// LB_SELECTSTRING selects what LB_FINDSTRING finds. LB_SETCURSEL with an
// index out of range, or -1, leaves nothing selected and answers LB_ERR.
// LB_GETTEXT copies the text and a terminator into lParam, which must hold
// LB_GETTEXTLEN + 1 characters. A bad index answers LB_ERR.
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// Sent for the user's selections only, never for the program's.
constexpr WORD LBN_SELCHANGE = 1;

// ---------------------------------------------------------------------------
// Combo boxes.

// "COMBOBOX": a field with a button that drops a list down below it (above
// when the screen has no room below), in a pop-up over every window. The
// list's items behave as a list box's. CBS_DROPDOWNLIST shows the selected
// item in the field; CBS_DROPDOWN has an "EDIT" for a field, which the
// combo's WM_SETTEXT, WM_GETTEXT and CB_LIMITTEXT reach. CBS_SIMPLE is not
// offered: such a combo is not created.
//
// The height a combo is made with is its height with the list down; it
// takes the field's height and keeps the rest for the list. When the list
// drops, a drop-down combo selects the item its edit's text names (the
// whole text, else the first item beginning with it), without notice.
inline constexpr const WCHAR* WC_COMBOBOX = u"COMBOBOX";

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

// As the LB_ messages of the same names. CB_SETCURSEL and CB_SELECTSTRING
// also show the item in the edit (CB_SETCURSEL with -1 empties it, as does
// CB_RESETCONTENT). CB_SHOWDROPDOWN drops the list (wParam TRUE) or closes
// it as cancelled.
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

// Notifications, for what the user does only (never for the program's
// messages or its text):
// - dropping the list: CBN_DROPDOWN before it shows;
// - choosing an item by a tap or Enter: CBN_SELCHANGE (when another item
//   than the selected one is chosen; the edit still shows the old text, so a
//   handler reads the item with CB_GETLBTEXT), then the edit shows the item,
//   then CBN_SELENDOK and, with the list gone, CBN_CLOSEUP;
// - Esc, a tap outside the list, or the focus leaving: CBN_SELENDCANCEL,
//   then CBN_CLOSEUP;
// - up and down (and home and end without an edit), list dropped or not:
//   CBN_SELCHANGE, and the edit shows the item;
// - typing in the edit: CBN_EDITUPDATE, then CBN_EDITCHANGE.
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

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
