// The dialog item calls.
#include <cstdint>
#include <string>

#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/strings.h"

namespace {

// Reads and writes a dialog's controls by id, finding the item anew on each call and keeping
// nothing in between. Numbers travel as decimal text, which SetDlgItemInt formats and
// GetDlgItemInt parses strictly, allowing blanks around the number and one sign before it.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

} // namespace

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Callers that ignore the count still get an empty string.
        if (buffer && size > 0)
            buffer[0] = u'\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    const std::u16string text = isSigned ? FormatText(u"%d", static_cast<int>(value)) : FormatText(u"%u", value);
    return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Set first so that the early returns report failure; it tells a real 0 from an error.
    if (translated)
        *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    // One more for the terminator, then cut to the characters copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    const bool negative = isSigned && at < text.size() && text[at] == u'-';
    if (negative || (at < text.size() && text[at] == u'+'))
        ++at;
    const std::size_t digits = at;
    std::int64_t value = 0;
    // Tested after each digit, long before 64 bits could overflow. Signed, "-2147483648" passes
    // and "2147483648" fails.
    const std::int64_t limit = isSigned ? (negative ? 2147483648LL : 2147483647LL) : 4294967295LL;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        if (value > limit)
            return 0;
    }
    // Blank text or a lone sign holds no number.
    if (at == digits)
        return 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // Anything left over, as in "12a", fails the whole text.
    if (at != text.size())
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(negative ? -value : value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    // Ids in the range without an item are passed over.
    for (int id = first; id <= last; ++id)
        SendDlgItemMessageW(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
