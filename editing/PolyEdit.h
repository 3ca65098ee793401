// The poly-line editor: draws and edits an outline that is left open, kept
// in an area object marked as a poly-line. It closes only on more than two
// sides, plays no sounds, follows locations set by tools and dialogs, and
// Esc keeps a new line as drawn.
#pragma once

#include <cstdint>

#include "editing/OutlineEditor.h"

class POLY_EDIT : public OutlineEditor {
public:
    POLY_EDIT();

    // The menu of the line's sides.
    std::int32_t ShowContextMenu(const Point2D& point) override;
    // Up to two sides only widens the view to take the line in.
    std::int32_t KeepInView(DRAWABLE_OBJECT* object) override;
    // The factory's binding: AttachPolyline.
    void BindObject(OBJECTSTUB* stub) override;

    std::int32_t AttachPolyline(OBJECTSTUB* stub);

protected:
    // The line stays open as drawn; a line without sides goes.
    std::int32_t CancelDrawing() override;
    // The sides from the selected vertices go, or the whole line with all.
    std::int32_t DeleteVertices() override;
};
