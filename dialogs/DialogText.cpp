/*
 * Reads a window's text into a buffer with room for the terminator, then trims it to the count
 * copied.
 */
#include "dialogs/DialogText.h"

#include "platform/window.h"

std::u16string WindowText(HWND window)
{
    const int length = window ? GetWindowTextLengthW(window) : 0;
    if (length <= 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}
