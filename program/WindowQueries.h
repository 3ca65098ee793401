// Small questions the program's windows ask of a window.
#pragma once

#include <string>

#include "platform/window.h"

// Its whole text.
inline std::u16string WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// Shown by its own style, whatever its parent.
inline bool IsShown(HWND window)
{
    return window && (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_VISIBLE) != 0;
}
