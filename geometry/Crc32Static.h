// CRC-32 (IEEE 802.3) of a wide text.
#pragma once

#include <cstdint>
#include <string>

class CCrc32Static {
public:
    virtual ~CCrc32Static() = default;

    // crc := the CRC-32 of the text's UTF-16LE bytes up to its first zero
    // unit; an empty text leaves crc unchanged. Always returns 1.
    static std::int32_t StringCrc32(const std::u16string& text, std::uint32_t& crc);
};
