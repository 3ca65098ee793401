// The vocabulary between the sketching program and a host's control: the
// codes of the requests and notices, and which payload each code carries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Sent by the control to the program.
enum class ControlRequest : std::int32_t {
    LoadSketch = 0,
    SetMenus = 1,
    GetSketchData = 2,
    GetMenus = 3,
    SetDefineOnNew = 4,
    GetDefineOnNew = 5,
    ExportPng = 6,
    ExportBmp = 7,
};

// Sent by the program to the control.
enum class ControlNotice : std::int32_t {
    SketchData = 0,
    SketchSaved = 1,
    SketchClosed = 2,
    SketchOpened = 3,
    ProgramClosing = 4,
    MenusValue = 5,
    DefineOnNewValue = 6,
    SmartMinimize = 7,
    SketchImported = 8,
};

// The program's File-menu commands a host greys out: a set bit disables.
enum File_MenuValues : std::int32_t {
    MenuValues_New = 1,
    MenuValues_Open = 2,
    MenuValues_Save = 4,
    MenuValues_SaveAs = 8,
    MenuValues_Import = 2048,
};

// What follows a message's code.
enum class ControlPayloadKind {
    None,
    // A link string.
    Path,
    // int32, File_MenuValues.
    Menus,
    // int16: 0 false, anything else true.
    DefineOnNew,
    // The image of an ICCommunicationData.
    SketchData,
};

namespace controlcodes {

inline constexpr std::array<ControlPayloadKind, 8> RequestPayloads{
    ControlPayloadKind::Path,        // LoadSketch
    ControlPayloadKind::Menus,       // SetMenus
    ControlPayloadKind::None,        // GetSketchData
    ControlPayloadKind::None,        // GetMenus
    ControlPayloadKind::DefineOnNew, // SetDefineOnNew
    ControlPayloadKind::None,        // GetDefineOnNew
    ControlPayloadKind::Path,        // ExportPng
    ControlPayloadKind::Path,        // ExportBmp
};

inline constexpr std::array<ControlPayloadKind, 9> NoticePayloads{
    ControlPayloadKind::SketchData,  // SketchData
    ControlPayloadKind::None,        // SketchSaved
    ControlPayloadKind::None,        // SketchClosed
    ControlPayloadKind::None,        // SketchOpened
    ControlPayloadKind::None,        // ProgramClosing
    ControlPayloadKind::Menus,       // MenusValue
    ControlPayloadKind::DefineOnNew, // DefineOnNewValue
    ControlPayloadKind::None,        // SmartMinimize
    ControlPayloadKind::None,        // SketchImported
};

template <std::size_t N>
constexpr std::optional<ControlPayloadKind> Lookup(const std::array<ControlPayloadKind, N>& table, std::int32_t code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= N)
        return std::nullopt;
    return table[static_cast<std::size_t>(code)];
}

} // namespace controlcodes

// None for a code outside the table: such a message is ignored.
constexpr std::optional<ControlPayloadKind> PayloadKindOf(ControlRequest code)
{
    return controlcodes::Lookup(controlcodes::RequestPayloads, static_cast<std::int32_t>(code));
}

constexpr std::optional<ControlPayloadKind> PayloadKindOf(ControlNotice code)
{
    return controlcodes::Lookup(controlcodes::NoticePayloads, static_cast<std::int32_t>(code));
}
