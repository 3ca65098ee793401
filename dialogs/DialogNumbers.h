// Numbers in the dialogs' edit controls: written with a fixed number of
// decimals and read back with "." as the decimal point whatever the locale.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string_view>

// Writes value with the given number of decimals as the control's text.
void DialogNumberText(HWND control, const double& value, int decimals);

// Reads the number at the start of the control's text into out. An empty
// text leaves out unchanged and counts as read; a text that does not start
// with a finite number sets out to 0 and returns false, so that a dialog can
// refuse it.
bool DialogNumberValue(HWND control, double& out);

// Truncated toward zero, kept within the 32-bit range; 0 for no number.
std::int32_t TruncatedNumber(double value);

// The number at the start of text (leading blanks skipped, optional sign,
// digits with an optional "." fraction and exponent). False when there is none.
bool ReadLeadingNumber(std::u16string_view text, double& out);
