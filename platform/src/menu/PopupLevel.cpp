/*
 * Sizes, draws and hit-tests one popup of a menu chain. LayOut measures the items before any
 * window exists; the caller then makes the window and stores it in the level. Painting, hit
 * testing and item rectangles walk the same bands through ForEachBand, so the pen lands on what is
 * drawn. LayOut adds up its height separately, but from the same HeightOf and the same one-pixel
 * frame, and the two have to stay in step.
 */
#include "platform/src/menu/PopupLevel.h"

#include <algorithm>

#include "platform/src/gdi/Scaled.h"
#include "platform/strings.h"

namespace menu {
namespace {

using gdi::Scaled;

// Sizes at 96 dots per inch; the frame and the separator's line stay one pixel.
constexpr int ItemHeight = 18;
constexpr int SeparatorHeight = 7;
constexpr int CheckMargin = 16; // room for the check mark left of the text
constexpr int RightMargin = 10; // room for a submenu's arrow
constexpr int FontHeight = 11;
constexpr COLORREF GrayText = RGB(128, 128, 128);
constexpr COLORREF HighlightFace = RGB(0, 0, 128);
constexpr COLORREF HighlightText = RGB(255, 255, 255);

int HeightOf(const Item& item) { return Scaled((item.flags & MF_SEPARATOR) ? SeparatorHeight : ItemHeight); }

// Calls visit(index, band) for each item, top down, until it returns true.
template <typename Visit> void ForEachBand(const Level& level, Visit visit)
{
    // Row 0 is the frame. At 96 dots per inch an item, a separator and an item take rows 1-19,
    // 19-26 and 26-44; LayOut's height is 2 + 18 + 7 + 18 = 45, which leaves row 44 for the lower
    // frame.
    int top = 1;
    for (std::size_t i = 0; i < level.menu->items.size(); ++i) {
        const int bottom = top + HeightOf(level.menu->items[i]);
        if (visit(i, RECT{1, top, level.width - 1, bottom}))
            return;
        top = bottom;
    }
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawCheck(HDC dc, const RECT& band, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, Scaled(2), colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int mid = (band.top + band.bottom) / 2;
    const int x = band.left;
    const POINT mark[] = {{x + Scaled(4), mid}, {x + Scaled(7), mid + Scaled(3)}, {x + Scaled(12), mid - Scaled(3)}};
    Polyline(dc, mark, 3);
    // The pen has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& band, COLORREF colour)
{
    // Columns a pixel wide, each shorter by one at either end.
    const int mid = (band.top + band.bottom) / 2;
    // With 4 columns and mid at 10, the first column fills rows 7 to 13 and the last only row 10,
    // so the arrow points right.
    const int columns = Scaled(4);
    const int left = band.right - Scaled(8);
    for (int i = 0; i < columns; ++i)
        Fill(dc, RECT{left + i, mid - columns + 1 + i, left + i + 1, mid + columns - i}, colour);
}

void DrawItem(HDC dc, const Item& item, const RECT& band, bool highlighted)
{
    if (item.flags & MF_SEPARATOR) {
        const int y = (band.top + band.bottom) / 2;
        Fill(dc, RECT{band.left + Scaled(2), y, band.right - Scaled(2), y + 1}, GrayText);
        return;
    }
    COLORREF colour = Selectable(item) ? RGB(0, 0, 0) : GrayText;
    // The highlight colour also goes to the check mark and the arrow, which would be hard to see
    // in black on the dark face.
    if (highlighted) {
        Fill(dc, band, HighlightFace);
        colour = HighlightText;
    }
    if (item.flags & MF_CHECKED)
        DrawCheck(dc, band, colour);
    SetTextColor(dc, colour);
    // The check margin stays free even for unchecked items, so all texts start in one column.
    RECT text{band.left + Scaled(CheckMargin), band.top, band.right - Scaled(RightMargin), band.bottom};
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (item.sub)
        DrawArrow(dc, band, colour);
}

} // namespace

// Each call creates a new font that the caller must delete; Track makes one for the whole chain.
HFONT MenuFont()
{
    LOGFONTW font{};
    // A negative height asks for the character height, not the taller cell height.
    font.lfHeight = -Scaled(FontHeight);
    font.lfWeight = 400;
    lstrcpyW(font.lfFaceName, u"Tahoma");
    return CreateFontIndirectW(&font);
}

Level LayOut(Menu* menu, HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    int height = 2;
    for (const Item& item : menu->items) {
        // Stays zero for an empty text, which then adds no width.
        SIZE size{};
        if (!item.text.empty())
            GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
        height += HeightOf(item);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    Level level;
    level.menu = menu;
    level.width = widest + Scaled(CheckMargin + RightMargin) + 2;
    level.height = height;
    return level;
}

// Each visited band overwrites the last, so an index past the end gives the last item's band and
// an empty menu gives zeros.
RECT ItemRect(const Level& level, std::size_t index)
{
    RECT found{};
    ForEachBand(level, [&](std::size_t i, const RECT& band) {
        found = band;
        return i == index;
    });
    return found;
}

// Right and bottom edges are excluded, so a border shared by two items belongs to the lower one.
// Grayed items and separators are hit too; callers ask Selectable.
int HitTest(const Level& level, POINT point)
{
    int hit = -1;
    ForEachBand(level, [&](std::size_t i, const RECT& band) {
        if (point.x >= band.left && point.x < band.right && point.y >= band.top && point.y < band.bottom)
            hit = static_cast<int>(i);
        return hit >= 0;
    });
    return hit;
}

bool Selectable(const Item& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

void Paint(const Level& level, HFONT font)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(level.window, &paint);
    const RECT all{0, 0, level.width, level.height};
    // Black goes over everything first, then white over the inside, which leaves the frame.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const RECT inside{1, 1, all.right - 1, all.bottom - 1};
    FillRect(dc, &inside, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, font);
    // Otherwise the text would paint its own background over the highlight.
    SetBkMode(dc, TRANSPARENT);
    ForEachBand(level, [&](std::size_t i, const RECT& band) {
        DrawItem(dc, level.menu->items[i], band, static_cast<int>(i) == level.highlight);
        return false;
    });
    SelectObject(dc, old);
    EndPaint(level.window, &paint);
}

} // namespace menu
