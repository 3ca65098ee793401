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

// ---------------------------------------------------------------------------
// Tree views.
//
// A tree of items with text, images and states. Item handles are never
// reused; a message naming a deleted or unknown item fails (FALSE or null).
// Notifications reach the parent by WM_NOTIFY, lParam an NMHDR-led record.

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
// the state image number (0 for none) is the image's index in the state list.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }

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
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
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

// ---------------------------------------------------------------------------
// Toolbars.
