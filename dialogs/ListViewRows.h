// Rows of a report-view list of two columns: a code and its text.
#pragma once

#include <string>

#include "platform/types.h"

void InsertListColumn(HWND list, int index, LPCWSTR title, int width);
// Inserted before the row given (at the end when past it).
void InsertListRow(HWND list, int row, const std::u16string& code, const std::u16string& text);
