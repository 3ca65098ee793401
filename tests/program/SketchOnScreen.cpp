/*
 * Builds a sketch in the test's own process, saves it, starts the program on the file and works
 * out how sketch coordinates map to screen pixels. OpenSketch must run first: it sets the window,
 * view rectangle, centre and zoom that ToScreen and the stylus methods use, and the path
 * ExitAndOpenSaved reads. The mapping is computed once, so it holds only while the program's view
 * stays put.
 */
#include "tests/program/SketchOnScreen.h"

#include <algorithm>
#include <cmath>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "sketch/SketchFileNames.h"
#include "tests/document/StoreFixture.h"

namespace {

const std::u16string SketchStem = u"\\My Documents\\Plan";
constexpr std::int32_t OlderSaveFormat = 3;

} // namespace

void SketchOnScreen::OpenSketch(const std::vector<PlacedArea>& areas,
                                const std::function<void(SKETCH_SETTINGS&)>& adjust,
                                const std::function<void(const std::vector<AREA_CONTAINER*>&)>& finish,
                                const std::u16string& extension)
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
    // Runs after the defaults above so that it can override them, and before savedPath_ is chosen,
    // which depends on defaultSaveFormat.
    if (adjust)
        adjust(settings);
    settings.SaveToRegistry();
    const std::u16string sketchPath = SketchStem + extension;
    const bool pocket = !IsDesktopSketchPath(sketchPath);
    // A desktop sketch is saved back over itself. For a pocket one, format 3 gives Plan.vn2 and
    // any other value Plan.vn3.
    savedPath_ = !pocket ? sketchPath : SketchStem + (settings.defaultSaveFormat == OlderSaveFormat ? u".vn2" : u".vn3");
    WorldRect drawing{-1e9, 1e9, 1e9, -1e9};
    std::vector<AREA_CONTAINER*> placedAreas;
    for (const PlacedArea& placed : areas) {
        AREA_CONTAINER* area = AddRectangleArea(*world.Holder(), 1, placed.width, placed.height, placed.code, placed.name);
        area->MoveBy(placed.at.x, placed.at.y);
        placedAreas.push_back(area);
        drawing.left = std::min(drawing.left, placed.at.x);
        drawing.bottom = std::min(drawing.bottom, placed.at.y);
        drawing.right = std::max(drawing.right, placed.at.x + placed.width);
        drawing.top = std::max(drawing.top, placed.at.y + placed.height);
    }
    // The bounds are already taken, so an area moved here would not shift the centre computed
    // below for a pocket sketch.
    if (finish)
        finish(placedAreas);
    sketch.Components()->worldScreen->GetFrameRect(frame_);
    // A pocket sketch opened is centred on its page frame; a desktop one
    // stays where it was drawn.
    viewCentre_ = pocket ? Point2D{(drawing.left + drawing.right) / 2, (drawing.top + drawing.bottom) / 2}
                            : Point2D{(frame_.left + frame_.right) / 2, (frame_.top + frame_.bottom) / 2};
    CreateDirectoryW(u"\\My Documents", nullptr);
    ASSERT_EQ(sketch.Save(sketchPath), 1);
    // What an earlier run saved is not this run's to replace.
    if (pocket)
        DeleteFileW(savedPath_.c_str());

    program_ = Start({Utf16ToUtf8(sketchPath)});
    main_ = WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
    // The title carries the file name from SketchStem, so the two must change together.
    ASSERT_EQ(WaitForText(main_, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");
    const Snapshot shot = TakeSnapshot(main_);
    const ProbeWindow* view = shot.Find("PVDrawWndCls");
    ASSERT_NE(view, nullptr);
    view_ = view->rect;
    // Each ratio below is sketch length per pixel, and the larger one fits both directions: a
    // frame 200 by 100 in a view of 100 by 100 pixels gives 2 and 1, so zoom_ is 2.
    const double width = view_.right - view_.left;
    const double height = view_.bottom - view_.top;
    // The view shows the whole frame.
    zoom_ = std::max((frame_.right - frame_.left) / width, (frame_.top - frame_.bottom) / height);
}

POINT SketchOnScreen::ToScreen(Point2D p) const
{
    const double x = (view_.left + view_.right) / 2.0 + (p.x - viewCentre_.x) / zoom_;
    // Sketch y grows upwards and screen y downwards, hence the minus. With zoom_ at 0.5, a point 2
    // above viewCentre_ lands 4 pixels above the view's middle.
    const double y = (view_.top + view_.bottom) / 2.0 - (p.y - viewCentre_.y) / zoom_;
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
    // ASSERT cannot be used in a function that returns a value; after a failure here the caller
    // still gets a sketch object, not null.
    EXPECT_EQ(saved->Open(savedPath_), 1);
    return saved;
}
