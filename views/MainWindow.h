// The program's top-level window: the frame around the drawing view with
// the menu bar and its command buttons, the status strip, the two scroll
// bars and the input-panel manager. It makes sure one program runs per
// device, lays its children out, passes almost every command and key to the
// view, and handles the hand-over of a second start's command line, the
// host control's messages, the smart-minimise, the landscape guard, the
// status strip's toggle, three small pop-ups and the exit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/SipManager.h"
#include "shell/ToolbarWindow.h"
#include "views/DrawWindow.h"
#include "views/FrameInterfaces.h"
#include "windowframework/MSWindowsDefaultClass.h"

class SKETCH_SETTINGS;

class MainWindow : public MSWindowsDefaultClass, public MenuChanger, public MainWindowCallback {
public:
    static constexpr const char16_t* ClassName = u"POCKETPC2002";
    static constexpr const char16_t* WindowName = u"Vorn";
    static constexpr int HorizontalBarId = 41101;
    static constexpr int VerticalBarId = 41102;

    MainWindow(LPCWSTR className, LPCWSTR windowName);
    ~MainWindow() override = default;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;
    bool RegisterWindowClass(HINSTANCE moduleInstance) override;
    bool UnregisterWindowClass(HINSTANCE moduleInstance) override;

    // -1 when another program runs (it is brought forward), 0 when the
    // window cannot be made or the landscape guard refused, 1 when ready.
    virtual std::int32_t Initialise(HINSTANCE moduleInstance, std::int32_t showCommand);
    // Greys the menu bar's command out, or enables it.
    virtual std::int32_t EnableCommand(UINT commandId, bool enable);
    // False when the command line went to the program already running.
    bool OpenCommandLine(const char16_t* commandLine);
    // The view's first-idle steps, then the area-definition sheet of a new
    // sketch unless the command line opened one.
    void StartFirstIdle();
    // Until the quit message: its exit code.
    int RunMessageLoop();

    void ChangeMenus(std::uint32_t mask) override;
    void LayoutChildren(bool withoutScrollBars) override;
    void Relayout() override;
    void StateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown, std::int32_t numLockOn,
        std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput, std::int32_t textMarkers,
        std::int32_t symbolMarkersHidden) override;

    DrawWindow& View() { return view; }
    HWND GetMenuBar() const { return menuBar; }

private:
    // Start-up (MainWindowStartup.cpp).
    void HandOver(const std::u16string& commandLine);
    bool LandscapeRefused();
    void ShowStatusLineState(bool visible);
    void MakeStatusLine();
    void MakeScrollBars();
    void MakeMenuBar(HWND hwnd);
    void StartInputPanel();

    // Messages (MainWindow.cpp).
    void OnCreate(HWND hwnd);
    void OnDestroy();
    void OnActivate(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void OnSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam);
    // What ends or replaces the document, to be carried out now or once the
    // calls under way have returned; empty for any other message.
    std::function<void()> DocumentCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The view agrees, then the frame closes.
    void Exit(HWND hwnd);
    // The command line a second start handed over, when it follows its
    // announcement.
    std::optional<std::u16string> TakeCommandLine(LPARAM lParam);
    void OnWindowPosChanged(HWND hwnd, const WINDOWPOS* position);
    LRESULT OnKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void ToggleStatusLine();
    void ShowSelectionPopup();
    void ShowDimensionPopup();
    void LowerThenRaiseInputPanel(HWND hwnd);
    void LowerInputPanel(HWND hwnd);
    // The frame takes the work area above the input panel, as the
    // handheld's shell sized a full-screen window when the panel moved.
    void FitToVisibleDesktop();
    LRESULT ToView(UINT message, WPARAM wParam, LPARAM lParam);
    void CopyViewTitle();
    // The screen's height at 96 dots per inch.
    static int ScreenHeight96();

    HWND otherInstance = nullptr;
    std::int32_t statusLineDock = ToolbarWindow::Bottom;
    HWND menuBar = nullptr;
    SHACTIVATEINFO activateInfo{sizeof(SHACTIVATEINFO), nullptr, 0, 0, 0, 0};
    SIPMANAGER sipManager;
    DrawWindow view;
    ToolbarWindow statusLine;
    bool commandLineOpened = false;
    UINT pendingCommandLine = 0;
    SKETCH_SETTINGS* settings = nullptr;
    bool aboutToMinimize = false;
    UINT commandLineParseId;
    UINT msgAboutToMinimize;
    UINT msgQuit;
    HWND hScrollBar = nullptr;
    HWND vScrollBar = nullptr;
    bool inSettingChange = false;
    bool landscapeRefused = false;
    bool shown = false;
    std::int32_t scrollBarThickness = 10;
};
