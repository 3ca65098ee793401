// The document-level commands, zooming, and fitting the drawing to its page.
#include <cmath>
#include <functional>
#include <limits>

#include "data/PageForms.h"
#include "objects/LineContainer.h"
#include "objects/StorageRecord.h"
#include "tests/document/WorldFixture.h"

namespace {

// One command at one editor depth, and what the recorders must hold afterwards. An empty list
// means that nothing of that sort may happen.
struct CommandCase {
    std::int32_t code;
    std::int32_t editorDepth;
    std::vector<std::int32_t> settingsDialogs;
    std::vector<std::int32_t> sketchDialogs;
    std::vector<std::u16string> notices;
    std::vector<std::int32_t> stackCommands;
    int busyNotices;
    bool newDocument;
};

// Depth decides some commands: 7 gives a notice at depth 1 but stacks action 1 at depth 2, and 34
// opens sketch dialog 0 at depth 1 but only a busy notice at depth 2. Code 35 opens its dialog
// even at depth 3.
const CommandCase Commands[] = {
    {0, 1, {}, {}, {}, {}, 0, true},
    {4, 1, {0}, {}, {}, {}, 0, false},
    {7, 1, {}, {}, {u"Please select an object to edit."}, {}, 0, false},
    {7, 2, {}, {}, {}, {1}, 0, false},
    {34, 1, {}, {0}, {}, {}, 0, false},
    {34, 2, {}, {}, {}, {}, 1, false},
    {35, 3, {}, {2}, {}, {}, 0, false},
    {33, 1, {}, {}, {}, {}, 0, false},
    // The controller's codes, and codes no one has.
    {1, 1, {}, {}, {}, {}, 0, false},
    {5, 2, {}, {}, {}, {}, 0, false},
    {26, 1, {}, {}, {}, {}, 0, false},
    {36, 1, {}, {}, {}, {}, 0, false},
    {-1, 1, {}, {}, {}, {}, 0, false},
};

LINE_CONTAINER* AddLine(WORLD& w, Point2D a, Point2D b, std::int32_t page = 1)
{
    OBJECTSTUB* stub = w.Holder()->CreateObject(ObjectType::Line, page, nullptr);
    auto* line = static_cast<LINE_CONTAINER*>(stub->GetObject());
    line->SetPoints(a, b);
    return line;
}

Point2D Centre(const WorldRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

double Width(const WorldRect& r) { return r.right - r.left; }

} // namespace

TEST_F(WorldTest, CommandsAreHandledAsTheMenuSays)
{
    for (const CommandCase& c : Commands) {
        // The shell and the message list outlive the world of each row, so what the last row left
        // is cleared. The selections are left to pile up, since each of them must be null anyway.
        ui.settingsDialogs.clear();
        ui.sketchDialogs.clear();
        shown.clear();
        WORLD& w = MakeAttachedWorld();
        Controller().editorDepth = c.editorDepth;
        // Counted after the world is set up, so that a controller made from here on comes from the
        // command itself.
        const std::size_t made = controllers.size();

        w.Receive(0, 0, c.code, 0);

        const std::string what = "code " + std::to_string(c.code) + ", depth " + std::to_string(c.editorDepth);
        EXPECT_EQ(ui.settingsDialogs, c.settingsDialogs) << what;
        EXPECT_EQ(ui.sketchDialogs, c.sketchDialogs) << what;
        std::vector<std::u16string> notices;
        for (const Message& m : shown) {
            EXPECT_EQ(m.caption, u"Notice") << what;
            EXPECT_EQ(m.buttons, MessageButtons::Ok) << what;
            notices.push_back(m.text);
        }
        EXPECT_EQ(notices, c.notices) << what;
        // After a new document this is the new controller, which saw nothing.
        EXPECT_EQ(Controller().stackCommands, c.stackCommands) << what;
        EXPECT_EQ(Controller().busyNotices, c.busyNotices) << what;
        // A new document makes exactly one more controller; with the other commands the current
        // one stays.
        EXPECT_EQ(controllers.size(), made + (c.newDocument ? 1 : 0)) << what;
        for (LLIST* selection : ui.selections)
            EXPECT_EQ(selection, nullptr) << what << ": the Preferences take no selection";
    }
}

TEST_F(WorldTest, ZoomInCentresOnTheLocationAndZoomOutNeverPassesThePage)
{
    WORLD& w = MakeAttachedWorld();
    // A step in multiplies the view's width by 0.4, which is the division by 2.5 expected below; a
    // step out undoes it.
    w.Members()->settings->zoomFactor = 0.4;
    WorldRect base;
    screen.GetViewRect(base);
    // With a width of zero the comparisons of widths below would hold whatever the zoom did.
    ASSERT_GT(Width(base), 0.0);
    // Off the centre in both directions, so that a zoom which merely scaled the view about its old
    // centre would fail.
    const Point2D target = {Centre(base).x + 3.0, Centre(base).y - 2.0};
    Controller().location = target;

    w.Receive(0, 0, WorldCommand::ZoomIn, 0);
    WorldRect in;
    screen.GetViewRect(in);
    EXPECT_NEAR(Width(in), Width(base) / 2.5, 1e-9);
    EXPECT_NEAR(Centre(in).x, target.x, 1e-9);
    EXPECT_NEAR(Centre(in).y, target.y, 1e-9);
    EXPECT_EQ(ui.GetState().zoomed, 1);

    // Two steps in make 0.4 * 0.4 = 0.16 of the base width, and one step out brings back 0.4, the
    // width after the first step.
    w.Receive(0, 0, WorldCommand::ZoomIn, 0);
    w.Receive(0, 0, WorldCommand::ZoomOut, 0);
    WorldRect out;
    screen.GetViewRect(out);
    EXPECT_NEAR(Width(out), Width(in), 1e-9);
    EXPECT_NEAR(Centre(out).x, target.x, 1e-9) << "zooming out keeps the centre";

    // From 0.4 the first step out reaches the full width. The second would give 2.5 times that and
    // must stop at the page, with the zoomed state cleared.
    w.Receive(0, 0, WorldCommand::ZoomOut, 0);
    w.Receive(0, 0, WorldCommand::ZoomOut, 0);
    screen.GetViewRect(out);
    EXPECT_NEAR(Width(out), Width(base), 1e-9);
    EXPECT_EQ(ui.GetState().zoomed, 0);

    w.Receive(0, 0, WorldCommand::ZoomIn, 0);
    w.Receive(0, 0, WorldCommand::UnZoom, 0);
    screen.GetViewRect(out);
    EXPECT_NEAR(Width(out), Width(base), 1e-9);

    // Zooming in first puts the centre of a smaller view on the location, so that the next command
    // has a view to bring back to the centre of the frame.
    w.Receive(0, 0, WorldCommand::ZoomIn, 0);
    w.Receive(0, 0, WorldCommand::ZoomCenter, 0);
    screen.GetViewRect(out);
    Point2D frameCentre;
    screen.GetFrameCenter(frameCentre);
    EXPECT_NEAR(Centre(out).x, frameCentre.x, 1e-9);
    EXPECT_NEAR(Centre(out).y, frameCentre.y, 1e-9);
}

TEST_F(WorldTest, ShowAllCentresTheCurrentPageOnItsFrameAndMovesTheLocationAlike)
{
    WORLD& w = MakeAttachedWorld();
    w.Holder()->AppendPage();
    // The two lines together span x from 1 to 11 and y from 1 to 9, so the centre of the drawing
    // is (6, 5). Neither line alone has both these extents.
    LINE_CONTAINER* a = AddLine(w, {1.0, 2.0}, {11.0, 6.0});
    LINE_CONTAINER* b = AddLine(w, {3.0, 1.0}, {5.0, 9.0});
    LINE_CONTAINER* other = AddLine(w, {1.0, 1.0}, {2.0, 2.0}, 2);
    Controller().location = {4.0, 4.0};
    WorldRect frameBefore;
    screen.GetFrameRect(frameBefore);

    w.Receive(0, 0, WorldCommand::ShowAll, 0);

    Point2D frameCentre;
    screen.GetFrameCenter(frameCentre);
    WorldRect box;
    w.Holder()->GetBounds(box);
    EXPECT_NEAR(Centre(box).x, frameCentre.x, 1e-9);
    EXPECT_NEAR(Centre(box).y, frameCentre.y, 1e-9);
    // The shift is read off the first line's start, which was (1, 2). The other line and the
    // location must have moved by the same amount.
    const double dx = a->PointsRef()[0].x - 1.0;
    const double dy = a->PointsRef()[0].y - 2.0;
    EXPECT_NEAR(dx, frameCentre.x - 6.0, 1e-9);
    EXPECT_NEAR(dy, frameCentre.y - 5.0, 1e-9);
    EXPECT_NEAR(b->PointsRef()[1].x, 5.0 + dx, 1e-9);
    EXPECT_NEAR(Controller().location.x, 4.0 + dx, 1e-9);
    EXPECT_NEAR(Controller().location.y, 4.0 + dy, 1e-9);
    // A single entry: the location is moved once for the whole drawing, not once for each line,
    // and with source -3.
    EXPECT_EQ(Controller().moveSources, std::vector<std::int32_t>{-3});
    EXPECT_EQ(other->PointsRef()[0].x, 1.0) << "other pages stay";
    WorldRect frameAfter;
    screen.GetFrameRect(frameAfter);
    EXPECT_EQ(Width(frameAfter), Width(frameBefore)) << "a drawing that fits leaves the frame";
}

TEST_F(WorldTest, ShowAllGrowsThePageAndRecomputePageAlsoShrinksIt)
{
    WORLD& w = MakeAttachedWorld();
    const double margin = w.Members()->settings->autoScaleMargin;
    WorldRect frame;
    screen.GetFrameRect(frame);
    const double pageWidth = Width(frame);
    // Three page widths cannot fit the present frame, so the scale has to grow, with room for the
    // margin on both sides.
    AddLine(w, {0.0, 0.0}, {3 * pageWidth, 1.0});

    w.ShowAll();
    double scale = 0.0;
    screen.GetFrameScale(scale);
    // A value equal to its own ceiling has no fraction. Rounding up may leave the frame wider than
    // needed, hence the test for at least the needed width.
    EXPECT_EQ(scale, std::ceil(scale)) << "a whole-number scale";
    screen.GetFrameRect(frame);
    EXPECT_GE(Width(frame), 3 * pageWidth + 2 * margin);

    // The long line has to go first, or the bounds would still span three pages and nothing could
    // shrink.
    w.Holder()->PurgeObjects(false);
    AddLine(w, {0.0, 0.0}, {1.0, 1.0});
    w.RecomputePage();
    screen.GetFrameRect(frame);
    EXPECT_LT(Width(frame), pageWidth) << "the page shrinks to a small drawing";
    WorldRect box;
    w.Holder()->GetBounds(box);
    Point2D centre;
    screen.GetFrameCenter(centre);
    EXPECT_NEAR(Centre(box).x, centre.x, 1e-9);
}

TEST_F(WorldTest, CenterDrawingKeepsTheFrame)
{
    WORLD& w = MakeAttachedWorld();
    WorldRect before;
    screen.GetFrameRect(before);
    // Four frame widths wide, the line must stick out by 1.5 widths on either side once it is
    // centred, as the frame may not grow for it.
    AddLine(w, {0.0, 0.0}, {4.0 * Width(before), 2.0});
    w.Receive(0, 0, WorldCommand::CenterDrawing, 0);
    WorldRect after;
    screen.GetFrameRect(after);
    EXPECT_EQ(Width(after), Width(before));
    WorldRect box;
    w.Holder()->GetBounds(box);
    EXPECT_NEAR(Centre(box).x, Centre(after).x, 1e-9);
    EXPECT_NEAR(Centre(box).y, Centre(after).y, 1e-9);
}

// A frame or a drawing at the end of what doubles hold: centring and
// fitting refuse a move that would leave a coordinate not finite, and the
// drawing stays where it was.
TEST_F(WorldTest, CentringAndFittingNeverLeaveCoordinatesThatAreNotFinite)
{
    // Half the largest double: one such coordinate is finite, but sums of a few are not. In the
    // last case huge + 1.5 * huge is 1.25 times the largest double, so the move has to be refused
    // and return false.
    const double huge = std::numeric_limits<double>::max() / 2;
    struct Case {
        const char* what;
        double scale; // of the current page's frame
        Point2D from, to;
        std::function<void(WORLD&)> fit;
    };
    const Case cases[] = {
        {"centred on a frame beyond doubles", huge, {0, 0}, {10, 10}, [](WORLD& w) { w.CenterDrawing(); }},
        {"fitted around a drawing wider than doubles", 12, {-huge, 0}, {huge, 10}, [](WORLD& w) { w.ShowAll(); }},
        {"shrunk to that drawing", 12, {-huge, 0}, {huge, 10}, [](WORLD& w) { w.RecomputePage(); }},
        {"moved beyond doubles", 12, {huge, 0}, {huge, 10},
         [=](WORLD& w) { EXPECT_FALSE(w.MoveDrawing(huge * 1.5, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WORLD& w = MakeAttachedWorld();
        screen.pages[1] = MakePageFrame(256, c.scale);
        LINE_CONTAINER* line = AddLine(w, c.from, c.to);
        c.fit(w);
        // Both ends are checked, since a shift can overflow at one end and leave the other finite.
        for (int end = 0; end < 2; ++end) {
            const Point2D& point = line->PointsRef()[end];
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << point.x << ", " << point.y;
        }
        WorldRect frame;
        screen.GetFrameRect(frame);
        // The first case sets an outsized frame itself, so its frame is not judged. Elsewhere one
        // infinite or NaN edge spoils the sum, so a single test covers all four.
        EXPECT_TRUE(c.scale == huge || std::isfinite(frame.left + frame.right + frame.top + frame.bottom))
            << "a frame grown no further than doubles go";
    }
}

TEST_F(WorldTest, ALoadedDocumentIsShownWhole)
{
    WORLD& w = MakeAttachedWorld();
    AddLine(w, {1.0, 1.0}, {3.0, 2.0});
    // The records are taken before the new document drops the line, and are freed by the test once
    // they are loaded.
    LLIST records = w.Holder()->SaveToRecords();
    w.NewDocument();
    w.Holder()->LoadFromRecords(records);
    FreeRecordList(records);

    WorldRect box;
    // No fitting command is sent: the line was saved with its centre at (2, 1.5), so loading
    // itself must have moved it to the centre of the frame.
    w.Holder()->GetBounds(box);
    Point2D centre;
    screen.GetFrameCenter(centre);
    EXPECT_NEAR(Centre(box).x, centre.x, 1e-9);
    EXPECT_NEAR(Centre(box).y, centre.y, 1e-9);
}
