// The three style records of all drawing. Their bytes are stored as they
// stand in the pocket file and in the settings value, so the layouts are fixed.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gdi.h"

struct PenStyle {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t padding = 0;
    std::int32_t width = 0;
    // 0 solid, 1 dashed, 2 invisible; desktop line types 1000-1010 draw dashed.
    std::int32_t style = 0;

    static constexpr std::int32_t Solid = 0;
    static constexpr std::int32_t Dashed = 1;
    static constexpr std::int32_t Invisible = 2;

    COLORREF Colour() const { return RGB(red, green, blue); }
    void SetColour(COLORREF colour);
    // The platform pen this style draws with.
    LOGPEN ToLogPen() const;
};
static_assert(sizeof(PenStyle) == 12);
static_assert(offsetof(PenStyle, width) == 4 && offsetof(PenStyle, style) == 8);

struct BrushStyle {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t padding = 0;
    // Nonzero: filled with the colour (codes of 1000 and above are fill
    // patterns, drawn solid); 0: hollow.
    std::int32_t filled = 0;

    COLORREF Colour() const { return RGB(red, green, blue); }
    void SetColour(COLORREF colour);
    LOGBRUSH ToLogBrush() const;
};
static_assert(sizeof(BrushStyle) == 8);
static_assert(offsetof(BrushStyle, filled) == 4);

// Compared byte for byte: every byte is a named field that starts at zero,
// so the padding and the bytes behind the face name's terminator never make
// equal fonts differ.
struct FontRecord {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t padding = 0;
    char16_t faceName[32] = {};
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t padding2 = 0;

    bool operator==(const FontRecord& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
    bool operator!=(const FontRecord& other) const { return !(*this == other); }

    COLORREF Colour() const { return RGB(red, green, blue); }
    void SetColour(COLORREF colour);
    // Sets the face name, cut to 31 units, the rest of the field zeroed.
    void SetFaceName(const char16_t* face);
};
static_assert(sizeof(FontRecord) == 92);
static_assert(std::is_trivially_copyable_v<FontRecord>);
static_assert(offsetof(FontRecord, italic) == 16 && offsetof(FontRecord, padding) == 23);
static_assert(offsetof(FontRecord, faceName) == 24 && offsetof(FontRecord, red) == 88);

// The platform's logical font for a record: the escapement goes into both
// escapement and orientation, the clipping precision stays 0. A face name
// without a terminator (as a file may hold) is cut to 31 units.
LOGFONTW ToLogFont(const FontRecord& font);
// The record for a logical font: the escapement, or the orientation when the
// escapement is 0; the style flags as 0 or 1; the colour 0.
FontRecord FromLogFont(const LOGFONTW& logFont);
