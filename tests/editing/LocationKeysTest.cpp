/*
 * Checks how keys move the cursor, by a typed length, a jump to geometry, a turn or a box, and how
 * deletion and command keys treat the open tools. Characters go in through Type and other keys
 * through OnKey. Results are read from the cursor, from the entry's prompt and from the log, where
 * a location call ends in its source number, as in base.location-1. State carries over within a
 * test, so the loops reset it before the step under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Angles.h"
#include "objects/LineContainer.h"
#include "tests/editing/AreaEditFixture.h"

namespace {

using LocationKeysTest = AreaEditTest;
using Log = std::vector<std::string>;

// Full precision, because the metric row is compared within 1e-12; 12.5 times 3.2808 would miss by
// about 0.0005.
constexpr double FeetPerMetre = 3.28083989501312;

void SetInput(USERINTERFACE& ui, std::int32_t ctrl, std::int32_t numLock)
{
    InputState state = ui.GetState();
    state.ctrlDown = ctrl;
    state.numLockOn = numLock;
    ui.SetCommandBarState(state);
}

TEST_F(LocationKeysTest, DirectionKeysStepByTheTypedLengthOrTheStepSize)
{
    struct Case {
        const char* name;
        std::uint32_t key;
        std::int32_t numLock;
        std::u16string typed;
        std::int32_t unit;
        Point2D moved;
        // The typed text followed by a letter that the symbol font shows as the arrow, as in 12.5b
        // for right.
        std::u16string history;
    };
    // The cosine of 135 degrees is negative, so this is about -1.414: up-left is {diagonal,
    // -diagonal} and down-right the opposite.
    const double diagonal = 2 * std::cos(ANGLE_135);
    const Case cases[] = {
        {"typed length, right", VK_RIGHT, 0, u"12.5", 0, {12.5, 0}, u"12.5b"},
        {"typed length, metric", VK_RIGHT, 0, u"12.5", 1, {12.5 * FeetPerMetre, 0}, u"12.5b"},
        {"nothing typed: the step size", VK_UP, 0, u"", 0, {0, 1}, u""},
        {"numeric pad 8", (VK_NUMPAD0 + 8), 0, u"3", 0, {0, 3}, u"3c"},
        {"numeric pad 8 with NumLock", (VK_NUMPAD0 + 8), 1, u"", 0, {0, 0}, u""},
        {"numeric pad 5", (VK_NUMPAD0 + 5), 0, u"", 0, {0, 0}, u""},
        {"up-left", VK_HOME, 0, u"2", 0, {diagonal, -diagonal}, u"2e"},
        {"down-right on the pad", (VK_NUMPAD0 + 3), 0, u"2", 0, {-diagonal, diagonal}, u"2h"},
        {"left", VK_LEFT, 0, u"4", 0, {-4, 0}, u"4a"},
        {"down", VK_DOWN, 0, u"4", 0, {0, -4}, u"4d"},
    };
    for (const Case& c : cases) {
        tools.MoveLocation({0, 0}, LocationSource::Set);
        tools.SetUnit(c.unit);
        SetInput(ui, 0, c.numLock);
        // Esc first clears what the previous row typed; the log is cleared after it, so only the
        // key under test is noted.
        Type(u"\x1b" + c.typed);
        log.clear();
        ui.OnKey(WM_KEYDOWN, c.key);
        EXPECT_NEAR(Cursor().x, c.moved.x, 1e-12) << c.name;
        EXPECT_NEAR(Cursor().y, c.moved.y, 1e-12) << c.name;
        const bool moved = c.moved.x != 0 || c.moved.y != 0;
        // A key that moves nothing must not report a location either.
        EXPECT_EQ(log, moved ? Log{"base.location0"} : Log{}) << c.name;
        EXPECT_EQ(tools.Cursor().Entry().GetPrompt().text, c.history) << c.name;
        if (!c.history.empty()) {
            EXPECT_EQ(std::u16string(tools.Cursor().Entry().GetPrompt().fonts.back().faceName),
                std::u16string(tools.Cursor().SymbolFont().faceName))
                << c.name << ": the arrow in the symbol font";
        }
    }
}

TEST_F(LocationKeysTest, NumericPadZeroIsACommandForTheOpenTools)
{
    auto* editor = new FakeResponder("editor", log);
    tools.PushEditor(editor);
    for (const std::int32_t numLock : {0, 1}) {
        SetInput(ui, 0, numLock);
        editor->commands.clear();
        base->commands.clear();
        ui.OnKey(WM_KEYDOWN, VK_NUMPAD0);
        // The editor answers 0 to the command, so it goes on to the base tool below.
        EXPECT_EQ(editor->commands, std::vector<std::uint32_t>{15}) << "NumLock " << numLock;
        EXPECT_EQ(base->commands, std::vector<std::uint32_t>{15}) << "NumLock " << numLock << ": offered down the stack";
    }
    // Numeric-pad 5 stays a key of no meaning.
    SetInput(ui, 0, 0);
    editor->commands.clear();
    const Point2D before = Cursor();
    ui.OnKey(WM_KEYDOWN, VK_NUMPAD0 + 5);
    EXPECT_TRUE(editor->commands.empty());
    EXPECT_EQ(Cursor(), before);
}

TEST_F(LocationKeysTest, JumpsFindGeometryNearbyAndAhead)
{
    auto* line = static_cast<LINE_CONTAINER*>(store.CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
    line->PointsRef()[0] = {10, 3};
    line->PointsRef()[1] = {10, 5};
    SetInput(ui, 1, 0);
    log.clear();
    // The ray going east from {0, 0} meets the upright through the line's ends at {10, 0}, which
    // is not itself a point of the line.
    ui.OnKey(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(Cursor(), (Point2D{10, 0}));
    EXPECT_EQ(log, Log{"base.location-1"});
    SetInput(ui, 0, 0);

    // j passes over a vertex equal to the cursor at 6 decimals.
    AddRectangleArea(store, 1, 30, 5, u"GLA1");
    // This rounds to {0, 0} at 6 decimals, so that corner is skipped and {0, 5} is next, nearer
    // than the line's end {10, 3}.
    tools.MoveLocation({0.0000004, 0}, LocationSource::Set);
    log.clear();
    Type(u"j");
    EXPECT_EQ(Cursor(), (Point2D{0, 5}));
    EXPECT_EQ(log, (Log{"base.char", "base.location-2"})) << "without a capture the jump is a set location";
}

// Two lines pass through p, one level and one upright, and the nearer meeting ahead on the ray
// counts. From {0, 0} at 45 degrees with p at {10, 3} they are met at {3, 3} and {10, 10}, so {3,
// 3} results. When neither is met ahead, the ray's own start comes back.
TEST(RayAlignmentTest, WhereTheRayMeetsTheLinesThroughAPoint)
{
    struct Case {
        Point2D p;
        double angle;
        Point2D expected;
    };
    const Case cases[] = {
        {{10, 3}, 0.0, {10, 0}},
        {{10, 3}, ANGLE_180, {0, 0}}, // both lines behind or parallel
        {{10, 3}, ANGLE_45, {3, 3}},  // both count; the nearer
        {{10, -3}, ANGLE_315, {3, -3}},
        {{0, 5}, 0.0, {0, 0}}, // only the cursor itself
        {{-10, 3}, ANGLE_135, {-3, 3}},
    };
    for (const Case& c : cases) {
        const Point2D x = LOCATION::RayAlignmentPoint(c.p, {0, 0}, c.angle);
        EXPECT_NEAR(x.x, c.expected.x, 1e-9) << c.p << " " << c.angle;
        EXPECT_NEAR(x.y, c.expected.y, 1e-9) << c.p << " " << c.angle;
    }
}

TEST_F(LocationKeysTest, DeleteAsksUnlessOnlyTheBaseOrALoneAreaEditorIsOpen)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> editors;
        bool asked;
    };
    const Case cases[] = {
        {"base alone", {}, false},
        {"an area editor", {EditorKind::Area}, false},
        {"a line editor", {EditorKind::Line}, true},
        {"an area and a line editor", {EditorKind::Area, EditorKind::Line}, true},
    };
    for (const Case& c : cases) {
        // Closing is only requested here and carried out by UpdateEditors, so both calls are
        // needed to begin a row with the base alone.
        tools.RequestCloseEditors();
        tools.UpdateEditors();
        for (const std::int32_t kind : c.editors)
            tools.PushEditor(new FakeResponder("editor", log, kind));
        questions.clear();
        Type(u"12\x7f");
        EXPECT_EQ(questions, c.asked ? std::vector<std::u16string>{u"Confirm: Are you sure you want to delete?"}
                                     : std::vector<std::u16string>{})
            << c.name;
        EXPECT_TRUE(tools.Cursor().Entry().GetPrompt().text.empty()) << c.name;
        EXPECT_EQ(tools.Cursor().Entry().GetEntry().first, 0.0) << c.name << ": the entry is cleared";
    }
    // The editors of the last row are still open, which is what brings the notice.
    Type(u"\t");
    EXPECT_EQ(questions.back(), u"Notice: Another operation may be active.  Tap 'Esc' on the keyboard and try again.");
}

TEST_F(LocationKeysTest, EnterTurnsFromTheLastSideOrFromEast)
{
    // No side has been drawn, so the left turn of 90 degrees starts from east, and 10 leads north
    // to {0, 10}.
    Type(u"10L90");
    log.clear();
    Type(u"\r");
    EXPECT_NEAR(Cursor().x, 0, 1e-12);
    EXPECT_NEAR(Cursor().y, 10, 1e-12);
    EXPECT_EQ(log, Log{"base.location-1"}) << "no tap follows a turn";
    EXPECT_EQ(tools.Cursor().Entry().GetPrompt().text, u"10 Left90");

    // Backspace takes back the last character; Esc clears entry and history.
    Type(u"25\b0\r");
    // Backspace removed the 5, so Enter saw 20 with no turn key and tapped.
    EXPECT_EQ(log.back(), "base.tap");
    EXPECT_TRUE(tools.Cursor().Entry().GetPrompt().text.empty()) << "Enter without a key clears the history";
    Type(u"5R\b");
    EXPECT_EQ(tools.Cursor().Entry().GetEntry().key, 0);
    Type(u"\x1b");
    EXPECT_EQ(tools.Cursor().Entry().GetEntry().first, 0.0);
}

TEST_F(LocationKeysTest, ABoxWithTheBaseToolAloneIsASelectedPolylineWaitingToBeMoved)
{
    tools.MoveLocation({2, 3}, LocationSource::Set);
    // The box goes 10 to the right and 8 down from the cursor: 3 - 8 puts the lower edge at -5.
    Type(u"10X8\r");
    LLIST objects;
    store.ListObjects(objects);
    AREA_CONTAINER* box = nullptr;
    for (void* item = objects.First(); item; item = objects.Next()) {
        if (objects.CurrentKey() == ObjectType::Area)
            box = static_cast<AREA_CONTAINER*>(item);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsPolyline());
    EXPECT_EQ(Vertices(box->Member()), (std::vector<Point2D>{{2, 3}, {12, 3}, {12, -5}, {2, -5}}));
    EXPECT_TRUE(box->IsWhollySelected());
    EXPECT_EQ(base->GetMode(), 8) << "the base tool moves the selection";
    EXPECT_EQ(std::count(log.begin(), log.end(), "base.tap"), 0) << "no tap follows";
}

} // namespace
