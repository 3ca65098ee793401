// The base tool's rubber band: a box whose corners the tool sets directly,
// drawn dashed in the selection pass of a repaint only. It is a drawable of
// the view, never an object of the document.
#pragma once

#include "objects/RectangleContainer.h"

class SELECT_RECT : public RECTANGLE_CONTAINER {
public:
    // Once only: joins the drawing list with the black dashed pen and no
    // fill.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    void Draw() override {}
    void DrawSelection() override;

    // All four corners on the point.
    void StartAt(const Point2D& point);
    // The corner opposite the start follows the point; the sides stay
    // parallel to the axes.
    void StretchTo(const Point2D& point);
    // Shown on the current page, or hidden.
    void Show() { MoveToCurrentPage(); }
    void Hide() { SetPage(HiddenPage); }
};
