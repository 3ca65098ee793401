// Fitting and centring the drawing of the current page on its page frame.
#include "document/World.h"

#include <cmath>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "shell/ToolController.h"
#include "shell/WorldScreen.h"

// The screen is checked along with the store, so after a true result callers use Screen() without
// a test.
bool WORLD::DrawingBounds(WorldRect& box) const
{
    OBJECT_HOLDER* store = Holder();
    if (!store || !Screen())
        return false;
    store->GetBounds(box);
    return true;
}

void WORLD::CentreOnFrame(const WorldRect& box)
{
    Point2D centre;
    Screen()->GetFrameCenter(centre);
    // With the frame centre at x 50 and a box from 10 to 30, the drawing moves by 50 - 20 = 30.
    MoveDrawing(centre.x - (box.left + box.right) / 2, centre.y - (box.top + box.bottom) / 2);
}

void WORLD::FitToPage(bool shrink)
{
    WorldRect box;
    if (!DrawingBounds(box))
        return;
    const double margin = members_.settings ? members_.settings->autoScaleMargin : 0.0;
    // Y grows upwards, so the margin is added to the top and taken from the bottom: margin 5 turns
    // 20 and 0 into 25 and -5.
    box = {box.top + margin, box.left - margin, box.bottom - margin, box.right + margin};
    WORLDSCREEN* screen = Screen();
    if (shrink)
        screen->ScaleFrameToFit(box);
    else
        screen->ExpandFrameToFit(box);
    // The frame is resized first, since centring reads its centre. The even margin leaves the
    // box's own centre unchanged.
    CentreOnFrame(box);
    screen->Redraw();
}

std::int32_t WORLD::ShowAll()
{
    FitToPage(false);
    return 0;
}

std::int32_t WORLD::RecomputePage()
{
    FitToPage(true);
    return 0;
}

void WORLD::CenterDrawing()
{
    WorldRect box;
    if (!DrawingBounds(box))
        return;
    CentreOnFrame(box);
    Screen()->Redraw();
}

bool WORLD::KeepsFinite(double dx, double dy) const
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    WorldRect box;
    // Without bounds there is no coordinate to overflow.
    if (!DrawingBounds(box))
        return true;
    // A finite offset can still overflow on a very large coordinate, so the sums are tested.
    return std::isfinite(box.left + dx) && std::isfinite(box.right + dx) && std::isfinite(box.top + dy) &&
           std::isfinite(box.bottom + dy);
}

bool WORLD::MoveDrawing(double dx, double dy)
{
    if (!KeepsFinite(dx, dy))
        return false;
    if (OBJECT_HOLDER* store = Holder())
        store->MoveObjects(dx, dy);
    if (ToolController* controller = members_.controller) {
        if (const Point2D* location = controller->GetLocation())
            controller->MoveLocation({location->x + dx, location->y + dy}, -3);
    }
    Redraw();
    return true;
}
