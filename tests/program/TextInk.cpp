/*
 * Renders a text off screen to learn its exact pixels, then looks for the same pixels in a
 * picture. InkOf cuts the rendering to the smallest box around the ink and stores it row by row;
 * Where slides that box over the area. Background pixels inside the box are compared too, so the
 * background passed in must equal the picture's.
 */
#include "tests/program/TextInk.h"

#include <algorithm>
#include <string>

#include "platform/gdi.h"

InkedText InkOf(std::u16string_view text, LONG fontHeight, COLORREF background)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW logFont{};
    logFont.lfHeight = fontHeight;
    logFont.lfWeight = FW_NORMAL;
    // copy writes no terminator; the zeroed logFont and the one character held back supply it.
    std::u16string(u"Tahoma").copy(logFont.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr, nullptr, &size);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, size.cx, size.cy};
    SetBkColor(dc, background);
    SetTextColor(dc, RGB(0, 0, 0));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, text.data(), static_cast<UINT>(text.size()), nullptr);
    // Starts inside out so that the first inked pixel sets all four sides; right and bottom are
    // exclusive. Ink in columns 3 to 7 gives left 3, right 8 and width 5. Without ink, right never
    // exceeds left and the result keeps width 0.
    RECT ink{size.cx, size.cy, 0, 0};
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (GetPixel(dc, x, y) != background)
                ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                           std::max<LONG>(ink.bottom, y + 1)};
    InkedText out;
    if (ink.right > ink.left) {
        out.width = ink.right - ink.left;
        out.height = ink.bottom - ink.top;
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x)
                out.pixels.push_back(GetPixel(dc, x, y));
    }
    // GDI objects must be out of the device context before they are deleted.
    SelectObject(dc, previousBitmap);
    SelectObject(dc, previousFont);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    return out;
}

std::optional<POINT> Where(const Picture& picture, const RECT& area, const InkedText& text)
{
    // Without this, a text with no ink would match at the first position tried, having no pixel to
    // differ.
    if (text.width == 0)
        return std::nullopt;
    const auto matchesAt = [&](int left, int top) {
        for (int y = 0; y < text.height; ++y)
            for (int x = 0; x < text.width; ++x)
                if (picture.Pixel(left + x, top + y) != text.pixels[static_cast<std::size_t>(y * text.width + x)])
                    return false;
        return true;
    };
    for (int top = area.top; top + text.height <= area.bottom; ++top)
        for (int left = area.left; left + text.width <= area.right; ++left)
            if (matchesAt(left, top))
                return POINT{left, top};
    return std::nullopt;
}

bool Holds(const Picture& picture, const RECT& area, const InkedText& text)
{
    return Where(picture, area, text).has_value();
}
