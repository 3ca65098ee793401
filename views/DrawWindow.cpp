/*
 * Runs the drawing view's window: its creation builds the document, its destruction deletes it,
 * and HandleMessage passes what comes in between to the handlers. The document pointer is null
 * before creation, after destruction and when memory ran out, so the accessors hand null on and
 * their callers test for it. Painting also brings the window titles and the status line up to
 * date. Meter events are subscribed once the document exists and dropped before it goes.
 */
#include "views/DrawWindow.h"

#include <new>

#include "controllink/WindowsMessagingCommunication.h"
#include "data/Help.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "platform/gdi.h"
#include "shell/SipManager.h"
#include "shell/ToolbarWindow.h"
#include "shell/UserInterface.h"
#include "views/WindowQueries.h"

using Ventrix::Disto::DistoDistance;
using Ventrix::Disto::DistoKey;
using Ventrix::System::EventArgs;

namespace {

// New, Open and Exit.
bool EndsDocument(WORD command) { return command == 40003 || command == 40004 || command == 40007; }

} // namespace

DrawWindow::DrawWindow(LPCWSTR className, LPCWSTR windowName) : MSWindowsDefaultClass(className, windowName)
{
    // Bound once and kept as members, so that UnsubscribeMeter can remove the very handlers that
    // SubscribeMeter added.
    onDistance.Bind(this, &DrawWindow::OnDistoDistance);
    onKey.Bind(this, &DrawWindow::OnDistoKey);
    onConnectionLost.Bind(this, &DrawWindow::OnDistoEvent);
}

// Defined here because the header only declares WindowsMessagingCommunication: the unique_ptr
// needs the complete type to delete it.
DrawWindow::~DrawWindow() = default;

bool DrawWindow::Create(HINSTANCE moduleInstance, HWND parent)
{
    link = std::make_unique<WindowsMessagingCommunication>(moduleInstance, LinkWindowName, LinkClassName);
    link->Subscribe(WMCommunicationEvent(), nullptr, &requests);
    RegisterWindowClass(moduleInstance);
    // WM_CREATE is handled inside this call. It succeeds even when no document could be made,
    // since OnCreate reports no failure and the message is answered with 0.
    return Open(parent) != 0;
}

bool DrawWindow::RegisterWindowClass(HINSTANCE moduleInstance)
{
    return RegisterSharedClass(moduleInstance, CS_HREDRAW | CS_VREDRAW, nullptr,
                               reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
}

bool DrawWindow::UnregisterWindowClass(HINSTANCE) { return UnregisterSharedClass(); }

std::int32_t DrawWindow::Open(HWND parent)
{
    // For a child window the menu parameter carries the control's id.
    const auto id = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(ControlId));
    return CreateWindowExW(0, className, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, id,
                           instance, nullptr)
               ? 1
               : 0;
}

LRESULT DrawWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lives until the function returns, so the call counts as under way on all the paths below,
    // including what the handlers start.
    const CommandDeferral::Entry entry(deferral);
    if (entry.Nested() && message == WM_COMMAND && EndsDocument(LOWORD(wParam))) {
        const WORD command = LOWORD(wParam);
        // Only the command number is copied: the message is over by the time the command runs. The
        // sender gets 0 at once, not the command's result.
        deferral.Keep([this, command] { OnFileCommand(command); });
        return 0;
    }
    // True only for the command the define timer posted. It is swallowed here and a later tick
    // posts it again; a Define Area from elsewhere goes on to OnCommand.
    if (entry.Nested() && message == WM_COMMAND && LOWORD(wParam) == DefineAreaCommand &&
        areaSheet.TakeBackDefineCommand())
        return 0;
    switch (message) {
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SIZE:
        if (sizeEnabled && document)
            document->OnSize();
        return 0;
    case WM_ACTIVATE:
        // The frame's activation: the router reads the keyboard's toggles
        // again. The focus stays with the frame.
        if (document && LOWORD(wParam) != WA_INACTIVE)
            document->ForwardMessage(message, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        // A long operation keeps its wait cursor.
        if (GetCursor() != LoadCursorW(nullptr, IDC_WAIT))
            DefWindowProcW(hwnd, message, wParam, lParam);
        return 0;
    case WM_HELP: ShowHelp(u""); return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(message, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: OnPenDown(wParam, lParam); return 0;
    case WM_MOUSEMOVE: OnPenMove(wParam, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        // A pen-down may still be held back for tap-and-hold. It is flushed first, to keep the
        // order of the pen's messages.
        FlushPendingTap();
        if (document)
            document->ForwardMessage(message, wParam, lParam);
        return 0;
    case WM_KEYDOWN: OnKeyDown(wParam, lParam); return 0;
    case WM_KEYUP: OnKeyUp(wParam, lParam); return 0;
    case WM_CHAR: OnChar(wParam, lParam); return 0;
    // A tick taken by a nested loop must not post Define Area, so the timer is told about it.
    case WM_TIMER: OnTimer(wParam, entry.Nested()); return 0;
    case WM_COMMAND: return OnCommand(hwnd, wParam, lParam);
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void DrawWindow::OnCreate(HWND hwnd)
{
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // ShowCursor raises a display counter and returns the new value; the cursor shows from 0 up.
    // Starting at -2, the calls return -1 and 0, and the loop ends.
    while (ShowCursor(TRUE) < 0) {
    }
    if (document)
        return;
    buildingDocument = true;
    try {
        SketchParts parts;
        parts.window = &sketchWindow;
        // The pointer is set only after the constructor returns, so a message handled during
        // construction still finds no document. If memory runs out it stays null, and the flag is
        // cleared below all the same.
        document = new SKETCH(hwnd, menuBar, instance, 1, parts);
    } catch (const std::bad_alloc&) {
    }
    buildingDocument = false;
    if (!document)
        return;
    document->AddListener(this);
    std::u16string title;
    document->BuildTitle(title);
    SetWindowTextW(hwnd, title.c_str());
    if (WORLDSCREEN* screen = Screen())
        screen->SetScrollBarListener(this);
    firstPaintPending = true;
    SubscribeMeter();
    BringStateInLineWithSettings();
    // A document without a path is a new sketch and takes the format from the settings; one with a
    // path keeps its own.
    if (document->GetCurrentPath().empty())
        FollowDefaultSaveFormat();
}

void DrawWindow::SubscribeMeter()
{
    USERINTERFACE* ui = Ui();
    if (!ui)
        return;
    // Remembered so that unsubscribing uses the same meter without asking the user interface for
    // it again. Null means not subscribed.
    meter = &ui->GetMeter();
    meter->distance30Event.Add(onDistance);
    meter->distance32Event.Add(onDistance);
    meter->distance31Event.Add(onDistance);
    meter->keyEvent.Add(onKey);
    meter->connectionLostEvent.Add(onConnectionLost);
}

void DrawWindow::UnsubscribeMeter()
{
    if (!meter)
        return;
    meter->distance30Event.Remove(onDistance);
    meter->distance32Event.Remove(onDistance);
    meter->distance31Event.Remove(onDistance);
    meter->keyEvent.Remove(onKey);
    meter->connectionLostEvent.Remove(onConnectionLost);
    meter = nullptr;
}

// Settings only switch input states on here: one that is off leaves the stored value as it is.
void DrawWindow::BringStateInLineWithSettings()
{
    const SKETCH_SETTINGS* settings = GetSettings();
    if (!settings)
        return;
    if (settings->distoInput)
        SetInputValue(&InputState::laserInput, 1);
    if (settings->autoShadeArea)
        SetInputValue(&InputState::autoShade, 1);
    if (settings->stylusDrawingInput)
        SetInputValue(&InputState::stylusInput, 1);
    if (settings->showTextMarkers)
        SetInputValue(&InputState::textMarkers, 1);
    if (settings->hideSymbolMarkers)
        SetInputValue(&InputState::symbolMarkersHidden, 1);
}

void DrawWindow::FollowDefaultSaveFormat()
{
    const SKETCH_SETTINGS* settings = GetSettings();
    const std::int32_t saveFormat = settings ? settings->defaultSaveFormat : 0;
    // Setting 1 gives format 32 and setting 2 gives 29; any other value, or no settings, gives 24.
    document->SetFormatCode(saveFormat == 1 ? 32 : saveFormat == 2 ? 29 : 24);
}

void DrawWindow::OnPaint(HWND hwnd)
{
    if (!document) {
        // The default handling validates the window. Without it Windows would go on sending
        // WM_PAINT.
        DefWindowProcW(hwnd, WM_PAINT, 0, 0);
        return;
    }
    UpdateTitles();
    document->PurgeDeletedObjects();
    document->BeginPaint();
    document->ForwardMessage(WM_PAINT, 0, 0);
    document->EndPaint();
    if (statusLine)
        RefreshStatusLine();
    if (firstPaintPending) {
        // Cleared before centring, so that a repaint caused by the centring does not centre again.
        firstPaintPending = false;
        if (ToolController* controller = Members() ? Members()->controller : nullptr)
            controller->CenterLocation();
    }
}

void DrawWindow::UpdateTitles()
{
    std::u16string title;
    document->BuildTitle(title);
    // Only a changed text is set: the frame's text is published to the
    // device's other processes.
    for (HWND window : {Window(), MainWindow()}) {
        if (window && WindowText(window) != title)
            SetWindowTextW(window, title.c_str());
    }
}

// Needs both a document and a status line; OnPaint tests for them before the call.
void DrawWindow::RefreshStatusLine()
{
    MULTIFONT_UNICODE2D first;
    MULTIFONT_UNICODE2D second;
    document->GetSegmentTexts(first, second);
    statusLine->SetPobTexts(first, second);
    MULTIFONT_UNICODE2D prompt;
    MULTIFONT_UNICODE2D entry;
    document->GetPromptText(prompt);
    document->GetEntryText(entry);
    statusLine->promptText = prompt;
    statusLine->entryText = entry;
    if (HWND strip = statusLine->Window()) {
        // Marked without erasing the background, then painted at once instead of when the strip's
        // queue runs empty.
        InvalidateRect(strip, nullptr, FALSE);
        UpdateWindow(strip);
    }
}

void DrawWindow::OnDestroy()
{
    // The meter was reached through the document's user interface, so the handlers come off while
    // the document still exists.
    UnsubscribeMeter();
    if (document) {
        // Taken off the listeners first, so that state changes during the teardown are not passed
        // to the frame.
        document->RemoveListener(this);
        document->ForwardMessage(WM_DESTROY, 0, 0);
        delete document;
        // From here on the accessors return null, and messages that still arrive find no document.
        document = nullptr;
    }
    link.reset();
    if (sipManager) {
        SipState state;
        sipManager->SelectNullInputMethod(state);
    }
}

void DrawWindow::SetScrollBars(HWND horizontal, HWND vertical)
{
    hScrollBar = horizontal;
    vScrollBar = vertical;
}

void DrawWindow::GetFilePath(std::u16string& out) const
{
    // An empty path therefore means either no document or a sketch that has no file yet.
    out = document ? document->GetCurrentPath() : std::u16string();
}

std::int32_t DrawWindow::GetFileFormat() const { return document ? document->GetFormatCode() : 0; }

void DrawWindow::SetFileFormat(std::int32_t format)
{
    if (document)
        document->SetFormatCode(format);
}

WORLD* DrawWindow::World() const { return document ? document->Components()->world : nullptr; }

// The accessors build on one another: without a document World is null, so Members is null, and
// GetSettings and Holder are null in turn.
WorldMembers* DrawWindow::Members() const { return World() ? World()->Members() : nullptr; }

USERINTERFACE* DrawWindow::Ui() const { return document ? document->Components()->userInterface : nullptr; }

WORLDSCREEN* DrawWindow::Screen() const { return document ? document->Components()->worldScreen : nullptr; }

OBJECT_HOLDER* DrawWindow::Holder() const { return World() ? World()->Holder() : nullptr; }

SKETCH_SETTINGS* DrawWindow::GetSettings() const { return Members() ? Members()->settings : nullptr; }

std::int32_t DrawWindow::GetTextSize() const
{
    return Ui() ? Ui()->GetTextSize() : ToolbarWindow::EntryFontHeight;
}

void DrawWindow::ResendCommandBarState()
{
    if (USERINTERFACE* ui = Ui())
        ui->SetCommandBarState(ui->GetState());
}

bool DrawWindow::IsLinkConnected() const { return link && link->IsConnected(); }

void DrawWindow::OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown,
    std::int32_t numLockOn, std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput,
    std::int32_t textMarkers, std::int32_t symbolMarkersHidden)
{
    if (frame)
        frame->StateChanged(zoomed, freeForm, ctrlDown, numLockOn, autoShade, laserInput, stylusInput, textMarkers,
                            symbolMarkersHidden);
}

// A lost connection needs no action here. The method is virtual, so the handler bound in the
// constructor reaches a derived class's version.
void DrawWindow::OnDistoEvent(EventArgs) {}
