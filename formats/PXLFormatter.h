// The records of one Pocket Excel workbook and their order in the file: the
// global part (start, font, cell format, one name record per sheet), then
// each sheet with its column and row defaults, its numbers, its texts and
// its window settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/PocketExcelRecords.h"

class PXLFormatter {
public:
    class PXLFormatterSheet {
    public:
        explicit PXLFormatterSheet(std::u16string name);

        // The default column width and row height and the one column record.
        void Initialise();
        // One record per call, so a cell set twice has two. False, with
        // nothing recorded, for a cell outside the 65536 rows and 256
        // columns that the records can address, or a text longer than
        // 65535 units.
        bool SetNumber(double value, std::int32_t row, std::int32_t column);
        bool SetLabel(std::u16string_view text, std::int32_t row, std::int32_t column);

        const std::u16string& GetName() const { return boundSheet_.name; }
        const PXL_BOUNDSHEET& GetBoundSheet() const { return boundSheet_; }
        // All numbers come before all texts, each in the order they were set.
        void Serialize(DesktopOutStream& out) const;

    private:
        PXL_BOF bof_{PXL_BOF::Sheet};
        PXL_DEFCOLWIDTH defaultColumnWidth_;
        std::vector<PXL_COLINFO> columns_;
        PXL_DEFAULTROWHEIGHT defaultRowHeight_;
        std::vector<PXL_NUMBER> numbers_;
        std::vector<PXL_LABEL> labels_;
        PXL_WINDOW2 window_;
        PXL_SELECTION selection_;
        PXL_EOF eof_;
        PXL_BOUNDSHEET boundSheet_;
    };

    // A new, empty formatter; null when it could not be made.
    static std::unique_ptr<PXLFormatter> Create();

    PXLFormatter() = default;
    PXLFormatter(const PXLFormatter&) = delete;
    PXLFormatter& operator=(const PXLFormatter&) = delete;

    // The new sheet, last in the file; null for a name longer than 255
    // units, which its name record cannot count.
    PXLFormatterSheet* AddSheet(std::u16string name);
    // Tahoma, ten points, normal weight, and the one cell format.
    void AddDefaultFont();
    void Serialize(DesktopOutStream& out) const;
    // Writes the file whole or not at all; false when it could not be
    // written, the file being then as it was.
    bool Save(const std::u16string& path) const;

private:
    std::vector<std::unique_ptr<PXLFormatterSheet>> sheets_;
    PXL_BOF bof_{PXL_BOF::Workbook};
    PXL_UNKNOWNWORKBOOKGLOBALSTRAILER trailer_;
    PXL_WINDOW1 window_;
    PXL_FONT font_;
    std::vector<PXL_XF> formats_;
    PXL_EOF eof_;
};
