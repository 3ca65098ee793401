/*
 * Drives the base tool with pen, key and command input and checks what it leaves behind: selected
 * handles, mode, prompt, the page of the selection band, the number of open editors and the view's
 * zoom. Every test gets a fresh world, and objects sit at offsets from the middle of the page, so
 * an expected coordinate is that middle plus a small sum. An editor depth of 1 means the base tool
 * stands alone, and each selected object adds an editor on top of it. Press, move and release must
 * come in that order, since one gesture spans all three and the helpers refresh the editors after
 * each event.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "objects/TextContainer.h"
#include "tests/editing/BaseToolFixture.h"

namespace {

// World y grows upwards, so a positive dy lies higher on the page.
Point2D Plus(Point2D p, double dx, double dy)
{
    return {p.x + dx, p.y + dy};
}

class BaseTool : public BaseToolTest {
protected:
    void SetUp() override
    {
        BaseToolTest::SetUp();
        // Read once, before any test zooms or pans, so it stays a fixed world point even when the
        // view's own middle moves away from it.
        screen.GetFrameCenter(o);
        // Nothing moves the drawing behind the tests' backs.
        Settings().autoScale = Settings().autoCenter = Settings().autoExpand = 0;
    }
    std::u16string Prompt() { return Base().Text(); }

    // The middle of the page; the objects are placed around it.
    Point2D o;
};

TEST_F(BaseTool, ATapSelectsTheObjectUnderItAndATapOnEmptySpaceDeselects)
{
    LINE_CONTAINER* line = AddLine(o, Plus(o, 10, 0));
    EXPECT_EQ(Base().GetMode(), BaseMode::Select);
    EXPECT_EQ(Prompt(), u"Draw or select an object.");
    // Half a unit above the line, so the hit relies on the pick's reach and not on an exact point.
    Tap(Plus(o, 5, 0.5));
    EXPECT_TRUE(WhollySelected(line));
    ASSERT_EQ(Depth(), 2);
    EXPECT_EQ(Cursor().TopResponder()->GetKind(), EditorKind::Line);
    // A finished tap must leave nothing behind: the input is given back and the band returns to
    // the hidden page.
    EXPECT_EQ(Cursor().CapturedResponder(), nullptr);
    EXPECT_EQ(Base().SelectRect().GetPage(), HiddenPage);

    // Twenty units off is beyond the pick's reach. The line's editor closes along with its
    // selection, which brings the depth back to 1.
    Tap(Plus(o, 5, 20));
    EXPECT_FALSE(Selected(line));
    EXPECT_EQ(Depth(), 1);
}

TEST_F(BaseTool, CtrlTapAddsToTheSelectionAndTakesOut)
{
    LINE_CONTAINER* first = AddLine(o, Plus(o, 10, 0));
    LINE_CONTAINER* second = AddLine(Plus(o, 0, 8), Plus(o, 10, 8));
    Tap(Plus(o, 5, 0));
    // Ctrl stays down for the rest of the test, so the tap on the second line adds it and the
    // later tap on the first takes just that one out.
    SetCtrl(true);
    Tap(Plus(o, 5, 8));
    EXPECT_TRUE(WhollySelected(first));
    EXPECT_TRUE(WhollySelected(second));
    EXPECT_EQ(Depth(), 3);
    Tap(Plus(o, 5, 0));
    EXPECT_FALSE(Selected(first));
    EXPECT_TRUE(WhollySelected(second));
    EXPECT_EQ(Depth(), 2);
}

TEST_F(BaseTool, ADragShorterThanThreeUnitsIsATapHalfWayAcrossAtThePressHeight)
{
    struct Case {
        double dragged;
        bool selected;
    };
    // The line lies a unit below the press: in reach of a tap, outside a
    // band of no height.
    const Case cases[] = {{2.99, true}, {3.0, false}};
    // Each case works 20 units above the last, so a line from an earlier case is never in reach.
    // With 2.99 dragged, the tap falls at x = 0.5 + 1.495 = 1.995, one unit above the line, and
    // hits it. With 3.0 the gesture is a box of zero height at y + 1, which holds neither end of
    // the line.
    double y = 0;
    for (const Case& c : cases) {
        LINE_CONTAINER* line = AddLine(Plus(o, 0, y), Plus(o, 10, y));
        Drag(Plus(o, 0.5, y + 1), Plus(o, 0.5 + c.dragged, y + 1));
        EXPECT_EQ(Selected(line), c.selected) << c.dragged;
        y += 20;
    }
}

TEST_F(BaseTool, ABoxSelectsTheHandlesInsideAndCtrlTogglesThem)
{
    // The first box runs from (0, 0) to (6, 5). It holds both ends of this line and the area's
    // lower left corner at (2, 3), but not the line at height 9.
    LINE_CONTAINER* inside = AddLine(Plus(o, 1, 1), Plus(o, 4, 1));
    AREA_CONTAINER* across = AddArea(Plus(o, 2, 3), 20, 10);
    LINE_CONTAINER* outside = AddLine(Plus(o, 1, 9), Plus(o, 4, 9));
    Pen(PointerCode::Down, o);
    Pen(PointerCode::Moved, Plus(o, 5, 2));
    // The band follows the stylus, drawn dashed in the selection pass.
    EXPECT_EQ(Prompt(), u"Drag the box over your selection.");
    // Checked before the release, because the band is visible only while the drag lasts.
    EXPECT_EQ(Base().SelectRect().GetPage(), 1);
    Pen(PointerCode::Moved, Plus(o, 6, 5));
    Pen(PointerCode::Up, Plus(o, 6, 5));
    EXPECT_TRUE(WhollySelected(inside));
    EXPECT_EQ(across->GetSelectedHandles().Count(), 1u) << "one corner inside";
    EXPECT_FALSE(Selected(outside));
    EXPECT_EQ(Base().SelectRect().GetPage(), HiddenPage);
    EXPECT_EQ(Prompt(), u"Draw or select an object.");

    SetCtrl(true);
    // This box reaches height 10, so it covers the handles already selected as well as the line at
    // 9. Each handle inside flips: the first line and the corner go out, the last line comes in.
    // The area's upper left corner at (2, 13) is outside and stays unselected.
    Drag(Plus(o, 0, 0.5), Plus(o, 6, 10));
    EXPECT_FALSE(Selected(inside));
    EXPECT_FALSE(Selected(across));
    EXPECT_TRUE(WhollySelected(outside));
}

TEST_F(BaseTool, MoveSelectionGrabsWithThePressMovesWithTheDragAndEndsWithTheRelease)
{
    LINE_CONTAINER* first = AddLine(o, Plus(o, 10, 0));
    LINE_CONTAINER* second = AddLine(Plus(o, 0, 5), Plus(o, 10, 5));
    LINE_CONTAINER* other = AddLine(Plus(o, 0, 30), Plus(o, 10, 30));
    // The box takes both ends of the two lower lines and leaves the one at height 30 as a witness
    // that unselected objects stay put.
    Drag(Plus(o, -1, -1), Plus(o, 11, 6));
    ASSERT_EQ(Depth(), 3);
    // Parks the cursor elsewhere first, so finding it on the reference point afterwards shows that
    // the key put it there.
    Cursor().SetLocation(Plus(o, -20, -20), LocationSource::Set);

    Key(u'M');
    EXPECT_EQ(Base().GetMode(), BaseMode::MoveSelection);
    EXPECT_EQ(Prompt(), u"Place the object.");
    // The cursor stands on the first object's reference point.
    EXPECT_EQ(Cursor().GetLocation()->x, o.x);
    EXPECT_EQ(Cursor().GetLocation()->y, o.y);
    // The press brings the selection to the stylus, the drag carries it.
    const Point2D grab = Plus(o, 20, 20);
    Pen(PointerCode::Down, grab);
    EXPECT_EQ(first->PointsRef()[0].x, grab.x);
    Pen(PointerCode::Moved, Plus(grab, 1, 2));
    Pen(PointerCode::Up, Plus(grab, 1, 2));
    // The press shifts everything by (20, 20) and the drag by another (1, 2), so each point moves
    // by (21, 22). The second line's far end goes from (10, 5) to (31, 27).
    EXPECT_EQ(first->PointsRef()[0].x, o.x + 21);
    EXPECT_EQ(first->PointsRef()[0].y, o.y + 22);
    EXPECT_EQ(second->PointsRef()[1].x, o.x + 31);
    EXPECT_EQ(second->PointsRef()[1].y, o.y + 27);
    EXPECT_EQ(other->PointsRef()[0].y, o.y + 30);
    EXPECT_EQ(Base().GetMode(), BaseMode::Select);
    EXPECT_EQ(Cursor().CapturedResponder(), nullptr);
    EXPECT_FALSE(Cursor().IsMovingSelection());
    EXPECT_EQ(Depth(), 3) << "the selection stays";

    // Placed as a clone is: the selection goes when it is down.
    Cursor().StartBaseMove();
    // A tap has no travel, so the press alone carries the line from (21, 22) to (40, 40).
    Tap(Plus(o, 40, 40));
    EXPECT_EQ(first->PointsRef()[0].x, o.x + 40);
    EXPECT_FALSE(Selected(first));
    EXPECT_EQ(Depth(), 1);
}

TEST_F(BaseTool, MoveWithNothingSelectedMovesTheDrawing)
{
    LINE_CONTAINER* line = AddLine(o, Plus(o, 10, 0));
    // The same letter as for moving a selection; with nothing selected it grabs the whole drawing
    // instead. Upper and lower case both work.
    Key(u'm');
    EXPECT_EQ(Base().GetMode(), BaseMode::MoveDrawing);
    EXPECT_EQ(Prompt(), u"Grab a position to start moving.");
    Drag(o, Plus(o, 4, 3));
    // The objects' own coordinates change here, unlike in a pan, which is why the document counts
    // as modified.
    EXPECT_EQ(line->PointsRef()[0].x, o.x + 4);
    EXPECT_EQ(line->PointsRef()[1].y, o.y + 3);
    EXPECT_EQ(Base().GetMode(), BaseMode::Select);
    EXPECT_TRUE(world->IsModified());

    Command(BaseCommand::MoveDrawing);
    EXPECT_EQ(Base().GetMode(), BaseMode::MoveDrawing);
}

TEST_F(BaseTool, ZoomWindowTakesTheBoxWidenedToTheViewsShape)
{
    Key(u'z');
    EXPECT_EQ(Base().GetMode(), BaseMode::ZoomWindow);
    EXPECT_EQ(Prompt(), u"Select a window to zoom in on.");
    // No height at the document's decimals: nothing is zoomed.
    double before = 0;
    screen.GetZoom(before);
    Drag(o, Plus(o, 20, 0.001));
    double zoom = 0;
    screen.GetZoom(zoom);
    EXPECT_EQ(zoom, before);
    // A refused zoom still ends the mode, so the user is not left in it.
    EXPECT_EQ(Base().GetMode(), BaseMode::Select);

    Command(BaseCommand::ZoomWindow);
    Drag(o, Plus(o, 20, 10));
    // 20 by 10 in a square view: 20 by 20 about the box's middle.
    WorldRect shown;
    screen.GetViewRect(shown);
    // The view is 240 by 240 pixels, so the box's height grows from 10 to 20 about its middle at
    // o.y + 5, giving o.y - 5 to o.y + 15. The width already fits and keeps its edges.
    EXPECT_NEAR(shown.left, o.x, 1e-9);
    EXPECT_NEAR(shown.right, o.x + 20, 1e-9);
    EXPECT_NEAR(shown.bottom, o.y - 5, 1e-9);
    EXPECT_NEAR(shown.top, o.y + 15, 1e-9);
    EXPECT_EQ(Base().GetMode(), BaseMode::Select);
    EXPECT_EQ(Base().SelectRect().GetPage(), HiddenPage);
}

TEST_F(BaseTool, PanKeepsTheGrabbedPointUnderTheStylus)
{
    // Zooms in first, so the pan is checked at a scale other than the starting one.
    Key(u'+');
    Command(BaseCommand::Pan);
    EXPECT_EQ(Base().GetMode(), BaseMode::Pan);
    Point2D grabbed;
    // The world point under the press pixel is noted before the pan. Afterwards the release pixel,
    // ten to the right, must map to that same point.
    screen.ScreenToWorldPoint(grabbed, {100, 100});
    // Ten pixels to the right, through the input router as the view hands
    // the stylus on.
    ui.OnMouse(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 100));
    ui.OnMouse(WM_MOUSEMOVE, 0, MAKELPARAM(110, 100));
    ui.OnMouse(WM_LBUTTONUP, 0, MAKELPARAM(110, 100));
    Point2D under;
    screen.ScreenToWorldPoint(under, {110, 100});
    EXPECT_NEAR(under.x, grabbed.x, 1e-9);
    EXPECT_NEAR(under.y, grabbed.y, 1e-9);
    EXPECT_NEAR(Cursor().GetLocation()->x, grabbed.x, 1e-9);
    EXPECT_EQ(Base().GetMode(), BaseMode::Select);
}

TEST_F(BaseTool, LettersZoomAndHandToolsOn)
{
    double base = 0;
    screen.GetZoom(base);
    // The zoom value falls as the view closes in: from 1, two plus signs give 0.5 and 0.25, and
    // the minus doubles it to 0.5 again. HandleChar is called directly because Key drops its
    // result.
    EXPECT_EQ(Base().HandleChar(u'+'), 1);
    EXPECT_EQ(Base().HandleChar(u'+'), 1);
    EXPECT_EQ(Base().HandleChar(u'-'), 1);
    double zoom = 0;
    screen.GetZoom(zoom);
    EXPECT_DOUBLE_EQ(zoom, base * 0.5);

    // Letters that hand on to a dialog or another tool return 0, where the zoom letters return 1.
    EXPECT_EQ(Base().HandleChar(u't'), 0);
    EXPECT_EQ(ui.sketchDialogs, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(Base().HandleChar(u'S'), 0);
    ASSERT_EQ(Depth(), 2);
    EXPECT_EQ(Cursor().TopResponder()->GetKind(), EditorKind::Arc);
}

TEST_F(BaseTool, ViewCommandsWaitWhileTheToolHoldsTheInput)
{
    AddLine(o, Plus(o, 10, 0));
    Tap(Plus(o, 5, 0));
    Key(u'M');
    // The tool holds the input from the key on, before any press. Until the move ends, view
    // commands and a second M leave the mode as it is.
    ASSERT_EQ(Cursor().CapturedResponder(), &Base());
    for (const std::int32_t code : {BaseCommand::ZoomWindow, BaseCommand::Pan, BaseCommand::MoveDrawing})
        Command(code);
    Key(u'M');
    EXPECT_EQ(Base().GetMode(), BaseMode::MoveSelection);
    EXPECT_EQ(Base().Cancel(), 1);
}

TEST_F(BaseTool, APressOnAMarkerSelectsNothingAndGivesTheInputBack)
{
    Settings().showTextMarkers = 1;
    auto* text = static_cast<TEXT_CONTAINER*>(Store().CreateObject(ObjectType::Text, 1, nullptr)->GetObject());
    text->GetTextObject()->SetText(u"Porch");
    text->GetTextObject()->SetPosition(o);
    FontRecord font{};
    font.height = -36;
    text->SetFont(font);
    text->ShowMarker();
    WorldRect bounds;
    text->GetBounds(bounds);
    // The middle of the text's bounds counts as a press on its marker.
    const Point2D on{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    Pen(PointerCode::Down, on);
    EXPECT_FALSE(text->IsMarkerShown());
    // The press was used up by hiding the marker, so the movement after it must neither open a
    // band nor select the text.
    Pen(PointerCode::Moved, Plus(on, 20, 20));
    Pen(PointerCode::Up, Plus(on, 20, 20));
    EXPECT_FALSE(Selected(text));
    EXPECT_EQ(Base().SelectRect().GetPage(), HiddenPage);
    EXPECT_EQ(Cursor().CapturedResponder(), nullptr);
    // The next press shows the marker again and selects as usual.
    Tap(Plus(on, 0, 40));
    EXPECT_TRUE(text->IsMarkerShown());
}

TEST_F(BaseTool, NSendsTheCursorAlongTheHeadingChosenInTheTurnDialog)
{
    struct Case {
        const char* name;
        std::u16string typed;
        std::int32_t unit;
        std::int32_t answer;
        double angle; // as the user leaves it
        Point2D moved;
    };
    // Angles run from the positive x axis, to the left anticlockwise and to the right clockwise:
    // 12 right at 30 degrees gives (12 cos 30, -12 sin 30) = (10.39, -6). Two metres give 6.5617,
    // or 3.28085 world units a metre. The tolerance of 1e-9 holds the code to that exact factor.
    const Case cases[] = {
        {"12 to the right at 30 degrees", u"12R", 0, 1, 30, {12 * std::sqrt(3.0) / 2, -6}},
        {"12 to the left at 90 degrees", u"12L", 0, 1, 90, {0, 12}},
        {"2 metres east", u"2", 1, 1, 0, {6.5617, 0}},
        {"cancelled", u"12R", 0, 0, 30, {0, 0}},
    };
    for (const Case& c : cases) {
        Settings().currentUnit = c.unit;
        // The typed entry, the recorded dialogs and the cursor outlive a case, so each one resets
        // all three.
        Cursor().Entry().Clear();
        for (const char16_t key : c.typed)
            Cursor().Entry().HandleKey(key);
        ui.shownTurns.clear();
        ui.turn = [&c](TurnRecord& record) {
            // The angle is written even when the dialog is cancelled, so it is the answer of 0
            // alone that keeps the cursor in place.
            record.angle = c.angle;
            return c.answer;
        };
        Cursor().SetLocation(o, LocationSource::Set);
        Key(u'n');
        ASSERT_EQ(ui.shownTurns.size(), 1u) << c.name;
        // The fixture copies the record before the answer changes it, so this is the angle the
        // dialog opens with.
        EXPECT_EQ(ui.shownTurns[0].angle, 90.0) << c.name;
        EXPECT_NEAR(Cursor().GetLocation()->x, o.x + c.moved.x, 1e-9) << c.name;
        EXPECT_NEAR(Cursor().GetLocation()->y, o.y + c.moved.y, 1e-9) << c.name;
    }
    // What is left is the last case, the cancelled 12R: the entry is split into length and side
    // before the dialog is shown.
    EXPECT_EQ(ui.shownTurns[0].length, 12.0);
    EXPECT_EQ(ui.shownTurns[0].turn, TurnRecord::Right);
}

} // namespace
