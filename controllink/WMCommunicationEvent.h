// The event the window-message link carries: a message code and its
// payload. Its byte image is the type id (1), the code, then the payload.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controllink/EventType.h"
#include "formats/MemoryStream.h"

class WMCommunicationEvent : public EventType {
public:
    static constexpr std::int32_t TypeId = 1;

    WMCommunicationEvent() : EventType(TypeId) {}

    std::unique_ptr<EventType> CreateInstance() const override { return std::make_unique<WMCommunicationEvent>(); }
    // The type id, the code, then every remaining byte as the payload. False
    // when the stream ends before the code.
    virtual bool Read(DesktopInStream& in);
    virtual void Write(DesktopOutStream& out) const;

    // The code, and the whole payload appended to out; 0.
    std::int32_t GetMessage(std::int32_t& code, DesktopOutStream& out) const;
    // The code, and the stream's unread bytes as the payload.
    void SetMessage(std::int32_t code, DesktopInStream& in);
    void SetMessage(std::int32_t code, const MemoryOutStream& written);

    std::int32_t Code() const { return code_; }
    const std::vector<std::uint8_t>& Payload() const { return payload_; }

private:
    std::int32_t code_ = 0;
    std::vector<std::uint8_t> payload_;
};

class WMCommunicationEventFactory {
public:
    // Null for fewer than 4 bytes or a type id other than 1.
    std::unique_ptr<WMCommunicationEvent> Create(DesktopInStream& in) const;
};
