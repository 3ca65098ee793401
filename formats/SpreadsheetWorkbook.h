// The program's workbook: named sheets that take numbers and texts in
// cells, saved as a Pocket Excel file.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "formats/PXLFormatter.h"

class SpreadsheetWorkbook {
public:
    using Sheet = PXLFormatter::PXLFormatterSheet;

    SpreadsheetWorkbook();
    SpreadsheetWorkbook(const SpreadsheetWorkbook&) = delete;
    SpreadsheetWorkbook& operator=(const SpreadsheetWorkbook&) = delete;

    // A new, initialised sheet after the others; null when a sheet of that
    // name exists (its cells stay), the name is longer than 255 units or
    // there is no formatter.
    Sheet* AddSheet(const std::u16string& name);
    Sheet* FindSheet(const std::u16string& name) const;
    // False when the file could not be written or there is no formatter; an
    // existing file is then left as it was.
    bool Save(const std::u16string& path) const { return formatter_ && formatter_->Save(path); }
    void Serialize(DesktopOutStream& out) const
    {
        if (formatter_)
            formatter_->Serialize(out);
    }

private:
    // Null when it could not be made.
    std::unique_ptr<PXLFormatter> formatter_;
    // The formatter owns the sheets.
    std::map<std::u16string, Sheet*> sheets_;
};
