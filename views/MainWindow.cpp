/*
 * Handles the frame window's messages, from creation to exit, and passes on to the view what the
 * frame does not take itself. HandleMessage first asks DocumentCommand whether a message would end
 * or replace the document; such work runs at once, or is kept by the view's deferral while other
 * calls are still under way. The remaining messages go through the registered ones and then the
 * switch, where keys and commands mostly end in ToView. Activation, focus and setting changes move
 * the input panel and then refit the frame to the desktop left visible. The aboutToMinimize flag
 * links the minimise announcement, the landscape guard and the position changes that follow.
 */
#include "views/MainWindow.h"

#include <optional>

#include "data/Help.h"
#include "data/SketchSettings.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "shell/UserInterface.h"
#include "views/CommandLine.h"
#include "views/PopupMenus.h"
#include "views/WindowQueries.h"

namespace {

namespace Command {
constexpr WORD New = 40003;
constexpr WORD Open = 40004;
constexpr WORD Save = 40005;
constexpr WORD SaveAs = 40006;
constexpr WORD Exit = 40007;
constexpr WORD StatusLine = 40030;
constexpr WORD Import = 40043;
constexpr WORD DrawArc = 40045;
constexpr WORD SelectAll = 40014;
constexpr WORD SelectArea = 40015;
constexpr WORD StatusLineButton = 41117;
constexpr WORD SelectButton = 41120;
constexpr WORD Turn = 41126;
constexpr WORD Dimension = 41127;
constexpr WORD TextFavourites = 42000;
constexpr WORD SymbolFavourites = 43000;
// A count, not an id: added to either favourites base it gives the first id past that block, so
// text favourites take 42000 to 42999 and symbol favourites 43000 to 43999.
constexpr WORD FavouritesEnd = 1000;
} // namespace Command

constexpr UINT_PTR CancelItem = static_cast<UINT_PTR>(-1);
// The screen-resolution or orientation change, seen as a setting change.
constexpr WPARAM ScreenSettingChange = 0xE2;

} // namespace

// The view is given this frame as its menu changer and layout before any window exists. A
// registered name yields the same message number in every process of the session, which lets
// another program's announcements be recognised here.
MainWindow::MainWindow(LPCWSTR className, LPCWSTR windowName)
    : MSWindowsDefaultClass(className, windowName),
      view(DrawWindow::ClassName, DrawWindow::WindowName),
      commandLineParseId(RegisterWindowMessageW(u"CommandLineParseID")),
      msgAboutToMinimize(RegisterWindowMessageW(u"Message_AboutTOMinimize")),
      msgQuit(RegisterWindowMessageW(u"QuitMessage"))
{
    view.SetMenuChanger(this);
    view.SetFrame(this);
    HDC screen = GetDC(nullptr);
    // Bars are 20 pixels thick at 192 dots per inch and 10 at any other density, or when no screen
    // context can be had.
    scrollBarThickness = screen && GetDeviceCaps(screen, LOGPIXELSY) == 192 ? 20 : 10;
    if (screen)
        ReleaseDC(nullptr, screen);
}

bool MainWindow::RegisterWindowClass(HINSTANCE moduleInstance)
{
    HICON icon = LoadIconW(moduleInstance, MAKEINTRESOURCEW(102));
    return RegisterSharedClass(moduleInstance, CS_HREDRAW | CS_VREDRAW, icon,
                               reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

bool MainWindow::UnregisterWindowClass(HINSTANCE) { return UnregisterSharedClass(); }

// WM_CREATE arrives inside CreateWindowExW, so OnCreate has already run when this returns 1.
std::int32_t MainWindow::Open(HWND parent)
{
    return CreateWindowExW(0, className, caption, WS_VISIBLE | WS_TABSTOP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, parent, nullptr, instance, nullptr)
               ? 1
               : 0;
}

LRESULT MainWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CommandDeferral& deferral = view.Deferral();
    // Lives until HandleMessage returns, so a message sent while a command below is running finds
    // itself nested and has its own command kept for later.
    const CommandDeferral::Entry entry(deferral);
    if (std::function<void()> command = DocumentCommand(hwnd, message, wParam, lParam)) {
        if (entry.Nested())
            deferral.Keep(std::move(command));
        else
            command();
        // WM_CLOSE ends here too and never reaches the default procedure, which would destroy the
        // window without asking the view.
        return 0;
    }
    // Registered messages only: a name that could not be registered is 0.
    if (message >= WM_REGISTERED_FIRST) {
        if (message == deferral.ReleaseMessage()) {
            deferral.Release(entry);
            return 0;
        }
        if (message == commandLineParseId) {
            // Arms TakeCommandLine for the WM_COPYDATA that should follow; the 1 tells the sender
            // that the announcement was understood.
            pendingCommandLine = message;
            return 1;
        }
        if (message == msgAboutToMinimize) {
            aboutToMinimize = true;
            return 0;
        }
    }
    switch (message) {
    // Reached when TakeCommandLine turned the data down; 0 reports it as not taken.
    case WM_COPYDATA: return 0;
    case WM_ENTERMENULOOP: deferral.EnterMenuLoop(); return 0;
    case WM_EXITMENULOOP: deferral.ExitMenuLoop(); return 0;
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SIZE:
        if (settings)
            statusLine.Layout(settings->toolbarPosition);
        Relayout();
        return 0;
    case WM_ACTIVATE: OnActivate(hwnd, wParam, lParam); return 0;
    case WM_SETFOCUS:
        sipManager.DisableCompletion();
        LowerThenRaiseInputPanel(hwnd);
        return 0;
    case WM_KILLFOCUS:
        // Focus moving to one of the frame's own children leaves the panel alone. Focus going
        // elsewhere, or to no window, lowers it.
        if (!IsChild(hwnd, reinterpret_cast<HWND>(wParam))) {
            sipManager.EnableCompletion();
            LowerInputPanel(hwnd);
        }
        return 0;
    case WM_SETTINGCHANGE: OnSettingChange(hwnd, wParam, lParam); return 0;
    case WM_SETCURSOR:
        // A long operation keeps its wait cursor.
        if (GetCursor() != LoadCursorW(nullptr, IDC_WAIT))
            DefWindowProcW(hwnd, message, wParam, lParam);
        return 0;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        // The default procedure is what turns this message into WM_SIZE and WM_MOVE; without it
        // the children would not be laid out again after a resize.
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_HELP: ShowHelp(u""); return TRUE;
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam, lParam);
    case WM_KEYUP:
    case WM_HSCROLL:
    case WM_VSCROLL: return ToView(message, wParam, lParam);
    case WM_CHAR: return OnChar(wParam, lParam);
    case WM_COMMAND: return OnCommand(hwnd, wParam, lParam);
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The returned work captures its values by copy because it may run after the message has returned.
// This matters most for WM_COPYDATA, whose memory is valid only while the message is being
// handled, so the text is moved into the closure.
std::function<void()> MainWindow::DocumentCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing, the host's quit message and the window's OK ask what Exit
    // asks: nothing unsaved goes unasked.
    if (message == WM_CLOSE || (message >= WM_REGISTERED_FIRST && message == msgQuit))
        return [this, hwnd] { Exit(hwnd); };
    if (message == WM_COPYDATA) {
        std::optional<std::u16string> line = TakeCommandLine(lParam);
        if (!line)
            return {};
        return [this, line = std::move(*line)] { OpenCommandLine(line.c_str()); };
    }
    if (message != WM_COMMAND)
        return {};
    switch (const WORD id = LOWORD(wParam)) {
    case IDOK:
        return [this, hwnd] {
            // Plays a deactivation first: OnActivate lowers the panel, turns completion back on
            // and tells the view, before the view is asked about leaving.
            SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
            Exit(hwnd);
        };
    case Command::New:
    case Command::Open:
        return [this, id] {
            view.OnFileCommand(id);
            CopyViewTitle();
        };
    case Command::Exit: return [this, hwnd] { Exit(hwnd); };
    default: return {};
    }
}

void MainWindow::Exit(HWND hwnd)
{
    // An answer of 0 from the view keeps the window open; any other destroys it, which leads to
    // OnDestroy.
    if (view.OnFileCommand(Command::Exit) != 0)
        DestroyWindow(hwnd);
}

void MainWindow::OnCreate(HWND hwnd)
{
    view.Deferral().Attach(hwnd);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // ShowCursor returns the new display count, so this raises a negative count to zero: from -2
    // the calls give -1, then 0, and the loop stops. A count already at 0 goes up by one.
    while (ShowCursor(TRUE) < 0) {
    }
    MakeMenuBar(hwnd);
    SHHandleWMActivate(hwnd, 0, 0, &activateInfo, 0);
    SHHandleWMSettingChange(hwnd, 0, 0, &activateInfo);
}

void MainWindow::OnDestroy()
{
    PostQuitMessage(0);
    // The windows go: the panel's changes from now on move nothing.
    sipManager.WatchPanel({});
    sipManager.EnableCompletion();
    if (menuBar)
        DestroyWindow(menuBar);
    // With no menu bar, ShowStatusLineState returns at once.
    menuBar = nullptr;
    statusLine.Destroy();
    view.Destroy();
    // After the view, which leaves the keypad: the user's own input method
    // from before the program started.
    sipManager.RestoreOriginalInputMethod();
}

void MainWindow::OnActivate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    SHHandleWMActivate(hwnd, wParam, lParam, &activateInfo, 0);
    // The high word of wParam carries the minimised state, so only the low word says whether the
    // window is becoming active.
    if (LOWORD(wParam) != WA_INACTIVE) {
        sipManager.DisableCompletion();
        LowerThenRaiseInputPanel(hwnd);
    } else {
        sipManager.EnableCompletion();
        LowerInputPanel(hwnd);
    }
    ToView(WM_ACTIVATE, wParam, lParam);
    // The frame keeps the keyboard: its keys, pop-ups and accelerators
    // come first, and it passes the rest to the view.
    DefWindowProcW(hwnd, WM_ACTIVATE, wParam, lParam);
}

void MainWindow::LowerThenRaiseInputPanel(HWND hwnd)
{
    SHSipPreference(hwnd, SIP_DOWN);
    SHSipPreference(hwnd, SIP_UP);
    FitToVisibleDesktop();
}

void MainWindow::LowerInputPanel(HWND hwnd)
{
    SHSipPreference(hwnd, SIP_DOWN);
    FitToVisibleDesktop();
}

// Does nothing before the frame has been shown, while it is minimised, when the panel's state
// cannot be read, or when the visible area has no height. A frame already in place is left alone
// too, which spares a needless move and repaint.
void MainWindow::FitToVisibleDesktop()
{
    SIPINFO info{};
    info.cbSize = sizeof(info);
    RECT place{};
    if (!Window() || !shown || IsIconic(Window()) || !SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) ||
        !GetWindowRect(Window(), &place))
        return;
    const RECT& visible = info.rcVisibleDesktop;
    if (visible.bottom <= visible.top || (place.top == visible.top && place.bottom == visible.bottom &&
                                          place.left == visible.left && place.right == visible.right))
        return;
    MoveWindow(Window(), visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top, TRUE);
}

void MainWindow::OnSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (inSettingChange)
        return;
    SHHandleWMSettingChange(hwnd, wParam, lParam, &activateInfo);
    // The panel raised, lowered or replaced from the menu bar's button.
    if (wParam == SPI_SETSIPINFO)
        FitToVisibleDesktop();
    if (wParam == ScreenSettingChange && GetActiveWindow() == hwnd) {
        // Resending the state can bring further setting changes back to this window; the flag
        // makes the handler drop them instead of starting over.
        inSettingChange = true;
        view.ResendCommandBarState();
        inSettingChange = false;
    }
}

std::optional<std::u16string> MainWindow::TakeCommandLine(LPARAM lParam)
{
    // Both zero tests matter: if the name could not be registered its id is 0, which would
    // otherwise equal the idle value of pendingCommandLine.
    if (pendingCommandLine == 0 || pendingCommandLine != commandLineParseId)
        return std::nullopt;
    // Cleared before the data is checked, so one announcement admits one WM_COPYDATA, even an
    // empty one.
    pendingCommandLine = 0;
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!copy || !copy->lpData)
        return std::nullopt;
    return HandedOverCommandLine(*copy);
}

void MainWindow::OnWindowPosChanged(HWND hwnd, const WINDOWPOS* position)
{
    if (!position)
        return;
    HWND after = position->hwndInsertAfter;
    WCHAR text[100]{};
    // The window this one was placed behind is recognised by its title; being put behind the one
    // called "Desktop" is read as having been minimised.
    const bool behindDesktop = after && GetWindowTextW(after, text, 100) > 0 && std::u16string_view(text) == u"Desktop";
    if (ScreenHeight96() < 320) {
        if (!after && !aboutToMinimize && !landscapeRefused && settings && settings->landscapeLocked) {
            // Set before the message box, since showing the box can change window positions again
            // and would otherwise bring up a second one. It stays set until the frame goes behind
            // the desktop.
            aboutToMinimize = true;
            MessageBoxW(hwnd,
                        u"Velumar was not designed to run in landscape mode.  The application will remain minimized "
                        u"until the screen size is returned to normal.",
                        u"Screen height too small", MB_OK);
            ShowWindow(hwnd, SW_MINIMIZE);
        } else if (behindDesktop) {
            aboutToMinimize = false;
        }
        return;
    }
    if (!behindDesktop)
        return;
    // The platform's smart-minimise: a host's control that announced it
    // expects it; otherwise the program comes back for the save question.
    if (aboutToMinimize) {
        aboutToMinimize = false;
    } else if (view.IsLinkConnected()) {
        // The frame comes back to the front so that the save question is seen. Cancel leaves it
        // there.
        ShowWindow(hwnd, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd);
        SetActiveWindow(hwnd);
        if (view.AskSave(nullptr) != IDCANCEL) {
            // Set before minimising, so that the position change this causes is taken by the
            // branch above and does not ask again.
            aboutToMinimize = true;
            ShowWindow(hwnd, SW_MINIMIZE);
            view.NotifySmartMinimize();
        }
    }
}

// Scales the height to 96 dots per inch, rounded to the nearest whole number. 640 pixels at 192
// give (61440 + 96) / 192 = 320, which passes the 320 limit, while 480 give 240 and count as too
// low. An unusable density returns the raw height.
int MainWindow::ScreenHeight96()
{
    HDC screen = GetDC(nullptr);
    const int height = GetDeviceCaps(screen, VERTRES);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi <= 0)
        return height;
    const int scaled = (std::abs(height) * 96 + dpi / 2) / dpi;
    return height < 0 ? -scaled : scaled;
}

LRESULT MainWindow::OnKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // With NumLock off the pad moves: the digit it typed is dropped.
    if (wParam >= VK_NUMPAD0 && wParam <= VK_NUMPAD9 && GetKeyState(VK_NUMLOCK) == 0) {
        MSG typed;
        // The message loop's translation has already queued the character when the key arrives. It
        // is looked at first without removal, so that a character other than a digit stays in the
        // queue.
        if (PeekMessageW(&typed, hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) && typed.wParam >= '0' && typed.wParam <= '9')
            PeekMessageW(&typed, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
    if (wParam == VK_F3) {
        ShowSelectionPopup();
        return 0;
    }
    return ToView(WM_KEYDOWN, wParam, lParam);
}

LRESULT MainWindow::OnChar(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case 'S':
    case 's': ShowSelectionPopup(); return 0;
    case 'X':
    case 'x': ShowDimensionPopup(); return 0;
    default: return ToView(WM_CHAR, wParam, lParam);
    }
}

// New, Open, Exit and OK do not come this far, as DocumentCommand takes them. Favourites are
// passed on as an offset from their base: 42007 inserts text favourite 7.
LRESULT MainWindow::OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam);
    if (id >= Command::TextFavourites && id < Command::TextFavourites + Command::FavouritesEnd) {
        view.InsertTextFavourite(id - Command::TextFavourites);
        return 0;
    }
    if (id >= Command::SymbolFavourites && id < Command::SymbolFavourites + Command::FavouritesEnd) {
        view.PlaceSymbolFavourite(id - Command::SymbolFavourites);
        return 0;
    }
    switch (id) {
    case Command::Save:
    case Command::SaveAs: {
        const LRESULT result = ToView(WM_COMMAND, wParam, lParam);
        // ToView returns once the view has finished, so a title changed by the save is already
        // there to copy.
        CopyViewTitle();
        return result;
    }
    case Command::StatusLine: ToggleStatusLine(); return 0;
    case Command::Import: return ToView(WM_COMMAND, wParam, lParam);
    case Command::DrawArc:
    // Sent straight to the view, not through OnChar, where the same letter would open the frame's
    // pop-up. Turn and Dimension below do likewise.
    case Command::SelectButton: return ToView(WM_CHAR, 'S', 0);
    case Command::StatusLineButton:
        // Goes round through the menu command, so button and menu item share ToggleStatusLine.
        SendMessageW(hwnd, WM_COMMAND, Command::StatusLine, reinterpret_cast<LPARAM>(menuBar));
        return 0;
    case Command::Turn: return ToView(WM_CHAR, 'N', 0);
    case Command::Dimension: return ToView(WM_CHAR, 'X', 0);
    default: return ToView(WM_COMMAND, wParam, lParam);
    }
}

// The choice is saved to the registry on each toggle, and the children are laid out again because
// the strip takes space from the view. Without settings nothing toggles and the marks are shown as
// off.
void MainWindow::ToggleStatusLine()
{
    if (settings) {
        const bool show = settings->toolbarVisible == 0;
        statusLine.Show(show);
        settings->toolbarVisible = show ? 1 : 0;
        settings->SaveToRegistry();
        Relayout();
    }
    ShowStatusLineState(settings && settings->toolbarVisible);
}

// Keeps the menu's check mark and the pressed look of the bar's button in step with the strip.
void MainWindow::ShowStatusLineState(bool visible)
{
    if (!menuBar)
        return;
    if (HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuBar, SHCMBM_GETMENU, 0, 0)))
        CheckMenuItem(menu, Command::StatusLine, MF_BYCOMMAND | (visible ? MF_CHECKED : MF_UNCHECKED));
    ShowButtonPressed(menuBar, Command::StatusLineButton, visible);
}

void MainWindow::ShowSelectionPopup()
{
    ShowPopup({{Command::SelectAll, u"All"}, {Command::SelectArea, u"Area"}, {}, {CancelItem, u"Cancel"}}, 180, 221,
              Window());
}

void MainWindow::ShowDimensionPopup()
{
    ShowPopup({{Command::Dimension, u"n X n"}, {Command::Turn, u"Turn"}, {}, {CancelItem, u"Cancel"}}, 47, 241,
              Window());
}

// Sends rather than posts, so the caller gets the view's own result; before the view has a window,
// or after it is gone, the answer is 0.
LRESULT MainWindow::ToView(UINT message, WPARAM wParam, LPARAM lParam)
{
    return view.Window() ? SendMessageW(view.Window(), message, wParam, lParam) : 0;
}

void MainWindow::CopyViewTitle()
{
    if (view.Window() && Window())
        SetWindowTextW(Window(), WindowText(view.Window()).c_str());
}
