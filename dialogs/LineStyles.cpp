/*
 * Converts an outline style between table codes and a pen in both directions, and paints the
 * sample line from that pen.
 */
#include "dialogs/LineStyles.h"

#include "data/AreaCodeTables.h"
#include "data/AreaDefinition.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

constexpr double PixelsPerWidth = 6.0;
constexpr int SampleInset = 3;

} // namespace

PenStyle StyleFromDefinition(const VNFILE_DAT_MEMBER& definition)
{
    PenStyle style;
    style.SetColour(ColorFromIndex(definition.colourA));
    style.style = LineTypeFromName(definition.lineType.Text());
    style.width = LineWidthToPixels(definition.lineWidth);
    return style;
}

void StyleToDefinition(const PenStyle& style, VNFILE_DAT_MEMBER& definition)
{
    definition.colourA = static_cast<std::int16_t>(ColorToCode(style.Colour()));
    definition.lineType.Set(LineTypeName(style.style));
    // A width of 3 pixels becomes 0.5 in the table. Reading rounds to whole pixels, so a table
    // width of 0.1 is read as 1 pixel and would be written back as about 0.167.
    definition.lineWidth = style.width * (1.0 / PixelsPerWidth);
}

LRESULT DrawLineSample(HWND control, HDC dc, const PenStyle& style)
{
    HDC own = dc ? nullptr : GetDC(control);
    HDC target = dc ? dc : own;
    if (target) {
        RECT client{};
        GetClientRect(control, &client);
        // Rectangle fills with the brush and outlines with the pen, so both are white to leave no
        // border.
        HGDIOBJ oldBrush = SelectObject(target, GetStockObject(WHITE_BRUSH));
        HGDIOBJ oldPen = SelectObject(target, GetStockObject(WHITE_PEN));
        Rectangle(target, client.left, client.top, client.right, client.bottom);
        const LOGPEN logPen = style.ToLogPen();
        HPEN pen = CreatePenIndirect(&logPen);
        SelectObject(target, pen);
        const int middle = (client.top + client.bottom) / 2;
        const POINT line[2] = {{client.left + SampleInset, middle}, {client.right - SampleInset, middle}};
        Polyline(target, line, 2);
        // The old objects go back in first, because a pen must not be deleted while a device
        // context still has it selected.
        SelectObject(target, oldPen);
        SelectObject(target, oldBrush);
        DeleteObject(pen);
    }
    if (own)
        ReleaseDC(control, own);
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}
