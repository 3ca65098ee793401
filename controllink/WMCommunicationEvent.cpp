/*
 * Turns a message code and its payload into one flat byte image and back. The payload carries no
 * length of its own: it is whatever follows the code, so an event has to come last in its stream.
 * The factory looks at the type id first and leaves the rest to Read.
 */
#include "controllink/WMCommunicationEvent.h"

namespace {

std::vector<std::uint8_t> Rest(DesktopInStream& in)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Remaining()));
    if (!bytes.empty())
        in.ReadBytes(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

bool WMCommunicationEvent::Read(DesktopInStream& in)
{
    std::int32_t typeId = 0;
    std::int32_t code = 0;
    if (!in.Get(typeId) || !in.Get(code))
        return false;
    // Set only after both integers were read, so a failed Read leaves the event as it was.
    code_ = code;
    payload_ = Rest(in);
    return true;
}

void WMCommunicationEvent::Write(DesktopOutStream& out) const
{
    out.Put(GetTypeId());
    out.Put(code_);
    if (!payload_.empty())
        out.WriteBytes(payload_.data(), payload_.size());
}

std::int32_t WMCommunicationEvent::GetMessage(std::int32_t& code, DesktopOutStream& out) const
{
    code = code_;
    if (!payload_.empty())
        out.WriteBytes(payload_.data(), payload_.size());
    return 0;
}

void WMCommunicationEvent::SetMessage(std::int32_t code, DesktopInStream& in)
{
    code_ = code;
    payload_ = Rest(in);
}

void WMCommunicationEvent::SetMessage(std::int32_t code, const MemoryOutStream& written)
{
    code_ = code;
    payload_ = written.Bytes();
}

std::unique_ptr<WMCommunicationEvent> WMCommunicationEventFactory::Create(DesktopInStream& in) const
{
    std::int32_t typeId = 0;
    if (!in.Get(typeId))
        return nullptr;
    // Read takes the type id from the stream again, so the four bytes are given back first.
    in.StepBack(sizeof typeId);
    if (typeId != WMCommunicationEvent::TypeId)
        return nullptr;
    auto event = std::make_unique<WMCommunicationEvent>();
    // A block cut short inside the code carries no message.
    if (!event->Read(in))
        return nullptr;
    return event;
}
