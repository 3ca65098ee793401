// What a dialog test does as the dialog's user, and reads back from it.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "tests/platform/MessagePump.h"

inline std::u16string TextOf(HWND window)
{
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::u16string ItemText(HWND dialog, int id)
{
    return TextOf(GetDlgItem(dialog, id));
}

inline void Click(HWND dialog, int id)
{
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

inline bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

inline bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Taps into the field, clears it and types the text key by key.
inline void Type(HWND dialog, int id, std::u16string_view text)
{
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 0);
    for (char16_t c : text)
        SendMessageW(field, WM_CHAR, c, 0);
}
