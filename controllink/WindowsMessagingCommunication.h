// One side of the link between the program and a host's control: a hidden
// window of class "PV_WMConnection" that shakes hands with the peer's
// hidden window through the registered messages "ConnectID" and
// "DisconnectID", sends events as frames in synchronous WM_COPYDATA
// messages and dispatches the frames it receives to its listeners.
//
// Everything runs on the thread that made the link. A peer may answer from
// inside its handler; that frame is dispatched here before Send returns.
// Frames are taken only from the connected peer's window, and a handshake
// message only from the process whose window it names. A listener, or
// whatever runs while a message is sent, may destroy the link: the link
// then touches nothing of its own on the way back.
#pragma once

#include <cstdint>
#include <string>

#include "controllink/EventDispatcher.h"
#include "controllink/WMCommunicationEvent.h"
#include "controllink/WMCommunicationStates.h"
#include "platform/window.h"
#include "windowframework/MSWindowsDefaultClass.h"

class WindowsMessagingCommunication : public EventDispatcher, public MSWindowsDefaultClass {
public:
    static constexpr DWORD DefaultTimeoutMs = 5000;

    WindowsMessagingCommunication(HINSTANCE instance, const std::u16string& windowName, const std::u16string& className);
    ~WindowsMessagingCommunication() override;
    WindowsMessagingCommunication(const WindowsMessagingCommunication&) = delete;
    WindowsMessagingCommunication& operator=(const WindowsMessagingCommunication&) = delete;

    virtual std::int32_t Subscribe(const EventType& type, const EventFilter* filter, EventResponder* responder);
    virtual void SetTimeout(DWORD milliseconds) { timeout_ = milliseconds; }
    // The peer's hidden window, or null when none answered within the time-out.
    virtual HWND ConnectToWindow(HWND peer);
    virtual HWND ConnectByName(LPCWSTR className, LPCWSTR windowName);
    virtual HWND GetPeerWindow();
    // False, and the link cleared, once the peer's window is gone.
    virtual bool IsConnected();
    virtual bool Disconnect();
    // The peer's answer; 0 when not connected.
    virtual LRESULT Send(const EventType* event);

    // The hidden window, disabled and without a parent.
    std::int32_t Open(HWND parent) override;
    bool RegisterWindowClass(HINSTANCE moduleInstance) override;
    bool UnregisterWindowClass(HINSTANCE moduleInstance) override;

    std::int32_t CurrentStateId() const { return current_ ? current_->GetId() : 0; }
    // The capacity of the send buffer the process's links share.
    static std::size_t SendBufferCapacity();

    // For the states.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    UINT ConnectMessage() const { return connectMessage_; }
    UINT DisconnectMessage() const { return disconnectMessage_; }
    HWND Peer() const { return peer_; }
    void SetPeer(HWND peer, bool connected);
    // A frame from the peer, handled by the receive state.
    LRESULT ReceiveFrame(HWND window, WPARAM wParam, LPARAM lParam);
    // The frame's event dispatched to the listeners.
    void DispatchFrame(DesktopInStream& frame);
    void AwaitAgain() { current_ = &await_; }
    WMCommunicationState* SelectState(WMCommunicationState& state);

private:
    HWND Connect(LPCWSTR className, LPCWSTR windowName, HWND known);

    // The framework holds the names by pointer; they point into these.
    std::u16string windowName_;
    std::u16string className_;
    WMCommunicationAwaitConnection await_;
    WMCommunicationConnect connect_;
    WMCommunicationReceive receive_;
    WMCommunicationSend send_;
    WMCommunicationEventFactory factory_;
    WMCommunicationState* current_ = nullptr;
    bool connected_ = false;
    HWND peer_ = nullptr;
    bool inProcedure_ = false;
    UINT connectMessage_;
    UINT disconnectMessage_;
    DWORD timeout_ = DefaultTimeoutMs;
};
