/*
 * Collects a workbook's records in memory and writes them out in one pass. Sheets gather cell
 * records through AddCell, which checks the address, and Serialize then walks the lists in the
 * fixed order of the file: global records, a name record per sheet, then each sheet's own block.
 * Both sheet loops run over the same list, so names and blocks come in the same order. Initialise
 * and AddDefaultFont have to run before Serialize, or the column and format records are missing
 * and the font record is empty.
 */
#include "formats/PXLFormatter.h"

#include <new>
#include <utility>

#include "formats/WholeFileWriter.h"

namespace {

constexpr std::uint8_t DefaultColumnWidth = 9;
constexpr std::uint8_t AllColumns = 0xFF;
constexpr std::uint8_t DefaultRowHeight = 0xFF;
constexpr std::uint16_t FontHeight = 200; // ten points in twentieths
constexpr std::uint16_t FontWeight = 400;
constexpr const char16_t* FontFace = u"Tahoma";

// A new cell record at the end of the list; null for a cell outside what
// the records can address.
template <class Record>
Record* AddCell(std::vector<Record>& records, std::int32_t row, std::int32_t column)
{
    // The check comes before the narrowing casts: without it column 256 would become 0 and land in
    // the first column.
    if (row < 0 || row > pxl::MaxRow || column < 0 || column > pxl::MaxColumn)
        return nullptr;
    Record& record = records.emplace_back();
    record.row = static_cast<std::uint16_t>(row);
    record.column = static_cast<std::uint8_t>(column);
    // Points into the vector, so it holds only until the next cell is added to the same list.
    return &record;
}

template <class Record>
void WriteAll(DesktopOutStream& out, const std::vector<Record>& records)
{
    for (const Record& record : records)
        record.Write(out);
}

} // namespace

PXLFormatter::PXLFormatterSheet::PXLFormatterSheet(std::u16string name)
{
    boundSheet_.name = std::move(name);
}

void PXLFormatter::PXLFormatterSheet::Initialise()
{
    defaultColumnWidth_.width = DefaultColumnWidth;
    PXL_COLINFO columns;
    columns.lastColumn = AllColumns;
    columns.width = DefaultColumnWidth;
    columns_.push_back(columns);
    defaultRowHeight_.height = DefaultRowHeight;
}

bool PXLFormatter::PXLFormatterSheet::SetNumber(double value, std::int32_t row, std::int32_t column)
{
    PXL_NUMBER* number = AddCell(numbers_, row, column);
    if (number)
        number->value = value;
    return number != nullptr;
}

bool PXLFormatter::PXLFormatterSheet::SetLabel(std::u16string_view text, std::int32_t row, std::int32_t column)
{
    // The length is tested first so that a text that is too long leaves no empty record behind.
    PXL_LABEL* label = text.size() <= pxl::MaxTextLength ? AddCell(labels_, row, column) : nullptr;
    if (label)
        label->text = text;
    return label != nullptr;
}

void PXLFormatter::PXLFormatterSheet::Serialize(DesktopOutStream& out) const
{
    bof_.Write(out);
    defaultColumnWidth_.Write(out);
    WriteAll(out, columns_);
    defaultRowHeight_.Write(out);
    WriteAll(out, numbers_);
    WriteAll(out, labels_);
    window_.Write(out);
    selection_.Write(out);
    eof_.Write(out);
}

std::unique_ptr<PXLFormatter> PXLFormatter::Create()
{
    return std::unique_ptr<PXLFormatter>(new (std::nothrow) PXLFormatter);
}

PXLFormatter::PXLFormatterSheet* PXLFormatter::AddSheet(std::u16string name)
{
    if (name.size() > pxl::MaxNameLength)
        return nullptr;
    // Each sheet has its own allocation, so the returned pointer stays valid when sheets_ grows.
    return sheets_.emplace_back(std::make_unique<PXLFormatterSheet>(std::move(name))).get();
}

void PXLFormatter::AddDefaultFont()
{
    font_.height = FontHeight;
    font_.weight = FontWeight;
    font_.faceName = FontFace;
    // Adds one format per call, so a second call would write a second format record.
    formats_.emplace_back();
}

void PXLFormatter::Serialize(DesktopOutStream& out) const
{
    bof_.Write(out);
    trailer_.Write(out);
    window_.Write(out);
    font_.Write(out);
    WriteAll(out, formats_);
    for (const auto& sheet : sheets_)
        sheet->GetBoundSheet().Write(out);
    eof_.Write(out);
    for (const auto& sheet : sheets_)
        sheet->Serialize(out);
}

bool PXLFormatter::Save(const std::u16string& path) const
{
    return WriteWholeFile(path, [this](DesktopOutStream& out) { Serialize(out); });
}
