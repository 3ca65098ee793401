/*
 * Turns each record into its bytes, field by field through the stream, with the type byte first
 * and zeros in the fields that are not used. A record with a text writes the unit count before the
 * units, so a reader knows where the text ends. The counts are cast to the width of their field,
 * so whoever fills a record has to keep within the pxl limits.
 */
#include "formats/PocketExcelRecords.h"

namespace {

// The type byte and the two bytes of zero that follow it in several records.
void PutTypeAndZeroWord(DesktopOutStream& out, std::uint8_t type)
{
    out.Put<std::uint8_t>(type).Put<std::uint16_t>(0);
}

void PutZeros(DesktopOutStream& out, std::size_t count)
{
    // Eight zeros are the most that one call can write; the callers here ask for 6 and 3.
    static constexpr std::uint8_t zeros[8] = {};
    out.WriteBytes(zeros, count);
}

} // namespace

void pxl::WriteUnits(DesktopOutStream& out, std::u16string_view text)
{
    for (char16_t unit : text)
        out.Put<std::uint16_t>(unit);
}

void PXL_BOF::Write(DesktopOutStream& out) const
{
    out.Put<std::uint8_t>(0x09).Put<std::uint8_t>(0x0F).Put<std::uint8_t>(0x01).Put<std::uint8_t>(kind_);
    out.Put<std::uint8_t>(0);
}

void PXL_FONT::Write(DesktopOutStream& out) const
{
    out.Put<std::uint8_t>(0x31).Put<std::uint16_t>(height).Put<std::uint16_t>(0);
    out.Put<std::uint8_t>(0xFF).Put<std::uint8_t>(0).Put<std::uint16_t>(weight);
    PutZeros(out, 6);
    // Counts units, not bytes: "Tahoma" gives 6 and is followed by 12 bytes.
    out.Put<std::uint8_t>(static_cast<std::uint8_t>(faceName.size()));
    pxl::WriteUnits(out, faceName);
}

void PXL_BOUNDSHEET::Write(DesktopOutStream& out) const
{
    out.Put<std::uint8_t>(0x85).Put<std::uint8_t>(0).Put<std::uint8_t>(static_cast<std::uint8_t>(name.size()));
    pxl::WriteUnits(out, name);
}

void PXL_DEFCOLWIDTH::Write(DesktopOutStream& out) const
{
    PutTypeAndZeroWord(out, 0x55);
    out.Put<std::uint8_t>(0).Put<std::uint8_t>(width).Put<std::uint16_t>(0);
}

void PXL_COLINFO::Write(DesktopOutStream& out) const
{
    PutTypeAndZeroWord(out, 0x7D);
    out.Put<std::uint8_t>(lastColumn).Put<std::uint16_t>(0).Put<std::uint8_t>(width);
    PutZeros(out, 3);
}

void PXL_DEFAULTROWHEIGHT::Write(DesktopOutStream& out) const
{
    PutTypeAndZeroWord(out, 0x25);
    out.Put<std::uint8_t>(height).Put<std::uint8_t>(0);
}

void PXL_CELL::WriteCell(DesktopOutStream& out, std::uint8_t type) const
{
    // 1 + 2 + 1 + 2 = 6 bytes; the double brings PXL_NUMBER to 14 and the length word brings
    // PXL_LABEL to 8.
    out.Put<std::uint8_t>(type).Put<std::uint16_t>(row).Put<std::uint8_t>(column).Put<std::uint16_t>(0);
}

void PXL_NUMBER::Write(DesktopOutStream& out) const
{
    WriteCell(out, 0x03);
    out.Put<double>(value);
}

void PXL_LABEL::Write(DesktopOutStream& out) const
{
    WriteCell(out, 0x04);
    out.Put<std::uint16_t>(static_cast<std::uint16_t>(text.size()));
    pxl::WriteUnits(out, text);
}
