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
// The text wraps within the button (at line breaks too) instead of being
// cut at its edge.
constexpr DWORD BS_MULTILINE = 0x2000;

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
// back on UDM_GETPOS and before each step; without it the buddy's text is
// the parent's business.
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
// scroll to keep the selection in view; with WS_VSCROLL the list box's own
// bar shows while the items overflow, and scrolls them. Texts compare
// without regard to case (LBS_SORT keeps them in that order; the find
// messages match that way).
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
// combo's WM_SETTEXT, WM_GETTEXT and CB_LIMITTEXT reach. WS_VSCROLL gives
// the list a bar (the field has none). CBS_SIMPLE is not offered: such a
// combo is not created.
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
//
// A scroll bar reports what the user does and never moves itself: its owner
// answers WM_HSCROLL or WM_VSCROLL by setting the new position (SetScrollInfo,
// SetScrollPos). wParam holds the code in its low word and, for
// SB_THUMBTRACK and SB_THUMBPOSITION, the thumb's position as a signed 16-bit
// value in its high word (GetScrollInfo's SIF_TRACKPOS gives all 32 bits
// while the thumb is dragged). A tap on an arrow sends SB_LINEUP or
// SB_LINEDOWN (SB_LINELEFT, SB_LINERIGHT), on the track beside the thumb
// SB_PAGEUP or SB_PAGEDOWN; held there, the code repeats after
// SCROLL_FIRST_REPEAT_MS and then every SCROLL_REPEAT_MS while the stylus
// stays on that part. Dragging the thumb sends SB_THUMBTRACK for each new
// position and SB_THUMBPOSITION at release. Every press ends with
// SB_ENDSCROLL.
//
// Values: nPage is kept within 0 to nMax - nMin + 1 and the position within
// nMin to nMax - max(nPage - 1, 0); a range whose nMin lies above nMax is
// taken as the empty range at nMin. A bar whose position cannot move, or
// whose arrows EnableScrollBar disabled, is drawn disabled and ignores the
// stylus (one disabled arrow ignores it on that arrow only).
//
// Two kinds of bar:
// - The "SCROLLBAR" control (SB_CTL), SBS_HORZ or SBS_VERT; its range is
//   empty (0 to 0) until set. It reports to its parent, lParam the control.
// - A window's own bars (SB_HORZ, SB_VERT): a window with WS_HSCROLL or
//   WS_VSCROLL has a bar along its bottom or right edge, SCROLLBAR_THICKNESS
//   pixels at 96 dpi (scaled to the screen), outside its client area: the
//   client rectangle is the window's less its bars and still starts at 0, 0
//   at the window's top left, and the window's surface, WM_SIZE, painting and
//   stylus coordinates are the client's. The bars are part of the window,
//   not windows of their own (GetWindow, GetDlgItem and the tab order never
//   meet them); they are drawn from their state over the window and its
//   children whenever the screen is composed (ComposeScreen, CaptureWindow).
//   The stylus on a bar reaches the window as WM_NCLBUTTONDOWN,
//   WM_NCMOUSEMOVE and WM_NCLBUTTONUP (wParam HTVSCROLL or HTHSCROLL, lParam
//   the screen point), which DefWindowProcW turns into WM_VSCROLL or
//   WM_HSCROLL sent to the window itself, lParam 0. The range starts as 0 to
//   100. Setting a range or a page shows the bar when its position can move
//   and hides it when it cannot (the client area changes and the window gets
//   WM_SIZE), unless SIF_DISABLENOSCROLL keeps it shown, disabled.
//   ShowScrollBar shows or hides it outright, as does a style change through
//   SetWindowLongW followed by SetWindowPos with SWP_FRAMECHANGED.
inline constexpr const WCHAR* WC_SCROLLBAR = u"SCROLLBAR";

constexpr int SCROLLBAR_THICKNESS = 13;
constexpr unsigned SCROLL_FIRST_REPEAT_MS = 400;
constexpr unsigned SCROLL_REPEAT_MS = 100;

constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Which bar (the nBar argument).
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Only in memory; cbSize is at least sizeof(SCROLLINFO).
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

// EnableScrollBar's arrows.
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// The control's messages, which the functions below send for SB_CTL.
// SBM_SETPOS: wParam the position, lParam redraw; answers the old position.
// SBM_SETRANGE (SBM_SETRANGEREDRAW): wParam nMin, lParam nMax; answers the
// old position. SBM_GETRANGE: wParam and lParam point at nMin and nMax.
// SBM_SETSCROLLINFO: wParam redraw, lParam the SCROLLINFO; answers the
// position. SBM_GETSCROLLINFO: lParam the SCROLLINFO.
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// The stylus on a window's non-client part (its scroll bars).
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr WORD HTNOWHERE = 0;
constexpr WORD HTHSCROLL = 6;
constexpr WORD HTVSCROLL = 7;

// The position after the change; 0 when there is no such bar.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// FALSE when the mask asks for nothing, or for a window that has never had
// a scroll bar of its own.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
// The previous position.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// SB_CTL shows or hides the control; SB_HORZ, SB_VERT and SB_BOTH a window's
// own bars.
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);

// ---------------------------------------------------------------------------
// Trackbars.
//
// A thumb on a channel from a minimum to a maximum (0 to 100 at first).
// Unlike a scroll bar, the trackbar moves itself and then tells its parent:
// WM_HSCROLL (WM_VSCROLL with TBS_VERT), the code in the low word of wParam
// (and the position in the high word for TB_THUMBTRACK and
// TB_THUMBPOSITION), lParam the trackbar. The stylus: a tap on the channel
// beside the thumb moves it a page toward the stylus (TB_PAGEUP or
// TB_PAGEDOWN, repeating while held, as on a scroll bar's track, until the
// thumb reaches the stylus); dragging the thumb sends TB_THUMBTRACK for each
// new position and TB_THUMBPOSITION at release; every press ends with
// TB_ENDTRACK. A tap gives the trackbar the focus. Keys: Left and Up move a
// line toward the minimum (TB_LINEUP), Right and Down toward the maximum
// (TB_LINEDOWN), Page Up and Page Down a page (TB_PAGEUP, TB_PAGEDOWN), Home
// and End to the ends (TB_TOP, TB_BOTTOM), each on its key-down; the key-up
// sends TB_ENDTRACK. Messages that set the position or the range move the
// thumb (kept within the range) without telling anybody. The page is a fifth
// of the range until TBM_SETPAGESIZE sets one; the line is 1.
inline constexpr const WCHAR* TRACKBAR_CLASS = u"msctls_trackbar32";

// Ticks are drawn at both ends unless TBS_NOTICKS, and at every tick
// frequency's step with TBS_AUTOTICKS; below a horizontal trackbar (above
// with TBS_TOP), right of a vertical one (left with TBS_LEFT).
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_NOTICKS = 0x0010;

// TBM_SETPOS: wParam redraw, lParam the position. TBM_SETRANGE: wParam
// redraw, lParam MAKELONG(minimum, maximum). TBM_SETRANGEMIN and
// TBM_SETRANGEMAX: wParam redraw, lParam the end. TBM_SETTICFREQ: wParam the
// step. TBM_SETPAGESIZE and TBM_SETLINESIZE: lParam the size; they answer
// the previous one.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;

constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// ---------------------------------------------------------------------------
// Image lists.
//
// Images of one size in a list, each with an optional mask, drawn onto any
// device context. Handles are never reused: a call with a destroyed handle
// fails (and destroying one again is harmless). Image lists may be used from
// any thread.

// ImageList_Create flags: any colour depth is kept at 32 bits; ILC_MASK gives
// every image a mask (white in a mask bitmap: transparent).
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILC_COLORDDB = 0x00FE;

// ImageList_Draw styles. A list has no background colour of its own, so a
// masked image is drawn transparent with ILD_NORMAL too. ILD_FOCUS and
// ILD_SELECTED blend the image with the highlight colour by a quarter and a
// half.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;

// Mask colours: none (no mask), or the colour of the bitmap's top left pixel.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ImageList_LoadImageW: only bitmaps; the load flags change nothing.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Null for a size of 0 or less (or beyond 4096); the counts are hints only.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds as many images as the bitmap is wide (whole images only; rows beyond
// the bitmap's height are transparent, or black without a mask); returns the
// index of the first, -1 on failure. The bitmaps stay the caller's.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of the mask colour are transparent (in a list with ILC_MASK).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
// Replaces one image with the first image of the bitmap.
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// Index -1 removes every image; later images move down.
BOOL ImageList_Remove(HIMAGELIST list, int index);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// A list of the module's bitmap resource cut into images cx wide (as high as
// the bitmap); masked by a colour unless it is CLR_NONE.
HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColour, UINT type,
                                UINT flags);
inline HIMAGELIST ImageList_LoadBitmapW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColour)
{
    return ImageList_LoadImageW(instance, name, cx, grow, maskColour, IMAGE_BITMAP, LR_DEFAULTCOLOR);
}

// ---------------------------------------------------------------------------
// List views.

// The list view ("SysListView32") in report view: a header row with the
// column titles over rows of an item's text (column 0) and its sub-items'
// texts (the other columns), each cut at its column's edges. Every list view
// shows as a report, whatever its view style.
//
// A tap on a row selects and focuses it (the others lose both), sets the
// selection mark and gives the control the focus; with check boxes, a tap on
// a row's box toggles its state image (1 unchecked, 2 checked) instead and
// leaves the selection alone. These changes are made at pen-down, each with
// its LVN_ITEMCHANGING and LVN_ITEMCHANGED; NM_CLICK (an NMITEMACTIVATE with
// the pen-down's item or -1, its sub-item and point) follows at pen-up within
// the control, so a parent that hit-tests ptAction in NM_CLICK finds the
// box already toggled. A tap beside every row changes nothing and still
// gives NM_CLICK. Up and down move the selection and focus (from no focus,
// to the first row), space toggles the focused row's box.
//
// Rows that do not fit scroll: the control keeps a top row, moved by
// LVM_ENSUREVISIBLE, the keys and WM_VSCROLL (SB_LINE*, SB_PAGE*, SB_TOP,
// SB_BOTTOM, SB_THUMBPOSITION/SB_THUMBTRACK with the row in the high word).
inline constexpr const WCHAR* WC_LISTVIEW = u"SysListView32";

// Styles. With LVS_SHOWSELALWAYS the selection stays shown (grey) while
// another control has the focus; without it, it is shown only with focus.
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE: wParam the bits to change,
// 0 for all; lParam their values; answers the old styles). With check boxes
// on, every item without a state image gets image 1. Full-row select
// highlights and hit-tests the whole row; otherwise only the item's label.
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVM_FIRST = 0x1000;
// wParam unused; answers the number of items.
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
// wParam the index: TRUE, or FALSE for an index out of range. Not notified;
// a deleted selection mark becomes -1.
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// wParam the item to start after (-1: from the first), LOWORD(lParam) the
// LVNI_ flags all of which the item must have; answers the index or -1.
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
// lParam an LVHITTESTINFO; answers the item or -1.
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
// wParam the index; scrolls until the whole row shows.
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
// wParam the column; FALSE when there is none.
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
// wParam the column; answers its width, 0 when there is none.
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
// wParam the column, lParam the width in pixels (kept within 0 to 32767).
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
// wParam the item (-1: every item), lParam an LVITEM with state and
// stateMask; the changes notify as a tap's do. Focusing an item takes the
// focus from the others; with LVS_SINGLESEL selecting one deselects the
// others (each notified, before it). Selecting an item while no selection
// mark is set makes it the mark.
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
// wParam the item, lParam the mask; answers the state bits within it.
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
// The selection mark: the row last chosen by the user (-1: none). Set
// answers the old mark.
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
// lParam an LVITEM: iItem and iSubItem name the cell. Sub-item texts need a
// column showing the sub-item; only an item's own cell (sub-item 0) has a
// state, image and parameter. Get and set answer TRUE or FALSE; a text is
// copied cut to cchTextMax - 1 characters and terminated.
constexpr UINT LVM_GETITEM = LVM_FIRST + 75;
constexpr UINT LVM_SETITEM = LVM_FIRST + 76;
// Inserts before iItem (at the end when past it); answers the new index, or
// -1 for a negative index or a sub-item. The insertion is not notified; a
// selected or focused state given with it is then set as LVM_SETITEMSTATE
// sets it. Indexes after it, the selection mark's too, move up by one.
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 77;
// wParam the column to insert before, lParam an LVCOLUMN; answers the new
// column's index or -1. Without LVCF_SUBITEM the column shows the sub-item
// numbered as the column.
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;
// wParam the item, lParam an LVITEM with iSubItem, pszText and cchTextMax;
// answers the number of characters copied (cut and terminated), so a full
// buffer means the text may be longer.
constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 115;
// wParam the item, lParam an LVITEM with iSubItem and pszText: TRUE or FALSE.
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 116;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

// Where a point lies: on an item's check box, on its label (with full-row
// select, anywhere on the row), or on no item.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

// Notifications by WM_NOTIFY to the parent. LVN_ITEMCHANGING comes before a
// state change (a nonzero answer refuses it) and LVN_ITEMCHANGED after it,
// for the user's changes and the program's alike; uChanged is LVIF_STATE.
// Text, image and parameter changes are not notified.
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT NM_CLICK = static_cast<UINT>(-2);

// Only in memory: our natural layout.
struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
};

struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// pt in the control's client coordinates. iSubItem is the sub-item of the
// column under the point.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

// NM_CLICK's record: an NMLISTVIEW followed by the key flags.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// ---------------------------------------------------------------------------
// Tree views.
//
// A tree of items with text, images and states. Item handles are never
// reused; a message naming a deleted or unknown item fails (FALSE or null).
// Notifications reach the parent by WM_NOTIFY, lParam an NMHDR-led record.
//
// Rows that do not fit scroll: the tree keeps a first row in view, moved by
// TVM_ENSUREVISIBLE, TVM_SELECTITEM, the keys and WM_VSCROLL (SB_LINE*,
// SB_PAGE*, SB_TOP, SB_BOTTOM, SB_THUMBPOSITION/SB_THUMBTRACK with the row in
// the high word), and shows its own vertical scroll bar while they overflow,
// whatever its style (the bar is told when the tree is next painted or
// measured).

inline constexpr const WCHAR* WC_TREEVIEW = u"SysTreeView32";

// Styles. With TVS_CHECKBOXES the tree keeps a state image list of its own
// (1 an empty box, 2 a checked one) that TVM_SETIMAGELIST may replace,
// items start with state image 1, and a tap on the state image or the space
// key swaps 1 and 2, after NM_CLICK or TVN_KEYDOWN has been delivered.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_CHECKBOXES = 0x0100;

// Special handles: the invisible root (also a null parent) and the places of
// an insertion. TVI_SORT places the item among its siblings by text, without
// regard to case, after those of equal text.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

// TVITEMW fields in use.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

// Item states. TVIS_SELECTED marks the caret item and is not set otherwise;
// the state image number (0 for none, INDEXTOSTATEIMAGEMASK above) is the
// image's index in the state list.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

// Only in memory: our natural layout. On TVM_GETITEM, state gets the bits of
// stateMask, and the text at most cchTextMax - 1 characters and a terminator.
// cChildren (TVIF_CHILDREN) above 0 gives an item without children a button,
// so that its children may be inserted on TVN_ITEMEXPANDING.
struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMW;

// hParent: TVI_ROOT (or null) or an item; hInsertAfter: TVI_FIRST, TVI_LAST,
// TVI_SORT or a child of hParent.
struct TVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMW item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;

constexpr UINT TV_FIRST = 0x1100;
// lParam TVINSERTSTRUCTW*; returns the new item, null on failure.
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMW;
// lParam the item, with its children; TVI_ROOT (or null) deletes them all.
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
// wParam TVE_*, lParam the item; FALSE when nothing changed.
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
// wParam TRUE for the label only, FALSE for the whole row; lParam a RECT*
// whose first bytes hold the item on the way in. FALSE when the item is
// under a collapsed one; a row scrolled out of view lies outside the client.
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
// wParam TVSIL_*; TVM_SETIMAGELIST returns the list replaced. The lists stay
// the caller's (the tree only draws them).
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
// wParam TVGN_*, lParam the item it starts from.
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
// wParam TVGN_CARET or TVGN_FIRSTVISIBLE, lParam the item (null: no
// selection). Both open the item's collapsed ancestors.
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
// lParam TVHITTESTINFO*, its pt in client coordinates; returns the item.
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
// Opens the item's collapsed ancestors and scrolls it into view.
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
// lParam TVITEMW* naming its item in hItem.
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_GETITEM = TVM_GETITEMW;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr UINT TVM_SETITEM = TVM_SETITEMW;

constexpr WPARAM TVE_COLLAPSE = 0x0001;
constexpr WPARAM TVE_EXPAND = 0x0002;
constexpr WPARAM TVE_TOGGLE = 0x0003;

constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;

// The visible items are those whose ancestors are all expanded.
constexpr WPARAM TVGN_ROOT = 0x0000;
constexpr WPARAM TVGN_NEXT = 0x0001;
constexpr WPARAM TVGN_PREVIOUS = 0x0002;
constexpr WPARAM TVGN_PARENT = 0x0003;
constexpr WPARAM TVGN_CHILD = 0x0004;
constexpr WPARAM TVGN_FIRSTVISIBLE = 0x0005;
constexpr WPARAM TVGN_NEXTVISIBLE = 0x0006;
constexpr WPARAM TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr WPARAM TVGN_CARET = 0x0009;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

// Notifications. A tap sends NM_CLICK (a bare NMHDR) after it has expanded,
// collapsed or selected; a key sends TVN_KEYDOWN before the tree acts on it.
// A nonzero answer to TVN_SELCHANGING or TVN_ITEMEXPANDING refuses the change.
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
constexpr UINT TVN_SELCHANGINGW = static_cast<UINT>(-450);
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGW;
constexpr UINT TVN_SELCHANGEDW = static_cast<UINT>(-451);
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;
constexpr UINT TVN_ITEMEXPANDINGW = static_cast<UINT>(-454);
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGW;
constexpr UINT TVN_ITEMEXPANDEDW = static_cast<UINT>(-455);
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDW;
// For every item deleted (also when the tree is destroyed), children first;
// itemOld holds its handle and lParam, and the handle is already invalid.
constexpr UINT TVN_DELETEITEMW = static_cast<UINT>(-458);
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMW;

// How a selection changed (NMTREEVIEWW action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Selection changes: itemOld and itemNew with TVIF_HANDLE | TVIF_STATE |
// TVIF_PARAM, action TVC_*. Expansion: itemNew, action TVE_EXPAND or
// TVE_COLLAPSE.
struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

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

// Property sheets. PropertySheetW runs a modal sheet over the work area,
// below the title bar and above the menu bar: its caption with OK and Cancel at its right, the pages above
// the tabs (each tab labelled with its page template's caption, or the
// page's pszTitle with PSP_USETITLE). The loop is the dialog manager's
// (dialog.h): the owner is disabled, timers keep firing, a WM_QUIT taken
// ends the sheet as cancelled (no page is told) and is posted again, and the
// modal script sees the sheet. F1 (WM_HELP to the sheet, also when a page
// passes WM_HELP up) gives the current page PSN_HELP.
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
// The sheet has no Help button: PSN_HELP comes with F1.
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
// The same, without flags.
void InitCommonControls();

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
