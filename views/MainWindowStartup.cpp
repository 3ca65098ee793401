// The frame's start: one program per device, the windows in their order,
// the command line, and the message loop.
#include "data/SketchSettings.h"
#include "keypadcore/KeypadSelection.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "views/CommandLine.h"
#include "views/MainWindow.h"

namespace {

constexpr UINT MenuBarTemplate = 101;
constexpr WORD ButtonImages = 139;
// The images added number 0 to 8, counted from the index TB_ADDBITMAP returns; the buttons in
// MakeMenuBar must stay within that range.
constexpr WPARAM ButtonImageCount = 9;
constexpr WORD AcceleratorTable = 2;

HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)); }

} // namespace

// Returns 1 when the frame is ready, 0 when the start failed or was refused, and -1 when another
// instance is running. WinMain goes on to OpenCommandLine for -1 too, which is how the command
// line reaches that instance.
std::int32_t MainWindow::Initialise(HINSTANCE moduleInstance, std::int32_t showCommand)
{
    if (HWND other = FindWindowW(className, nullptr)) {
        // Setting the handle's low bit is the Windows Mobile convention for bringing a window
        // forward together with the windows it owns, such as an open dialog.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(other) | 1));
        otherInstance = other;
        return -1;
    }
    RegisterWindowClass(moduleInstance);
    if (!Open(nullptr))
        return 0;
    HWND hwnd = Window();
    if (menuBar) {
        // Above the menu bar, as high as the bar is on this screen.
        RECT frame{};
        RECT bar{};
        GetWindowRect(hwnd, &frame);
        GetWindowRect(menuBar, &bar);
        MoveWindow(hwnd, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - (bar.bottom - bar.top) - frame.top, FALSE);
    }
    ShowWindow(hwnd, showCommand);
    shown = true;
    if (menuBar)
        ShowWindow(menuBar, SW_SHOW);
    view.SetMenuBar(menuBar);
    view.Create(moduleInstance, hwnd);
    // Read after the view is created, and possibly null. LandscapeRefused and MakeStatusLine use
    // the pointer unchecked, so their calls here stand under a test.
    settings = view.GetSettings();
    if (settings) {
        if (LandscapeRefused())
            return 0;
        if (settings->toolbarVisible)
            ShowStatusLineState(true);
    }
    view.SetStatusLine(&statusLine);
    statusLine.SetTextSize(view.GetTextSize());
    Relayout();
    StartInputPanel();
    if (settings)
        MakeStatusLine();
    MakeScrollBars();
    view.ResendCommandBarState();
    return 1;
}

// When the shell cannot make the bar, menuBar is left as it was; Initialise tests it before using
// it.
void MainWindow::MakeMenuBar(HWND hwnd)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = hwnd;
    info.nToolBarId = MenuBarTemplate;
    info.hInstRes = instance;
    if (!SHCreateMenuBar(&info))
        return;
    menuBar = info.hwndMB;
    TBADDBITMAP images{instance, ButtonImages};
    // The result is the index of the first new image in the bar's list. If the bar already held 2
    // images, first is 2 and the button with first + 7 shows image 9.
    const auto first = static_cast<int>(
        SendMessageW(menuBar, TB_ADDBITMAP, ButtonImageCount, reinterpret_cast<LPARAM>(&images)));
    TBBUTTON buttons[] = {
        {first + 7, 41124, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
        {first + 8, 41125, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
        {first + 5, 41121, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
        {first + 4, 41123, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
    };
    SendMessageW(menuBar, TB_ADDBUTTONS, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
}

// Needs settings to be set. With the lock on, a height of 240 is refused and one of 320 passes.
bool MainWindow::LandscapeRefused()
{
    if (!settings->landscapeLocked || ScreenHeight96() >= 320)
        return false;
    // Set before the message box, whose own loop dispatches messages to the program's windows
    // while it is open.
    landscapeRefused = true;
    MessageBoxW(nullptr, u"Velumar was not designed to run in landscape mode.", u"Screen height too small", MB_OK);
    return true;
}

// The panel is lowered while the input method changes and raised again with the new one, after
// which the frame is fitted to the space left. The callback holds a bare pointer to the frame, so
// it must not run once the frame is gone.
void MainWindow::StartInputPanel()
{
    SipState state;
    sipManager.Capture(state);
    sipManager.DisableCompletion();
    SHSipPreference(Window(), SIP_DOWN);
    sipManager.SelectInputMethod(state, CLSID_Panel);
    SHSipPreference(Window(), SIP_UP);
    FitToVisibleDesktop();
    // The keypad also comes and goes around file and text dialogs.
    sipManager.WatchPanel([this] { FitToVisibleDesktop(); });
    view.SetSipManager(&sipManager);
}

// Needs settings to be set. The strip is laid out once for the dock before its window exists and
// again for the saved position afterwards. Relayout comes last because a strip that is shown takes
// its room from the view.
void MainWindow::MakeStatusLine()
{
    statusLine.Layout(statusLineDock);
    statusLine.Create(instance, Window());
    statusLine.Layout(settings->toolbarPosition);
    if (!settings->toolbarVisible)
        statusLine.Show(false);
    Relayout();
}

// Does nothing once either bar exists, so a repeated call makes no second pair. The view's window
// must exist, as the bars are sized from it, and the view gets both handles before it is asked to
// update them.
void MainWindow::MakeScrollBars()
{
    if (hScrollBar || vScrollBar || !view.Window())
        return;
    RECT client{};
    RECT place{};
    GetClientRect(Window(), &client);
    GetWindowRect(view.Window(), &place);
    const int w = place.right - place.left;
    const int h = place.bottom - place.top;
    const int t = scrollBarThickness;
    hScrollBar = CreateWindowExW(0, WC_SCROLLBAR, nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ, client.left,
                                 client.top + h - t + 1, w, t, Window(), ControlId(HorizontalBarId), instance, nullptr);
    vScrollBar = CreateWindowExW(0, WC_SCROLLBAR, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, client.left + w - t + 1,
                                 client.top, t, h, Window(), ControlId(VerticalBarId), instance, nullptr);
    view.SetScrollBars(hScrollBar, vScrollBar);
    if (view.UpdateScrollBars(false))
        Relayout();
}

// The result says whether this instance should go on running, not whether a file was opened: an
// empty command line, a cancelled question and a failed load all give true. False means no command
// line at all, or one left to the other instance.
bool MainWindow::OpenCommandLine(const char16_t* commandLine)
{
    if (!commandLine)
        return false;
    if (otherInstance) {
        HandOver(commandLine);
        return false;
    }
    const std::u16string rest = CommandLineFile(commandLine);
    if (rest.empty())
        return true;
    bool proceed = true;
    // The order matters: the question about the current sketch comes first, and a cancel or a
    // cleared proceed stops the chain before OpenFile can replace the document.
    if (view.AskSave(&proceed) == IDCANCEL || !proceed || !view.OpenFile(rest, false))
        return true;
    view.FixFileExtension();
    commandLineOpened = true;
    return true;
}

// SendMessageW returns only after the receiver has handled the message, so the local structure and
// the caller's string live long enough. The size counts bytes with the terminator: 4 characters
// give (4 + 1) * 2 = 10.
void MainWindow::HandOver(const std::u16string& commandLine)
{
    if (commandLine.empty())
        return;
    SendMessageW(otherInstance, commandLineParseId, 0, 0);
    COPYDATASTRUCT copy{0, static_cast<DWORD>((commandLine.size() + 1) * sizeof(char16_t)),
                        const_cast<char16_t*>(commandLine.c_str())};
    SendMessageW(otherInstance, WM_COPYDATA, reinterpret_cast<WPARAM>(Window()), reinterpret_cast<LPARAM>(&copy));
}

// Must follow OpenCommandLine, which sets commandLineOpened; after a file was opened there, no
// area for a new sketch is defined.
void MainWindow::StartFirstIdle()
{
    view.StartFirstIdle();
    if (!commandLineOpened)
        view.DefineAreaForNewSketch();
}

int MainWindow::RunMessageLoop()
{
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(AcceleratorTable));
    MSG message{};
    BOOL got;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, and both end the loop; only WM_QUIT
    // carries an exit code, so an error returns 0. A message taken as an accelerator is not
    // dispatched as well, or the key would act twice.
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
        // The frame takes the accelerators' commands, whichever of its
        // windows has the keyboard.
        if (accelerators && Window() && TranslateAcceleratorW(Window(), accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (accelerators)
        DestroyAcceleratorTable(accelerators);
    return got == 0 ? static_cast<int>(message.wParam) : 0;
}
