// The editor base's view services on a real document root: the drawing
// moves (and the cursor with it) so that what was drawn stays in view.
#include "data/SketchSettings.h"
#include "editing/ObjectEditor.h"
#include "geometry/RectGeometry.h"
#include "tests/document/WorldFixture.h"

namespace {

class PlainEditor : public OBJECT_EDITOR {
public:
    PlainEditor() : OBJECT_EDITOR(EditorKind::Area) {}
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
};

class EditorViewTest : public WorldTest {
protected:
    // The settings pointer reaches into the world's own members, the same ones the editor is
    // activated with, so a test changes what the editor reads. The cursor starts at {0, 0}, which
    // lets Moved read its later location as the distance moved.
    void SetUp() override
    {
        WorldTest::SetUp();
        WORLD& world = MakeAttachedWorld();
        settings = world.Members()->settings;
        settings->autoScale = settings->autoCenter = settings->autoExpand = 1;
        settings->autoScaleMargin = 4.0;
        editor.Activate(&block, world.Members());
        Controller().location = {0, 0};
    }

    Point2D FrameCentre()
    {
        Point2D c;
        screen.GetFrameCenter(c);
        return c;
    }
    // How far the drawing (and with it the cursor) was moved.
    Point2D Moved() { return Controller().location; }

    SKETCH_SETTINGS* settings = nullptr;
    PlainEditor editor;
};

// The rectangle's middle is {5, 5}, so the drawing moves by the frame centre less 5 both ways.
TEST_F(EditorViewTest, AutoCenterPutsTheRectanglesMiddleOnTheFrames)
{
    const Point2D c = FrameCentre();
    EXPECT_EQ(editor.AutoCenter({10, 0, 0, 10}), 1);
    EXPECT_DOUBLE_EQ(Moved().x, c.x - 5);
    EXPECT_DOUBLE_EQ(Moved().y, c.y - 5);
    EXPECT_EQ(Controller().moveSources.back(), -3);
}

TEST_F(EditorViewTest, AutoScaleFitsTheFrameAndKeepsItsCentre)
{
    const Point2D before = FrameCentre();
    WorldRect frame;
    screen.GetFrameRect(frame);
    // Reaches to three times the frame's top and right, so the frame has to grow to hold it.
    const WorldRect huge{frame.top * 3, frame.left, frame.bottom, frame.right * 3};
    EXPECT_EQ(editor.AutoScale(huge), 1);
    const Point2D after = FrameCentre();
    EXPECT_GT(after.x, before.x) << "the frame grew";
    EXPECT_DOUBLE_EQ(Moved().x, after.x - before.x);
    EXPECT_DOUBLE_EQ(Moved().y, after.y - before.y);

    Controller().moveSources.clear();
    // Top and bottom are both 5, so there is no height to scale to: the call gives 0 and moves
    // nothing.
    EXPECT_EQ(editor.AutoScale({5, 5, 5, 9}), 0) << "no height";
    EXPECT_TRUE(Controller().moveSources.empty());
}

TEST_F(EditorViewTest, AutoExpandTakesInTheRectangleWithItsMargin)
{
    WorldRect united;
    screen.GetFrameRect(united);
    // Lies wholly outside the frame, 10 to 30 beyond its right edge and 40 to 50 above its top.
    const WorldRect far{united.top + 50, united.right + 10, united.top + 40, united.right + 30};
    ExtendRectByRect(united, far, settings->autoScaleMargin);
    EXPECT_EQ(editor.AutoExpand(far), 1);
    WorldRect frame;
    screen.GetFrameRect(frame);
    // These are lower bounds: the new frame must hold the union but need not match its shape.
    EXPECT_GE(frame.right - frame.left, united.right - united.left);
    EXPECT_GE(frame.top - frame.bottom, united.top - united.bottom);
    const Point2D c = FrameCentre();
    EXPECT_DOUBLE_EQ(Moved().x, c.x - (united.left + united.right) / 2);
    EXPECT_DOUBLE_EQ(Moved().y, c.y - (united.top + united.bottom) / 2);
}

} // namespace
