#include "controllink/WMCommunicationStates.h"

#include <new>
#include <vector>

#include "controllink/WindowsMessagingCommunication.h"

namespace {

// One buffer for every send of the process; it only grows.
std::vector<std::uint8_t>& SendBuffer()
{
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

// Room for size bytes: 16 at first, doubled as needed. False when it cannot
// grow; the buffer then stays as it was.
bool Reserve(std::size_t size)
{
    std::vector<std::uint8_t>& buffer = SendBuffer();
    std::size_t capacity = buffer.empty() ? 16 : buffer.size();
    while (capacity < size)
        capacity *= 2;
    try {
        if (capacity != buffer.size())
            buffer.resize(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The handshake names the window it comes from: a third process must not
// speak in the name of the peer's window (and so cut the link and take its
// place), nor the peer in the name of another window.
bool SentByItsOwner(HWND named)
{
    DWORD process = 0;
    GetWindowThreadProcessId(named, &process);
    return process != 0 && process == GetMessageSenderProcessId();
}

} // namespace

std::size_t WindowsMessagingCommunication::SendBufferCapacity() { return SendBuffer().size(); }

LRESULT WMCommunicationState::PeerLetGo(WPARAM wParam)
{
    if (!Owner().IsConnected() || reinterpret_cast<HWND>(wParam) != Owner().Peer() || !SentByItsOwner(Owner().Peer()))
        return 0;
    Owner().SetPeer(nullptr, false);
    return 1;
}

bool WMCommunicationState::SendDisconnect()
{
    WindowsMessagingCommunication& link = Owner();
    const Lifetime::Watch watch = link.Watched();
    if (!SendMessageW(link.Peer(), link.DisconnectMessage(), reinterpret_cast<WPARAM>(link.Window()), 0) ||
        watch.expired())
        return false;
    link.SetPeer(nullptr, false);
    return true;
}

LRESULT WMCommunicationAwaitConnection::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowsMessagingCommunication& link = Owner();
    if (message == link.ConnectMessage()) {
        const HWND requester = reinterpret_cast<HWND>(wParam);
        if (link.IsConnected() || !requester || !IsWindow(requester) || !SentByItsOwner(requester))
            return 0;
        link.SetPeer(requester, true);
        return reinterpret_cast<LRESULT>(window);
    }
    if (message == link.DisconnectMessage())
        return PeerLetGo(wParam);
    return message == WM_COPYDATA ? link.ReceiveFrame(window, wParam, lParam) : 0;
}

LRESULT WMCommunicationConnect::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowsMessagingCommunication& link = Owner();
    if (message == link.DisconnectMessage()) {
        const LRESULT letGo = PeerLetGo(wParam);
        if (letGo)
            link.AwaitAgain();
        return letGo;
    }
    return message == WM_COPYDATA ? link.ReceiveFrame(window, wParam, lParam) : 0;
}

bool WMCommunicationConnect::Connect()
{
    WindowsMessagingCommunication& link = Owner();
    const Lifetime::Watch watch = link.Watched();
    const auto acceptor = reinterpret_cast<HWND>(
        SendMessageW(link.Peer(), link.ConnectMessage(), reinterpret_cast<WPARAM>(link.Window()), 0));
    if (watch.expired() || !acceptor || !IsWindow(acceptor))
        return false;
    link.SetPeer(acceptor, true);
    return true;
}

LRESULT WMCommunicationReceive::HandleMessage(HWND, UINT message, WPARAM, LPARAM lParam)
{
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (message != WM_COPYDATA || !copy)
        return 0;
    // The sender's bytes are ours only during the call.
    std::vector<std::uint8_t> bytes;
    if (copy->cbData && copy->lpData) {
        const auto* data = static_cast<const std::uint8_t*>(copy->lpData);
        bytes.assign(data, data + copy->cbData);
    }
    MemoryInStream frame(bytes);
    Owner().DispatchFrame(frame);
    return 1;
}

LRESULT WMCommunicationSend::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_COPYDATA ? Owner().ReceiveFrame(window, wParam, lParam) : 0;
}

LRESULT WMCommunicationSend::SendStream(DesktopInStream& stream)
{
    WindowsMessagingCommunication& link = Owner();
    if (!link.IsConnected())
        return 0;
    const auto size = static_cast<std::size_t>(stream.Remaining());
    // Nothing is sent rather than a frame cut short.
    if (size > UINT32_MAX || !Reserve(size) || (size && !stream.ReadBytes(SendBuffer().data(), size)))
        return 0;
    COPYDATASTRUCT copy{0, static_cast<DWORD>(size), SendBuffer().data()};
    return SendMessageW(link.Peer(), WM_COPYDATA, reinterpret_cast<WPARAM>(link.Window()),
                        reinterpret_cast<LPARAM>(&copy));
}

LRESULT WMCommunicationSend::SendEvent(const EventType& event)
{
    const auto* framed = dynamic_cast<const WMCommunicationEvent*>(&event);
    if (!framed || !Owner().IsConnected())
        return 0;
    MemoryOutStream out;
    framed->Write(out);
    MemoryInStream in(out.Bytes());
    return SendStream(in);
}
