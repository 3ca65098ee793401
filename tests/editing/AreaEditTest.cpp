/*
 * Draws and edits areas through typed keys and pen events and checks the resulting shapes, cursor
 * positions, questions and sounds. A drawing test calls StartArea, places corners with Type or
 * Tap, closes the outline and then looks the area up in the store. To edit a finished area, a test
 * creates an editor for it and pushes it, selecting corners beforehand where the edit concerns
 * them. Loops over cases share one store and controller, so they close editors, reset the cursor
 * or count areas to keep the passes apart. The turn record is tested alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editing/TurnRecord.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "objects/ObjectStub.h"
#include "objects/StorageRecord.h"
#include "tests/editing/AreaEditFixture.h"
#include "tests/editing/RecordingTools.h"

namespace {

// Written the way the fixture joins caption and text, so that a question can be compared as a
// whole.
const std::u16string Abandon = u"Abandon area?: Do you want to abandon drawing this area?";
const std::u16string Confirm = u"Confirm: Are you sure you want to delete?";

TEST_F(AreaEditTest, ARectangleTypedClosesIntoItsSize)
{
    struct Case {
        const char* name;
        std::u16string keys;
        // The box is left selected, with an editor open on it.
        std::int32_t depth;
    };
    // The first Enter places the start at (0, 0), 30→ moves the free end to (30, 0) and the next
    // Enter places it. A typed turn takes two Enters, one to finish the entry and one to place the
    // corner. Coming from the east, L90 and R270 both lead north.
    const Case cases[] = {
        {"four lengths, the last Enter on the first point", u"\r30→\r40↑\r30←\r40↓\r", 1},
        {"three lengths and auto-close", u"\r30→\r40↑\rA", 1},
        {"typed turns", u"\r30→\r40L90\r\r30L90\r\r40L90\r\r", 1},
        {"a right turn of 270 degrees", u"\r30→\r40R270\r\r30L90\r\rA", 1},
        {"typed box", u"30X40\r", 2},
    };
    // The areas of earlier passes stay in the store, so the expected number grows by one with each
    // case.
    std::size_t count = 0;
    for (const Case& c : cases) {
        // The previous case may have left an editor open and the cursor elsewhere; both are reset
        // so that each drawing starts from the same state.
        tools.RequestCloseEditors();
        tools.UpdateEditors();
        tools.MoveLocation({0, 0}, LocationSource::Set);
        sounds.clear();
        ASSERT_NE(StartArea(), nullptr);
        Type(c.keys);
        const std::vector<AREA_CONTAINER*> areas = Areas();
        ASSERT_EQ(areas.size(), ++count) << c.name;
        const AREA_SHAPE_OBJECT& shape = areas.back()->Member();
        EXPECT_TRUE(shape.IsClosed()) << c.name;
        EXPECT_EQ(shape.SegmentCount(), 4) << c.name;
        // 30 by 40 gives 1200, and twice 30 + 40 gives the perimeter of 140.
        EXPECT_NEAR(shape.GetMeasuredArea(), 1200.0, 1e-9) << c.name;
        EXPECT_NEAR(shape.GetPerimeter(), 140.0, 1e-9) << c.name;
        EXPECT_EQ(areas.back()->GetPage(), 1) << c.name;
        EXPECT_EQ(tools.GetEditorDepth(), c.depth) << c.name;
        EXPECT_EQ(tools.Cursor().GetCursorStyle(), 1) << c.name;
    }
    EXPECT_TRUE(questions.empty());
}

TEST_F(AreaEditTest, TapsWithGridSnappingCloseOnTheFirstPoint)
{
    settings.stylusDrawingInput = 1;
    settings.snapIncrementOn = 1;
    settings.snapIncrement = 10.0;
    settings.jumpToPob = 1;
    settings.jumpToPobDistance = 2.0;
    StartArea();
    for (const Point2D at : {Point2D{0.3, -0.2}, Point2D{29.6, 0.4}, Point2D{30.2, 39.7}, Point2D{0.4, 40.3},
             Point2D{0.1, 0.2}})
        Tap(at);
    const std::vector<AREA_CONTAINER*> areas = Areas();
    ASSERT_EQ(areas.size(), 1u);
    const AREA_SHAPE_OBJECT& shape = areas[0]->Member();
    ASSERT_TRUE(shape.IsClosed());
    // The grid starts at the first tap, which itself is not snapped. The second tap lies (29.3,
    // 0.6) from it, which rounds to (30, 0) and gives (30.3, -0.2). The last tap is (-0.2, 0.4)
    // away, rounds to no offset and so closes the outline.
    const std::vector<Point2D> expected{{0.3, -0.2}, {30.3, -0.2}, {30.3, 39.8}, {0.3, 39.8}};
    const std::vector<Point2D> vertices = Vertices(shape);
    ASSERT_EQ(vertices.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(vertices[k].x, expected[k].x, 1e-9) << k;
        EXPECT_NEAR(vertices[k].y, expected[k].y, 1e-9) << k;
    }
    EXPECT_NEAR(shape.GetMeasuredArea(), 1200.0, 1e-9);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
}

TEST_F(AreaEditTest, TapsAtTheShownPrecisionCloseWithoutAJumpDistance)
{
    // Taps at one place each; the press at (10, 0) adds no side, since it
    // would repeat the first vertex.
    settings.stylusDrawingInput = 1;
    // With one decimal shown, points less than 0.05 apart count as the same, so the last tap at
    // (0.04, 0.02) meets the start.
    settings.decimalPlaces = 1;
    StartArea();
    for (const Point2D at : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 5}, Point2D{0, 5}, Point2D{0.04, 0.02}})
        Tap(at);
    ASSERT_EQ(Areas().size(), 1u);
    EXPECT_EQ(Vertices(Areas()[0]->Member()), (std::vector<Point2D>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
    EXPECT_TRUE(Areas()[0]->Member().IsClosed());
}

TEST_F(AreaEditTest, ClosingNeedsThreeSidesAndTheMovingEndLandsOnceOnTheStart)
{
    AREA_EDIT* editor = StartArea();
    Type(u"\r10→\r");
    // One side is placed, and a closing side would run straight back over it. The refused key
    // leaves the drawing open, so the keys below go on from (10, 0).
    EXPECT_EQ(editor->HandleChar(u'A'), 0) << "two straight sides do not close";
    Type(u"5↑\r10←");
    sounds.clear();
    // No Enter followed 10←, so the same free end moves on from (0, 5) to (0, 0). It reaches the
    // start by typing alone, without a jump distance.
    Type(u"5↓");
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"Default.wav"})) << "the moving end is on the first point";
    Type(u"\r");
    EXPECT_EQ(tools.GetEditorDepth(), 1);

    // With the jump distance the pen's moving end lands on the start once,
    // follows the pen inside the zone, and lands again after leaving it.
    settings.stylusDrawingInput = 1;
    settings.jumpToPob = 1;
    settings.jumpToPobDistance = 2.0;
    tools.MoveLocation({0, 0}, LocationSource::Set);
    StartArea();
    for (const Point2D at : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 10}})
        Tap(at);
    Pen(PointerCode::Down, {5, 12});
    sounds.clear();
    // Both offsets, 1.0 and 1.5, are below the jump distance of 2, so the end is pulled onto the
    // start with one sound.
    Pen(PointerCode::Moved, {1.0, 1.5});
    EXPECT_EQ(Cursor(), (Point2D{0, 0}));
    EXPECT_EQ(sounds.size(), 1u);
    // Still inside the zone, but the jump has been used up and the end follows the pen. Otherwise
    // a corner close to the start could never be placed.
    Pen(PointerCode::Moved, {1.0, 1.0});
    EXPECT_EQ(Cursor(), (Point2D{1, 1}));
    // At 5 from the start the pen is outside the zone, which makes the next entry jump again.
    Pen(PointerCode::Moved, {5.0, 5.0});
    Pen(PointerCode::Moved, {0.5, 0.5});
    EXPECT_EQ(Cursor(), (Point2D{0, 0}));
    EXPECT_EQ(sounds.size(), 2u);
    Pen(PointerCode::Up, {0.5, 0.5});
    // Lifting the pen on the start closes the outline.
    ASSERT_EQ(Areas().size(), 2u);
    // The corner at (5, 12) was never placed: a triangle.
    EXPECT_NEAR(Areas().back()->Member().GetMeasuredArea(), 50.0, 1e-9);
}

TEST_F(AreaEditTest, DeleteTakesBackTheLastSideAndInsertPutsItBack)
{
    StartArea();
    Type(u"\r10→\r5↑\r3←");
    AREA_EDIT* editor = static_cast<AREA_EDIT*>(tools.Cursor().TopResponder());
    AREA_SHAPE_OBJECT* shape = static_cast<AREA_SHAPE_OBJECT*>(editor->GetEditedObject());
    // Two sides are placed and the third is the one still moving, which counts as a segment too.
    ASSERT_EQ(shape->SegmentCount(), 3);
    // The first Delete gives up the moving side's length and not a placed corner, so the count
    // stays at 3. The second one removes the side that ended at (10, 5).
    Type(u"\x7f");
    EXPECT_EQ(Cursor(), (Point2D{10, 5})) << "the moving end comes back to the last point";
    EXPECT_EQ(shape->SegmentCount(), 3);
    Type(u"\x7f");
    EXPECT_EQ(shape->SegmentCount(), 2);
    EXPECT_EQ(Cursor(), (Point2D{10, 0}));
    Type(u"\x1a");
    EXPECT_EQ(shape->SegmentCount(), 3);
    EXPECT_EQ(Cursor(), (Point2D{10, 5})) << "back where it was";

    // Placing a new point instead forgets the side taken back.
    Type(u"\x7f");
    // The new corner goes to (10, 2). Insert then has nothing to bring back, so the count and the
    // cursor stay as they are.
    Type(u"2↑\r");
    Type(u"\x1a");
    EXPECT_EQ(shape->SegmentCount(), 3);
    EXPECT_EQ(Cursor(), (Point2D{10, 2}));

    // Backspace edits the typed length only.
    Type(u"305\b↑");
    EXPECT_EQ(Cursor(), (Point2D{10, 32}));
    EXPECT_TRUE(questions.empty());
}

TEST_F(AreaEditTest, AbandoningIsAskedAndYesDeletesTheArea)
{
    struct Case {
        const char* name;
        std::u16string keys;
        MessageAnswer answer;
        bool abandoned;
    };
    // The last case presses Delete more often than there are sides to take back; still, exactly
    // one question may appear.
    const Case cases[] = {
        {"Esc, No", u"\r10→\r\x1b", MessageAnswer::No, false},
        {"Esc, Yes", u"\r10→\r\x1b", MessageAnswer::Yes, true},
        {"Delete without sides, Yes", u"\x7f", MessageAnswer::Yes, true},
        {"Delete of every side, then Yes", u"\r10→\r\x7f\x7f\x7f\x7f", MessageAnswer::Yes, true},
    };
    for (const Case& c : cases) {
        questions.clear();
        answers = {c.answer};
        AREA_EDIT* editor = StartArea();
        // Fetched before typing, because the editor is gone once the area is abandoned. The stub
        // remains readable, as deleting marks it and does not yet destroy it.
        OBJECTSTUB* stub = editor->BoundObject();
        Type(c.keys);
        EXPECT_EQ(questions, std::vector<std::u16string>{Abandon}) << c.name;
        EXPECT_EQ(stub->IsDeleted(), c.abandoned) << c.name;
        EXPECT_EQ(tools.GetEditorDepth(), c.abandoned ? 1 : 2) << c.name;
        // After No the editor is still open, so the drawing is abandoned here to let the next case
        // start with the base tool alone.
        if (!c.abandoned) {
            answers = {MessageAnswer::Yes};
            Type(u"\x1b");
        }
        EXPECT_EQ(tools.GetEditorDepth(), 1) << c.name;
    }
    EXPECT_TRUE(Areas().empty());
}

TEST_F(AreaEditTest, AReopenedAreaTakesAnotherSideAndStaysInEditMode)
{
    StartArea();
    Type(u"\r30→\r40↑\r30←\r40↓\r");
    AREA_CONTAINER* area = Areas().at(0);
    OBJECT_EDITOR* editor = tools.CreateEditor(EditorKind::Area, 0, area);
    ASSERT_NE(editor, nullptr);
    // Creating an editor does not make it the active one; it gets keys only after it is pushed.
    tools.PushEditor(editor);
    auto* areaEditor = static_cast<AREA_EDIT*>(editor);
    // Reopening takes the closing side away, leaving the outline to end at (0, 40) with (0, 0)
    // still its start.
    areaEditor->Reopen();
    EXPECT_EQ(areaEditor->GetEditState(), 2);
    EXPECT_EQ(Cursor(), (Point2D{0, 40})) << "drawing goes on from the last corner";
    // Two more corners out to the left, then back onto the start.
    Type(u"10←\r40↓\r");
    ASSERT_FALSE(area->Member().IsClosed());
    // The outline now runs through (-10, 40) and (-10, 0) back to (0, 0). The last side and the
    // first lie on one line there, so six sides become five, and the whole measures 40 by 40.
    Type(u"10→\r");
    EXPECT_TRUE(area->Member().IsClosed());
    EXPECT_EQ(area->Member().SegmentCount(), 5) << "the sides in line at the start become one";
    EXPECT_NEAR(area->Member().GetMeasuredArea(), 1600.0, 1e-9);
    // The edit state was 2 while drawing and returns to 0 on closing, but the editor is not taken
    // off as it is after a new area.
    EXPECT_EQ(areaEditor->GetEditState(), 0);
    EXPECT_EQ(areaEditor->GetMode(), 1);
    EXPECT_EQ(areaEditor->GetState(), AREA_EDIT::PromptMovePoint);
    EXPECT_EQ(tools.GetEditorDepth(), 2) << "the editor stays open";
}

TEST_F(AreaEditTest, InsertOnAClosedAreaAddsLinesFromAChosenCorner)
{
    StartArea();
    Type(u"\r10→\r10↑\r10←\rA");
    AREA_CONTAINER* area = Areas().at(0);
    LLIST out;
    // Side indexes count from 0, so 2 is the third corner. It is selected before the editor is
    // created on the area.
    area->SelectByHandle(area->FindHandleForSide(2), out); // the corner (10, 10)
    auto* editor = static_cast<AREA_EDIT*>(tools.CreateEditor(EditorKind::Area, 0, area));
    tools.PushEditor(editor);
    Type(u"\x1a");
    EXPECT_EQ(editor->GetEditState(), 1);
    EXPECT_EQ(editor->GetState(), AREA_EDIT::PromptChooseStart);
    // Insert first waits for a starting corner; the cursor has to stand on one when Enter is
    // pressed.
    tools.MoveLocation({10, 10}, LocationSource::Set);
    Type(u"\r");
    EXPECT_EQ(editor->GetEditState(), 2) << "drawing goes on from the chosen corner";
    // The new lines run over (10, 15) and (0, 15) to the existing corner (0, 10) and replace the
    // old top side. The added 10 by 5 strip raises the area from 100 to 150.
    Type(u"5↑\r10←\r5↓\r");
    EXPECT_TRUE(area->Member().IsClosed());
    EXPECT_EQ(area->Member().SegmentCount(), 5);
    EXPECT_NEAR(area->Member().GetMeasuredArea(), 150.0, 1e-9);
    EXPECT_EQ(editor->GetEditState(), 0);
    EXPECT_EQ(editor->GetState(), AREA_EDIT::PromptMovePoint);
}

TEST_F(AreaEditTest, AutoCloseCompletesARightAngleOnly)
{
    StartArea();
    // The two sides meet at a right angle in (10, 0), so the missing corner is (0, 5) and the
    // rectangle measures 10 by 5.
    Type(u"\r10→\r5↑\rA");
    EXPECT_EQ(Areas().back()->Member().SegmentCount(), 4) << "the fourth corner is added";
    EXPECT_NEAR(Areas().back()->Member().GetMeasuredArea(), 50.0, 1e-9);

    // Up and to the right from (10, 0) to (15, 5): a triangle.
    tools.MoveLocation({0, 0}, LocationSource::Set);
    StartArea();
    // The typed length is 5 times the square root of 2, so the diagonal key moves 5 along both
    // axes. Without a right angle the outline closes straight to the start: base 10, height 5,
    // area 25.
    Type(u"\r10→\r" + std::u16string(u"7.0710678118654755"));
    ui.OnKey(WM_KEYDOWN, VK_PRIOR);
    Type(u"\rA");
    EXPECT_EQ(Areas().back()->Member().SegmentCount(), 3);
    EXPECT_NEAR(Areas().back()->Member().GetMeasuredArea(), 25.0, 1e-9);
}

TEST_F(AreaEditTest, WithinJumpDistance)
{
    struct Case {
        std::int32_t decimals;
        bool jumpToPob;
        double distance;
        std::int32_t unit;
        Point2D a, b;
        bool useJumpDistance, within;
    };
    // Without the jump distance the limit is half of the last shown decimal, 0.05 for one decimal.
    // With it, x and y are compared separately: (1.9, -1.5) is within 2 although it is about 2.42
    // away in a straight line. In unit 1 the distance is in metres, so 1 reaches about 3.28 feet.
    const Case cases[] = {
        {1, false, 0, 0, {0, 0}, {0.04, 0}, false, true},
        {1, false, 0, 0, {0, 0}, {0.06, 0}, false, false},
        {0, false, 0, 0, {0, 0}, {0.04, 0}, false, true}, // 0 decimals read as 1
        {1, true, 2, 0, {0, 0}, {1.9, -1.5}, true, true},
        {1, true, 2, 0, {0, 0}, {2.2, 0}, true, false},
        {1, true, 2, 0, {0, 0}, {1.9, -1.5}, false, false},
        {1, true, 1, 1, {0, 0}, {3.2, 0}, true, true},
        {1, true, 1, 1, {0, 0}, {3.4, 0}, true, false},
    };
    AREA_EDIT* editor = StartArea();
    for (const Case& c : cases) {
        // All four settings are written for each case, so none carries over from the one before.
        settings.decimalPlaces = c.decimals;
        settings.jumpToPob = c.jumpToPob ? 1 : 0;
        settings.jumpToPobDistance = c.distance;
        settings.currentUnit = c.unit;
        EXPECT_EQ(editor->WithinJumpDistance(c.a, c.b, c.useJumpDistance), c.within) << c.b.x << " " << c.b.y;
    }
}

TEST(TurnRecordTest, FromGeometryEntriesAndTargets)
{
    TurnRecord record;
    EXPECT_EQ(record.angle, 90.0);
    // The side before pointing east, the current side north, 12 long.
    record.FromGeometry({0, 0}, {10, 0}, {10, 12}, 2, 1.0);
    EXPECT_EQ(record.turn, TurnRecord::Left);
    EXPECT_NEAR(record.angle, 90.0, 1e-12);
    EXPECT_NEAR(record.length, 12.0, 1e-12);
    // The side now points south, a right turn from east. The last argument converts the length, so
    // 12 feet become 3.6576 metres.
    record.FromGeometry({0, 0}, {10, 0}, {10, -12}, 2, METRES_PER_FOOT);
    EXPECT_EQ(record.turn, TurnRecord::Right);
    EXPECT_NEAR(record.angle, 90.0, 1e-12);
    EXPECT_NEAR(record.length, 12 * 0.3048, 1e-12);

    struct Entry {
        DistanceEntry entry;
        double length;
        std::int32_t turn;
        double angle;
    };
    // Angles above 180 become the shorter turn the other way: R270 is 90 to the left and L200 is
    // 160 to the right. Full circles are dropped, so 400 becomes 40. An angle of 0 leaves 90 in
    // place, and a letter other than L or R keeps the record's present direction, here right.
    const Entry entries[] = {
        {{10, u'R', 270}, 10, TurnRecord::Left, 90},
        {{12, u'L', 30}, 12, TurnRecord::Left, 30}, // a typed L turns left whatever the side does now
        {{12, u'l', 200}, 12, TurnRecord::Right, 160},
        {{8, u'r', 0}, 8, TurnRecord::Right, 90},
        {{0, u'R', 45}, 12 * 0.3048, TurnRecord::Right, 90}, // no length: nothing taken
        {{5, u'X', 400}, 5, TurnRecord::Right, 40},
    };
    for (const Entry& e : entries) {
        // Each entry works on its own copy, because entries with missing parts keep the values
        // already in the record.
        TurnRecord typed = record;
        typed.ApplyEntry(e.entry);
        EXPECT_NEAR(typed.length, e.length, 1e-12) << e.entry.first << char(e.entry.key) << e.entry.second;
        EXPECT_EQ(typed.turn, e.turn) << e.entry.first << char(e.entry.key) << e.entry.second;
        EXPECT_NEAR(typed.angle, e.angle, 1e-12) << e.entry.first << char(e.entry.key) << e.entry.second;
    }

    // Left of east is north, so 10 units from (10, 0) lead to (10, 10).
    TurnRecord left{10, TurnRecord::Left, 90};
    const Point2D up = left.TargetPoint({0, 0}, {10, 0}, 2, 1.0);
    EXPECT_NEAR(up.x, 10, 1e-9);
    EXPECT_NEAR(up.y, 10, 1e-9);
    // Here the factor goes the other way than in FromGeometry: the record's 1 metre becomes about
    // 3.28 feet on the drawing.
    TurnRecord right{1, TurnRecord::Right, 90};
    const Point2D down = right.TargetPoint({5, 5}, {5, 5}, 2, 3.28083989501312);
    EXPECT_NEAR(down.x, 5, 1e-9) << "no side before: from east";
    EXPECT_NEAR(down.y, 5 - 3.28083989501312, 1e-9);
}

TEST_F(AreaEditTest, TurnOpensOnTheDrawingAndMovesTheCursor)
{
    StartArea();
    Type(u"\r10→\r12↑");
    // The answer is set before the key, since the dialog runs and returns within the N keystroke.
    ui.answerTurn = {5, TurnRecord::Right, 90};
    Type(u"N");
    EXPECT_EQ(ui.shownTurn.turn, TurnRecord::Left);
    EXPECT_NEAR(ui.shownTurn.angle, 90, 1e-9);
    EXPECT_NEAR(ui.shownTurn.length, 12, 1e-9);
    // Right of east by 90: south, from the end of the side before.
    EXPECT_NEAR(Cursor().x, 10, 1e-9);
    EXPECT_NEAR(Cursor().y, -5, 1e-9);

    ui.ok = false;
    // R270 reaches the dialog as 90 to the left, with the typed 10 as its length in place of the
    // length of the side drawn.
    Type(u"10R270N");
    EXPECT_EQ(ui.shownTurn.turn, TurnRecord::Left) << "the typed entry fills the dialog";
    EXPECT_NEAR(ui.shownTurn.angle, 90, 1e-9);
    EXPECT_NEAR(ui.shownTurn.length, 10, 1e-9);
    EXPECT_NEAR(Cursor().y, -5, 1e-9) << "cancelled: nothing moves";
}

TEST_F(AreaEditTest, ArcPropertiesBendsTheLastSide)
{
    // These two settings supply the sweep and direction the dialog is shown; the answer below
    // differs from both, so the old values cannot be mistaken for the new.
    settings.defaultArcAngle = ANGLE_90;
    settings.arcDirection = -1;
    AREA_EDIT* editor = StartArea();
    // There is no Enter after the arrow, so it is the side still moving that gets bent.
    Type(u"\r10→");
    ui.answerArc = {1, ANGLE_180, 10, 1};
    Type(u"S");
    EXPECT_EQ(ui.shownArc.kind, 1);
    EXPECT_EQ(ui.shownArc.sweep, ANGLE_90);
    EXPECT_EQ(ui.shownArc.direction, -1);
    EXPECT_NEAR(ui.shownArc.length, 10, 1e-9);
    EXPECT_TRUE(ui.meterGiven);
    auto* shape = static_cast<AREA_SHAPE_OBJECT*>(editor->GetEditedObject());
    EXPECT_EQ(shape->GetSegmentAt(0)->GetGeometryKind(), dAREA2D_OBJECT::KIND_ARC);
    // An arc and its chord close.
    Type(u"\r10←\r");
    EXPECT_TRUE(shape->IsClosed() || Areas().at(0)->Member().IsClosed());
    // A sweep of 180 degrees over a chord of 10 is a half circle of radius 5, so its area is 25
    // times pi over 2, about 39.27.
    EXPECT_NEAR(Areas().at(0)->Member().GetMeasuredArea(), PI * 25 / 2, 1e-9);
}

TEST_F(AreaEditTest, DeletingSelectedCornersAsksOrOffersTheRun)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> corners; // handle indexes, 1-based
        MessageAnswer answer;
        std::int32_t editArea;
        std::int32_t sidesLeft; // -1: the whole area goes
        bool asked;
    };
    // A closed area needs three corners. Taking two of five leaves 3, while taking three would
    // leave 2, so the whole area is deleted. Neighbouring corners raise no question; the edit
    // dialog's result decides, where 7 deletes them and IDCANCEL keeps them.
    const Case cases[] = {
        {"two apart, Yes", {2, 4}, MessageAnswer::Yes, 0, 3, true},
        {"two apart, No", {2, 4}, MessageAnswer::No, 0, 5, true},
        {"three of five", {1, 3, 5}, MessageAnswer::Yes, 0, -1, true},
        {"a run, Delete", {2, 3}, MessageAnswer::No, 7, 3, false},
        {"a run, Cancel", {2, 3}, MessageAnswer::No, IDCANCEL, 5, false},
    };
    for (const Case& c : cases) {
        questions.clear();
        answers = {c.answer};
        ui.editArea = c.editArea;
        StartArea();
        // The corner at (5, 10) lies in the middle of the straight top side. It stays a corner of
        // its own, which gives the five sides the cases count on.
        Type(u"\r10→\r10↑\r5←\r5←\rA");
        AREA_CONTAINER* area = Areas().back();
        ASSERT_EQ(area->Member().SegmentCount(), 5) << c.name;
        LLIST out;
        for (const std::int32_t corner : c.corners)
            area->SelectByHandle(area->FindHandleForSide(corner - 1), out);
        auto* editor = static_cast<AREA_EDIT*>(tools.CreateEditor(EditorKind::Area, 0, area));
        tools.PushEditor(editor);
        // Looked up before the deletion, while the area is certain to be in the store.
        OBJECTSTUB* stub = store.FindWrapper(area);
        Type(u"\x7f");
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << c.name;
        if (c.sidesLeft < 0) {
            EXPECT_TRUE(stub->IsDeleted()) << c.name;
        } else {
            EXPECT_FALSE(stub->IsDeleted()) << c.name;
            EXPECT_EQ(area->Member().SegmentCount(), c.sidesLeft) << c.name;
        }
        tools.RequestCloseEditors();
        tools.UpdateEditors();
    }
}

TEST_F(AreaEditTest, ADraggedCornerThatWouldCrossGoesBack)
{
    settings.stylusDrawingInput = 1;
    StartArea();
    Type(u"\r10→\r10↑\r10←\rA");
    AREA_CONTAINER* area = Areas().at(0);
    LLIST out;
    area->SelectByHandle(area->FindHandleForSide(2), out); // the corner (10, 10)
    tools.PushEditor(tools.CreateEditor(EditorKind::Area, 0, area));
    Pen(PointerCode::Down, {10, 10});
    Pen(PointerCode::Moved, {12, 12});
    // With its corner at (12, 12) the outline (0, 0), (10, 0), (12, 12), (0, 10) measures 120, so
    // the figure follows the pen before it is lifted.
    EXPECT_NEAR(area->Member().GetMeasuredArea(), 120.0, 1e-9) << "measured while dragged";
    Pen(PointerCode::Up, {12, 12});
    EXPECT_EQ(*area->Member().GetSegmentAt(2)->Vertex(), (Point2D{12, 12}));

    // Across the far side: back where the drag began.
    Pen(PointerCode::Down, {12, 12});
    // From (10, 0) to (-5, 5) the side would cut through the left side at about (0, 3.33). The
    // corner returns to (12, 12), where this drag began, and not to its first place at (10, 10).
    Pen(PointerCode::Up, {-5, 5});
    EXPECT_EQ(*area->Member().GetSegmentAt(2)->Vertex(), (Point2D{12, 12}));
    EXPECT_NEAR(area->Member().GetMeasuredArea(), 120.0, 1e-9);
}

TEST_F(AreaEditTest, ATapNearTheStartReversesWhileStylusDrawingIsOff)
{
    StartArea();
    Type(u"\r10→\r10↑\r");
    sounds.clear();
    Tap({6, 0});
    EXPECT_TRUE(sounds.empty()) << "6 feet away: nothing";
    // The drawing ended at (10, 10). A tap close enough to the start turns the outline round, so
    // that the free end is now at (0, 0).
    Tap({4, 3});
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"Default.wav"}));
    EXPECT_EQ(Cursor(), (Point2D{0, 0})) << "drawing goes on from the former first point";
    // The new corner is (0, 10) and auto-close joins it to (10, 10), which completes the 10 by 10
    // square.
    Type(u"10↑\rA");
    ASSERT_EQ(Areas().size(), 1u);
    EXPECT_NEAR(Areas()[0]->Member().GetMeasuredArea(), 100.0, 1e-9);
    EXPECT_EQ(*Areas()[0]->Member().GetSegmentAt(0)->Vertex(), (Point2D{0, 0}))
        << "the point of beginning is where drawing began";
}

TEST_F(AreaEditTest, OtherAreasAreDrawnLightenedAndNeverStoredSo)
{
    settings.dimInactiveAreas = 1;
    AREA_CONTAINER* other = AddRectangleArea(store, 1, 5, 5, u"GBA1");
    // The pens get known colours first, so the lightened values below can be computed exactly.
    for (std::int32_t k = 0; k < other->Member().SegmentCount(); ++k) {
        PenStyle pen = *other->Member().GetSegmentAt(k)->GetPen();
        pen.red = 100;
        pen.green = 0;
        pen.blue = 255;
        other->Member().GetSegmentAt(k)->SetPen(pen);
    }
    ASSERT_FALSE(other->Member().DisplayOverride().enabled);
    StartArea();
    const AREA_SEGMENT* side = other->Member().GetSegmentAt(0);
    const PenStyle shown = side->DisplayPen();
    // Each channel moves 55 percent of the way to 255 and is cut to a whole number: 100 gives 185,
    // 0 gives 140, and 255 cannot get lighter.
    EXPECT_EQ(shown.red, 185);
    EXPECT_EQ(shown.green, 140);
    EXPECT_EQ(shown.blue, 255);
    EXPECT_EQ(side->GetPen()->red, 100) << "the side keeps its own pen";
    EXPECT_FLOAT_EQ(other->Member().DimAmount(), 0.55f);

    // Saved while drawing: the other area is stored as it is.
    LLIST during = store.SaveToRecords();
    ToolStoreWorld loaded;
    loaded.store.LoadFromRecords(during);
    LLIST reloaded;
    loaded.store.ListAreas(reloaded);
    bool found = false;
    for (void* item = reloaded.First(); item; item = reloaded.Next()) {
        const AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(item)->Member();
        // The area being drawn has no four sides yet, so the count is enough to pick out the other
        // one after loading.
        if (shape.SegmentCount() == 4) {
            found = true;
            EXPECT_EQ(shape.GetSegmentAt(0)->GetPen()->red, 100);
            EXPECT_EQ(shape.GetSegmentAt(0)->DisplayPen().green, 0);
        }
    }
    EXPECT_TRUE(found);

    Type(u"\r3→\r3↑\rA");
    // Closing the new area ends the dimming. The pen pointer's owner is unchanged, so the same
    // side can be asked again.
    EXPECT_EQ(side->DisplayPen().green, 0) << "its looks come back";
    EXPECT_EQ(other->Member().DimAmount(), 0.0f);

    // An editor closed without an ending of its own gives them back too.
    StartArea();
    EXPECT_EQ(side->DisplayPen().green, 140);
    // The editor is closed with nothing drawn. The looks must come back on this way out too, or
    // the other area would stay pale.
    tools.CloseEditors();
    tools.UpdateEditors();
    EXPECT_EQ(side->DisplayPen().green, 0);
    // The records belong to the caller and are released once the loaded store is no longer read.
    FreeRecordList(during);
}

TEST_F(AreaEditTest, AnAreaStartedOverAnotherContinuesFromItAndKeepsItDimmed)
{
    settings.dimInactiveAreas = 1;
    AREA_EDIT* outer = StartArea(u"GLA1");
    Type(u"\r20→\r");
    // Started while the first drawing is unfinished, the second editor goes on top of it and both
    // stay in progress.
    AREA_EDIT* inner = StartArea(u"GAR");
    ASSERT_NE(inner, outer);
    EXPECT_EQ(inner->GetMode(), 9);
    EXPECT_EQ(tools.AreaEditorsInProgress().size(), 2u);
    auto* outerShape = static_cast<AREA_SHAPE_OBJECT*>(outer->GetEditedObject());
    EXPECT_EQ(outerShape->DimLevel(), 1) << "the inner area dims the outer one";
    // The inner area starts where the cursor stands.
    Type(u"10↑\r10←\r");
    Type(u"A");
    EXPECT_EQ(tools.AreaEditorsInProgress().size(), 1u);
    EXPECT_EQ(outerShape->DimLevel(), 0);
    AREA_CONTAINER* innerArea = nullptr;
    for (AREA_CONTAINER* area : Areas()) {
        if (&area->Member() != outerShape)
            innerArea = area;
    }
    ASSERT_NE(innerArea, nullptr);
    EXPECT_NEAR(innerArea->Member().GetMeasuredArea(), 100.0, 1e-9);
    // The finished area now counts as another area for the outer editor, so it takes on one level
    // of dimming from it.
    EXPECT_EQ(innerArea->Member().DimLevel(), 1) << "stays lightened while the outer area is drawn";
    EXPECT_EQ(Cursor(), (Point2D{20, 0})) << "the cursor goes back to the outer area's moving end";
    // The outer drawing resumes at (20, 0) as if it had not been interrupted; its closing releases
    // the last level.
    Type(u"10↑\rA");
    EXPECT_EQ(innerArea->Member().DimLevel(), 0);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
}

// An import drops every area without sides, also the one an editor has just
// started and another editor keeps lightened: that editor's ending gives the
// areas still there their looks back and leaves the one destroyed alone.
TEST_F(AreaEditTest, AnAreaDestroyedWhileDimmedIsLeftAloneWhenTheDimmingEnds)
{
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the area over it closed", [this] { Type(u"10→\r10↑\rA"); }},
        {"the editors closed with the document", [this] {
             tools.CloseEditors();
             tools.UpdateEditors();
         }},
    };
    settings.dimInactiveAreas = 1;
    AREA_CONTAINER* other = AddRectangleArea(store, 1, 5, 5, u"GBA1");
    for (const Case& c : cases) {
        StartArea(u"GLA1");
        AREA_EDIT* over = StartArea(u"GAR");
        ASSERT_EQ(over->GetMode(), 9) << c.name;
        // The upper area gets a side and so survives the purge. The lower one has none and is the
        // one destroyed.
        Type(u"10↓\r");
        // Two open editors each add a level, so the finished area returns to its own looks only
        // after both have ended.
        EXPECT_EQ(other->Member().DimLevel(), 2) << c.name;
        // Marking alone would leave the object in memory; the purge destroys it while the upper
        // editor still has it among the areas it dimmed.
        store.MarkEmptyAreasDeleted();
        store.PurgeDeleted();
        c.end();
        // After the first ending the lower editor is still open, though its area is gone. Closing
        // it here must release its level on the other area without touching the destroyed one.
        tools.CloseEditors();
        tools.UpdateEditors();
        EXPECT_EQ(other->Member().DimLevel(), 0) << c.name;
        EXPECT_EQ(other->Member().DimAmount(), 0.0f) << c.name;
    }
}

} // namespace
