// The drawing view: the child window in which the sketch is drawn and
// edited. It owns the document for the lifetime of its window and the
// control link's waiting window; it turns the frame's commands, the command
// buttons and the keys into the program's commands, holds a pen-down back
// to recognise tap-and-hold, keeps the scroll bars in step with the
// renderer, types the laser meter's readings and keys, and opens (and for a
// host's control closes) the area-definition sheet by timers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controllink/ControlCodes.h"
#include "controllink/ControlMessage.h"
#include "controllink/EventType.h"
#include "distometer/DistoDevice.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "views/AreaSheetAutomation.h"
#include "views/CommandDeferral.h"
#include "views/FrameInterfaces.h"
#include "views/RequestGate.h"
#include "views/ViewSketchWindow.h"
#include "windowframework/MSWindowsDefaultClass.h"

class OBJECT_HOLDER;
class SIPMANAGER;
class SKETCH_SETTINGS;
class ToolbarWindow;
class USERINTERFACE;
class WindowsMessagingCommunication;
class WORLD;
struct WorldMembers;

class DrawWindow : public MSWindowsDefaultClass,
                   public EventResponder,
                   public ScrollBarUpdate,
                   public SketchEvents,
                   private AreaSheetHost {
public:
    static constexpr const char16_t* ClassName = u"PVDrawWndCls";
    static constexpr const char16_t* WindowName = u"PVDrawWndWnd";
    static constexpr const char16_t* LinkWindowName = u"PV_WMC_Await";
    static constexpr const char16_t* LinkClassName = u"PV_WMConnection";
    static constexpr int ControlId = 41104;

    // Timers of the view's window.
    static constexpr UINT_PTR DefineTimer = AreaSheetAutomation::DefineTimer;
    static constexpr UINT_PTR HoldTimer = 3;
    static constexpr UINT_PTR CancelTimer = AreaSheetAutomation::CancelTimer;
    // What the define timer posts to the view.
    static constexpr WORD DefineAreaCommand = 40026;

    DrawWindow(LPCWSTR className, LPCWSTR windowName);
    // Deletes the link if it is still there; not the document (the window's
    // destruction does).
    ~DrawWindow() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;
    // The control link's waiting window first, then the view's window, whose
    // creation makes the document.
    bool Create(HINSTANCE moduleInstance, HWND parent) override;
    bool RegisterWindowClass(HINSTANCE moduleInstance) override;
    bool UnregisterWindowClass(HINSTANCE moduleInstance) override;

    // What the frame hands over, and what it asks.
    virtual void SetMenuChanger(MenuChanger* changer) { menuChanger = changer; }
    void SetFrame(MainWindowCallback* callback) { frame = callback; }
    void SetMenuBar(HWND bar) { menuBar = bar; }
    void SetSipManager(SIPMANAGER* manager) { sipManager = manager; }
    void SetStatusLine(ToolbarWindow* line) { statusLine = line; }
    void SetScrollBars(HWND horizontal, HWND vertical);
    virtual void GetFilePath(std::u16string& out) const;
    virtual std::int32_t GetFileFormat() const;
    virtual void SetFileFormat(std::int32_t format);
    SKETCH* GetDocument() const { return document; }
    // What keeps the document from ending or being replaced under a call
    // that is still using it; the frame's entries count here too.
    CommandDeferral& Deferral() { return deferral; }
    // The document's settings record; null without a document.
    SKETCH_SETTINGS* GetSettings() const;
    // The prompt text height of the input router; the small one without.
    std::int32_t GetTextSize() const;
    // The stored input state, shown again on the buttons and the keypad.
    void ResendCommandBarState();
    bool IsLinkConnected() const;

    // The File menu's commands, as the frame hands them over: the result is
    // 1 when Exit may close the program.
    LRESULT OnFileCommand(std::uint32_t command);
    // File building blocks (the File menu, the command line, the control).
    // True without a document or when every area is closed; otherwise says
    // so and false.
    virtual bool CheckAreasClosed();
    // IDYES, IDNO or IDCANCEL; *proceed is false when the save asked for
    // failed. An unmodified document is not asked about (IDNO).
    virtual std::int32_t AskSave(bool* proceed);
    // Reads the sketch into the document; with showDialog the user picks it.
    virtual bool OpenFile(std::u16string path, bool showDialog);
    // Adds the pages of a sketch the user picks: 0 nothing imported, 1
    // imported, 2 refused for its other unit system.
    virtual std::int32_t ImportFile();
    // In place when asked and the document has a path that names no other
    // file than its own; otherwise, when askName, under the name and format
    // the user picks. A failed save leaves the document as it was.
    virtual bool SaveFile(std::u16string path, bool saveInPlace, bool askName);
    // The document's path takes the extension of its format.
    void FixFileExtension();
    // The notice to a connected control; nothing while none is.
    virtual void NotifyControl(ControlNotice code);
    void NotifySmartMinimize() { NotifyControl(ControlNotice::SmartMinimize); }
    // Requests of the control. They come through the gate (RequestGate.h):
    // a LoadSketch only when no call into the program is under way, so that
    // it may replace the document; any other request may come inside a
    // dialog's loop and must leave the document in place.
    std::int32_t Respond(const EventType& event) override;

    // Meter readings and keys typed into the drawing.
    virtual void OnDistoDistance(const Ventrix::Disto::DistoDistance& distance);
    virtual void OnDistoKey(const Ventrix::Disto::DistoKey& key);
    virtual void OnDistoEvent(Ventrix::System::EventArgs args);

    // The renderer's listener.
    bool UpdateScrollBars(bool show) override;
    void UpdateScrollPositions() override;
    // The document's listener; passed to the frame.
    void OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown, std::int32_t numLockOn,
        std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput, std::int32_t textMarkers,
        std::int32_t symbolMarkersHidden) override;

    // Run once by the entry point once the command line was handled: the
    // meter's automatic connection and the first run's question.
    void StartFirstIdle();
    // The area-definition sheet for a new sketch, when the settings ask.
    void DefineAreaForNewSketch();
    // Opens the area-definition sheet after 200 ms (F4, 'd').
    void RequestDefineArea() { areaSheet.Request(); }
    // Stops an automatic opening still to come, or cancels an open sheet.
    void CancelDefineArea() { areaSheet.Cancel(); }

    // The favourite pop-ups' choices, which reach the frame as commands.
    void InsertTextFavourite(std::int32_t index);
    void PlaceSymbolFavourite(std::int32_t index);

private:
    // The document's parts; null without a document or the part.
    WORLD* World() const;
    WorldMembers* Members() const;
    USERINTERFACE* Ui() const;
    WORLDSCREEN* Screen() const;
    OBJECT_HOLDER* Holder() const;

    void OnCreate(HWND hwnd);
    void OnPaint(HWND hwnd);
    void OnDestroy();
    void SubscribeMeter();
    void UnsubscribeMeter();
    void BringStateInLineWithSettings();
    void FollowDefaultSaveFormat();
    void UpdateTitles();
    void RefreshStatusLine();

    // Pen and keys (DrawWindowInput.cpp).
    void OnPenDown(WPARAM wParam, LPARAM lParam);
    void OnPenMove(WPARAM wParam, LPARAM lParam);
    void OnHoldTimer();
    void FlushPendingTap();
    void OnKeyDown(WPARAM wParam, LPARAM lParam);
    void OnKeyUp(WPARAM wParam, LPARAM lParam);
    void OnChar(WPARAM wParam, LPARAM lParam);
    bool ShowTextFavourites();
    bool ShowSymbolFavourites();
    HWND MainWindow() const { return Window() ? GetParent(Window()) : nullptr; }

    // Commands (DrawWindowCommands.cpp).
    LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void ToRouter(std::uint32_t command);
    // One input-state value replaced, the others as stored.
    void SetInputValue(std::int32_t InputState::*value, std::int32_t to);
    void RunPreferences();
    void ToggleZoom();
    void PreviousPage();
    void NextPage();
    void ToggleLaser();
    // After the Bluetooth warning, when the user goes on; true when the
    // meter is connected.
    bool WarnAndConnectMeter();
    std::u16string PortName() const;
    void SelectKeypad();

    // Timers and the first idle (DrawWindowIdle.cpp).
    // inLoop: a loop further up than the message loop took the tick.
    void OnTimer(UINT_PTR id, bool inLoop);
    // The area-definition sheet's automation.
    void StartTimer(UINT_PTR id, UINT periodMs) override;
    void StopTimer(UINT_PTR id) override;
    bool HasDocument() const override { return document != nullptr; }
    bool IsSheetOpen() override;
    void PostDefineCommand() override;
    void AskSheetToCancel() override;
    void ActivateSheet() override;
    void AutoConnectMeter();
    void AskDefaultFormatOnFirstRun();

    // A host's control (DrawWindowControl.cpp). Results are the window
    // message's answer to the control.
    std::int32_t SendNotice(const ControlNoticeMessage& notice);
    // Opens the file; a path that names nothing gets a new sketch saved
    // there; a folder is left alone (0).
    std::int32_t LoadSketch(const std::u16string& path);
    std::int32_t NewSketchAt(const std::u16string& path);
    // False when no document is there, or can come, to work on.
    bool WaitForDocument();

    // Scroll bars (DrawWindowScrollBars.cpp).
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam);
    // Lays out the view with each bar the renderer's state needs; whether
    // the horizontal one is in use.
    bool PlaceScrollBars();
    // Shows and fills the bar with the renderer's state, or hides it.
    void UseScrollBar(HWND bar, bool used, bool horizontal);

    // File commands (DrawWindowFiles.cpp).
    void OnNew();
    // The sketch closed for a new one, the host told around; false when the
    // document went meanwhile.
    bool StartNewSketch();
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OnImport();
    LRESULT Exit();
    // The areas are closed and the user let the sketch go (saved or not).
    bool MayCloseSketch();
    bool MaySaveInPlace() const;
    // After the lower-version warning; true when the save may go on.
    bool MayLowerVersion(std::int32_t format);
    void ResetZoomState();
    // The input panel leaves the keypad while a file dialog is open.
    void LeaveKeypad();

    // The file dialogs (DrawWindowFileDialogs.cpp); true when a file was
    // chosen, and path (and format) are the choice.
    bool OpenFileDialog(HWND owner, std::u16string& path);
    bool SaveFileDialog(HWND owner, std::u16string& path, std::int32_t& format);

    // Before the document and the link, which they outlive.
    CommandDeferral deferral;
    RequestGate requests{deferral, *this};
    SKETCH* document = nullptr;
    SIPMANAGER* sipManager = nullptr;
    ToolbarWindow* statusLine = nullptr;
    std::unique_ptr<WindowsMessagingCommunication> link;
    MenuChanger* menuChanger = nullptr;
    std::int32_t menuMask = 0;
    std::int16_t defineOnNew = 1;
    bool suppressDefineArea = false;
    // The document is being made: a request nested in that cannot wait.
    bool buildingDocument = false;
    HWND menuBar = nullptr;
    HWND hScrollBar = nullptr;
    HWND vScrollBar = nullptr;
    MainWindowCallback* frame = nullptr;
    bool sizeEnabled = true;
    // The page is being fitted again after the bars moved.
    bool refitting = false;
    DistoDevice* meter = nullptr;
    Ventrix::System::EventHandler1<const Ventrix::Disto::DistoDistance&> onDistance;
    Ventrix::System::EventHandler1<const Ventrix::Disto::DistoKey&> onKey;
    Ventrix::System::EventHandler1<Ventrix::System::EventArgs> onConnectionLost;
    bool firstPaintPending = false;
    WPARAM tapWParam = 0;
    LPARAM tapLParam = 0;
    std::int32_t holdTime = 500;
    std::int32_t tapSlop = 5;
    bool tapPending = false;
    AreaSheetAutomation areaSheet{*this};
    bool meterConnectTried = false;
    // The file the document was last read from or written to: the only
    // one a save in place replaces without asking.
    std::u16string ownFile;
    ViewSketchWindow sketchWindow;
};
