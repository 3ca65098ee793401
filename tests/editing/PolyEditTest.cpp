/*
 * Checks the poly-line editor by typing keys and reading back what it drew, which the store keeps
 * as an area object that reports IsPolyline. StartPolyline opens the editor through the
 * controller's menu command, and Line finds the object it made. Since Esc or Delete can end the
 * editor, tests take the object or its stub first and question that afterwards. An editor depth of
 * 1 means that only the base tool is left, and 2 that the editor is still open.
 */
#include <gtest/gtest.h>

#include "editing/PolyEdit.h"
#include "geometry/Angles.h"
#include "objects/ObjectStub.h"
#include "tests/editing/AreaEditFixture.h"

namespace {

// A question is compared as its caption, a colon and its text in one string.
const std::u16string Abandon = u"Abandon poly-line?: Do you want to abandon drawing this poly-line?";
const std::u16string Confirm = u"Confirm: Are you sure you want to delete?";

class PolyEditTest : public AreaEditTest {
protected:
    // Draw, Objects, Multi-Line.
    POLY_EDIT* StartPolyline()
    {
        tools.Receive(0, 0, ToolCommand::MultiLine, 0);
        // Null if something other than the poly-line editor ended up on top of the stack.
        return dynamic_cast<POLY_EDIT*>(tools.Cursor().TopResponder());
    }
    // The latest area object of the store, poly-lines included.
    AREA_CONTAINER* Line()
    {
        LLIST objects;
        store.ListObjects(objects);
        // Searched from the end, so the first hit is the object made last.
        for (void* item = objects.Last(); item; item = objects.Prev()) {
            // The void pointer goes back to SELECTABLE_OBJECT before the cast down, because a
            // direct cast to the container would skip any address adjustment between the two.
            if (objects.CurrentKey() == ObjectType::Area)
                return static_cast<AREA_CONTAINER*>(static_cast<SELECTABLE_OBJECT*>(item));
        }
        return nullptr;
    }
};

// Enter on the first point closes the line only from three sides on. In the first case 10 right,
// 10 up and 14.14 down-left, the diagonal of a 10 by 10 square, lead back to (0, 0) as the third
// side. In the last case the way back is only the second side, so line and editor stay open.
TEST_F(PolyEditTest, TheLineClosesOnlyOnMoreThanTwoSides)
{
    struct Case {
        const char* name;
        std::u16string keys;
        bool closed;
        std::int32_t sides;
    };
    const Case cases[] = {
        {"Enter on the first point after three sides", u"\r10→\r10↑\r14.142135623730951↙\r", true, 3},
        {"auto-close after two sides at a right angle: a triangle", u"\r10→\r10↑\rA", true, 3},
        // The point would repeat the first vertex: no side is added.
        {"two sides, one an arc, and Enter on the first point", u"\r10→S\r10←\r", false, 2},
    };
    // The dialog's answer to the key S: an arc, its sweep, its length and its direction.
    ui.answerArc = {1, PI, 10, 1};
    for (const Case& c : cases) {
        tools.MoveLocation({0, 0}, LocationSource::Set);
        POLY_EDIT* editor = StartPolyline();
        ASSERT_NE(editor, nullptr) << c.name;
        Type(c.keys);
        AREA_CONTAINER* line = Line();
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_TRUE(line->IsPolyline()) << c.name;
        EXPECT_EQ(line->Member().IsClosed(), c.closed) << c.name;
        EXPECT_EQ(line->Member().SegmentCount(), c.sides) << c.name;
        EXPECT_EQ(line->GetPage(), 1) << c.name;
        EXPECT_EQ(tools.GetEditorDepth(), c.closed ? 1 : 2) << c.name;
        // An open line still has its editor, which must end before the next case starts another.
        if (!c.closed)
            Type(u"\x1b");
    }
    EXPECT_TRUE(sounds.empty()) << "a poly-line plays no sound";
    EXPECT_TRUE(questions.empty());
}

// Enter placed (0, 0) and (10, 0), but not the end moved up to (10, 10), so Esc drops that end and
// two vertices remain.
TEST_F(PolyEditTest, EscKeepsTheLineOpenAsDrawnWithoutAQuestion)
{
    POLY_EDIT* editor = StartPolyline();
    OBJECTSTUB* stub = editor->BoundObject();
    Type(u"\r10→\r10↑\x1b");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    ASSERT_FALSE(stub->IsDeleted());
    const AREA_SHAPE_OBJECT& shape = Line()->Member();
    EXPECT_FALSE(shape.IsClosed());
    EXPECT_EQ(shape.GetState(), AREA_SHAPE_OBJECT::StateFinished);
    EXPECT_EQ(Vertices(shape), (std::vector<Point2D>{{0, 0}, {10, 0}}));

    // Nothing placed: nothing kept, rather than an empty line no one sees.
    editor = StartPolyline();
    stub = editor->BoundObject();
    Type(u"\x1b");
    EXPECT_TRUE(stub->IsDeleted());
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_TRUE(questions.empty());
}

// Yes deletes the line and ends the editor. No leaves both, so Esc is typed to bring the depth
// back to 1 for the next round.
TEST_F(PolyEditTest, DeleteWithoutSidesAsksBeforeTheLineIsAbandoned)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        questions.clear();
        answers = {answer};
        POLY_EDIT* editor = StartPolyline();
        OBJECTSTUB* stub = editor->BoundObject();
        Type(u"\x7f");
        EXPECT_EQ(questions, std::vector<std::u16string>{Abandon});
        EXPECT_EQ(stub->IsDeleted(), answer == MessageAnswer::Yes);
        EXPECT_EQ(tools.GetEditorDepth(), answer == MessageAnswer::Yes ? 1 : 2);
        if (answer == MessageAnswer::No)
            Type(u"\x1b");
    }
}

// In both editors the moving end is at (10, 0) when the controller, and not a key, moves the
// cursor to (10, 7). Only the poly-line's end goes along.
TEST_F(PolyEditTest, ALocationSetFromOutsideMovesTheMovingEnd)
{
    struct Case {
        std::int32_t kind;
        Point2D end;
    };
    // The area editor leaves its moving end where the cursor left it.
    const Case cases[] = {{EditorKind::Poly, {10, 7}}, {EditorKind::Area, {10, 0}}};
    for (const Case& c : cases) {
        tools.MoveLocation({0, 0}, LocationSource::Set);
        if (c.kind == EditorKind::Poly)
            StartPolyline();
        else
            StartArea();
        auto* editor = static_cast<OutlineEditor*>(tools.Cursor().TopResponder());
        Type(u"\r10→\r");
        tools.MoveLocation({10, 7}, LocationSource::Set);
        EXPECT_EQ(editor->MovingEnd(), c.end) << c.kind;
        answers = {MessageAnswer::Yes};
        Type(u"\x1b");
    }
}

// For a straight side the dialog starts with the sweep and direction of the settings and the
// side's own length. Once the side is an arc it starts with the arc's values, so the second S
// shows the 180 degrees answered to the first.
TEST_F(PolyEditTest, ArcPropertiesStartsFromTheLastSideAsItIs)
{
    settings.defaultArcAngle = ANGLE_90;
    settings.arcDirection = -1;
    StartPolyline();
    Type(u"\r10→");
    ui.answerArc = {1, ANGLE_180, 10, 1};
    Type(u"S");
    EXPECT_EQ(ui.shownArc.kind, 0) << "a straight side";
    EXPECT_EQ(ui.shownArc.sweep, ANGLE_90);
    EXPECT_EQ(ui.shownArc.direction, -1);
    EXPECT_NEAR(ui.shownArc.length, 10, 1e-9);
    EXPECT_FALSE(ui.meterGiven);
    ui.answerArc = {1, ANGLE_45, 10, -1};
    Type(u"S");
    EXPECT_EQ(ui.shownArc.kind, 1) << "the arc made just now";
    EXPECT_EQ(ui.shownArc.sweep, ANGLE_180);
    EXPECT_EQ(ui.shownArc.direction, 1);
    const AREA_SEGMENT* side = Line()->Member().GetSegmentAt(0);
    EXPECT_EQ(side->GetGeometryKind(), dAREA2D_OBJECT::KIND_ARC);
    EXPECT_NEAR(side->GetSegmentData().arc.sweep, ANGLE_45, 1e-12);
}

// The open line has the vertices (0, 0), (10, 0), (10, 10) and (0, 10), which count as 4. Deleting
// the second leaves 3; with all four selected nothing would remain, so the object itself goes.
// Either way one question is asked and the editor ends.
TEST_F(PolyEditTest, DeleteInEditModeTakesTheSelectedVerticesOrTheWholeLine)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> vertices; // handle indexes, 1-based
        std::int32_t sidesLeft;             // -1: the line goes
    };
    const Case cases[] = {
        {"one vertex", {2}, 3},
        {"every vertex", {1, 2, 3, 4}, -1},
    };
    for (const Case& c : cases) {
        questions.clear();
        tools.MoveLocation({0, 0}, LocationSource::Set);
        StartPolyline();
        Type(u"\r10→\r10↑\r10←\r\x1b");
        AREA_CONTAINER* line = Line();
        ASSERT_EQ(line->Member().SegmentCount(), 4) << c.name;
        LLIST out;
        // Sides are numbered from 0 and the vertices of the cases from 1, so vertex 1 is the
        // handle of side 0.
        for (const std::int32_t vertex : c.vertices)
            line->SelectByHandle(line->FindHandleForSide(vertex - 1), out);
        OBJECT_EDITOR* editor = tools.CreateEditor(EditorKind::Poly, 0, line);
        ASSERT_NE(dynamic_cast<POLY_EDIT*>(editor), nullptr) << c.name;
        tools.PushEditor(editor);
        OBJECTSTUB* stub = store.FindWrapper(line);
        answers = {MessageAnswer::Yes};
        Type(u"\x7f");
        EXPECT_EQ(questions, std::vector<std::u16string>{Confirm}) << "the cursor's question only: " << c.name;
        EXPECT_EQ(stub->IsDeleted(), c.sidesLeft < 0) << c.name;
        if (c.sidesLeft >= 0) {
            EXPECT_EQ(line->Member().SegmentCount(), c.sidesLeft) << c.name;
        }
        EXPECT_EQ(tools.GetEditorDepth(), 1) << c.name;
    }
}

TEST_F(PolyEditTest, ASelectedPolylineOpensThePolylineEditor)
{
    StartPolyline();
    Type(u"\r10→\r10↑\r\x1b");
    AREA_CONTAINER* line = Line();
    StartArea();
    Type(u"\r5↑\r5→\rA");
    // Line returns the latest area object, which by now is the closed area and no longer the
    // poly-line.
    AREA_CONTAINER* area = Line();
    ASSERT_NE(line, area);
    for (AREA_CONTAINER* object : {line, area}) {
        LLIST handles;
        handles.AddTail(object->FindHandleForSide(0), 0);
        tools.SelectObjects(handles);
        tools.UpdateEditors();
        INPUT_RESPONDER* editor = tools.Cursor().TopResponder();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetKind(), object == line ? EditorKind::Poly : EditorKind::Area);
        EXPECT_EQ(editor->GetEditedObject(), &object->Member());
        // Closed before the next object is selected, so that the top responder is the one opened
        // for that object.
        tools.RequestCloseEditors();
        tools.UpdateEditors();
    }
}

// M turns the line round: (0, 0), (10, 0), (10, 10) becomes (10, 10), (10, 0), (0, 0). Drawing
// goes on from (0, 0), so 10 down places (0, -10).
TEST_F(PolyEditTest, MGoesOnFromTheOtherEndAndInsertReopensAnOpenLine)
{
    StartPolyline();
    Type(u"\r10→\r10↑\rM");
    Type(u"10↓\r\x1b");
    AREA_CONTAINER* line = Line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Vertices(line->Member()), (std::vector<Point2D>{{10, 10}, {10, 0}, {0, 0}, {0, -10}}));
    EXPECT_TRUE(sounds.empty()) << "no sound on reversing";

    // Selected, Insert reopens it: drawing goes on from its open end and
    // Esc keeps it open again.
    LLIST out;
    line->SelectByHandle(line->FindHandleForSide(0), out);
    OBJECT_EDITOR* editor = tools.CreateEditor(EditorKind::Poly, 0, line);
    tools.PushEditor(editor);
    Type(u"\x1a");
    // Starts from the last vertex, (0, -10), so 5 right adds (5, -10).
    Type(u"5→\r\x1b");
    EXPECT_FALSE(line->Member().IsClosed());
    EXPECT_EQ(Vertices(line->Member()), (std::vector<Point2D>{{10, 10}, {10, 0}, {0, 0}, {0, -10}, {5, -10}}));
    EXPECT_EQ(tools.GetEditorDepth(), 1);
}

} // namespace
