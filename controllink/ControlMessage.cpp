/*
 * Builds a message's payload bytes and parses them back, with the code's payload kind choosing the
 * one member that travels. Payload and Read hold matching switches, so a new kind needs a case in
 * both. Members of other kinds are not written and keep their defaults when read.
 */
#include "controllink/ControlMessage.h"

#include "controllink/LinkString.h"
#include "formats/MemoryStream.h"

template <class Code>
std::vector<std::uint8_t> ControlMessage<Code>::Payload() const
{
    MemoryOutStream out;
    switch (PayloadKindOf(code).value_or(ControlPayloadKind::None)) {
    case ControlPayloadKind::None:
        break;
    case ControlPayloadKind::Path:
        // An omitted path yields zero bytes, which Read recognises by the empty payload.
        if (!pathOmitted)
            WriteLinkString(out, path);
        break;
    case ControlPayloadKind::Menus:
        out.Put(menus);
        break;
    case ControlPayloadKind::DefineOnNew:
        out.Put(defineOnNew);
        break;
    case ControlPayloadKind::SketchData:
        sketchData.Write(out);
        break;
    }
    return out.Take();
}

template <class Code>
std::optional<ControlMessage<Code>> ControlMessage<Code>::Read(std::int32_t code, std::span<const std::uint8_t> payload)
{
    const auto kind = PayloadKindOf(static_cast<Code>(code));
    if (!kind)
        return std::nullopt;
    ControlMessage message;
    message.code = static_cast<Code>(code);
    MemoryInStream in(payload);
    bool read = true;
    switch (*kind) {
    case ControlPayloadKind::None:
        break;
    case ControlPayloadKind::Path:
        if (payload.empty())
            message.pathOmitted = true;
        else
            read = ReadLinkString(in, message.path);
        break;
    case ControlPayloadKind::Menus:
        read = in.Get(message.menus);
        break;
    case ControlPayloadKind::DefineOnNew:
        read = in.Get(message.defineOnNew);
        break;
    case ControlPayloadKind::SketchData:
        read = message.sketchData.Read(in);
        break;
    }
    // For a menu mask, 3 bytes fail the read and 5 leave one over, so both are refused.
    if (!read || !in.AtEnd())
        return std::nullopt;
    return message;
}

// The template bodies live here, so each code type used elsewhere needs its instantiation in this
// place.
template struct ControlMessage<ControlRequest>;
template struct ControlMessage<ControlNotice>;
