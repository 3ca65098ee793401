// Windows, messages and input: window classes, the window tree, one message
// queue per thread, timers, painting, focus, activation, capture, the
// keyboard state, accelerators and cursors.
//
// Everything works headless. Each window paints on a surface of its own,
// the size of its client area (a window's only non-client part is its own
// scroll bars, controls.h; without them its client area is its whole
// rectangle); the screen is composed from them in z-order on request
// (ComposeScreen).
//
// Window handles are 32-bit numbers, unique among the processes of the
// device and never reused; their lowest bit is always clear. A window
// belongs to the thread that created it. SendMessageW to a window of another
// thread waits for the reply and meanwhile serves messages sent to the
// waiting thread.
//
// The processes of one device see each other's top-level windows
// (FindWindowW, IsWindow, GetWindowThreadProcessId) and send and post
// messages to them. Across processes wParam and lParam travel as integers,
// except WM_COPYDATA, whose bytes are copied to the receiver. A window of a
// process that has ended is no window any more, and a send pending to it
// returns 0.
//
// Message retrieval order (GetMessageW, PeekMessageW): messages sent by other
// threads are served first, then posted messages (input included) in order,
// then WM_QUIT, then WM_PAINT of a visible window with an update region,
// then WM_TIMER of a due timer. Timers read the platform clock (time.h), so
// a test's VirtualClock fires them; every loop that pumps, nested or not,
// fires them.
#pragma once

#include "platform/types.h"

using LONG_PTR = std::intptr_t;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD tick);

// Resource names given by number.
inline LPCWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// ---------------------------------------------------------------------------
// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
// After a change of the screen's resolution (SetScreenDpi, gdi.h) the
// process's top-level windows get it with wParam SETTINGCHANGE_SCREEN and
// lParam 0.
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MOUSELAST = 0x0209;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;
// RegisterWindowMessageW gives numbers from here on.
constexpr UINT WM_REGISTERED_FIRST = 0xC000;

// WM_ACTIVATE states (LOWORD of wParam).
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;

// WM_SETCURSOR hit test (LOWORD of lParam).
constexpr WORD HTCLIENT = 1;
constexpr LRESULT MA_ACTIVATE = 1;

// Scroll codes (LOWORD of WM_HSCROLL/WM_VSCROLL's wParam).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;

// WM_SETTINGCHANGE's wParam: the screen's resolution or orientation changed.
constexpr WPARAM SETTINGCHANGE_SCREEN = 0xE2;

// Mouse key state (wParam of the stylus messages).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// ---------------------------------------------------------------------------
// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;

constexpr DWORD WS_EX_TOPMOST = 0x00000008;
// Showing or placing such a window never activates it.
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// Position or size left to the window manager: the work area for a
// top-level window (the screen's width, below the title bar), 0 for a child.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
// Height of the title bar at the top of the screen, at 96 dpi.
constexpr int TITLE_BAR_HEIGHT = 26;

// GetWindowLongW / SetWindowLongW indexes; 0 and up address the window's
// extra bytes.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<std::intptr_t>(1));
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// PeekMessageW.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Last errors of this area (errors.h holds the general ones).
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;

// ---------------------------------------------------------------------------
// Records.

// Only in memory: our natural layout.
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// time: the tick count (time.h) when it was posted (or, for WM_PAINT,
// WM_TIMER and WM_QUIT, retrieved); pt: the stylus's screen position then
// (GetCursorPos).
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

using ULONG_PTR = std::uintptr_t;

// WM_COPYDATA: the bytes are the receiver's to read during the call only.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    LPVOID lpData;
};

// ---------------------------------------------------------------------------
// Classes. A class name is compared without regard to case. Returns the
// class atom, 0 when the name is taken (ERROR_CLASS_ALREADY_EXISTS) or the
// record is incomplete.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// FALSE while windows of the class exist (ERROR_CLASS_HAS_WINDOWS).
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out);
int GetClassNameW(HWND window, LPWSTR buffer, int size);

// ---------------------------------------------------------------------------
// Windows. A child (WS_CHILD) needs a parent; its menu argument is its
// control id. A top-level window's parent argument is its owner.
// Creation sends WM_NCCREATE (FALSE refuses it), WM_CREATE (-1 refuses it;
// both get the CREATESTRUCTW with the caller's class and name strings),
// WM_SIZE and WM_MOVE, then shows the window when WS_VISIBLE was asked for.
// The window text is set before WM_NCCREATE.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the windows it owns first; then sends WM_DESTROY to the window,
// destroys its children (each child's WM_DESTROY follows its parent's), and
// ends with WM_NCDESTROY, children before parents. Only the owning thread
// may destroy a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
// A child's parent; a pop-up's owner; otherwise null.
HWND GetParent(HWND window);
// Returns the previous parent; a null parent makes the window top-level.
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT relation);
// Top-level windows only, hidden and disabled ones too; the calling
// process's first, then those of the device's other processes. A null class
// or name matches any; classes compare without case, names exactly.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
// The screen's bottom-most top-level window, titled "Desktop".
HWND GetDesktopWindow();
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
// The process that sent the message the innermost window procedure of this
// thread handles: another process's id while it handles what that process
// sent, this process's id otherwise. With it a receiver checks that a window
// named in a message belongs to its sender.
DWORD GetMessageSenderProcessId();

BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Copies at most size - 1 characters and a terminator; returns the count.
// A top-level window of another process gives the text it has published.
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND window);

// Window data. Pointers fit: the value is pointer-sized.
LONG_PTR GetWindowLongW(HWND window, int index);
// Returns the previous value; 0 for an unknown window or index.
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtrW(HWND window, int index) { return GetWindowLongW(window, index); }
inline LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) { return SetWindowLongW(window, index, value); }
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND parent, int id);

// Geometry. A window's rectangle is in screen coordinates; its client
// rectangle starts at 0, 0.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Sends WM_WINDOWPOSCHANGED with the insert-after window as given;
// DefWindowProcW turns it into WM_MOVE and WM_SIZE. A top-level window put
// after the desktop (GetDesktopWindow) is behind it: hidden by it, neither
// shown on the screen nor reached by the stylus.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The deepest visible, enabled-or-not window under a screen point.
HWND WindowFromPoint(POINT point);
BOOL BringWindowToTop(HWND window);

// Returns whether the window was visible before. As on the device, a
// top-level window is minimised (SW_MINIMIZE, SW_SHOWMINIMIZED,
// SW_SHOWMINNOACTIVE) by putting it right behind the desktop: the
// activation passes on, it hears WM_WINDOWPOSCHANGED with the desktop as
// hwndInsertAfter, then WM_SIZE SIZE_MINIMIZED. A command that restores
// (any but SW_HIDE, SW_SHOW and SW_SHOWNA) brings a minimised window, or
// one behind the desktop, in front (WM_WINDOWPOSCHANGED, hwndInsertAfter
// HWND_TOP), as SetForegroundWindow does. ShowWindow and
// SetForegroundWindow of another process's window are carried out on that
// window's thread and wait for it.
BOOL ShowWindow(HWND window, int command);
// The window and all its ancestors are shown.
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Focus, activation and capture, per thread. The foreground window is the
// active window of the device.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// With the lowest bit of the handle set: the window's last active pop-up.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// ---------------------------------------------------------------------------
// Messages.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// 0 for a destroyed window, or one whose thread has ended.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts to the calling thread. WM_COPYDATA cannot be posted
// to another process.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for a message; 0 for WM_QUIT, -1 for a window of another thread.
// A window filter takes that window's messages only; min and max both 0
// take every message.
BOOL GetMessageW(MSG* message, HWND window, UINT min, UINT max);
BOOL PeekMessageW(MSG* message, HWND window, UINT min, UINT max, UINT remove);
// The pt of the message the thread last removed from its queue (GetMessageW,
// PeekMessageW with PM_REMOVE): x in the low word, y in the high word, each a
// signed 16-bit value. 0 before the first one.
DWORD GetMessagePos();
// Waits until a message is available.
BOOL WaitMessage();
// A key-down of a key with a character queues its WM_CHAR ahead of every
// other posted message, so that it is the next one retrieved.
BOOL TranslateMessage(const MSG* message);
// WM_TIMER with a TIMERPROC in lParam calls the procedure; messages for
// windows destroyed since they were posted are dropped.
LRESULT DispatchMessageW(const MSG* message);
void PostQuitMessage(int exitCode);
// The same name gives the same number (0xC000 and up) in every process of
// the device; names compare without case. 0 for an empty name.
UINT RegisterWindowMessageW(LPCWSTR name);

// Timers. With a window: the id given, replacing a timer of the same id.
// Without: a new id, or the id given when it names an existing timer of the
// thread. WM_TIMER's wParam is the id, its lParam the procedure (or 0).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---------------------------------------------------------------------------
// Painting. A window's update region is kept as its bounding rectangle.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the update region is not empty.
BOOL UpdateWindow(HWND window);
// A device context on the window's surface clipped to the update region;
// WM_ERASEBKGND first when the region was invalidated with erase. The region
// is empty afterwards.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// ---------------------------------------------------------------------------
// Keyboard.
constexpr BYTE VK_LBUTTON = 0x01;
constexpr BYTE VK_RBUTTON = 0x02;
constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_CAPITAL = 0x14;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
constexpr BYTE VK_NUMPAD0 = 0x60;
constexpr BYTE VK_NUMPAD9 = 0x69;
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F3 = 0x72;
constexpr BYTE VK_F4 = 0x73;
constexpr BYTE VK_F5 = 0x74;
constexpr BYTE VK_F9 = 0x78;
constexpr BYTE VK_F10 = 0x79;
constexpr BYTE VK_NUMLOCK = 0x90;
constexpr BYTE VK_OEM_PLUS = 0xBB;
constexpr BYTE VK_OEM_COMMA = 0xBC;
constexpr BYTE VK_OEM_MINUS = 0xBD;
constexpr BYTE VK_OEM_PERIOD = 0xBE;
constexpr BYTE VK_OEM_2 = 0xBF; // '/'

// The state as of the key messages the thread has retrieved: the high bit
// (a negative value) when down, the lowest bit when toggled on.
SHORT GetKeyState(int virtualKey);
// The state as of the input given so far.
SHORT GetAsyncKeyState(int virtualKey);

// Accelerators (our natural layout).
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A matching key-down (FVIRTKEY entries, with exactly the modifiers asked
// for) or character sends WM_COMMAND (HIWORD 1, the command in LOWORD) to the
// window given, and returns TRUE.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);

// ---------------------------------------------------------------------------
// Cursors: the system's cursors by number; a program's own are not drawn.
inline LPCWSTR const IDC_ARROW = MAKEINTRESOURCEW(32512);
inline LPCWSTR const IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline LPCWSTR const IDC_WAIT = MAKEINTRESOURCEW(32514);
inline LPCWSTR const IDC_CROSS = MAKEINTRESOURCEW(32515);

// The same handle every time for a system cursor; null for other names.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Returns the new display count (0 at start; shown at 0 and above).
int ShowCursor(BOOL show);
// The stylus's last screen position (0, 0 before it was first used); FALSE
// for no point.
BOOL GetCursorPos(POINT* point);

// ---------------------------------------------------------------------------
// Test hooks: input as a person would give it, and the screen as shown.

// A stylus message (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
// WM_RBUTTONDOWN, ...) at a screen point: posted to the capture window, or
// else to the window under the point after WM_SETCURSOR, with lParam the
// client x in the low and y in the high word (as unsigned 16-bit values).
// On a window's own scroll bar, and while a press on one lasts, the window
// gets WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN and WM_NCLBUTTONUP instead
// (controls.h). FALSE when no window takes it.
BOOL InjectStylus(UINT message, int screenX, int screenY);
// A key going down or up: posted as WM_KEYDOWN or WM_KEYUP to the window
// that has the focus (or is active) when the thread takes it, so that keys
// typed ahead follow the focus; updates the asynchronous key state, and
// toggles on a key-down (VK_NUMLOCK, VK_CAPITAL).
BOOL InjectKey(BYTE virtualKey, BOOL down);
// Composes the screen (GetDC(nullptr)) from the visible windows in z-order.
void ComposeScreen();
// A new bitmap holding the window as shown: its client area, its visible
// children over it and its scroll bars; the caller deletes it. Null for an
// unknown window.
HBITMAP CaptureWindow(HWND window);

// The test probe: how a test drives a program in another process and reads
// it back. Only a process whose environment has VELUMAR_TEST_PROBE set to a
// host folder takes part. The test posts the registered message
// TEST_PROBE_MESSAGE to any top-level window of the process (FindWindowW);
// the platform takes it in DispatchMessageW, in the order of the queue,
// before any window procedure sees it; the input it asks for takes its
// place there, ahead of what was posted after it:
// - wParam MAKEWPARAM(PROBE_STYLUS, stylus message), lParam the screen
//   point MAKELPARAM(x, y): InjectStylus;
// - wParam MAKEWPARAM(PROBE_KEY, virtual key), lParam 1 down, 0 up:
//   InjectKey (a key with a character is typed as one, TranslateMessage);
// - wParam PROBE_SNAPSHOT, lParam a number n: once the thread has nothing
//   left to do (a GetMessageW of any message that would wait), the composed
//   screen is written to "screen-<n>.png" and the process's windows to
//   "windows-<n>.txt" in that folder; each file appears whole. One line per
//   window, tab-separated: handle, parent (0 for none), control id, 1 when
//   visible (IsWindowVisible) else 0, the screen rectangle's left, top,
//   right and bottom, the class name, the window text (UTF-8, tabs and
//   line breaks as blanks) and 1 when minimised (IsIconic) else 0;
//   top-level windows front to back (the desktop among them, "Desktop"),
//   each followed by its children, front to back. With a display, the frame it presented
//   last, read back from the window at its enlargement, is written to
//   "frame-<n>.png" and the number of frames presented so far to
//   "frame-<n>.txt"; the display's pending input is taken and what changed
//   is presented first;
// - wParam MAKEWPARAM(PROBE_DESKTOP, kind), lParam as the kind says: desktop
//   input pushed into the display's own event queue (SDL's), taken as the
//   desktop's; nothing when headless. DESKTOP_MOUSE_DOWN, _UP (the left
//   button) and _MOVE at the window point MAKELPARAM(x, y); DESKTOP_KEY_DOWN
//   and _UP with the desktop's key code (SDL_Keycode); DESKTOP_WINDOW with a
//   window event (SDL_WindowEventID); DESKTOP_QUIT, the session's quit
//   request; DESKTOP_RESIZE, the window resized to MAKELPARAM(width, height);
// - wParam MAKEWPARAM(PROBE_FILE_FAULT, points), lParam n: InjectFileFault
//   (files.h) of those points and n, for host paths holding the UTF-8 text
//   of "file-fault.txt" in that folder (any file when there is none);
// - wParam PROBE_ORIENTATION, lParam SCREEN_PORTRAIT or SCREEN_LANDSCAPE
//   (gdi.h): the screen turned as SetScreenOrientation turns it, on the
//   thread taking the request.
// A modal dialog is a top-level window too: a test answers it as the user's
// tap on a button would, posting WM_COMMAND with the button's id to the
// dialog found by its caption.
inline constexpr const WCHAR* TEST_PROBE_MESSAGE = u"VelumarTestProbe";
constexpr WORD PROBE_STYLUS = 1;
constexpr WORD PROBE_KEY = 2;
constexpr WORD PROBE_SNAPSHOT = 3;
constexpr WORD PROBE_DESKTOP = 4;
constexpr WORD PROBE_FILE_FAULT = 5;
constexpr WORD PROBE_ORIENTATION = 6;
constexpr WORD DESKTOP_MOUSE_DOWN = 1;
constexpr WORD DESKTOP_MOUSE_UP = 2;
constexpr WORD DESKTOP_MOUSE_MOVE = 3;
constexpr WORD DESKTOP_KEY_DOWN = 4;
constexpr WORD DESKTOP_KEY_UP = 5;
constexpr WORD DESKTOP_WINDOW = 6;
constexpr WORD DESKTOP_QUIT = 7;
constexpr WORD DESKTOP_RESIZE = 8;
