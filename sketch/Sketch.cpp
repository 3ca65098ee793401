/*
 * Builds the document, the input router and the renderer into one block of pointers, and passes
 * the view's messages, paint calls and questions on to whichever of the three answers them. Any of
 * the three may be missing after a failed allocation, so calls test for it and otherwise do
 * nothing or give 0 or false. Construction goes from the components to the renderer's window, the
 * router, the document and last the file state; teardown begins with the document. A capture flag
 * ties pen-down, moves and pen-up into one stroke.
 */
#include "sketch/Sketch.h"

#include <new>

#include "controllink/ICCommunicationData.h"
#include "data/ProgramRegistry.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "shell/ScreenRect.h"
#include "shell/WorldScreen.h"
#include "sketch/SketchWindow.h"

namespace {


void EnsureProgramKey()
{
    // Without the key the settings live in memory only; nothing to report.
    const ProgramKey key(KEY_ALL_ACCESS, KeyOpening::MadeIfMissing);
}

// Opens the key without making it, so when there is none nothing is deleted. The result of the
// deletion is ignored: a value that was never written is no error here.
void ForgetSessionAreaNames()
{
    if (const ProgramKey key(KEY_ALL_ACCESS); key)
        RegDeleteValueW(key.Get(), SessionAreaNamesValue);
}

// A component whose allocation fails stays missing; everything that needs
// it then does nothing.
template <typename T, typename Maker, typename... Args>
T* Make(const Maker& maker, Args... args)
{
    // Only a failed allocation becomes a null component; any other exception passes through to the
    // constructor of SKETCH, which deletes what was already made and throws again.
    try {
        return maker ? maker(args...) : new T(args...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The program's document: with its tool controller.
WORLD* MakeWorld(const std::function<WORLD*(bool)>& maker, bool showMessages)
{
    try {
        return maker ? maker(showMessages) : new WORLD(showMessages, CONTROL_SELECTOR::Make);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Shared by every SKETCH that is given no window layer, so window_ is never null and its calls
// need no test.
NoSketchWindow noWindow;

} // namespace

SKETCH::SKETCH(HWND view, HWND menuBar, HINSTANCE instance, std::int32_t flags, SketchParts parts)
    : window_(parts.window ? parts.window : &noWindow)
{
    EnsureProgramKey();
    try {
        MakeComponents(flags, parts);
        captured_ = false;
        view_ = view;
        instance_ = instance;
        if (WORLDSCREEN* screen = Screen()) {
            window_->ShowRendererIn(*screen, view_, instance_);
            screen->ZoomToFrame();
        }
        if (USERINTERFACE* ui = Ui())
            ui->Attach(&components_, instance_, view_, menuBar);
        if (WORLD* world = World())
            world->Attach(&components_);
        // Comes after the components are made, because the save format is read from the settings
        // that the document holds.
        ResetFileState();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the components
        // made so far must be deleted here.
        DeleteComponents();
        throw;
    }
}

void SKETCH::MakeComponents(std::int32_t flags, const SketchParts& parts)
{
    // Only the low byte counts: flags of 0x100 give false, 0x101 gives true.
    const bool showMessages = (flags & 0xFF) != 0;
    // Each component is stored in the block before the next is made, so that an exception from a
    // later one still finds the earlier ones there to delete.
    components_.world = MakeWorld(parts.makeWorld, showMessages);
    components_.userInterface = Make<USERINTERFACE>(parts.makeUserInterface);
    if (USERINTERFACE* ui = Ui())
        ui->AddListener(this);
    components_.worldScreen = Make<WORLDSCREEN>(parts.makeScreen);
}

SKETCH::~SKETCH()
{
    DeleteComponents();
    FileInfoBlock::Release(fileHeader_);
    ForgetSessionAreaNames();
}

void SKETCH::DeleteComponents()
{
    delete World();
    // Cleared at once, so that code reading the block while the router and the renderer are
    // deleted finds null and not the freed document.
    components_.world = nullptr;
    if (USERINTERFACE* ui = Ui()) {
        // Taken off the router first, so that its destruction cannot call back into this object.
        ui->RemoveListener(this);
        delete ui;
    }
    delete Screen();
    components_ = {};
}

void SKETCH::ResetFileState()
{
    currentPath_.clear();
    FileInfoBlock::Release(fileHeader_);
    const SKETCH_SETTINGS* settings = Settings();
    const std::int32_t saveFormat = settings ? settings->defaultSaveFormat : 0;
    // A setting of 1 gives code 32 and 2 gives 29; any other value, and the 0 used when there are
    // no settings, gives 24.
    formatCode_ = saveFormat == 1 ? 32 : saveFormat == 2 ? 29 : 24;
}

SKETCH_SETTINGS* SKETCH::Settings() const
{
    return World() ? World()->Members()->settings : nullptr;
}

std::int32_t SKETCH::GetState()
{
    return World() ? World()->GetState() : 0;
}

void SKETCH::GetPromptText(MULTIFONT_UNICODE2D& out)
{
    // Without a document the output keeps whatever the caller had in it; the other text getters do
    // the same.
    if (World())
        World()->GetPromptText(out);
}

void SKETCH::GetEntryText(MULTIFONT_UNICODE2D& out)
{
    if (World())
        World()->GetEntryText(out);
}

void SKETCH::GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second)
{
    if (World())
        World()->GetSegmentTexts(first, second);
}

void SKETCH::AddListener(SketchEvents* listener)
{
    listeners_.push_back(listener);
}

void SKETCH::RemoveListener(SketchEvents* listener)
{
    std::erase(listeners_, listener);
}

void SKETCH::OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown, std::int32_t numLockOn,
    std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput, std::int32_t textMarkers,
    std::int32_t symbolMarkersHidden)
{
    // Indexing, not iterators: a listener that adds or removes listeners
    // must not leave the walk on freed storage.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        // The size is read again on each turn, so a listener added during the walk is told in the
        // same walk.
        listeners_[i]->OnStateChanged(zoomed, freeForm, ctrlDown, numLockOn, autoShade, laserInput, stylusInput,
            textMarkers, symbolMarkersHidden);
    }
}

std::int32_t SKETCH::ForwardMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    USERINTERFACE* ui = Ui();
    // This test also covers the pen handlers below, which use the router without testing it again.
    if (!ui)
        return 0;
    switch (message) {
    case WM_CREATE:
        ui->OnCreate();
        break;
    case WM_DESTROY:
        ui->OnDestroy();
        break;
    case WM_ACTIVATE:
        ui->OnActivate();
        break;
    case WM_PAINT:
        Paint(true);
        break;
    case WM_KEYDOWN:
        ui->OnKey(message, static_cast<std::uint32_t>(wParam));
        break;
    case WM_KEYUP:
        // Only Ctrl's release matters: it ends the Ctrl state.
        if (wParam == VK_CONTROL)
            ui->OnKey(message, VK_CONTROL);
        break;
    case WM_CHAR:
        ui->OnChar(message, static_cast<std::uint32_t>(wParam));
        break;
    case WM_LBUTTONDOWN:
        OnPenDown(wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        OnPenMove(wParam, lParam);
        break;
    case WM_LBUTTONUP:
        OnPenUp(wParam, lParam);
        break;
    case WM_RBUTTONDOWN:
        ui->OnRightButtonDown(lParam);
        break;
    default:
        break;
    }
    return 0;
}

void SKETCH::OnPenDown(WPARAM wParam, LPARAM lParam)
{
    // A second pen-down before the pen-up is dropped, so the router sees one start for each
    // stroke.
    if (captured_)
        return;
    window_->SetCapture(view_);
    captured_ = true;
    Ui()->OnMouse(WM_LBUTTONDOWN, wParam, lParam);
}

void SKETCH::OnPenMove(WPARAM wParam, LPARAM lParam)
{
    if (!captured_)
        return;
    // The capture was lost while the pen was down: take it back, unless
    // another window holds it now.
    if (!window_->GetCapture())
        window_->SetCapture(view_);
    Ui()->OnMouse(WM_MOUSEMOVE, wParam, lParam);
}

void SKETCH::OnPenUp(WPARAM wParam, LPARAM lParam)
{
    if (!captured_)
        return;
    window_->ReleaseCapture();
    // The stroke is ended before the router hears of it, so a move that arrives while the router
    // handles the pen-up is already ignored.
    captured_ = false;
    Ui()->OnMouse(WM_LBUTTONUP, wParam, lParam);
}

// Takes the area from the renderer but leaves the drawing to the router, so both must exist. It
// does not open or close the paint cycle itself: the caller puts it between BeginPaint and
// EndPaint.
void SKETCH::Paint(bool withSelection)
{
    USERINTERFACE* ui = Ui();
    WORLDSCREEN* screen = Screen();
    if (!ui || !screen)
        return;
    ScreenRect area;
    screen->GetScreenRect(area);
    ui->OnPaint(area, withSelection);
}

std::int32_t SKETCH::PostCommand(std::uint32_t message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (USERINTERFACE* ui = Ui())
        ui->OnCommand(message, static_cast<std::uint32_t>(wParam));
    return 0;
}

std::int32_t SKETCH::OnSize()
{
    if (WORLDSCREEN* screen = Screen())
        screen->Refit();
    return 0;
}

bool SKETCH::GetScrollInfo(std::int32_t& hRange, std::int32_t& vRange, std::int32_t& hPos, std::int32_t& vPos)
{
    WORLDSCREEN* screen = Screen();
    // False has two meanings: there is no renderer, and the four outputs are untouched, or the
    // page does not exceed the view.
    return screen && screen->GetScrollState(hRange, vRange, hPos, vPos);
}

std::int32_t SKETCH::PurgeDeletedObjects()
{
    if (USERINTERFACE* ui = Ui())
        ui->PurgeDeletedObjects();
    return 0;
}

std::int32_t SKETCH::BeginPaint()
{
    if (WORLDSCREEN* screen = Screen())
        window_->BeginPaint(*screen);
    return 0;
}

std::int32_t SKETCH::EndPaint()
{
    if (WORLDSCREEN* screen = Screen())
        window_->EndPaint(*screen);
    return 0;
}

std::int32_t SKETCH::PaintWithoutSelection()
{
    Paint(false);
    return 0;
}

bool SKETCH::IsModified() const
{
    return World() && World()->IsModified();
}

void SKETCH::NotifyDefineArea()
{
    if (USERINTERFACE* ui = Ui())
        ui->PostToDefineAreaDialog();
}

bool SKETCH::IsDefineAreaOpen()
{
    USERINTERFACE* ui = Ui();
    return ui && ui->IsDefineAreaDialogOpen();
}
