// Control messages sent over a window-message link: each message becomes
// one framed event on the link.
#pragma once

#include "controllink/ControlLink.h"
#include "controllink/WindowsMessagingCommunication.h"

class WindowsMessagingLink final : public ControlLink {
public:
    explicit WindowsMessagingLink(WindowsMessagingCommunication& link) : link_(link) {}

    LRESULT Send(std::int32_t code, std::span<const std::uint8_t> payload) override
    {
        MemoryOutStream written;
        if (!payload.empty())
            written.WriteBytes(payload.data(), payload.size());
        WMCommunicationEvent event;
        event.SetMessage(code, written);
        return link_.Send(&event);
    }

private:
    WindowsMessagingCommunication& link_;
};
