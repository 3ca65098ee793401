/*
 * Checks what object editors inherit: snapping a point to the grid or to an angle, choosing how to
 * keep a drawing in view, and finishing. The fixture gives one editor a controller and a
 * document's members; the tests then change the shared settings or the controller's unit and call
 * the editor directly. View calls go into a log in the editor subclass, and a call qualified with
 * the base class goes round those overrides to the inherited code. The last tests build their own
 * world to move and grab selected handles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "data/SketchSettings.h"
#include "editing/ObjectEditor.h"
#include "editing/SelectionEditor.h"
#include "geometry/PlaneGeometry.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "objects/TextLabel.h"
#include "tests/editing/RecordingTools.h"

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

// An editor whose view services note their calls, so that the order
// KeepInView chooses is visible.
class ViewEditor : public OBJECT_EDITOR {
public:
    ViewEditor() : OBJECT_EDITOR(EditorKind::Line) {}
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
    std::int32_t AutoScale(const WorldRect& r) override { return Note("scale", r); }
    std::int32_t AutoCenter(const WorldRect& r) override { return Note("centre", r); }
    std::int32_t AutoExpand(const WorldRect& r) override { return Note("expand", r); }

    std::vector<std::string> calls;

private:
    // Tells the rectangles apart by their top alone: MarkedObject reports 9, so a page rectangle
    // in these tests must not have a top of exactly 9.
    std::int32_t Note(const char* what, const WorldRect& r)
    {
        calls.push_back(std::string(what) + (r.top == 9 ? " object" : " page"));
        return 1;
    }
};

// A drawable whose bounds mark it as the edited object.
class MarkedObject : public DRAWABLE_OBJECT {
public:
    void ApplyDefaultStyle() override {}
    void Draw() override {}
    void DrawSelection() override {}
    void ExtendBounds(WorldRect&) override {}
    void GetBounds(WorldRect& r) override { r = {9, 0, 0, 9}; }
};

// The world is a base class, so it is built before the editor member and destroyed after it; the
// pointers passed in SetUp stay valid for the editor's whole life.
class EditorBaseTest : public ::testing::Test, protected ToolStoreWorld {
protected:
    void SetUp() override
    {
        editor.SetController(&controller);
        editor.Activate(&component, &members);
    }

    ViewEditor editor;
};

// A coordinate goes to the nearest multiple of the increment, counted from the origin. With origin
// 0.5 and increment 2, 2.9 is 1.2 steps away, rounds to 1 and gives 2.5. Halves go away from zero:
// 1.0 gives 2 and -1.0 gives -2. In metres, 5.0 is 1.52 steps of 3.2808 and becomes 6.5616.
TEST_F(EditorBaseTest, SnapToGrid)
{
    struct Case {
        std::uint8_t on;
        double increment;
        std::int32_t unit;
        Point2D origin, point, expected;
    };
    const Case cases[] = {
        {1, 2.0, 0, {0, 0}, {2.9, -1.1}, {2, -2}},
        {1, 2.0, 0, {0.5, 0.5}, {2.9, -1.1}, {2.5, -1.5}},
        {1, 2.0, 0, {0, 0}, {1.0, -1.0}, {2, -2}},
        {1, 0.0, 0, {0, 0}, {2.9, -1.1}, {2.9, -1.1}},
        {0, 2.0, 0, {0, 0}, {2.9, -1.1}, {2.9, -1.1}},
        // One metre is 3.2808 ft.
        {1, 1.0, 1, {0, 0}, {5.0, 1.0}, {6.5616, 0}},
        // A stored increment that is no distance leaves the point.
        {1, std::numeric_limits<double>::infinity(), 0, {0, 0}, {2.9, -1.1}, {2.9, -1.1}},
        {1, std::numeric_limits<double>::quiet_NaN(), 0, {0, 0}, {2.9, -1.1}, {2.9, -1.1}},
        {1, 0.00001, 1, {0, 0}, {2.9, -1.1}, {2.9, -1.1}},
    };
    for (const Case& c : cases) {
        settings.snapIncrementOn = c.on;
        settings.snapIncrement = c.increment;
        controller.unit = c.unit;
        // Starts at values that no row expects, so a call that wrote nothing would fail even where
        // the point should come back unchanged.
        Point2D out{-99, -99};
        editor.SnapToGrid(out, c.origin, c.point);
        EXPECT_NEAR(out.x, c.expected.x, 1e-9) << c.point.x << " by " << c.increment;
        EXPECT_NEAR(out.y, c.expected.y, 1e-9) << c.point.y << " by " << c.increment;
    }
}

TEST_F(EditorBaseTest, SnapToGridWithoutADocumentGivesThePoint)
{
    ViewEditor detached;
    Point2D out;
    detached.SnapToGrid(out, {0, 0}, {2.9, -1.1});
    EXPECT_EQ(out.x, 2.9);
}

// The direction turns to the nearest step and the distance of 10 is kept. The step is first made
// to divide the circle: 360 / 50 is 7.2, rounded to 7 steps of about 51.43 degrees, so 60 goes to
// 51.43 and 340 to a full turn, which is 0. Exactly halfway, as 22.5 is for steps of 45, goes to
// the lower step.
TEST_F(EditorBaseTest, SnapToAngle)
{
    struct Case {
        double snapDegrees;
        double directionDegrees;
        double expectedDegrees;
    };
    const Case cases[] = {
        {45, 350, 0}, {45, 30, 45}, {45, 22.5, 0}, {45, 22.6, 45}, {45, 200, 180},
        // 50 degrees gives seven even steps.
        {50, 60, 360.0 / 7}, {50, 340, 0}, {90, 134, 90}, {15, 8, 15},
    };
    settings.snapAngleOn = 1;
    const Point2D from{1, 2};
    for (const Case& c : cases) {
        settings.snapAngle = c.snapDegrees * Degree;
        const Point2D to = PolarPoint(from, c.directionDegrees * Degree, 10);
        Point2D out;
        editor.SnapToAngle(out, from, to);
        const Point2D expected = PolarPoint(from, c.expectedDegrees * Degree, 10);
        EXPECT_NEAR(out.x, expected.x, 1e-9) << c.snapDegrees << "/" << c.directionDegrees;
        EXPECT_NEAR(out.y, expected.y, 1e-9) << c.snapDegrees << "/" << c.directionDegrees;
    }
}

TEST_F(EditorBaseTest, SnapToAngleOffOrUnusableLeavesTheCallersPoint)
{
    const Point2D to{3, 4};
    // The first pair has a good angle but the switch off. The others are switched on with an angle
    // that cannot divide the circle; 20 radians is more than a full turn of about 6.28.
    for (auto [on, angle] : {std::pair{0, 45 * Degree}, {1, 0.0}, {1, -1.0}, {1, 20.0}, {1, NAN}}) {
        settings.snapAngleOn = static_cast<std::uint8_t>(on);
        settings.snapAngle = angle;
        Point2D out = to;
        editor.SnapToAngle(out, {0, 0}, to);
        EXPECT_EQ(out.x, 3) << on << " " << angle;
        EXPECT_EQ(out.y, 4) << on << " " << angle;
    }
}

// Scaling comes before centring, and expanding comes last. The first two are given the page's
// rectangle, the last the bounds of the edited object. The rows cover the eight combinations of
// the three switches.
TEST_F(EditorBaseTest, KeepInViewOrder)
{
    struct Case {
        std::uint8_t scale, centre, expand;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, 0, 0, {}},
        {0, 1, 0, {"centre page"}},
        {1, 0, 0, {"scale page"}},
        {1, 1, 0, {"scale page", "centre page"}},
        {0, 0, 1, {"expand object"}},
        {0, 1, 1, {"centre page", "expand object"}},
        {1, 1, 1, {"scale page", "centre page", "expand object"}},
        {1, 0, 1, {"scale page", "expand object"}},
    };
    MarkedObject object;
    for (const Case& c : cases) {
        settings.autoScale = c.scale;
        settings.autoCenter = c.centre;
        settings.autoExpand = c.expand;
        editor.calls.clear();
        editor.KeepInView(&object);
        EXPECT_EQ(editor.calls, c.calls) << int(c.scale) << int(c.centre) << int(c.expand);
    }
}

TEST_F(EditorBaseTest, ViewServicesLeaveAZoomedViewAlone)
{
    settings.autoScale = settings.autoCenter = settings.autoExpand = 1;
    InputState zoomed;
    zoomed.zoomed = 1;
    ui.SetCommandBarState(zoomed);
    MarkedObject object;
    // A zoomed view gives nonzero although nothing was done, while a service whose setting is off
    // gives 0, so the two cases differ for a caller.
    EXPECT_NE(editor.KeepInView(&object), 0);
    EXPECT_TRUE(editor.calls.empty());
    const WorldRect r{10, 0, 0, 10};
    // The qualified name skips ViewEditor's overrides, which would only log the call and return 1.
    EXPECT_NE(editor.OBJECT_EDITOR::AutoScale(r), 0);
    EXPECT_NE(editor.OBJECT_EDITOR::AutoCenter(r), 0);
    EXPECT_NE(editor.OBJECT_EDITOR::AutoExpand(r), 0);
    EXPECT_EQ(controller.moveSources.size(), 0u);
}

TEST_F(EditorBaseTest, ViewServicesWithTheirSettingOffDoNothing)
{
    const WorldRect r{10, 0, 0, 10};
    EXPECT_EQ(editor.OBJECT_EDITOR::AutoScale(r), 0);
    EXPECT_EQ(editor.OBJECT_EDITOR::AutoCenter(r), 0);
    EXPECT_EQ(editor.OBJECT_EDITOR::AutoExpand(r), 0);
}

// Finishing marks the editor and queues its removal with the controller, so a second Finish or an
// Abort afterwards must not queue the same pointer again.
TEST_F(EditorBaseTest, FinishQueuesOnceAndAbortFinishes)
{
    editor.Finish();
    editor.Finish();
    editor.Abort();
    EXPECT_EQ(controller.queuedRemovals, std::vector<INPUT_RESPONDER*>{&editor});
    EXPECT_TRUE(editor.IsFinished());

    ViewEditor detached;
    // Without a controller there is nowhere to queue the removal, hence the 0, but the editor
    // still counts as finished.
    EXPECT_EQ(detached.Finish(), 0);
    EXPECT_TRUE(detached.IsFinished());
}

TEST_F(EditorBaseTest, DefaultsConsumeNothing)
{
    EXPECT_EQ(editor.OnLocation({0, 0}, 1), 0);
    EXPECT_EQ(editor.OnTap({0, 0}, 1), 0);
    EXPECT_EQ(editor.HandleChar(u'a'), 0);
    EXPECT_EQ(editor.GetEditedObject(), nullptr);
    EXPECT_EQ(editor.GetKind(), EditorKind::Line);
    EXPECT_EQ(editor.SetMode(9), 0);
    EXPECT_EQ(editor.GetMode(), 9);
}

class HandleEditor : public SELECTION_EDITOR {
public:
    HandleEditor() : SELECTION_EDITOR(EditorKind::Line) {}
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
};

// With the whole line selected, its ends and its label shift by {1, 2} exactly once; a further
// move for each handle would carry them too far. With only the last handle selected, the end goes
// from {10, 0} to {11, 2} while the start and the label stay.
TEST(SelectionEditorTest, MoveSelectionMovesWholeObjectsOnceAndLoneHandlesAlone)
{
    for (const bool whole : {true, false}) {
        ToolStoreWorld w;
        auto* line = static_cast<LINE_CONTAINER*>(w.store.CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
        line->PointsRef()[0] = {0, 0};
        line->PointsRef()[1] = {10, 0};
        auto* label = static_cast<TEXT_CONTAINER*>(line->GetLabelAt(0));
        ASSERT_NE(label, nullptr);
        const Point2D labelAt = label->GetTextObject()->GetPosition();

        LLIST handles = line->GetHandles();
        if (whole) {
            line->SelectAllHandles();
        } else {
            // This list is a copy: emptying it leaves the line's own list intact, so its last
            // handle can still be fetched.
            handles.Clear();
            handles.AddTail(line->GetHandles().Last(), 0);
            line->SelectHandles(handles);
        }
        HandleEditor editor;
        editor.SetController(&w.controller);
        editor.SetController(&w.controller);
    editor.Activate(&w.component, &w.members);
        // SetHandles takes the entries over and leaves the caller's list empty.
        editor.SetHandles(handles);
        EXPECT_EQ(handles.Count(), 0u);
        editor.MoveSelection({1, 2});

        const Point2D first = whole ? Point2D{1, 2} : Point2D{0, 0};
        EXPECT_EQ(line->PointsRef()[0].x, first.x) << whole;
        EXPECT_EQ(line->PointsRef()[0].y, first.y) << whole;
        EXPECT_EQ(line->PointsRef()[1].x, 11) << whole;
        EXPECT_EQ(line->PointsRef()[1].y, 2) << whole;
        const Point2D labelNow = label->GetTextObject()->GetPosition();
        EXPECT_EQ(labelNow.x, labelAt.x + (whole ? 1 : 0)) << whole;
        editor.ClearHandles();
        EXPECT_TRUE(editor.SelectedHandles().empty());
    }
}

TEST(SelectionEditorTest, GrabHandleAtTakesTheFirstHandleWithinItsMarker)
{
    ToolStoreWorld w;
    w.screen.ZoomToFrame();
    Probe* near = w.AddProbe({5, 5});
    Probe* far = w.AddProbe({50, 50});
    HandleEditor editor;
    editor.SetController(&w.controller);
    editor.Activate(&w.component, &w.members);
    EXPECT_FALSE(editor.GrabHandleAt({5, 5})) << "nothing selected";
    LLIST handles;
    // The far handle goes in first, so the search has to pass one whose marker does not cover the
    // point.
    handles.AddTail(far->handle, 0);
    handles.AddTail(near->handle, 0);
    editor.SetHandles(handles);
    EXPECT_TRUE(editor.GrabHandleAt({5, 5}));
    EXPECT_EQ(editor.GrabbedHandle(), near->handle);
    EXPECT_FALSE(editor.GrabHandleAt({20, 20}));
    editor.ClearHandles();
    // Clearing the handles also lets go of the grabbed one, so the editor keeps no pointer to a
    // handle it no longer holds.
    EXPECT_EQ(editor.GrabbedHandle(), nullptr);
}

} // namespace
