/*
 * Gives the selection box its dashed, unfilled look once, on attaching, and stretches it by moving
 * three corners while corner 0 stays where the drag began.
 */
#include "editing/SelectRect.h"

#include "shell/WorldScreen.h"

void SELECT_RECT::Attach(ComponentBlock* component, WorldMembers* world)
{
    if (Components())
        return;
    // Without the box's labels and handles: they would be objects of the
    // document.
    PEN_AND_BRUSH_OBJECT::Attach(component, world);
    if (WORLDSCREEN* screen = Screen()) {
        PenStyle pen;
        SetPen(screen->MakeStockPen(pen, StockPen::BlackDashed));
        screen->MakeStockBrush(*GetBrush(), StockBrush::Hollow);
    }
}

void SELECT_RECT::DrawSelection()
{
    RECTANGLE_CONTAINER::Draw();
}

void SELECT_RECT::StartAt(const Point2D& point)
{
    SetCorners(point, point, point, point);
}

void SELECT_RECT::StretchTo(const Point2D& point)
{
    Point2D* corners = CornersRef();
    // Started at (1, 1) and stretched to (4, 3), the corners become (1, 1), (4, 1), (4, 3) and (1,
    // 3).
    corners[1].x = point.x;
    corners[2] = point;
    corners[3].y = point.y;
}
