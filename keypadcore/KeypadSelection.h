// What a program needs to select the keypad as its input method and to latch
// the keypad's F key through the host: the keypad's class id and its 8-byte
// data block.
#pragma once

#include <cstdint>

#include "platform/com.h"

// {7D2F3A31-65CA-446E-8462-76D89069F1CD}
inline constexpr CLSID CLSID_Panel{0x7D2F3A31, 0x65CA, 0x446E, {0x84, 0x62, 0x76, 0xD8, 0x90, 0x69, 0xF1, 0xCD}};

// The block a program hands the keypad through the host.
struct KeypadImData {
    std::int32_t reserved;
    // 1 latches the F key, 0 and 2 release it.
    std::int32_t latchCommand;
};
static_assert(sizeof(KeypadImData) == 8);
