/*
 * Converts between numbers and the text of edit controls. Reading skips blanks, takes the sign,
 * lets NumberPrefix copy the longest numeric start into plain ASCII and converts that with
 * std::from_chars, which ignores the locale. Text after the number is ignored, so "12.5 ft" reads
 * as 12.5.
 */
#include "dialogs/DialogNumbers.h"

#include "dialogs/DialogText.h"
#include "platform/strings.h"
#include "platform/window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Copies the longest prefix of text (from start) shaped like a decimal
// number into ascii; false when it holds no digit.
bool NumberPrefix(std::u16string_view text, std::size_t start, std::string& ascii)
{
    std::size_t i = start;
    std::size_t digits = 0;
    auto take = [&] {
        ascii.push_back(static_cast<char>(text[i]));
        ++i;
    };
    while (i < text.size() && IsDigit(text[i])) {
        take();
        ++digits;
    }
    // The point may come first or last: ".5" and "5." both pass, while "." alone fails the digit
    // test below.
    if (i < text.size() && text[i] == u'.') {
        take();
        while (i < text.size() && IsDigit(text[i])) {
            take();
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // An exponent is taken only when a digit follows its mark and optional sign, so "2e+" reads as
    // 2 and "2e+3" as 2000.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        std::size_t mark = ascii.size();
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (i < j)
                take();
            while (i < text.size() && IsDigit(text[i]))
                take();
        } else {
            ascii.resize(mark);
        }
    }
    return true;
}

} // namespace

bool ReadLeadingNumber(std::u16string_view text, double& out)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        // std::from_chars accepts no leading plus, so the sign is kept apart and applied at the
        // end.
        negative = text[i] == u'-';
        ++i;
    }
    std::string ascii;
    if (!NumberPrefix(text, i, ascii))
        return false;
    double value = 0;
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A number too large for a double, such as 1e999, is refused here and out keeps its old value.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return false;
    out = negative ? -value : value;
    return true;
}

void DialogNumberText(HWND control, const double& value, int decimals)
{
    std::u16string text = FormatText(u"%.*f", decimals, value);
    if (!text.empty())
        SetWindowTextW(control, text.c_str());
}

bool DialogNumberValue(HWND control, double& out)
{
    const std::u16string text = WindowText(control);
    if (text.empty())
        return true;
    if (ReadLeadingNumber(text, out))
        return true;
    out = 0;
    return false;
}

std::int32_t TruncatedNumber(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // NaN has to go first, because std::clamp would let it through. Clamping comes before the
    // cast, which is undefined outside the target range: 3e9 gives 2147483647 and -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lowest, highest)));
}
