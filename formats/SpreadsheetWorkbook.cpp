/*
 * Keeps a map from name to sheet beside the formatter, so that a sheet is found by its name and no
 * name is used twice.
 */
#include "formats/SpreadsheetWorkbook.h"

SpreadsheetWorkbook::SpreadsheetWorkbook() : formatter_(PXLFormatter::Create())
{
    if (formatter_)
        formatter_->AddDefaultFont();
}

SpreadsheetWorkbook::Sheet* SpreadsheetWorkbook::AddSheet(const std::u16string& name)
{
    if (!formatter_ || FindSheet(name))
        return nullptr;
    Sheet* sheet = formatter_->AddSheet(name);
    if (!sheet)
        return nullptr;
    sheet->Initialise();
    // Entered only after the formatter took the sheet, so the map holds no null.
    sheets_.emplace(name, sheet);
    return sheet;
}

SpreadsheetWorkbook::Sheet* SpreadsheetWorkbook::FindSheet(const std::u16string& name) const
{
    const auto found = sheets_.find(name);
    return found == sheets_.end() ? nullptr : found->second;
}
