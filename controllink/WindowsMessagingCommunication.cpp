/*
 * Runs a hidden window as a small state machine: window messages enter HandleMessage, go to the
 * current state, and the states call back into the link to record a peer, take a frame or dispatch
 * it. Sending and receiving switch the state for one call and then put the previous one back, so
 * nested calls unwind in order. A successful connection attempt stays in the connect state.
 * Members are touched after such a call only if the watch taken before it has not expired.
 */
#include "controllink/WindowsMessagingCommunication.h"

#include <vector>

#include "platform/gdi.h"
#include "platform/time.h"

WindowsMessagingCommunication::WindowsMessagingCommunication(HINSTANCE instance, const std::u16string& windowName,
                                                             const std::u16string& className)
    : MSWindowsDefaultClass(nullptr, nullptr),
      windowName_(windowName),
      className_(className),
      connectMessage_(RegisterWindowMessageW(u"ConnectID")),
      disconnectMessage_(RegisterWindowMessageW(u"DisconnectID"))
{
    // The base was built with null names because the two strings did not exist yet. They are set
    // before Create, so that Open finds them when it makes the window.
    caption = windowName_.c_str();
    this->className = className_.c_str();
    await_.SetOwner(this);
    connect_.SetOwner(this);
    receive_.SetOwner(this);
    send_.SetOwner(this);
    // A second link of the process finds the class there already.
    Create(instance, nullptr);
    current_ = &await_;
    current_->Connect();
}

WindowsMessagingCommunication::~WindowsMessagingCommunication()
{
    // At once, not by a posted WM_CLOSE: the window must not outlive the link
    // it hands its messages to.
    if (!Destroy())
        UnregisterWindowClass(instance);
}

std::int32_t WindowsMessagingCommunication::Open(HWND parent)
{
    // Without WS_VISIBLE and with no size the window starts out unseen. A null parent makes it a
    // top-level window, the kind FindWindowW searches when a peer connects by name.
    return CreateWindowExW(0, className, caption, WS_DISABLED, 0, 0, 0, 0, parent, nullptr, instance, nullptr) != nullptr;
}

bool WindowsMessagingCommunication::RegisterWindowClass(HINSTANCE moduleInstance)
{
    return RegisterSharedClass(moduleInstance, 0, nullptr, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

bool WindowsMessagingCommunication::UnregisterWindowClass(HINSTANCE)
{
    return UnregisterSharedClass();
}

LRESULT WindowsMessagingCommunication::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // ReceiveFrame calls this method again from inside a state. Only the outermost call falls back
    // to DefWindowProcW, so an unanswered message gets its default handling once and not at each
    // level.
    const bool outermost = !inProcedure_;
    inProcedure_ = true;
    LRESULT result = 0;
    if (current_) {
        const Lifetime::Watch watch = Watched();
        result = current_->HandleMessage(window, message, wParam, lParam);
        // A listener may have destroyed the link, and its window with it.
        if (watch.expired())
            return result;
        if (outermost && result == 0)
            result = DefWindowProcW(window, message, wParam, lParam);
    }
    if (outermost)
        inProcedure_ = false;
    return result;
}

std::int32_t WindowsMessagingCommunication::Subscribe(const EventType& type, const EventFilter* filter,
                                                      EventResponder* responder)
{
    return AddListener(type, filter, responder);
}

WMCommunicationState* WindowsMessagingCommunication::SelectState(WMCommunicationState& state)
{
    WMCommunicationState* previous = current_;
    current_ = &state;
    return previous;
}

void WindowsMessagingCommunication::SetPeer(HWND peer, bool connected)
{
    peer_ = peer;
    connected_ = connected;
}

HWND WindowsMessagingCommunication::ConnectToWindow(HWND peer)
{
    // An existing connection wins: asking for another window still returns the current peer.
    if (IsConnected())
        return peer_;
    if (!peer || !IsWindow(peer))
        return nullptr;
    return Connect(nullptr, nullptr, peer);
}

HWND WindowsMessagingCommunication::ConnectByName(LPCWSTR className, LPCWSTR windowName)
{
    if (IsConnected())
        return peer_;
    // With both names null FindWindowW would match any top-level window.
    if (!className && !windowName)
        return nullptr;
    return Connect(className, windowName, nullptr);
}

// Tries until the time-out: the peer may not be there yet, or busy with
// another link.
HWND WindowsMessagingCommunication::Connect(LPCWSTR className, LPCWSTR windowName, HWND known)
{
    // Elapsed time, so that the tick count's wrap-around cannot end it early.
    const DWORD start = GetTickCount();
    // Both callers have been through IsConnected, which empties peer_ when the link is down. The
    // unsigned difference survives the wrap: from 0xFFFFFF00 to 0x00000100 it is 0x200, or 512 ms.
    while (!peer_ && static_cast<DWORD>(GetTickCount() - start) <= timeout_) {
        const HWND candidate = known ? known : FindWindowW(className, windowName);
        if (!candidate)
            continue;
        WMCommunicationState* previous = SelectState(connect_);
        // The connect state sends its handshake to Peer(), so the candidate is recorded first,
        // while connected_ stays false. On success the state replaces it with the window named in
        // the answer.
        peer_ = candidate;
        const Lifetime::Watch watch = Watched();
        const bool accepted = connect_.Connect();
        if (watch.expired())
            return nullptr;
        if (accepted)
            break;
        peer_ = nullptr;
        current_ = previous;
    }
    return connected_ ? peer_ : nullptr;
}

HWND WindowsMessagingCommunication::GetPeerWindow() { return IsConnected() ? peer_ : nullptr; }

bool WindowsMessagingCommunication::IsConnected()
{
    if (connected_ && IsWindow(peer_))
        return true;
    SetPeer(nullptr, false);
    return false;
}

// Only the awaiting and connect states can disconnect; called by a listener during a frame, or
// while a send is under way, this returns false.
bool WindowsMessagingCommunication::Disconnect() { return IsConnected() && current_ && current_->Disconnect(); }

LRESULT WindowsMessagingCommunication::Send(const EventType* event)
{
    if (!event || !IsConnected())
        return 0;
    // A peer that answers from its handler moves the states from 2 to 4 for the send, to 3 for its
    // frame, then back to 4 and 2.
    WMCommunicationState* previous = SelectState(send_);
    const Lifetime::Watch watch = Watched();
    const LRESULT result = send_.SendEvent(*event);
    if (!watch.expired())
        current_ = previous;
    return result;
}

LRESULT WindowsMessagingCommunication::ReceiveFrame(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Only the connected peer may hand the program requests.
    if (!IsConnected() || reinterpret_cast<HWND>(wParam) != peer_)
        return 0;
    WMCommunicationState* previous = SelectState(receive_);
    const Lifetime::Watch watch = Watched();
    // Goes through the window's handler again, now with the receive state as the current one.
    const LRESULT result = HandleMessage(window, WM_COPYDATA, wParam, lParam);
    if (!watch.expired())
        current_ = previous;
    return result;
}

void WindowsMessagingCommunication::DispatchFrame(DesktopInStream& frame)
{
    // A frame that yields no event is dropped silently; the sender still gets 1 from the receive
    // state. The event is destroyed once Dispatch returns.
    if (std::unique_ptr<WMCommunicationEvent> event = factory_.Create(frame))
        Dispatch(event.get());
}
