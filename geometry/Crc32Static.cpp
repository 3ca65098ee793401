/*
 * Computes the checksum a byte at a time, using a table built at compile time.
 */
#include "geometry/Crc32Static.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Each entry is the effect of eight single-bit steps: 128 shifts down to 1 in seven, and
        // the eighth gives 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> Table = MakeTable();

std::uint32_t Update(std::uint32_t crc, std::uint8_t byte)
{
    return Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

} // namespace

std::int32_t CCrc32Static::StringCrc32(const std::u16string& text, std::uint32_t& crc)
{
    if (text.empty())
        return 1;
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char16_t unit : text) {
        if (unit == 0)
            break;
        // The low byte goes first whatever the machine's byte order.
        c = Update(c, static_cast<std::uint8_t>(unit & 0xFF));
        c = Update(c, static_cast<std::uint8_t>(unit >> 8));
    }
    // A text that starts with a zero unit gives 0 here, while an empty one returned earlier.
    crc = ~c;
    return 1;
}
