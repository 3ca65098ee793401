/*
 * Checks the editors for lines, arcs, boxes, circles and symbols on a real controller and store,
 * driven by typed keys and pen strokes. A menu command opens an editor that takes the capture and
 * has its object made at once; the points placed next shape that object, and placing the last one
 * closes the editor. A selected object gets an editor that stays open from one drag of a handle to
 * the next. An editor depth of 1 means that only the base tool is left, and the cursor style is 0
 * while a point is held and 1 once it is let go.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "editing/AreaEdit.h"
#include "geometry/Angles.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/CircleContainer.h"
#include "objects/IconContainer.h"
#include "objects/LineContainer.h"
#include "objects/RectangleContainer.h"
#include "tests/editing/ShapeEditFixture.h"

namespace {

using Corners = std::array<Point2D, 4>;

// Copies the corners into an array, which == compares point by point, where the bare pointer would
// compare addresses.
Corners CornersOf(RECTANGLE_CONTAINER& box)
{
    const Point2D* c = box.CornersRef();
    return {c[0], c[1], c[2], c[3]};
}

// A label on HiddenPage counts as not shown, so it is not enough that labels exist. An object
// without labels gives false.
bool LabelsShown(const OBJ_TEXTINFO& object)
{
    LLIST labels = object.GetLabels();
    for (void* item = labels.First(); item; item = labels.Next()) {
        if (static_cast<SELECTABLE_OBJECT*>(item)->GetPage() != HiddenPage)
            return true;
    }
    return false;
}

// For points worked out by snapping, which may be off by a rounding error.
void ExpectNear(Point2D actual, Point2D expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// The one object of the type in the store.
struct Drawn {
    // Used to find the object with Only; the check runs after exactly one was found.
    std::int32_t type;
    std::function<void(SELECTABLE_OBJECT&)> check;
};

class ShapeEditTable : public ShapeEditTest {
protected:
    // Null for none and also for several, so a shape made twice fails a test just as a missing one
    // does. Objects purges the deleted ones first, so they do not count.
    SELECTABLE_OBJECT* Only(std::int32_t type)
    {
        const std::vector<SELECTABLE_OBJECT*> objects = Objects<SELECTABLE_OBJECT>(type);
        return objects.size() == 1 ? objects.front() : nullptr;
    }
};

// A number and an arrow move the cursor by that much, with y growing upwards. From (0, 0), 4 right
// and 3 down give (4, -3). From the circle's centre (1, 1), 3 right and 4 up give the radius 5,
// the root of 9 + 16.
TEST_F(ShapeEditTable, ANewShapeIsDrawnWithTheKeyboardFromEnterToEnter)
{
    struct Case {
        const char* name;
        std::int32_t command;
        Point2D start;
        std::u16string keys;
        std::u16string firstPrompt;
        std::u16string secondPrompt;
        Drawn drawn;
    };
    const Case cases[] = {
        {"line", ToolCommand::Line, {0, 0}, u"4→3↓", u"Place the first point.", u"Place the second point.",
            {ObjectType::Line, [](SELECTABLE_OBJECT& o) {
                 auto& line = static_cast<LINE_CONTAINER&>(o);
                 EXPECT_EQ(line.PointsRef()[0], (Point2D{0, 0}));
                 EXPECT_EQ(line.PointsRef()[1], (Point2D{4, -3}));
             }}},
        {"arc with the settings' sweep and direction", ToolCommand::Arc, {0, 0}, u"4→3↓", u"Place the first point.",
            u"Place the second point.", {ObjectType::Arc, [](SELECTABLE_OBJECT& o) {
                const ArcRecord& arc = *static_cast<ARC_CONTAINER&>(o).ArcDataRef();
                EXPECT_EQ(arc.start, (Point2D{0, 0}));
                EXPECT_EQ(arc.end, (Point2D{4, -3}));
                // Sweep and direction are not set in this test: they are the defaults that SetUp
                // put into the settings.
                EXPECT_EQ(arc.sweep, ANGLE_90);
                EXPECT_EQ(arc.direction, -1);
            }}},
        {"box", ToolCommand::Box, {0, 0}, u"4→3↓", u"Place the first point.", u"Place the second point.",
            {ObjectType::Rectangle, [](SELECTABLE_OBJECT& o) {
                 EXPECT_EQ(CornersOf(static_cast<RECTANGLE_CONTAINER&>(o)),
                     (Corners{Point2D{0, 0}, Point2D{4, 0}, Point2D{4, -3}, Point2D{0, -3}}));
             }}},
        {"circle", ToolCommand::Circle, {1, 1}, u"3→4↑", u"Place the center.", u"Set the size of the circle.",
            {ObjectType::Circle, [](SELECTABLE_OBJECT& o) {
                 const CircleGeometry& circle = *static_cast<CIRCLE_CONTAINER&>(o).GeometryRef();
                 EXPECT_EQ(circle.centre, (Point2D{1, 1}));
                 EXPECT_EQ(circle.radius, 5.0);
             }}},
    };
    // The shapes are drawn once without and once with annotation. The geometry must come out the
    // same, and only the labels may differ.
    for (const bool annotated : {false, true}) {
        settings.annotateFreeFormLines = settings.annotateArcs = settings.annotateBoxes = settings.annotateCircles =
            annotated ? 1 : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (annotated ? ", annotated" : ""));
            // Empties the store, so that Only counts just the object of this case.
            store.PurgeObjects(false);
            tools.MoveLocation(c.start, LocationSource::Set);
            Command(c.command);
            ASSERT_NE(Top(), nullptr);
            EXPECT_EQ(tools.Cursor().CapturedResponder(), Top());
            EXPECT_EQ(Prompt(), c.firstPrompt);
            // The object is made along with its editor, before a point is placed, and waits on
            // HiddenPage until the first Enter. The pointer is kept to check at the end that the
            // same object was finished and not a second one made.
            SELECTABLE_OBJECT* object = Only(c.drawn.type);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->GetPage(), HiddenPage) << "nothing shows before the first point";
            Type(u"\r");
            EXPECT_EQ(Prompt(), c.secondPrompt);
            EXPECT_EQ(object->GetPage(), 1);
            EXPECT_EQ(tools.Cursor().GetCursorStyle(), 0);
            Type(c.keys);
            Type(u"\r");
            EXPECT_EQ(tools.GetEditorDepth(), 1);
            EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
            EXPECT_EQ(tools.Cursor().GetCursorStyle(), 1);
            ASSERT_EQ(Only(c.drawn.type), object);
            EXPECT_EQ(object->GetPage(), 1);
            EXPECT_EQ(LabelsShown(static_cast<OBJ_TEXTINFO&>(*object)), annotated);
            c.drawn.check(*object);
        }
    }
}

// The stroke runs from (0.2, 0.1) to (4.1, 1.2), an offset of 3.9 and 1.1. For line and circle its
// angle of about 16 degrees snaps to 0 and its length of 4.05 to 4, which ends at (4.2, 0.1). The
// box rounds the two offsets by themselves, to 4 and 1, and ends at (4.2, 1.1).
TEST_F(ShapeEditTable, TheStylusDrawsWithSnappingWhenStylusDrawingIsOn)
{
    // Snapped from the first point: a line and a circle to the angle, then
    // the grid; a box to the grid only.
    settings.stylusDrawingInput = 1;
    settings.snapIncrementOn = 1;
    settings.snapIncrement = 1.0;
    settings.snapAngleOn = 1;
    settings.snapAngle = ANGLE_45;
    struct Case {
        const char* name;
        std::int32_t command;
        Point2D cursor;
        Drawn drawn;
    };
    const Case cases[] = {
        {"line", ToolCommand::Line, {4.2, 0.1}, {ObjectType::Line, [](SELECTABLE_OBJECT& o) {
             auto& line = static_cast<LINE_CONTAINER&>(o);
             EXPECT_EQ(line.PointsRef()[0], (Point2D{0.2, 0.1}));
             ExpectNear(line.PointsRef()[1], {4.2, 0.1}, "end");
         }}},
        {"box", ToolCommand::Box, {4.2, 1.1}, {ObjectType::Rectangle, [](SELECTABLE_OBJECT& o) {
             const Corners c = CornersOf(static_cast<RECTANGLE_CONTAINER&>(o));
             EXPECT_EQ(c[0], (Point2D{0.2, 0.1}));
             ExpectNear(c[1], {4.2, 0.1}, "c1");
             ExpectNear(c[2], {4.2, 1.1}, "c2");
             ExpectNear(c[3], {0.2, 1.1}, "c3");
         }}},
        {"circle", ToolCommand::Circle, {4.2, 0.1}, {ObjectType::Circle, [](SELECTABLE_OBJECT& o) {
             const CircleGeometry& circle = *static_cast<CIRCLE_CONTAINER&>(o).GeometryRef();
             EXPECT_EQ(circle.centre, (Point2D{0.2, 0.1}));
             EXPECT_NEAR(circle.radius, 4.0, 1e-9);
         }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.PurgeObjects(false);
        Command(c.command);
        // The first point stays at (0.2, 0.1) as it came. The grid is counted from there and not
        // from the origin, which is why the snapped results keep the .2 and .1.
        Drag({{0.2, 0.1}, {2, 2}, {4.1, 1.2}});
        EXPECT_EQ(tools.GetEditorDepth(), 1);
        ExpectNear(Cursor(), c.cursor, "the cursor ends on the snapped point");
        SELECTABLE_OBJECT* object = Only(c.drawn.type);
        ASSERT_NE(object, nullptr);
        c.drawn.check(*object);
    }
}

TEST_F(ShapeEditTest, TheStylusTakesOverAfterEnterAndIsIgnoredWhenStylusDrawingIsOff)
{
    // Off: the pen only moves the cursor for Enter to place the points.
    Command(ToolCommand::Box);
    Drag({{1, 1}, {3, 3}});
    // Still hidden, because the stroke placed neither corner and the editor goes on waiting for
    // Enter.
    EXPECT_EQ(Objects<RECTANGLE_CONTAINER>(ObjectType::Rectangle).front()->GetPage(), HiddenPage);
    EXPECT_EQ(tools.GetEditorDepth(), 2);
    Type(u"\x1b");

    // On: Enter places the first point; the pen then moves the second.
    settings.stylusDrawingInput = 1;
    // The stroke before did move the cursor, so it is put back for Enter to place the line's first
    // point at (0, 0).
    tools.MoveLocation({0, 0}, LocationSource::Set);
    Command(ToolCommand::Line);
    Type(u"\r");
    // Pressing the pen after Enter does not start the line again: the first point stays, and (6,
    // 2), where the pen is lifted, becomes the second.
    Drag({{5, 5}, {6, 2}});
    const std::vector<LINE_CONTAINER*> lines = Objects<LINE_CONTAINER>(ObjectType::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->PointsRef()[0], (Point2D{0, 0}));
    EXPECT_EQ(lines[0]->PointsRef()[1], (Point2D{6, 2}));
    EXPECT_EQ(tools.GetEditorDepth(), 1);
}

// The object exists from the command on, so Esc has to delete it even when no key came before. The
// empty string covers that, and the other one a first point placed with the second on its way.
TEST_F(ShapeEditTest, EscDiscardsANewShapeBeforeOrWhileItIsPlaced)
{
    for (const std::int32_t command : {ToolCommand::Line, ToolCommand::Arc, ToolCommand::Box, ToolCommand::Circle}) {
        for (const std::u16string keys : {u"", u"\r2→"}) {
            SCOPED_TRACE(command);
            Command(command);
            Type(keys);
            Type(u"\x1b");
            EXPECT_EQ(tools.GetEditorDepth(), 1);
            EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
            EXPECT_TRUE(Objects<SELECTABLE_OBJECT>(ObjectType::Line).empty());
            EXPECT_TRUE(Objects<SELECTABLE_OBJECT>(ObjectType::Arc).empty());
            EXPECT_TRUE(Objects<SELECTABLE_OBJECT>(ObjectType::Rectangle).empty());
            EXPECT_TRUE(Objects<SELECTABLE_OBJECT>(ObjectType::Circle).empty());
        }
    }
}

// Snapping is measured from the part that stays. For the line's start this is (10, 0): the pen at
// (-3.2, 4.1) is 13.8 away at about 163 degrees, which snap to 14 and 180 and give (-4, 0).
TEST_F(ShapeEditTable, AHandleIsDraggedWithSnappingFromWhatStays)
{
    settings.stylusDrawingInput = 1;
    settings.snapIncrementOn = 1;
    settings.snapIncrement = 1.0;
    settings.snapAngleOn = 1;
    settings.snapAngle = ANGLE_45;
    struct Case {
        const char* name;
        std::function<SELECTABLE_OBJECT&()> make;
        Point2D from, to;
        std::function<void(SELECTABLE_OBJECT&)> check;
    };
    // The return type is spelled out because the lambda would otherwise return the object by value
    // and not the one in the store.
    const auto line = [this]() -> SELECTABLE_OBJECT& {
        auto& made = Make<LINE_CONTAINER>(ObjectType::Line);
        made.SetPoints({0, 0}, {10, 0});
        return made;
    };
    const auto box = [this]() -> SELECTABLE_OBJECT& {
        auto& made = Make<RECTANGLE_CONTAINER>(ObjectType::Rectangle);
        made.SetCorners({0, 0}, {4, 0}, {4, -3}, {0, -3});
        return made;
    };
    const auto ends = [](Point2D first, Point2D second) {
        return [=](SELECTABLE_OBJECT& o) {
            auto& made = static_cast<LINE_CONTAINER&>(o);
            ExpectNear(made.PointsRef()[0], first, "first end");
            ExpectNear(made.PointsRef()[1], second, "second end");
        };
    };
    // A dragged corner is measured from the opposite one, and its two neighbours follow. Corner 0
    // at (-1.1, 0.8) is 5.1 left of and 3.8 above corner 2 at (4, -3). Rounded to 5 and 4 it lands
    // on (-1, 1), so corner 1 takes the new y and corner 3 the new x.
    const auto corners = [](Corners expected) {
        return [=](SELECTABLE_OBJECT& o) { EXPECT_EQ(CornersOf(static_cast<RECTANGLE_CONTAINER&>(o)), expected); };
    };
    const Case cases[] = {
        {"line start, from the end", line, {0, 0}, {-3.2, 4.1}, ends({-4, 0}, {10, 0})},
        {"line end, from the start", line, {10, 0}, {13.1, 2.9}, ends({0, 0}, {13, 0})},
        {"box corner 0", box, {0, 0}, {-1.1, 0.8}, corners({Point2D{-1, 1}, {4, 1}, {4, -3}, {-1, -3}})},
        {"box corner 1", box, {4, 0}, {6.3, 1.6}, corners({Point2D{0, 2}, {6, 2}, {6, -3}, {0, -3}})},
        {"box corner 2, from corner 0", box, {4, -3}, {5.2, -1.9}, corners({Point2D{0, 0}, {5, 0}, {5, -2}, {0, -2}})},
        {"box corner 3", box, {0, -3}, {-2.4, -4.6}, corners({Point2D{-2, 0}, {4, 0}, {4, -5}, {-2, -5}})},
        {"circle centre, from itself", [this]() -> SELECTABLE_OBJECT& {
             auto& made = Make<CIRCLE_CONTAINER>(ObjectType::Circle);
             // The centre is measured from its own old place: an offset of 2.1 and 0.2 from (1, 1)
             // snaps to a length of 2 at angle 0, which gives (3, 1), while the radius stays 2.
             made.SetGeometry({{1, 1}, 2});
             return made;
         },
            {1, 1}, {3.1, 1.2}, [](SELECTABLE_OBJECT& o) {
                const CircleGeometry& circle = *static_cast<CIRCLE_CONTAINER&>(o).GeometryRef();
                ExpectNear(circle.centre, {3, 1}, "centre");
                EXPECT_EQ(circle.radius, 2.0);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor of the last case is still open on its shape and has to go before the store is
        // emptied.
        tools.RequestCloseEditors();
        tools.UpdateEditors();
        store.PurgeObjects(false);
        SELECTABLE_OBJECT& object = c.make();
        ShapeEditor* editor = Select(object);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetMode(), ShapeEditor::EditMode);
        // The press on a handle takes the capture and the release gives it back, but neither ends
        // the editor.
        Pen(PointerCode::Down, c.from);
        EXPECT_EQ(tools.Cursor().CapturedResponder(), editor);
        EXPECT_EQ(tools.Cursor().GetCursorStyle(), 0);
        Pen(PointerCode::Moved, c.to);
        Pen(PointerCode::Up, c.to);
        c.check(object);
        EXPECT_EQ(Top(), editor) << "the editor stays open for the next drag";
        EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
        EXPECT_EQ(tools.Cursor().GetCursorStyle(), 1);
    }
}

// Enter takes hold of the end under the cursor, and a second Enter lets it go. Esc lets go as well
// but does not put the end back, unlike the Esc that discards a new shape.
TEST_F(ShapeEditTest, AnEndIsDraggedWithTheKeyboardAndEscKeepsWhereItWasMoved)
{
    auto& line = Make<LINE_CONTAINER>(ObjectType::Line);
    line.SetPoints({0, 0}, {10, 0});
    ShapeEditor* editor = Select(line);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Prompt(), u"Move the point to its new location.");

    // A press off the handles is left to the tools below.
    log.clear();
    Pen(PointerCode::Down, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"base.tap"}));

    // The cursor has to be on the handle for Enter to take hold of it; 2 up then brings the end to
    // (10, 2).
    tools.MoveLocation({10, 0}, LocationSource::Set);
    Type(u"\r2↑\r");
    EXPECT_EQ(line.PointsRef()[1], (Point2D{10, 2}));
    // The cursor is still on the end it just moved, so Enter takes hold of it again and 3 right
    // makes (13, 2).
    Type(u"\r3→\x1b");
    EXPECT_EQ(line.PointsRef()[1], (Point2D{13, 2}));
    EXPECT_EQ(Top(), editor);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
    Type(u"4→");
    EXPECT_EQ(line.PointsRef()[1], (Point2D{13, 2})) << "after Esc the cursor moves alone";
}

// Command 2 given straight to the editor deletes the object without a question. The editor itself
// leaves the stack when the controller updates its editors.
TEST_F(ShapeEditTest, DeleteRemovesTheSelectedShapeAndEndsItsEditor)
{
    const std::function<SELECTABLE_OBJECT&()> makers[] = {
        [this]() -> SELECTABLE_OBJECT& { return Make<LINE_CONTAINER>(ObjectType::Line); },
        [this]() -> SELECTABLE_OBJECT& { return Make<ARC_CONTAINER>(ObjectType::Arc); },
        [this]() -> SELECTABLE_OBJECT& { return Make<RECTANGLE_CONTAINER>(ObjectType::Rectangle); },
        [this]() -> SELECTABLE_OBJECT& { return Make<CIRCLE_CONTAINER>(ObjectType::Circle); },
        [this]() -> SELECTABLE_OBJECT& { return Make<ICON_CONTAINER>(ObjectType::Symbol); },
    };
    for (const auto& make : makers) {
        SELECTABLE_OBJECT& object = make();
        const std::int32_t type = object.GetTypeCode();
        SCOPED_TRACE(type);
        ShapeEditor* editor = Select(object);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->HandleCommand(2), 2);
        tools.UpdateEditors();
        EXPECT_EQ(tools.GetEditorDepth(), 1);
        EXPECT_TRUE(Objects<SELECTABLE_OBJECT>(type).empty());
    }

    // From the key, once the user confirmed.
    Select(Make<LINE_CONTAINER>(ObjectType::Line));
    // With no answer scripted, the fixture replies No to a yes/no question, so the line and its
    // editor stay.
    Type(u"\x7f");
    EXPECT_EQ(tools.GetEditorDepth(), 2) << "No keeps the line";
    answers = {MessageAnswer::Yes};
    Type(u"\x7f");
    // Two notices, one for each press of the key, which also shows that the deletions by command
    // above asked nothing.
    EXPECT_EQ(notices, (std::vector<std::u16string>(2, u"Confirm: Are you sure you want to delete?")));
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_TRUE(Objects<SELECTABLE_OBJECT>(ObjectType::Line).empty());
}

// Direction and sweep act together as one signed angle in steps of 45 degrees: K goes down and N
// goes up. Zero is stepped over, so K takes +45 straight to -45, and both ways end at 315. Six N
// from -90 pass -45, 45, 90, 135 and 180 and stop at 225.
TEST_F(ShapeEditTest, KAndNStepTheSweepOfAnArcThroughTheOtherSide)
{
    struct Case {
        std::int32_t direction;
        double sweep;
        std::u16string keys;
        std::int32_t expectedDirection;
        double expectedSweep;
    };
    const Case cases[] = {
        {1, ANGLE_45, u"K", -1, ANGLE_45},
        {1, ANGLE_90, u"k", 1, ANGLE_45},
        {-1, ANGLE_90, u"K", -1, ANGLE_135},
        {-1, ANGLE_315, u"K", -1, ANGLE_315},
        {-1, ANGLE_45, u"N", 1, ANGLE_45},
        {1, ANGLE_315, u"n", 1, ANGLE_315},
        {-1, ANGLE_90, u"KKKKKK", -1, ANGLE_315},
        {-1, ANGLE_90, u"NNNNNN", 1, ANGLE_225},
        {1, ANGLE_90, u"x", 1, ANGLE_90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys.begin(), c.keys.end()) + " from " + std::to_string(c.direction));
        settings.arcDirection = c.direction;
        settings.defaultArcAngle = c.sweep;
        store.PurgeObjects(false);
        Command(ToolCommand::Arc);
        const std::vector<ARC_CONTAINER*> arcs = Objects<ARC_CONTAINER>(ObjectType::Arc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0]->ArcDataRef()->direction, c.direction) << "a new arc starts as the settings say";
        // The keys change the new arc before any of its points is placed.
        Type(c.keys);
        EXPECT_EQ(arcs[0]->ArcDataRef()->direction, c.expectedDirection);
        EXPECT_NEAR(arcs[0]->ArcDataRef()->sweep, c.expectedSweep, 1e-12);
        // Discards the arc and closes its editor, so the next case starts from the base tool.
        Type(u"\x1b");
    }
}

// A symbol has a single point, so it is on the page and follows the cursor from the start, where
// the other new shapes stay hidden until their first Enter. One Enter or one lift of the pen
// places it.
TEST_F(ShapeEditTest, AChosenSymbolHangsOnTheCursorUntilItIsPlaced)
{
    // Chosen in the browser: the document keeps a copy of its block, the
    // browser's own is gone.
    tools.MoveLocation({2, 3}, LocationSource::Set);
    Command(ToolCommand::Symbol);
    std::vector<ICON_CONTAINER*> icons = Objects<ICON_CONTAINER>(ObjectType::Symbol);
    ASSERT_EQ(icons.size(), 1u);
    ICON_CONTAINER& icon = *icons[0];
    EXPECT_EQ(icon.GetSymbolName(), u"Door");
    // The fixture's browser sets only the x of the block's base, to 1.5, and the y is expected to
    // be 0.
    EXPECT_EQ(icon.BlockBasePoint(), (Point2D{1.5, 0}));
    EXPECT_EQ(*icon.GetPosition(), (Point2D{2, 3}));
    EXPECT_EQ(icon.GetPage(), 1);
    EXPECT_EQ(Prompt(), u"Place the icon.");
    EXPECT_EQ(tools.Cursor().GetCursorStyle(), 0);
    Type(u"2→");
    EXPECT_EQ(*icon.GetPosition(), (Point2D{4, 3}));
    Type(u"\r");
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(*icon.GetPosition(), (Point2D{4, 3}));

    // Esc takes a new one away.
    Command(ToolCommand::Symbol);
    Type(u"\x1b");
    EXPECT_EQ(Objects<ICON_CONTAINER>(ObjectType::Symbol), (std::vector<ICON_CONTAINER*>{&icon}));

    // The stylus places and moves symbols with stylus drawing off.
    ASSERT_EQ(settings.stylusDrawingInput, 0);
    Command(ToolCommand::Symbol);
    Drag({{7, 8}, {7.5, 8.5}});
    icons = Objects<ICON_CONTAINER>(ObjectType::Symbol);
    ASSERT_EQ(icons.size(), 2u);
    // The second symbol comes after the first in the list. It lies exactly where the pen was
    // lifted, as the fixture turns snapping to the grid off.
    EXPECT_EQ(*icons[1]->GetPosition(), (Point2D{7.5, 8.5}));
    EXPECT_EQ(tools.GetEditorDepth(), 1);

    ShapeEditor* editor = Select(icon);
    ASSERT_NE(editor, nullptr);
    // At rest the prompt is the symbol's name. It asks for a new location only while the insertion
    // point is held.
    EXPECT_EQ(Prompt(), u"Door");
    // The symbol was placed at (4, 3) above, so this press lands on its handle.
    Pen(PointerCode::Down, {4, 3});
    Pen(PointerCode::Moved, {9, 9});
    EXPECT_EQ(Prompt(), u"Move the insertion point to its new location.");
    Pen(PointerCode::Up, {9, 9});
    EXPECT_EQ(*icon.GetPosition(), (Point2D{9, 9}));
    EXPECT_EQ(Prompt(), u"Door");
    EXPECT_EQ(Top(), editor);
}

// A shape can be drawn while an area is unfinished. The circle's second point leaves the cursor at
// (12, 5), but closing its editor has to bring it back to (10, 5), where the open side of the area
// ends, so that the area can go on from there.
TEST_F(ShapeEditTest, AShapeDrawnOverAnAreaGivesTheCursorBackToTheArea)
{
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"GLA1");
    ASSERT_NE(tools.StartArea(&definition), nullptr);
    Type(u"\r10→\r5↑");
    Command(ToolCommand::Circle);
    // The base tool, the area editor and the circle editor above it.
    ASSERT_EQ(tools.GetEditorDepth(), 3);
    Type(u"\r2→\r");
    EXPECT_EQ(tools.GetEditorDepth(), 2);
    EXPECT_EQ(Cursor(), (Point2D{10, 5}));
    // Style 0 and not 1, because the area below is still being drawn.
    EXPECT_EQ(tools.Cursor().GetCursorStyle(), 0);
    const std::vector<CIRCLE_CONTAINER*> circles = Objects<CIRCLE_CONTAINER>(ObjectType::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->GeometryRef()->centre, (Point2D{10, 5}));
    EXPECT_EQ(circles[0]->GeometryRef()->radius, 2.0);
}

} // namespace
