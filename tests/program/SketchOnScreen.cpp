#include "tests/program/SketchOnScreen.h"

#include <algorithm>
#include <cmath>

#include "document/ObjectHolder.h"
#include "document/Sketch.h"
#include "document/SketchSettings.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "shell/WorldScreen.h"
#include "tests/document/StoreFixture.h"

namespace {

const std::u16string SketchPath = u"\\My Documents\\Plan.pvn";
constexpr std::int32_t OlderSaveFormat = 3;

} // namespace

void SketchOnScreen::OpenSketch(const std::vector<PlacedArea>& areas,
                                const std::function<void(SKETCH_SETTINGS&)>& adjust)
{
    MarkRunBefore();
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    WORLD& world = *sketch.Components()->world;
    SKETCH_SETTINGS& settings = *world.Members()->settings;
    settings.exportSpreadsheet = 0;
    settings.exportBitmaps = 0;
    settings.exportPngs = 0;
    settings.allowAutoSaveToStore = 0;
    settings.autoScale = settings.autoCenter = settings.autoExpand = 0;
    if (adjust)
        adjust(settings);
    settings.SaveToRegistry();
    savedPath_ = settings.defaultSaveFormat == OlderSaveFormat ? u"\\My Documents\\Plan.vn2" : u"\\My Documents\\Plan.vn3";
    WorldRect drawing{-1e9, 1e9, 1e9, -1e9};
    for (const PlacedArea& placed : areas) {
        AREA_CONTAINER* area = AddRectangleArea(*world.Holder(), 1, placed.width, placed.height, placed.code, placed.name);
        area->MoveBy(placed.at.x, placed.at.y);
        drawing.left = std::min(drawing.left, placed.at.x);
        drawing.bottom = std::min(drawing.bottom, placed.at.y);
        drawing.right = std::max(drawing.right, placed.at.x + placed.width);
        drawing.top = std::max(drawing.top, placed.at.y + placed.height);
    }
    drawingCentre_ = {(drawing.left + drawing.right) / 2, (drawing.top + drawing.bottom) / 2};
    sketch.Components()->worldScreen->GetFrameRect(frame_);
    CreateDirectoryW(u"\\My Documents", nullptr);
    ASSERT_EQ(sketch.Save(SketchPath), 1);
    // What an earlier run saved is not this run's to replace.
    DeleteFileW(savedPath_.c_str());

    program_ = Start({"\\My Documents\\Plan.pvn"});
    main_ = WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
    ASSERT_EQ(WaitForText(main_, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");
    const Snapshot shot = TakeSnapshot(main_);
    const ProbeWindow* view = shot.Find("PVDrawWndCls");
    ASSERT_NE(view, nullptr);
    view_ = view->rect;
    const double width = view_.right - view_.left;
    const double height = view_.bottom - view_.top;
    // The program centres the drawing on its page frame, and the view shows
    // the whole frame.
    zoom_ = std::max((frame_.right - frame_.left) / width, (frame_.top - frame_.bottom) / height);
}

POINT SketchOnScreen::ToScreen(Point2D p) const
{
    const double x = (view_.left + view_.right) / 2.0 + (p.x - drawingCentre_.x) / zoom_;
    const double y = (view_.top + view_.bottom) / 2.0 - (p.y - drawingCentre_.y) / zoom_;
    return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

void SketchOnScreen::TapAt(Point2D p)
{
    const POINT at = ToScreen(p);
    Tap(main_, at.x, at.y);
}

void SketchOnScreen::DragBetween(Point2D from, Point2D to)
{
    const POINT a = ToScreen(from);
    const POINT b = ToScreen(to);
    Stylus(main_, WM_LBUTTONDOWN, a.x, a.y);
    Stylus(main_, WM_MOUSEMOVE, b.x, b.y);
    Stylus(main_, WM_LBUTTONUP, b.x, b.y);
}

std::unique_ptr<SKETCH> SketchOnScreen::ExitAndOpenSaved()
{
    ExitAnswering(main_, program_, IDYES);
    auto saved = std::make_unique<SKETCH>(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(saved->Open(savedPath_), 1);
    return saved;
}
