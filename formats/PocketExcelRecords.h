// The records of a Pocket Excel workbook (".pxl"). A record is its type byte
// and a fixed number of bytes, with no length field; a record that carries a
// text ends with it in UTF-16LE without a terminator, its length held in the
// fixed part. Numbers are little-endian. Only what the calculation workbook
// needs exists: one font, one cell format, numbers and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/DesktopStream.h"

namespace pxl {

// What the fields can count: a one-byte length for names, a 16-bit length
// for cell texts, a 16-bit row and a one-byte column.
inline constexpr std::size_t MaxNameLength = 0xFF;
inline constexpr std::size_t MaxTextLength = 0xFFFF;
inline constexpr std::int32_t MaxRow = 0xFFFF;
inline constexpr std::int32_t MaxColumn = 0xFF;

// The text's UTF-16 units, low byte first.
void WriteUnits(DesktopOutStream& out, std::u16string_view text);

} // namespace pxl

// A record whose bytes never change.
template <std::uint8_t... Image>
class PXL_CONSTANT_RECORD {
public:
    static constexpr std::size_t Size = sizeof...(Image);

    void Write(DesktopOutStream& out) const
    {
        static constexpr std::uint8_t image[] = {Image...};
        out.WriteBytes(image, Size);
    }
};

using PXL_EOF = PXL_CONSTANT_RECORD<0x0A>;
using PXL_UNKNOWNWORKBOOKGLOBALSTRAILER = PXL_CONSTANT_RECORD<0x42, 0xE4, 0x04, 0x8C, 0x01, 0x00, 0x01, 0x00>;
using PXL_WINDOW1 = PXL_CONSTANT_RECORD<0x3D, 0x1F, 0x00, 0x00, 0x00>;
using PXL_WINDOW2 = PXL_CONSTANT_RECORD<0x3E, 0x00, 0x00, 0x00, 0x00, 0x00>;
using PXL_SELECTION = PXL_CONSTANT_RECORD<0x1D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00>;
// The one cell format of every cell.
using PXL_XF = PXL_CONSTANT_RECORD<0xE0, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x30, 0x00,
                                   0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00>;
static_assert(PXL_XF::Size == 23 && PXL_SELECTION::Size == 10 && PXL_UNKNOWNWORKBOOKGLOBALSTRAILER::Size == 8);

// The start of the workbook's global part or of a sheet: 09 0F 01 kind 00.
class PXL_BOF {
public:
    static constexpr std::size_t Size = 5;
    static constexpr std::uint8_t Workbook = 0x05;
    static constexpr std::uint8_t Sheet = 0x10;

    explicit PXL_BOF(std::uint8_t kind) : kind_(kind) {}
    void Write(DesktopOutStream& out) const;

private:
    std::uint8_t kind_;
};

// 16 bytes and the face name: height in twentieths of a point, weight.
class PXL_FONT {
public:
    static constexpr std::size_t Size = 16;

    void Write(DesktopOutStream& out) const;

    std::uint16_t height = 0;
    std::uint16_t weight = 0;
    // At most pxl::MaxNameLength units.
    std::u16string faceName;
};

// 3 bytes and the sheet's name, in the workbook's global part.
class PXL_BOUNDSHEET {
public:
    static constexpr std::size_t Size = 3;

    void Write(DesktopOutStream& out) const;

    // At most pxl::MaxNameLength units.
    std::u16string name;
};

// 55 00 00 00 width 00 00.
class PXL_DEFCOLWIDTH {
public:
    static constexpr std::size_t Size = 7;

    void Write(DesktopOutStream& out) const;

    std::uint8_t width = 0;
};

// 7D 00 00 lastColumn 00 00 width 00 00 00.
class PXL_COLINFO {
public:
    static constexpr std::size_t Size = 10;

    void Write(DesktopOutStream& out) const;

    std::uint8_t lastColumn = 0;
    std::uint8_t width = 0;
};

// 25 00 00 height 00; FF is the default height.
class PXL_DEFAULTROWHEIGHT {
public:
    static constexpr std::size_t Size = 5;

    void Write(DesktopOutStream& out) const;

    std::uint8_t height = 0;
};

// The start of both cell records: the type byte, the row (16 bits), the
// column (8 bits) and two zero bytes.
class PXL_CELL {
public:
    std::uint16_t row = 0;
    std::uint8_t column = 0;

protected:
    void WriteCell(DesktopOutStream& out, std::uint8_t type) const;
};

// The cell's start (03) and the value as a double.
class PXL_NUMBER : public PXL_CELL {
public:
    static constexpr std::size_t Size = 14;

    void Write(DesktopOutStream& out) const;

    double value = 0.0;
};

// The cell's start (04), the text's length in units (16 bits), the text.
class PXL_LABEL : public PXL_CELL {
public:
    static constexpr std::size_t Size = 8;

    void Write(DesktopOutStream& out) const;

    // At most pxl::MaxTextLength units.
    std::u16string text;
};
