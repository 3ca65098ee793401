/*
 * Translates desktop colour codes, line-type names, fill codes and line-style codes by linear
 * search in two constant tables or by an offset of 1000. The functions keep no state, and a lookup
 * that finds nothing returns a fixed fallback.
 */
#include "data/AreaCodeTables.h"

#include <array>

namespace {

struct ColourCode {
    int code;
    COLORREF colour;
};

// Each colour occurs once, so the reverse search is unambiguous. Black is not listed: it maps to 0
// and back through the two fallbacks.
constexpr std::array<ColourCode, 15> colourCodes{{
    {1, RGB(255, 0, 0)},
    {2, RGB(255, 255, 0)},
    {3, RGB(0, 255, 0)},
    {4, RGB(0, 255, 255)},
    {5, RGB(0, 0, 255)},
    {6, RGB(255, 0, 255)},
    {7, RGB(255, 255, 255)},
    {9000, RGB(128, 128, 128)},
    {9001, RGB(128, 0, 0)},
    {9002, RGB(0, 128, 0)},
    {9003, RGB(128, 128, 0)},
    {9004, RGB(0, 0, 128)},
    {9005, RGB(128, 0, 128)},
    {9006, RGB(0, 128, 128)},
    {9007, RGB(192, 192, 192)},
}};

struct LineType {
    std::int32_t code;
    const char* name;
};

// Codes 1001 to 1010 and their names; code 1 and "DASHED" are the odd pair.
constexpr std::array<LineType, 10> desktopLineTypes{{
    {1001, "BORDER2"},
    {1002, "DASHDOT"},
    {1003, "DASHDOT2"},
    {1004, "DASHDOTX2"},
    {1005, "DASHED"},
    {1006, "DASHED2"},
    {1007, "DASHEDX2"},
    {1008, "DOT"},
    {1009, "DOT2"},
    {1010, "DOTX2"},
}};

} // namespace

COLORREF ColorFromIndex(int code)
{
    for (const ColourCode& entry : colourCodes)
        if (entry.code == code)
            return entry.colour;
    return 0;
}

int ColorToCode(COLORREF colour)
{
    for (const ColourCode& entry : colourCodes)
        if (entry.colour == colour)
            return entry.code;
    return 0;
}

const char* LineTypeName(std::int32_t code)
{
    if (code == 1)
        return "DASHED2";
    for (const LineType& type : desktopLineTypes)
        if (type.code == code)
            return type.name;
    return "CONTINUOUS";
}

std::int32_t LineTypeFromName(std::string_view name)
{
    // Caught before the table search, so entry 1005 is never returned for this name. "DASHED"
    // gives 1, which LineTypeName turns into "DASHED2", and that gives 1006.
    if (name == "DASHED")
        return 1;
    for (const LineType& type : desktopLineTypes)
        if (name == type.name)
            return type.code;
    return 0;
}

std::int32_t FillCodeToRecord(std::int16_t code)
{
    if (code == -1)
        return 0;
    if (code == 6)
        return 1;
    // Going through the unsigned type keeps negative codes above the offset: -2 becomes 65534 and
    // then 66534. FillCodeFromRecord cuts it back to -2.
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(code)) + 1000;
}

std::int16_t FillCodeFromRecord(std::int32_t filled)
{
    if (filled == 0)
        return -1;
    if (filled == 1)
        return 6;
    // The wider type keeps the subtraction from overflowing for very negative words.
    return static_cast<std::int16_t>(static_cast<std::int64_t>(filled) - 1000);
}

std::int32_t LineStyleCodeToRecord(std::uint8_t code)
{
    return code == 0 ? 0 : code + 1000;
}

std::uint8_t LineStyleCodeFromRecord(std::int32_t code)
{
    if (code < 1000)
        return 0;
    // Only the low eight bits survive: 1001 gives 1, but 1256 gives 0.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(code) - 1000);
}
