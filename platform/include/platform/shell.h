// The handheld shell: the bottom menu bar, full-screen dialogs and the
// shell's extra dialog controls, the input panel's place on the screen,
// gestures, starting programs and special folders.
#pragma once

#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/window.h"

// ---------------------------------------------------------------------------
// The menu bar.
//
// The bar along the bottom of the screen (26 pixels high at 96 dots per
// inch, across the screen's width), owned by its parent window and
// destroyed with it. It is a toolbar (controls.h): TB_ADDBITMAP,
// TB_ADDBUTTONS, TB_SETBUTTONINFO and the rest work on it, and its command
// buttons send WM_COMMAND to the parent. It is never activated. It is built
// from a menu-bar template (resources.h): a tap on one of the template's
// menu buttons opens that popup of the menu upward from the bar, and the
// item chosen goes to the parent as WM_COMMAND. While the parent is
// disabled (a modal dialog runs) the bar takes no taps.
constexpr int MENU_BAR_HEIGHT = 26;

// Only in memory: our natural layout. nBmpId and cBmpImages name a bitmap
// whose images the bar takes first (indices from 0), for the template's
// image buttons; 0 for none. None of the shell's flags are offered: dwFlags
// must be 0.
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId; // the menu-bar template
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // out: the bar
    COLORREF clrBk;
};

// FALSE (the bar not made) for a missing template or menu, a parent that is
// no window, or flags.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

constexpr UINT SHCMBM_GETSUBMENU = WM_USER + 401; // (0, id of a menu button): its popup, else 0
constexpr UINT SHCMBM_GETMENU = WM_USER + 402;    // the bar's menu (the bar's own: not to be destroyed)

// ---------------------------------------------------------------------------
// Dialogs, activation and the input panel.
//
// The title bar: a shell window across the top of the screen,
// TITLE_BAR_HEIGHT pixels high at 96 dpi (twice that at 192), of the class
// TITLE_BAR_CLASS with an empty window text, topmost and never active. It
// shows the foreground window's text and, when that window asked for a Done
// button (SHIDIF_DONEBUTTON), "OK" at its right end; a tap on "OK" posts
// WM_COMMAND IDOK to that window. An application's window (top-level, no
// dialog, without owner) shows "X" there instead: a tap on it is the
// smart-minimise, the window goes right behind the desktop, the activation
// passes on, and the window hears WM_WINDOWPOSCHANGED whose hwndInsertAfter
// is the desktop (GetDesktopWindow, window.h). The bar is made, on the calling thread,
// by the process's first SHInitDialog, SHHandleWMActivate or
// SHHandleWMSettingChange, and follows activation and text changes from
// then on (it paints when its thread pumps messages).
//
// The work area: the screen below the title bar and above the menu bar's
// band (26 pixels at 96 dpi) at the bottom.
inline constexpr const WCHAR* TITLE_BAR_CLASS = u"ShellTitleBar";

constexpr DWORD SHIDIM_FLAGS = 0x0001;
// "OK" in the title bar while the dialog is the foreground window.
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
// Sized to the work area above the input panel when that is shown.
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
// Sized to the work area, whatever the input panel does.
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
// Lowers the input panel.
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
// Sized from the title bar to the bottom of the screen.
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
// Applies the flags to hDlg (usually on its WM_INITDIALOG). FALSE
// (ERROR_INVALID_PARAMETER) for no window, a mask other than SHIDIM_FLAGS or
// a flag outside those above; nothing is then changed.
BOOL SHInitDialog(SHINITDLGINFO* info);

// The shell's extra dialog controls, registered by SHInitExtraControls and
// also with the other controls (InitControls), so that a template naming
// them works whichever call came first.
//
// "CAPEDIT" is an "EDIT" in every message, style and notification, except
// that a lower-case letter the user types (WM_CHAR) becomes upper case when
// it lands at the start of the text, that is when the selection (or the
// caret) begins at 0. Text the program sets (WM_SETTEXT, EM_REPLACESEL) and
// letters typed anywhere else are kept as they are.
//
// "SIPPREF" is a hidden control: while it lives, an "EDIT" or "CAPEDIT" of
// its parent that gains the focus (EN_SETFOCUS) raises the input panel, and
// one that loses it (EN_KILLFOCUS) lowers it; moving from one edit to the
// next leaves the panel up. It watches its parent's WM_COMMAND by taking
// the parent's window procedure in front of the one it had.
inline constexpr const WCHAR* WC_CAPEDIT = u"CAPEDIT";
inline constexpr const WCHAR* WC_SIPPREF = u"SIPPREF";
BOOL SHInitExtraControls();

// What the shell keeps per window across activations (only in memory: our
// natural layout; cbSize is sizeof). fSipUp is the input panel's state as
// the window left it; fActive whether it is the active window.
// hwndLastFocus and fSipOnDeactivation are not used.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
// Called with WM_ACTIVATE's wParam and lParam (and from WM_CREATE, which
// counts as inactive). Deactivation keeps the panel's state in fSipUp;
// activation raises or lowers the panel to what fSipUp says. The focus is
// left alone. flags must be 0. FALSE for a cbSize below ours.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// Called with WM_SETTINGCHANGE's wParam and lParam: an SPI_SETSIPINFO
// change seen by the active window updates fSipUp. Windows are not resized
// (the work area does not shrink under the input panel). FALSE for a cbSize
// below ours.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// The input panel as a window would have it. SIP_DOWN lowers the panel at
// once, as SIP_FORCEDOWN does.
enum SIPSTATE { SIP_UP = 0, SIP_DOWN = 1, SIP_FORCEDOWN = 2, SIP_UNCHANGED = 3 };
BOOL SHSipPreference(HWND window, SIPSTATE state);

// SHSipInfo actions, and the WM_SETTINGCHANGE codes of the same changes.
// SHSipInfo refuses SPI_SETCURRENTIM; WM_SETTINGCHANGE with its value tells
// of a new screen (SETTINGCHANGE_SCREEN, window.h).
constexpr UINT SPI_SETSIPINFO = 0xE0;
constexpr UINT SPI_GETSIPINFO = 0xE1;
constexpr UINT SPI_SETCURRENTIM = 0xE2;
// SPI_GETSIPINFO: SipGetInfo into the SIPINFO at pvParam, with
// rcVisibleDesktop the work area above the panel when that is shown.
// SPI_SETSIPINFO: only what differs from the panel's present state changes:
// SIPF_ON shows or hides the panel, the other flags (and a data block for the
// input method) go to SipSetInfo; the rectangles are not taken. FALSE
// (ERROR_INVALID_PARAMETER) for other actions or a SIPINFO that SipGetInfo
// refuses.
BOOL SHSipInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);


// ---------------------------------------------------------------------------
// Gestures.
//
// Tap-and-hold. SHRecognizeGesture is called while the pen is down at ptDown
// (client coordinates of hwndClient). It answers GN_CONTEXTMENU once the pen
// has been held GESTURE_HOLD_MS since it went down (read on the platform's
// clock, so a test's VirtualClock drives it) without moving more than
// GESTURE_SLOP pixels (at 96 dpi) on either axis; it waits for that, pumping
// the thread's paints, timers and posted messages other than input, and
// swallowing the pen's small moves. It answers 0 at once when the pen is up,
// or when a pen-up, a move farther away, another stylus message or a key is
// waiting: that message is left in the queue for the caller. A WM_QUIT it
// meets is posted again and ends the wait with 0. Only SHRG_RETURNCMD is
// offered; other flags give 0 (ERROR_INVALID_PARAMETER), as do a cbSize
// below ours and an unknown window.
constexpr DWORD SHRG_RETURNCMD = 0x0001;
constexpr DWORD GN_CONTEXTMENU = 1000;
constexpr DWORD GESTURE_HOLD_MS = 500;
constexpr int GESTURE_SLOP = 5;

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags;
};
DWORD SHRecognizeGesture(SHRGINFO* info);


// ---------------------------------------------------------------------------
// Programs and folders.

constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// Only in memory: our natural layout; cbSize is sizeof.
struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HANDLE hProcess;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOW;

// Opens lpFile, a device path, with the verb null or "open":
// - a program (".exe") is started by CreateProcessW with lpParameters as
//   its command line;
// - an HTML document (".htm", ".html"), which may end in "#anchor", opens in
//   the help viewer ("\Windows\peghelp.exe" with "file:<path>#anchor"), as
//   the help launcher starts it; lpParameters is not used.
// With SEE_MASK_NOCLOSEPROCESS, hProcess is the started process's waitable
// handle, which the caller closes; otherwise it is null. lpDirectory and
// nShow are not used; no message is ever shown. FALSE with
// ERROR_FILE_NOT_FOUND for a program the device does not have or a document
// that does not exist, ERROR_NO_ASSOCIATION for another kind of document,
// ERROR_INVALID_PARAMETER for a cbSize below ours, no file or another verb.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
inline BOOL ShellExecuteEx(SHELLEXECUTEINFOW* info) { return ShellExecuteExW(info); }

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
// The device path of the folder ("\My Documents", "\Windows",
// "\Program Files"), without a trailing backslash, into path (room for
// MAX_PATH characters). With create, the folder is made when missing. FALSE
// (ERROR_INVALID_PARAMETER) for another folder or no buffer.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create);
inline BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create)
{
    return SHGetSpecialFolderPathW(owner, path, folder, create);
}
