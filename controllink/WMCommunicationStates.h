// The states of a window-message link: awaiting a peer (1), connecting to
// one (2), receiving a frame (3) and sending one (4). The link switches
// between them; each answers the hidden window's messages its own way.
#pragma once

#include <cstdint>

#include "platform/window.h"

class DesktopInStream;
class EventType;
class WindowsMessagingCommunication;

class WMCommunicationState {
public:
    explicit WMCommunicationState(std::int32_t id) : id_(id) {}
    virtual ~WMCommunicationState() = default;

    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool Connect() { return false; }
    virtual bool Disconnect() { return false; }
    virtual std::int32_t GetId() const { return id_; }
    virtual void SetOwner(WindowsMessagingCommunication* owner) { owner_ = owner; }

protected:
    WindowsMessagingCommunication& Owner() const { return *owner_; }
    // DisconnectID from the peer; 1 when it was let go.
    LRESULT PeerLetGo(WPARAM wParam);
    // Sends DisconnectID; true when the peer let go.
    bool SendDisconnect();

private:
    std::int32_t id_;
    WindowsMessagingCommunication* owner_ = nullptr;
};

class WMCommunicationAwaitConnection : public WMCommunicationState {
public:
    WMCommunicationAwaitConnection() : WMCommunicationState(1) {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Disconnect() override { return SendDisconnect(); }
};

class WMCommunicationConnect : public WMCommunicationState {
public:
    WMCommunicationConnect() : WMCommunicationState(2) {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The handshake with the recorded peer.
    bool Connect() override;
    bool Disconnect() override { return SendDisconnect(); }
};

class WMCommunicationReceive : public WMCommunicationState {
public:
    WMCommunicationReceive() : WMCommunicationState(3) {}
    // WM_COPYDATA: the frame is dispatched; 1 whenever bytes came.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class WMCommunicationSend : public WMCommunicationState {
public:
    WMCommunicationSend() : WMCommunicationState(4) {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The stream's bytes in one WM_COPYDATA to the peer; 0 when not connected.
    virtual LRESULT SendStream(DesktopInStream& stream);
    virtual LRESULT SendEvent(const EventType& event);
};
