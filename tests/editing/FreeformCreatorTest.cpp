/*
 * Drives free form drawing as a user would, by typed text, pen events and tool commands, and
 * judges it mainly by the lines and arcs found in the store. The same command turns the mode on
 * and off, and the creator holds the capture while it is on. A segment is in the store while it is
 * still being placed, so tests that drop one purge deleted objects before counting. In typed text
 * \r places a point, \x1b drops the open segment, \x7f takes a line back and \x1a restores it.
 */
#include <gtest/gtest.h>

#include "editing/FreeformCreator.h"
#include "geometry/Angles.h"
#include "objects/ArcContainer.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "objects/StorageRecord.h"
#include "tests/editing/AreaEditFixture.h"
#include "tests/editing/RecordingTools.h"

// Stays outside the unnamed namespace: EXPECT_EQ compares inside gtest and finds the operator only
// through the namespace of PenStyle.
inline bool operator==(const PenStyle& a, const PenStyle& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.width == b.width && a.style == b.style;
}

namespace {

const PenStyle Blue{0, 0, 255, 0, 1, PenStyle::Solid};

class FreeformCreatorTest : public AreaEditTest {
protected:
    void SetUp() override
    {
        AreaEditTest::SetUp();
        settings.freeFormPen = Blue;
        settings.stylusDrawingInput = 1;
    }
    // The Free Form command, from the menu, its button or the F key.
    void FreeForm() { tools.Receive(0, 0, ToolCommand::FreeForm, 0); }
    FREEFORM_CREATOR* Creator() { return dynamic_cast<FREEFORM_CREATOR*>(tools.Cursor().TopResponder()); }

    // The lines and arcs of the document, in drawing order.
    std::vector<PEN_OBJECT*> Segments()
    {
        LLIST objects;
        store.ListObjects(objects);
        std::vector<PEN_OBJECT*> out;
        for (void* item = objects.First(); item; item = objects.Next()) {
            // The key belongs to the item just fetched. Items are untyped pointers, so they go
            // back to SELECTABLE_OBJECT before dynamic_cast can find the PEN_OBJECT in them.
            if (objects.CurrentKey() == ObjectType::Line || objects.CurrentKey() == ObjectType::Arc)
                out.push_back(dynamic_cast<PEN_OBJECT*>(static_cast<SELECTABLE_OBJECT*>(item)));
        }
        return out;
    }
    // Gives both kinds one form; for a line only start and end are filled in. The segment must be
    // an arc or a line, since any other object leaves the second cast null.
    static ArcRecord Ends(PEN_OBJECT* segment)
    {
        if (auto* arc = dynamic_cast<ARC_CONTAINER*>(segment))
            return *arc->ArcDataRef();
        auto* line = dynamic_cast<LINE_CONTAINER*>(segment);
        return ArcRecord{line->PointsRef()[0], line->PointsRef()[1]};
    }
    void ExpectLines(const std::vector<std::pair<Point2D, Point2D>>& expected, const char* what)
    {
        const std::vector<PEN_OBJECT*> segments = Segments();
        ASSERT_EQ(segments.size(), expected.size()) << what;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(segments[k]->GetTypeCode(), ObjectType::Line) << what << " " << k;
            EXPECT_EQ(Ends(segments[k]).start, expected[k].first) << what << " " << k;
            EXPECT_EQ(Ends(segments[k]).end, expected[k].second) << what << " " << k;
        }
    }
    void Drag(Point2D from, Point2D to)
    {
        Pen(PointerCode::Down, from);
        Pen(PointerCode::Moved, to);
        Pen(PointerCode::Up, to);
    }
    static bool IsRed(const PenStyle& pen) { return pen.red == 255 && pen.green == 0 && pen.blue == 0; }
};

TEST_F(FreeformCreatorTest, TheModeShowsOnTheCommandBarAndBlocksOtherTools)
{
    FreeForm();
    ASSERT_NE(Creator(), nullptr);
    EXPECT_EQ(ui.GetState().freeForm, 1);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), Creator());
    EXPECT_EQ(Creator()->GetState(), FREEFORM_CREATOR::PromptFirstPoint);
    tools.Receive(0, 0, ToolCommand::Line, 0);
    EXPECT_EQ(questions, std::vector<std::u16string>{u"Notice: Free Form is on. Tap the Free Form button to proceed."});
    FreeForm();
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(ui.GetState().freeForm, 0);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
}

TEST_F(FreeformCreatorTest, TheCursorAndEnterDrawAChainThatASecondEnterEnds)
{
    FreeForm();
    // Enter fixes {0, 0}, the cursor goes to {10, 0} and Enter places the first line; the same
    // again upwards places the second, from {10, 0} to {10, 5}.
    Type(u"\r10→\r5↑\r");
    ExpectLines({{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}}, "the chain");
    EXPECT_EQ(Creator()->GetState(), FREEFORM_CREATOR::PromptNextPoint);
    // The cursor has not moved since the last Enter, so a further segment would have no length,
    // and the chain ends.
    Type(u"\r");
    EXPECT_EQ(Creator()->GetState(), FREEFORM_CREATOR::PromptFirstPoint);
    Type(u"3→");
    EXPECT_EQ(Segments().size(), 2u) << "the chain has ended: moves draw nothing";
    Type(u"\r4↑\r");
    ExpectLines({{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{13, 5}, {13, 9}}}, "a new chain at the cursor");
}

TEST_F(FreeformCreatorTest, TheStylusDrawsEachSegmentRedUntilPlacedAndNeverStoresRed)
{
    FreeForm();
    Pen(PointerCode::Down, {0, 0});
    Pen(PointerCode::Moved, {6, 0});
    ASSERT_EQ(Segments().size(), 1u);
    // The pointer is used again after the release, so placing must finish this same object.
    PEN_OBJECT* first = Segments()[0];
    EXPECT_TRUE(IsRed(first->ShownPen())) << "red while placed";
    EXPECT_EQ(*first->GetPen(), Blue) << "its own pen stays";

    // Saved while placed: stored with its own pen.
    LLIST during = store.SaveToRecords();
    ToolStoreWorld loaded;
    loaded.store.LoadFromRecords(during);
    LLIST objects;
    loaded.store.ListObjects(objects);
    bool found = false;
    for (void* item = objects.First(); item; item = objects.Next()) {
        if (objects.CurrentKey() == ObjectType::Line) {
            found = true;
            EXPECT_EQ(*static_cast<LINE_CONTAINER*>(static_cast<SELECTABLE_OBJECT*>(item))->GetPen(), Blue);
        }
    }
    EXPECT_TRUE(found);
    // The records belong to the caller of SaveToRecords, and loading does not free them.
    FreeRecordList(during);

    // The release point counts, not the last move at {6, 0}: the line ends at {10, 0}.
    Pen(PointerCode::Up, {10, 0});
    EXPECT_EQ(first->ShownPen(), Blue) << "its own pen once placed";
    Tap({10, 5});
    ExpectLines({{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}}, "press, drag and release, then a tap");
    for (PEN_OBJECT* segment : Segments())
        EXPECT_EQ(segment->ShownPen(), Blue);

    // A tap on the last end ends the chain at its press; its release starts
    // a new segment there, which the next press places and whose release
    // on that end ends the chain once more.
    Tap({10, 5});
    Tap({14, 5});
    ExpectLines({{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{10, 5}, {14, 5}}}, "after the end tap");
    EXPECT_EQ(Creator()->GetState(), FREEFORM_CREATOR::PromptFirstPoint);
}

TEST_F(FreeformCreatorTest, ASegmentWithoutLengthNeverStays)
{
    FreeForm();
    Type(u"\r10→\r");
    // The open segment starts at the chain's end {10, 0}, not at the press, so the release there
    // leaves it without length and it is dropped.
    Drag({20, 20}, {10, 0});
    store.PurgeDeleted();
    ExpectLines({{{0, 0}, {10, 0}}}, "released on its own start");
    EXPECT_EQ(Creator()->GetState(), FREEFORM_CREATOR::PromptFirstPoint) << "the chain has ended";
}

TEST_F(FreeformCreatorTest, ArcPropertiesMakesTheNextSegmentAnArc)
{
    settings.defaultArcAngle = ANGLE_90;
    settings.arcDirection = -1;
    FreeForm();
    // The answer's direction is 1 where the setting is -1, so the arc shows which of the two was
    // used.
    ui.answerArc = {1, ANGLE_90, 0, 1};
    Type(u"S");
    EXPECT_EQ(ui.shownArc.kind, 1);
    EXPECT_EQ(ui.shownArc.sweep, ANGLE_90);
    EXPECT_EQ(ui.shownArc.direction, -1);
    EXPECT_FALSE(ui.meterGiven);
    // Each press starts the next segment from the last end.
    Drag({0, 0}, {10, 0});
    Drag({12, 3}, {10, 5});
    std::vector<PEN_OBJECT*> segments = Segments();
    ASSERT_EQ(segments.size(), 2u);
    ASSERT_EQ(segments[0]->GetTypeCode(), ObjectType::Arc);
    EXPECT_EQ(Ends(segments[0]).sweep, ANGLE_90);
    EXPECT_EQ(Ends(segments[0]).direction, 1);
    EXPECT_EQ(Ends(segments[0]).end, (Point2D{10, 0}));
    EXPECT_EQ(segments[1]->GetTypeCode(), ObjectType::Line) << "the following one is a line again";

    // On the segment being placed: it is made again as an arc.
    Pen(PointerCode::Down, {3, 3});
    // The open segment now runs from {10, 5} to {0, 5}, which is where the chord of 10 comes from.
    Pen(PointerCode::Moved, {0, 5});
    ui.answerArc = {1, ANGLE_180, 10, -1};
    Type(u"S");
    EXPECT_EQ(ui.shownArc.length, 10) << "its chord";
    Pen(PointerCode::Up, {0, 5});
    // Turning the open line into an arc puts another object in its place, so the list has to be
    // read again.
    segments = Segments();
    ASSERT_EQ(segments.size(), 3u);
    ASSERT_EQ(segments[2]->GetTypeCode(), ObjectType::Arc);
    EXPECT_EQ(Ends(segments[2]).start, (Point2D{10, 5}));
    EXPECT_EQ(Ends(segments[2]).end, (Point2D{0, 5}));
    EXPECT_EQ(Ends(segments[2]).sweep, ANGLE_180);
    EXPECT_EQ(segments[2]->ShownPen(), Blue);

    // Cancelled on a segment being placed: it is gone, and the chain goes on
    // from the end of the last one placed.
    Pen(PointerCode::Down, {1, 1});
    Pen(PointerCode::Moved, {0, 9});
    ui.ok = false;
    Type(u"S");
    store.PurgeDeleted();
    EXPECT_EQ(Segments().size(), 3u);
    Type(u"3→\r");
    EXPECT_EQ(Ends(Segments().back()).start, (Point2D{0, 5}));
}

TEST_F(FreeformCreatorTest, DeleteTakesTheLatestLinesOfThePageAndInsertPutsThemBack)
{
    // A line of the line tool, and one on another page that must stay.
    auto* other = static_cast<LINE_CONTAINER*>(store.CreateObject(ObjectType::Line, 2, nullptr)->GetObject());
    other->SetPoints({50, 50}, {60, 50});
    auto* drawn = static_cast<LINE_CONTAINER*>(store.CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
    drawn->SetPoints({-5, 0}, {0, 0});
    FreeForm();
    Type(u"\r10→\r5↑\r");
    Type(u"\x7f");
    EXPECT_EQ(Cursor(), (Point2D{10, 0})) << "at the start of the line taken";
    // Two lines are left on page 1, the creator's first and the line tool's; the third press finds
    // nothing to take.
    Type(u"\x7f\x7f\x7f");
    EXPECT_EQ(Segments().size(), 1u) << "the other page's line stays";
    EXPECT_EQ(Segments()[0], other);
    // Lines come back in the reverse order of their taking, with the cursor at the end of the one
    // restored: first {-5, 0} to {0, 0}, then {0, 0} to {10, 0}. The line up to {10, 5} is still
    // held back.
    Type(u"\x1a");
    EXPECT_EQ(Cursor(), (Point2D{0, 0}));
    Type(u"\x1a");
    EXPECT_EQ(Cursor(), (Point2D{10, 0}));
    const std::vector<PEN_OBJECT*> back = Segments();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(Ends(back[1]).start, (Point2D{-5, 0}));
    EXPECT_EQ(Ends(back[2]).end, (Point2D{10, 0}));

    // Drawing on forgets the most recently taken one.
    Type(u"2↓\r3→\r\x1a");
    // The new line from {10, -2} to {13, -2} makes four; the last key restores nothing, or there
    // would be five.
    EXPECT_EQ(Segments().size(), 4u);
}

TEST_F(FreeformCreatorTest, EscAndFreeFormDropTheSegmentBeingPlaced)
{
    FreeForm();
    Type(u"\r10→\r5↑");
    // Two already, because the segment from {10, 0} to {10, 5} is stored before it is placed.
    ASSERT_EQ(Segments().size(), 2u);
    Type(u"\x1b");
    store.PurgeDeleted();
    EXPECT_EQ(Segments().size(), 1u);
    EXPECT_EQ(Cursor(), (Point2D{10, 0})) << "back at the start of the segment dropped";
    EXPECT_EQ(Creator()->GetState(), FREEFORM_CREATOR::PromptFirstPoint);
    EXPECT_EQ(ui.GetState().freeForm, 1) << "the mode stays on";

    Type(u"\r3↑");
    ASSERT_EQ(Segments().size(), 2u);
    FreeForm();
    store.PurgeDeleted();
    EXPECT_EQ(Segments().size(), 1u);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(ui.GetState().freeForm, 0);
    tools.Receive(0, 0, ToolCommand::Line, 0);
    EXPECT_TRUE(questions.empty()) << "other tools start again";
}

TEST_F(FreeformCreatorTest, OverAnAreaBeingDrawnTheAreaTakesOverAgainAfterwards)
{
    AREA_EDIT* area = StartArea();
    Type(u"\r10→\r");
    FreeForm();
    ASSERT_NE(Creator(), nullptr);
    // Leaves the cursor at {13, 5}, away from the area's moving end {10, 0}.
    Type(u"5↑\r3→\r");
    FreeForm();
    EXPECT_EQ(tools.Cursor().TopResponder(), area);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), area) << "the area keeps its capture";
    EXPECT_EQ(Cursor(), area->MovingEnd()) << "the cursor is back on the area's moving end";
    EXPECT_EQ(tools.Cursor().GetCursorStyle(), 0);
    // From {10, 0} this adds {10, 10} and {0, 10}, a square of 100, which comes out only if the
    // cursor went back to {10, 0}.
    Type(u"10↑\r10←\rA");
    ASSERT_EQ(Areas().size(), 1u);
    EXPECT_NEAR(Areas()[0]->Member().GetMeasuredArea(), 100.0, 1e-9);
}

TEST_F(FreeformCreatorTest, MovingTheWholeDrawingKeepsTheChainJoined)
{
    FreeForm();
    Type(u"\r10→\r");
    // Both calls are needed: the first shifts the stored segments, the second the cursor and, by
    // its source, the end that the chain goes on from. That end goes from {10, 0} to {13, 4}.
    store.MoveObjects(3, 4);
    tools.MoveLocation({Cursor().x + 3, Cursor().y + 4}, LocationSource::DrawingMoved);
    Type(u"5↑\r");
    ExpectLines({{{3, 4}, {13, 4}}, {{13, 4}, {13, 9}}}, "after the move");
}

} // namespace
