// One request or notice between the program and a host's control: its code
// and the payload of that code. The payload's image is its code's elements,
// little-endian and unaligned: a path as a link string, the menu mask as
// int32, the define-on-new flag as int16, the sketch data as its records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controllink/ControlCodes.h"
#include "controllink/ControlLink.h"
#include "controllink/ICCommunicationData.h"

template <class Code>
struct ControlMessage {
    Code code{};
    // LoadSketch, ExportPng, ExportBmp.
    std::u16string path{};
    // No payload at all in place of the path: how a host's close and
    // new-sketch calls send LoadSketch. It reads as the empty path.
    bool pathOmitted = false;
    // SetMenus, MenusValue: File_MenuValues.
    std::int32_t menus = 0;
    // SetDefineOnNew, DefineOnNewValue, as the host gave it.
    std::int16_t defineOnNew = 0;
    // SketchData.
    ICCommunicationData sketchData{};

    std::vector<std::uint8_t> Payload() const;
    // The peer's result; 0 when the link is not connected.
    LRESULT Send(ControlLink& link) const { return link.Send(static_cast<std::int32_t>(code), Payload()); }

    // The message of a received code and payload. None for a code outside
    // the table and for a payload that is not exactly its code's elements:
    // the data comes from another process and is refused when cut short or
    // followed by more.
    static std::optional<ControlMessage> Read(std::int32_t code, std::span<const std::uint8_t> payload);
};

using ControlRequestMessage = ControlMessage<ControlRequest>;
using ControlNoticeMessage = ControlMessage<ControlNotice>;

extern template struct ControlMessage<ControlRequest>;
extern template struct ControlMessage<ControlNotice>;
