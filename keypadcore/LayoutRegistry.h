// The keypad's settings under the program's key: the selected layout's name
// and the colours of a recolourable layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Bytes 0-3 the background colour, 4-7 the foreground colour, little-endian.
using LayoutColorBytes = std::array<std::uint8_t, 8>;

// Set by the options dialog after each change; every keypad window looks
// at it five times a second. A device-wide manual-reset event.
inline constexpr const char16_t* OptionsChangedEventName = u"OptionsChanged";

// The longest layout name read back; a longer stored text names no layout.
constexpr std::size_t MaxLayoutNameLength = 63;

// "Keyboard Layout"; empty when missing, not text, or too long.
std::u16string ReadLayoutName();
bool WriteLayoutName(const std::u16string& name);
// The 8-byte value named after the layout; false unless exactly 8 bytes of
// binary data are stored.
bool ReadLayoutColors(const std::u16string& layoutName, LayoutColorBytes& out);
bool WriteLayoutColors(const std::u16string& layoutName, const LayoutColorBytes& colors);
