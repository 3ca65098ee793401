// The laser meter as the program sees it: connected to a port, polled every
// 250 ms on the user-interface thread, each reply raised as a typed event.
//
// Everything runs on the user-interface thread. Connecting and the resend
// after an empty reply dispatch messages while they wait, so a handler may
// destroy the device meanwhile; the device then touches nothing of itself
// again on the way out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "distometer/DistoEventArgs.h"
#include "distometer/DistoPort.h"
#include "distometer/DistoResponse.h"
#include "geometry/Event.h"
#include "geometry/EventArgs.h"
#include "platform/types.h"

class DistoDevice {
public:
    DistoDevice() = default;
    // Disconnects a connected meter and stops its poll timer.
    ~DistoDevice();
    DistoDevice(const DistoDevice&) = delete;
    DistoDevice& operator=(const DistoDevice&) = delete;

    // Opens the port (e.g. u"COM5:"), greets the meter and asks its device
    // type; then polls it. False, and nothing changed, while connected,
    // while a port name is kept or a connect is running, or when the port
    // cannot be opened; false after disconnecting when the meter answers
    // with an error or tells no device type.
    bool Connect(std::u16string portName);
    // False when not connected, or when the port could not be closed.
    bool Disconnect();
    bool IsConnected() const { return port_.Handle() != nullptr; }
    // The port of the last successful connect; empty while disconnected.
    std::u16string GetPortName() const { return portName_; }
    // Raises the event of one reply line, as each poll does with what it read.
    void RaiseReply(const DistoReplyLine& line);

    Ventrix::System::Event<const Ventrix::Disto::DistoError&> errorEvent;
    Ventrix::System::Event<Ventrix::System::EventArgs> emptyReplyEvent;
    Ventrix::System::Event<Ventrix::System::EventArgs> queryReplyEvent;
    Ventrix::System::Event<const std::u16string&> noticeEvent;
    Ventrix::System::Event<const std::u16string&> textEvent;
    Ventrix::System::Event<const Ventrix::Disto::DistoDistance&> distance30Event;
    Ventrix::System::Event<const Ventrix::Disto::DistoDistance&> distance32Event;
    Ventrix::System::Event<const Ventrix::Disto::DistoDistance&> distance31Event;
    Ventrix::System::Event<const Ventrix::Disto::DistoKey&> keyEvent;
    // Reserved for a lost link; nothing raises it.
    Ventrix::System::Event<Ventrix::System::EventArgs> connectionLostEvent;

private:
    friend Ventrix::Disto::DistoResponse SendDistoCommand(DistoDevice& device, const std::u16string& command);

    // Expires when the device is destroyed: whoever dispatched messages
    // looks at it before touching the device again.
    using Lifetime = std::weak_ptr<const char>;

    bool Establish(const std::u16string& portName);
    bool QueryDeviceType();
    Ventrix::Disto::DistoResponse ReadResponse(std::int32_t waitMs);
    void StartPolling();
    void StopPolling();
    void Poll();
    void RaiseDataWords(const std::vector<DistoDataWord>& words);
    static void DistoTimerProc(HWND window, UINT message, UINT_PTR id, DWORD tick);

    DistoPort port_;
    std::u16string portName_;
    std::int32_t deviceType_ = 0;
    UINT_PTR timerId_ = 0;
    bool connecting_ = false;
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

// Sends one command and returns the meter's reply; an empty reply is sent
// once more after a second's pause. Nothing is read when the device went
// away during that pause.
Ventrix::Disto::DistoResponse SendDistoCommand(DistoDevice& device, const std::u16string& command);

// The distance of one distance word of a data reply, with the extra numbers
// of the reply's word 51.
Ventrix::Disto::DistoDistance MakeDistoDistance(const DistoDataWord& distanceWord,
                                                const std::vector<DistoDataWord>& words);

// Dispatches the thread's messages; when none is waiting, pauses and looks
// once more. Ends when the queue stays empty, or at a quit message, which is
// posted again for the loop that owns it.
void PumpMessagesFor(std::int32_t pauseMs);
