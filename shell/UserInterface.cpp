/*
 * Passes window messages on as small integer codes along two routes. Pen, key and character input
 * goes to the single current responder, after which the tool controller refreshes its editors;
 * menu commands and view events are broadcast to the registered receivers and drawables. Both
 * lists share one change counter, by which a running broadcast notices that an entry altered
 * either of them and stops. Attach has to come first, as pen input and painting do nothing without
 * the world screen it supplies. Dialog requests are forwarded to the installed dialogs with the
 * handles Attach stored, or answered with a neutral result when there are none.
 */
#include "shell/UserInterface.h"

#include <algorithm>
#include <utility>

#include "formats/DesktopBlock.h"
#include "geometry/Prefetch.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "shell/Focii.h"
#include "shell/ObjectStoreServices.h"
#include "shell/SipManager.h"
#include "shell/ToolController.h"

namespace {

// A drawing object's draw reads much of its object, of several hundred bytes
// to over a kilobyte: a broadcast asks for its first kilobyte this many
// receivers ahead, so that the walk does not wait on memory at each of the
// scattered receivers.
constexpr std::size_t PrefetchAhead = 4;
constexpr std::size_t PrefetchBytes = 1024;

// Prompt text heights: the small one, and three quarters more on a screen
// of 192 dots per inch.
constexpr std::int32_t PromptTextSize = -11;
// Integer arithmetic: -11 * 3 / 4 is -33 / 4, which truncates to -8, so the result is -19. The
// sign has to stay negative, because GDI reads a negative font height as character height and a
// positive one as cell height.
constexpr std::int32_t PromptTextSizeHighDpi = PromptTextSize + PromptTextSize * 3 / 4;
constexpr int HighDpi = 192;

// Command identifiers and the control codes they are broadcast as.
constexpr std::pair<std::uint32_t, std::int32_t> ControlCodes[] = {
    {40003, 0}, {40004, 1}, {40005, 2}, {40007, 3}, {40009, 4}, {40010, 5}, {40011, 6}, {40012, 7},
    {40013, 8}, {40014, 9}, {40015, 10}, {40016, 11}, {40017, 12}, {40019, 13}, {40020, 14},
    {40021, 15}, {40022, 16}, {40023, 17}, {40024, 18}, {40025, 19}, {40026, 20}, {40027, 21},
    {40028, 22}, {40044, 23}, {40031, 24}, {40032, 25}, {40033, 26}, {40034, 27}, {40035, 28},
    {40036, 29}, {40037, 30}, {40038, 31}, {40039, 32}, {40040, 33}, {40041, 34}, {40042, 35},
    {45142, 36}, {45143, 37},
};

// Client coordinates above this come from a pen dragged out of the window
// to the left or above it, as wrapped negative values.
constexpr std::uint32_t MaxClientCoordinate = 10000;

// Key command codes of the keys the tools take; -1 for NumLock, which has
// none but is still passed on.
constexpr std::uint32_t NoKeyCode = static_cast<std::uint32_t>(-1);

// Leaves code untouched when it returns false, so callers must test the result before using it.
// The gap between 6 and 11 is filled by the codes of CharCommandOf, as both kinds reach the
// responder through the same OnCommand.
bool KeyCommandOf(std::uint32_t key, std::uint32_t& code)
{
    switch (key) {
    case VK_CONTROL: code = 0; return true;
    case VK_INSERT: code = 1; return true;
    case VK_DELETE: code = 2; return true;
    case VK_HOME: code = 3; return true;
    case VK_END: code = 4; return true;
    case VK_PRIOR: code = 5; return true;
    case VK_NEXT: code = 6; return true;
    case VK_LEFT: code = 11; return true;
    case VK_UP: code = 12; return true;
    case VK_RIGHT: code = 13; return true;
    case VK_DOWN: code = 14; return true;
    case VK_NUMLOCK: code = NoKeyCode; return true;
    default: break;
    }
    // The digits follow on from the arrows as 15 to 24: VK_NUMPAD3 gives 15 + 3 = 18.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        code = 15 + (key - VK_NUMPAD0);
        return true;
    }
    // F1 gives 25 and F9 gives 33; F10 and above fall through and are not passed on.
    if (key >= VK_F1 && key <= VK_F9) {
        code = 25 + (key - VK_F1);
        return true;
    }
    return false;
}

// Characters that arrive as key commands: Backspace, Tab, Enter and Esc.
bool CharCommandOf(std::uint32_t character, std::uint32_t& code)
{
    // These four values must stay clear of those in KeyCommandOf, since the responder cannot tell
    // which message a code came from.
    switch (character) {
    case 8: code = 7; return true;
    case 9: code = 10; return true;
    case 13: code = 9; return true;
    case 27: code = 8; return true;
    default: return false;
    }
}

// Removes one entry at most and keeps the order of the rest. An entry registered twice therefore
// stays registered once, and an absent one leaves the list as it is.
template <typename T>
bool EraseFirst(std::vector<T*>& list, T* entry)
{
    const auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

std::int32_t USERINTERFACE::ControlCodeOf(std::uint32_t identifier)
{
    // A search rather than a subtraction, because the identifiers have gaps and one is out of
    // sequence: 40007 gives 3, 40009 gives 4, and 40044 gives 23 between 40028 and 40031.
    for (const auto& [id, code] : ControlCodes) {
        if (id == identifier)
            return code;
    }
    return -1;
}

void USERINTERFACE::Attach(ComponentBlock* components, HINSTANCE instance, HWND view, HWND menuBar)
{
    components_ = components;
    instance_ = instance;
    view_ = view;
    menuBar_ = menuBar;
    if (components_ && components_->worldScreen)
        components_->worldScreen->SetZoomStateListener(this);
    // Seeds the Ctrl and NumLock flags, which otherwise change only with later key messages,
    // activation or a new command bar state.
    ReadKeyboardState();
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    // Only exactly 192 selects the larger text; any other resolution, and the 0 used when no
    // screen context was available, gives the small one.
    textSize_ = dpi == HighDpi ? PromptTextSizeHighDpi : PromptTextSize;
}

HWND USERINTERFACE::DialogOwner() const
{
    return view_ ? GetParent(view_) : nullptr;
}

std::int32_t USERINTERFACE::RunSettingsDialog(LLIST* selection, std::int32_t kind)
{
    // The installed dialogs are asked for on each call and not kept, so a set installed later is
    // used from the next call on. The other dialog methods do the same.
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunSettingsDialog(instance_, DialogOwner(), components_, selection, kind);
    return 0;
}

std::int32_t USERINTERFACE::RunSketchDialog(std::int32_t kind)
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunSketchDialog(instance_, DialogOwner(), components_, static_cast<std::uint32_t>(kind));
    return 0;
}

std::int32_t USERINTERFACE::RunPagePropertiesDialog()
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunPagePropertiesDialog(instance_, DialogOwner(), components_);
    return 0;
}

std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> USERINTERFACE::RunSymbolsDialog()
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunSymbolsDialog(instance_, DialogOwner(), components_);
    return nullptr;
}

void USERINTERFACE::EditAreaProperties(AREA_CONTAINER& area)
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        dialogs->EditAreaProperties(instance_, view_, components_, area);
}

std::int32_t USERINTERFACE::RunArcSolveDialog(HWND owner, ArcSolveData& data, DistoDevice* meter)
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunArcSolveDialog(instance_, owner, data, meter);
    return 0;
}

std::int32_t USERINTERFACE::RunTurnDialog(HWND owner, TurnRecord& record)
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunTurnDialog(instance_, owner, components_, record);
    return 0;
}

std::int32_t USERINTERFACE::EditTextInLibrary(std::u16string& text, FontRecord& font)
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->EditTextInLibrary(instance_, DialogOwner(), components_, text, font);
    return 0;
}

std::int32_t USERINTERFACE::RunEditAreaDialog(HWND owner)
{
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        return dialogs->RunEditAreaDialog(instance_, owner);
    // Not 0 as in the other dialog methods: the caller reads the result as a button choice, so a
    // missing dialog has to look like Cancel.
    return IDCANCEL;
}

void USERINTERFACE::ReadKeyboardState()
{
    // GetKeyState reports a held key in the high bit and the toggle in the lowest. The mask for
    // Ctrl keeps only the held part, as its toggle bit flips with every press; for NumLock either
    // bit counts.
    const auto ctrl = static_cast<std::uint16_t>(GetKeyState(VK_CONTROL));
    const auto numLock = static_cast<std::uint16_t>(GetKeyState(VK_NUMLOCK));
    state_.ctrlDown = (ctrl & 0xFF00) != 0 ? 1 : 0;
    state_.numLockOn = numLock != 0 ? 1 : 0;
}

void USERINTERFACE::UpdateEditors()
{
    if (controller_)
        controller_->UpdateEditors();
}

bool USERINTERFACE::PenPoint(LPARAM lParam, Point2D& out)
{
    // Each half is taken as an unsigned 16-bit value, so a pen 5 pixels left of the window arrives
    // as 65531 and fails the limit. One bad coordinate rejects both, which keeps the stored point
    // a pair that really occurred together.
    const auto x = static_cast<std::uint32_t>(lParam) & 0xFFFF;
    const auto y = (static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF;
    if (x <= MaxClientCoordinate && y <= MaxClientCoordinate) {
        lastX_ = static_cast<std::int32_t>(x);
        lastY_ = static_cast<std::int32_t>(y);
    }
    if (!components_ || !components_->worldScreen)
        return false;
    return components_->worldScreen->ScreenToWorldPoint(out, {lastX_, lastY_});
}

void USERINTERFACE::OnMouse(std::uint32_t message, WPARAM /*wParam*/, LPARAM lParam)
{
    if (!responder_)
        return;
    Point2D point;
    if (!PenPoint(lParam, point))
        return;
    // A message other than these three still reaches the responder, with -1.
    std::int32_t code = -1;
    if (message == WM_MOUSEMOVE)
        code = 0;
    else if (message == WM_LBUTTONDOWN)
        code = 1;
    else if (message == WM_LBUTTONUP)
        code = 2;
    responder_->OnPointer(code, point);
    UpdateEditors();
}

void USERINTERFACE::OnRightButtonDown(LPARAM lParam)
{
    Point2D point;
    if (responder_ && PenPoint(lParam, point))
        responder_->OnContextMenu(point);
}

void USERINTERFACE::OnChar(std::uint32_t /*message*/, std::uint32_t character)
{
    if (!responder_)
        return;
    std::uint32_t code = 0;
    if (CharCommandOf(character, code))
        responder_->OnCommand(code);
    else
        responder_->OnChar(static_cast<char16_t>(character));
    // Comes after the responder so that the editors show the result of the character.
    // UpdateEditors reads the controller pointer afresh, so a controller that was set to null
    // during the call is not used.
    UpdateEditors();
}

void USERINTERFACE::OnKey(std::uint32_t message, std::uint32_t virtualKey)
{
    std::uint32_t code = 0;
    if (!responder_ || !KeyCommandOf(virtualKey, code))
        return;
    // The flag is set before OnCommand, so a responder that looks at the state while handling the
    // key sees the new value. Listeners are not told here; they get it with the next
    // SetCommandBarState.
    if (virtualKey == VK_CONTROL)
        state_.ctrlDown = message == WM_KEYDOWN ? 1 : 0;
    else if (virtualKey == VK_NUMLOCK)
        state_.numLockOn = message == WM_KEYDOWN ? 1 : 0;
    responder_->OnCommand(code);
    UpdateEditors();
}

void USERINTERFACE::OnActivate()
{
    ReadKeyboardState();
}

bool USERINTERFACE::IsDefineAreaDialogOpen()
{
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    return dialogs && dialogs->IsDefineAreaSheetOpen();
}

void USERINTERFACE::PostToDefineAreaDialog()
{
    // The topmost sheet of that caption: a nested sheet of sub-categories
    // while one is open, which cancels the whole definition.
    if (IsDefineAreaDialogOpen())
        PostMessageW(FindWindowW(nullptr, DefineAreaCaption), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

void USERINTERFACE::ActivateDefineAreaDialog()
{
    if (IsDefineAreaDialogOpen())
        SetActiveWindow(FindWindowW(nullptr, DefineAreaCaption));
}

void USERINTERFACE::OnZoomStateChanged(const bool* zoomed)
{
    // Works on a copy with one value changed and passes it through SetCommandBarState, so that
    // buttons, keypad and listeners all follow. A null pointer counts as not zoomed.
    InputState state = state_;
    state.zoomed = zoomed && *zoomed ? 1 : 0;
    SetCommandBarState(state);
}

void ShowButtonPressed(HWND bar, std::int32_t command, bool pressed)
{
    if (!bar)
        return;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STATE;
    // The message replaces the whole button state, so the enabled bit has to be sent each time;
    // without it the button would be disabled.
    info.fsState = pressed ? TBSTATE_PRESSED | TBSTATE_ENABLED : TBSTATE_ENABLED;
    SendMessageW(bar, TB_SETBUTTONINFO, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
}

void USERINTERFACE::SetCommandBarState(const InputState& state)
{
    // Stored before anything is notified, so a listener calling GetState sees the new values.
    state_ = state;
    ShowButtonPressed(menuBar_, CommandButton::Zoom, state.zoomed != 0);
    ShowButtonPressed(menuBar_, CommandButton::FreeForm, state.freeForm != 0);
    SIPMANAGER().SendKeypadState(state.freeForm ? SIPMANAGER::LatchOn : SIPMANAGER::LatchOff, false);
    ShowButtonPressed(menuBar_, CommandButton::AutoShade, state.autoShade != 0);
    ShowButtonPressed(menuBar_, CommandButton::Laser, state.laserInput != 0);
    // Walks the vector directly, without the change counter of Broadcast: a listener must not add
    // or remove listeners from within OnStateChanged, as that would invalidate the iteration.
    for (UserInterfaceEvents* listener : listeners_) {
        listener->OnStateChanged(state.zoomed, state.freeForm, state.ctrlDown, state.numLockOn, state.autoShade,
            state.laserInput, state.stylusInput, state.textMarkers, state.symbolMarkersHidden);
    }
}

void USERINTERFACE::Broadcast(const std::vector<RECIEVER*>& list, std::int32_t code)
{
    // Indexing, not iterators: a receiver may change the list; the walk
    // then stops before touching it again. Each walk looks only at the
    // changes made since it began: one started from a dialog that an
    // earlier walk runs reaches every entry.
    const std::uint64_t changesBefore = listChanges_;
    for (std::size_t i = 0; listChanges_ == changesBefore && i < list.size(); ++i) {
        // The bound keeps the look-ahead inside the list: with 10 entries, step 5 prefetches entry
        // 9 and step 6 nothing. The first four entries are visited without a prefetch.
        if (i + PrefetchAhead < list.size())
            Prefetch(list[i + PrefetchAhead], PrefetchBytes);
        if (RECIEVER* receiver = list[i])
            receiver->Receive(0, 0, code, 0);
    }
}

void USERINTERFACE::OnCreate()
{
    Broadcast(drawList_, ReceiveCode::ViewCreated);
}

void USERINTERFACE::OnDestroy()
{
    Broadcast(drawList_, ReceiveCode::ViewDestroyed);
}

void USERINTERFACE::OnCommand(std::uint32_t /*message*/, std::uint32_t identifier)
{
    // An identifier without a control code is broadcast too, as -1, so receivers must tolerate
    // that value.
    Broadcast(receivers_, ControlCodeOf(identifier));
    UpdateEditors();
}

void USERINTERFACE::OnPaint(const ScreenRect& /*area*/, bool all)
{
    if (!components_ || !components_->worldScreen)
        return;
    Broadcast(drawList_, ReceiveCode::Draw);
    if (!all)
        return;
    // Counts down from one past the entry, since an unsigned index could not pass below zero. The
    // size is tested again at each step because a receiver may shorten the list: if 5 entries
    // shrink to 2 after the first call, steps 4 and 3 are skipped and drawing resumes at step 2.
    for (std::size_t i = drawList_.size(); i > 0; --i) {
        if (i <= drawList_.size() && drawList_[i - 1])
            drawList_[i - 1]->Receive(0, 0, ReceiveCode::DrawSelection, 0);
    }
}

void USERINTERFACE::AddCommandReceiver(RECIEVER* receiver)
{
    // Duplicates are not filtered: a receiver added twice gets each code twice and needs two
    // removals.
    receivers_.push_back(receiver);
    Changed();
}

void USERINTERFACE::RemoveCommandReceiver(RECIEVER* receiver)
{
    EraseFirst(receivers_, receiver);
    Changed();
}

void USERINTERFACE::AddDrawable(RECIEVER* drawable)
{
    drawList_.push_back(drawable);
    Changed();
}

void USERINTERFACE::RemoveDrawable(RECIEVER* drawable)
{
    // Counts requests rather than noting the drawable once, so one that is listed several times
    // loses just as many entries as were asked for.
    if (batchDepth_ > 0)
        ++pendingRemovals_[drawable];
    else
        EraseFirst(drawList_, drawable);
    // Counted even when the removal is only queued, so a walk already under way stops before it
    // can reach a drawable that is about to be destroyed. FlushRemovals does not count again.
    Changed();
}

void USERINTERFACE::FlushRemovals()
{
    if (pendingRemovals_.empty())
        return;
    // The first entries of each drawable go, as single removals would take them.
    std::erase_if(drawList_, [this](RECIEVER* entry) {
        const auto it = pendingRemovals_.find(entry);
        if (it == pendingRemovals_.end())
            return false;
        // Dropping the record at zero lets later entries of the same drawable stay: with A counted
        // once, the list A B A C becomes B A C.
        if (--it->second == 0)
            pendingRemovals_.erase(it);
        return true;
    });
    // Counts may be left for drawables that were not in the list. Kept, they would take out an
    // entry added later, perhaps that of a new object at the same address.
    pendingRemovals_.clear();
}

USERINTERFACE::DrawListBatch::DrawListBatch(USERINTERFACE* ui) : ui_(ui)
{
    // A depth and not a flag, so batches can nest; a null interface makes the batch do nothing.
    if (ui_)
        ++ui_->batchDepth_;
}

USERINTERFACE::DrawListBatch::~DrawListBatch()
{
    // Only the outermost batch brings the depth to 0 and flushes. The interface must still exist
    // at this point.
    if (ui_ && --ui_->batchDepth_ == 0)
        ui_->FlushRemovals();
}

void USERINTERFACE::ClearDrawables()
{
    drawList_.clear();
    Changed();
}

bool USERINTERFACE::BringDrawableToFront(RECIEVER* drawable)
{
    const auto it = std::find(drawList_.begin(), drawList_.end(), drawable);
    if (it == drawList_.end())
        return false;
    // Moves the entry to the end, where it is drawn last, and keeps the others in order: bringing
    // B forward turns A B C D into A C D B.
    std::rotate(it, it + 1, drawList_.end());
    Changed();
    return true;
}

bool USERINTERFACE::SendDrawableToBack(RECIEVER* drawable)
{
    const auto it = std::find(drawList_.begin(), drawList_.end(), drawable);
    if (it == drawList_.end())
        return false;
    // The reverse rotation: sending C back turns A B C D into C A B D.
    std::rotate(drawList_.begin(), it, it + 1);
    Changed();
    return true;
}

void USERINTERFACE::AddListener(UserInterfaceEvents* listener)
{
    listeners_.push_back(listener);
}

void USERINTERFACE::RemoveListener(UserInterfaceEvents* listener)
{
    // Listeners have no part in the change counter, so this does not end a running broadcast.
    EraseFirst(listeners_, listener);
}

std::int32_t USERINTERFACE::PurgeDeletedObjects()
{
    if (holder_)
        holder_->PurgeDeleted();
    return 0;
}
