/*
 * Checks how the drawing cursor, LOCATION, shares input among a stack of responders: who is asked
 * first, when a walk ends, who gets input during a capture, and what the prompt line and cursor
 * mark show. Tests of the stack push named fakes with the base tool at the bottom, send an event
 * and compare the shared log, where a fake writes its name and the call it got. The cursor owns
 * what is on its stack, while a responder taken off by PopResponder or RemoveResponder belongs to
 * the test, which has to delete it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/SketchSettings.h"
#include "editing/Location.h"
#include "objects/AreaContainer.h"
#include "objects/AreaShape.h"
#include "objects/CircleContainer.h"
#include "objects/IconContainer.h"
#include "objects/LineContainer.h"
#include "tests/editing/FakeResponder.h"
#include "tests/editing/RecordingTools.h"

namespace {

// Gives each test a new cursor, attached to the fixture's world but with an empty stack, so a test
// that needs a base tool pushes it first.
class LocationTest : public ::testing::Test, protected ToolStoreWorld {
protected:
    void SetUp() override
    {
        cursor = std::make_unique<LOCATION>();
        cursor->Attach(&component, &members);
    }

    FakeResponder* Push(const std::string& name, std::int32_t kind = EditorKind::Line)
    {
        auto* responder = new FakeResponder(name, log, kind);
        // Controller, component and members are set before the push, so the responder is ready for
        // whatever the cursor calls from then on.
        responder->SetController(&controller);
        responder->Activate(&component, &members);
        cursor->PushResponder(responder);
        return responder;
    }

    // Declared before the cursor and so destroyed after it: the responders that die with the
    // cursor write to this log.
    std::vector<std::string> log;
    std::unique_ptr<LOCATION> cursor;
};

using Log = std::vector<std::string>;

// Only the answer 1 ends the walk. With 1, 2 and -1 from base to top, top and middle are passed
// over although their answers are not 0, and the base still gets the event.
TEST_F(LocationTest, InputIsOfferedFromTheTopDownUntilOneAnswersExactlyOne)
{
    struct Case {
        std::int32_t base, middle, top;
        Log asked;
    };
    const Case cases[] = {
        {0, 0, 0, {"top.tap", "middle.tap", "base.tap"}},
        {0, 1, 0, {"top.tap", "middle.tap"}},
        {1, 2, -1, {"top.tap", "middle.tap", "base.tap"}},
        {0, 0, 1, {"top.tap"}},
    };
    for (const Case& c : cases) {
        // Replacing the cursor deletes the last case's fakes along with it.
        cursor = std::make_unique<LOCATION>();
        cursor->Attach(&component, &members);
        Push("base", EditorKind::Default)->answer = c.base;
        Push("middle")->answer = c.middle;
        Push("top")->answer = c.top;
        log.clear();
        cursor->OnPointer(PointerCode::Down, {3, 4});
        EXPECT_EQ(log, c.asked) << c.base << c.middle << c.top;
        EXPECT_EQ(cursor->GetLocation()->x, 3);
    }
}

// The number after "location" in the log is the source: 1 for a pen move, -1 for Jump and -2 for
// Set.
TEST_F(LocationTest, PenMoveWithTheBaseToolAloneMovesTheCursorAndTellsTheBase)
{
    Point2D centre;
    screen.GetFrameCenter(centre);
    EXPECT_NE(centre.x, 0.0);
    EXPECT_EQ(cursor->GetLocation()->x, centre.x) << "the cursor starts in the page's middle";
    EXPECT_EQ(cursor->GetLocation()->y, centre.y);
    Push("base", EditorKind::Default);
    cursor->OnPointer(PointerCode::Moved, {5, -2});
    EXPECT_EQ(log, Log{"base.location1"});
    EXPECT_EQ(cursor->GetLocation()->x, 5);
    EXPECT_EQ(cursor->GetLocation()->y, -2);
    EXPECT_FALSE(cursor->AreEditorsOpen());

    // The code Other reaches no responder, so the log keeps its single entry.
    cursor->OnPointer(PointerCode::Other, {1, 1});
    EXPECT_EQ(log.size(), 1u);
}

// During a capture the pen moves the cursor only if the holder answers 1 or stylus drawing is on.
// The three events show this in turn: refused with drawing off, x stays 1; taken, x becomes 7;
// refused with drawing on, x becomes 8.
TEST_F(LocationTest, ACapturingResponderReceivesPenInputAlone)
{
    Push("base", EditorKind::Default);
    FakeResponder* editor = Push("editor");
    Push("top");
    cursor->SetLocation({1, 1}, LocationSource::Set);
    const Point2D previous = cursor->GetPreviousLocation();
    cursor->CaptureInput(editor);
    log.clear();

    // Stylus drawing off and the event not taken: the cursor stays.
    cursor->OnPointer(PointerCode::Moved, {9, 9});
    EXPECT_EQ(log, Log{"editor.location1"});
    EXPECT_EQ(cursor->GetLocation()->x, 1);

    editor->answer = 1;
    cursor->OnPointer(PointerCode::Up, {7, 7});
    EXPECT_EQ(cursor->GetLocation()->x, 7);

    editor->answer = 0;
    settings.stylusDrawingInput = 1;
    cursor->OnPointer(PointerCode::Moved, {8, 8});
    EXPECT_EQ(cursor->GetLocation()->x, 8);
    EXPECT_EQ(log, (Log{"editor.location1", "editor.tap", "editor.location1"}));
    // The previous location is only kept by SetLocation.
    EXPECT_EQ(cursor->GetPreviousLocation().x, previous.x);
}

// Captures add up, even for the same responder. Two are taken and one is released, which leaves
// the editor in charge; another is then taken so that RemoveResponder has two to drop at once.
TEST_F(LocationTest, ReleaseDropsOneCaptureAndRemovalDropsThemAll)
{
    Push("base", EditorKind::Default);
    FakeResponder* editor = Push("editor");
    cursor->CaptureInput(editor);
    cursor->CaptureInput(editor);
    // False with two captures held, true with one left, and false again when only the base
    // remains, which does not count as an open editor.
    EXPECT_FALSE(cursor->AreEditorsOpen());

    cursor->ReleaseInput();
    EXPECT_EQ(cursor->CapturedResponder(), editor);
    EXPECT_TRUE(cursor->AreEditorsOpen());
    cursor->CaptureInput(editor);

    cursor->RemoveResponder(editor);
    EXPECT_EQ(cursor->CapturedResponder(), nullptr);
    EXPECT_EQ(cursor->ResponderCount(), 1);
    EXPECT_FALSE(cursor->AreEditorsOpen());
    delete editor;
    EXPECT_EQ(cursor->ReleaseInput(), 0);
}

// A capture left behind by the popped editor would send the next event to a deleted object.
// Popping drops it, so tap and menu both reach the base.
TEST_F(LocationTest, APoppedEditorDoesNotKeepTheCapture)
{
    Push("base", EditorKind::Default);
    FakeResponder* editor = Push("editor");
    cursor->CaptureInput(editor);

    delete cursor->PopResponder();
    EXPECT_EQ(cursor->CapturedResponder(), nullptr);
    cursor->OnPointer(PointerCode::Down, {1, 2});
    cursor->OnContextMenu({1, 2});
    EXPECT_EQ(log, (Log{"base.tap", "base.menu"}));
}

// Finishing only queues the editor, because its own handler is still running. It stays on the
// stack, counted and allocated, until the removal that follows the event.
TEST_F(LocationTest, AnEditorFinishingDuringAnEventStaysUntilTheControllerRemovesIt)
{
    FakeResponder* base = Push("base", EditorKind::Default);
    FakeResponder* editor = Push("editor");
    editor->during = [&] {
        editor->Finish();
        // A second Finish must not put the editor in the queue twice, or it would be removed
        // twice.
        editor->Finish();
        // A new editor opened during the walk is not asked in it.
        Push("opened");
    };
    cursor->OnPointer(PointerCode::Down, {0, 0});
    EXPECT_EQ(log, (Log{"editor.tap", "base.tap"}));
    EXPECT_EQ(controller.queuedRemovals, std::vector<INPUT_RESPONDER*>{editor});
    EXPECT_TRUE(editor->IsFinished());
    EXPECT_EQ(cursor->ResponderCount(), 3);

    // What the controller does after the event.
    cursor->RemoveResponder(editor);
    delete editor;
    log.clear();
    base->answer = 1;
    cursor->OnPointer(PointerCode::Up, {0, 0});
    EXPECT_EQ(log, (Log{"opened.tap", "base.tap"}));
}

// The stack shrinks while it is being walked: top takes itself off when told, and middle and base
// must still be told once each.
TEST_F(LocationTest, AResponderThatPopsItselfDuringAWalkEndsNoWalkBadly)
{
    Push("base", EditorKind::Default);
    Push("middle");
    FakeResponder* top = Push("top");
    top->during = [&] { cursor->PopResponder(); };
    cursor->SetLocation({2, 2}, LocationSource::Jump);
    // Deleted only after SetLocation returns, since top's own handler does the popping.
    delete top;
    EXPECT_EQ(log, (Log{"top.location-1", "middle.location-1", "base.location-1"}));
}

// With base, middle and top at 0, 1 and 2, removing middle moves top down to 1. A walk that simply
// counted from 2 to 1 would ask top again; here base comes next, and the removed middle is left
// out.
TEST_F(LocationTest, AResponderThatRemovesOneBelowItIsNotAskedTwice)
{
    Push("base", EditorKind::Default);
    FakeResponder* middle = Push("middle");
    FakeResponder* top = Push("top");
    top->during = [&] { cursor->RemoveResponder(middle); };
    cursor->OnPointer(PointerCode::Down, {0, 0});
    delete middle;
    EXPECT_EQ(log, (Log{"top.tap", "base.tap"}));
}

// The second call turns (1, 0) into the previous point. The front of the log shows that the top
// responder is told first.
TEST_F(LocationTest, SetLocationTellsEveryResponderTheSourceAndKeepsThePreviousPoint)
{
    Push("base", EditorKind::Default);
    Push("editor");
    cursor->SetLocation({1, 0}, LocationSource::Set);
    cursor->SetLocation({2, 0}, LocationSource::Set);
    EXPECT_EQ(cursor->GetLocation()->x, 2);
    EXPECT_EQ(cursor->GetPreviousLocation().x, 1);
    EXPECT_EQ(log.front(), "editor.location-2");
}

// A menu goes to the base and not to the editor above it, the reverse of a tap, until a capture
// directs it to the holder.
TEST_F(LocationTest, ContextMenusStartAtTheBaseUnlessAResponderHoldsTheCapture)
{
    Push("base", EditorKind::Default);
    FakeResponder* editor = Push("editor");
    cursor->OnContextMenu({0, 0});
    cursor->CaptureInput(editor);
    cursor->OnContextMenu({0, 0});
    EXPECT_EQ(log, (Log{"base.menu", "editor.menu"}));

    // With no responder on the stack the call must simply return.
    LOCATION empty;
    empty.OnContextMenu({0, 0});
}

// The base is passed over for a character because of its kind; a's 2 does not count as taken, b's
// 1 ends the walk, and c is not asked. A page change goes to all four, with no early end.
TEST_F(LocationTest, WalksFromTheBaseUp)
{
    Push("base", EditorKind::Default);
    Push("a", EditorKind::Text)->answer = 2;
    Push("b", EditorKind::Text)->answer = 1;
    Push("c", EditorKind::Text);
    EXPECT_TRUE(cursor->ForwardToTextEditor());
    EXPECT_EQ(log, (Log{"a.char", "b.char"}));

    log.clear();
    cursor->NotifyPageChanged();
    EXPECT_EQ(log, (Log{"base.offpage", "a.offpage", "b.offpage", "c.offpage"}));

    cursor->StackCommand(2);
    EXPECT_EQ(cursor->FindResponderByObject(nullptr)->GetMode(), 8);
}

// The same pointer is on the stack twice and holds the capture as well, so deleting entry by entry
// would delete it again.
TEST_F(LocationTest, DeletingTheCursorDeletesEachResponderOnceAndLeavesNoInputTarget)
{
    int destroyed = 0;
    FakeResponder* base = Push("base", EditorKind::Default);
    base->destroyed = &destroyed;
    cursor->PushResponder(base);
    cursor->CaptureInput(base);
    // The interface object outlives the cursor, so a target left in place would dangle.
    ui.SetInputResponder(cursor.get());
    cursor.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ui.GetInputResponder(), nullptr) << "the input router lets go of a deleted cursor";
}

// One text is picked by precedence: the holder of the capture, then the topmost editor with its
// prompt enabled, then a lone area or symbol editor. Other open editors give "Choose an
// operation.", and with none open the base's text shows.
TEST_F(LocationTest, PromptLineFollowsTheOpenEditors)
{
    struct Editor {
        std::int32_t kind;
        std::int32_t enabled;
    };
    struct Case {
        const char* name;
        std::vector<Editor> editors;
        int captured; // index into editors, -1 for none
        std::u16string expected;
    };
    const Case cases[] = {
        {"base alone", {}, -1, u"Draw or select an object."},
        {"line editor", {{EditorKind::Line, 0}}, -1, u"Choose an operation."},
        {"area editor", {{EditorKind::Area, 0}}, -1, u"editor 0"},
        {"symbol editor", {{EditorKind::Icon, 0}}, -1, u"editor 0"},
        {"two editors", {{EditorKind::Area, 0}, {EditorKind::Line, 0}}, -1, u"Choose an operation."},
        {"enabled below", {{EditorKind::Line, 1}, {EditorKind::Line, 0}}, -1, u"editor 0"},
        {"enabled on top", {{EditorKind::Line, 1}, {EditorKind::Line, 1}}, -1, u"editor 1"},
        {"capture", {{EditorKind::Line, 0}, {EditorKind::Line, 1}}, 0, u"editor 0"},
    };
    for (const Case& c : cases) {
        cursor = std::make_unique<LOCATION>();
        cursor->Attach(&component, &members);
        Push("base", EditorKind::Default)->SetState(0, u"Draw or select an object.");
        std::vector<FakeResponder*> editors;
        for (std::size_t i = 0; i < c.editors.size(); ++i) {
            editors.push_back(Push("editor", c.editors[i].kind));
            // The digit is the editor's index in the case, counted from the base's side, so the
            // text tells which editor was picked. It is a single character, which is enough for
            // ten editors.
            editors.back()->SetState(4, u"editor " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
            editors.back()->EnablePrompt(c.editors[i].enabled);
        }
        if (c.captured >= 0)
            cursor->CaptureInput(editors[static_cast<std::size_t>(c.captured)]);
        MULTIFONT_UNICODE2D prompt;
        cursor->GetPromptText(prompt);
        EXPECT_EQ(prompt.text, c.expected) << c.name;
        ASSERT_EQ(prompt.fonts.size(), 1u) << c.name;
        EXPECT_EQ(prompt.fonts[0].height, ui.GetTextSize()) << c.name;
    }
}

// An open editor alone gives state 0, whatever its own state is; only the capture brings out its
// 5. Once it is gone the base's 3 shows again.
TEST_F(LocationTest, PromptStateFollowsCaptureAndOpenEditors)
{
    FakeResponder* base = Push("base", EditorKind::Default);
    base->SetState(3, u"base");
    EXPECT_EQ(cursor->GetState(), 3);
    FakeResponder* editor = Push("editor");
    editor->SetState(5, u"editor");
    EXPECT_EQ(cursor->GetState(), 0);
    cursor->CaptureInput(editor);
    EXPECT_EQ(cursor->GetState(), 5);
    cursor->RemoveResponder(editor);
    delete editor;
    EXPECT_EQ(cursor->GetState(), 3);

    MULTIFONT_UNICODE2D first, second;
    // Filled beforehand, so the check proves that GetSegmentTexts empties the text rather than
    // leaving it alone.
    first.text = u"stale";
    cursor->GetSegmentTexts(first, second);
    EXPECT_TRUE(first.text.empty());
}

// The first responder from the base up that edits something decides where the cursor goes. An
// outline without a selection decides too, by leaving the cursor at (100, 100), so the line above
// it is not looked at.
TEST_F(LocationTest, MoveToSelectionTakesTheFirstEditedObjectFromTheBaseUp)
{
    LINE_CONTAINER line;
    line.PointsRef()[0] = {3, 4};
    line.PointsRef()[1] = {5, 6};
    CIRCLE_CONTAINER circle;
    circle.GeometryRef()->centre = {7, 8};
    ICON_CONTAINER symbol;
    *symbol.GetPosition() = {-1, 2};
    AREA_SHAPE_OBJECT outline;
    // An area still being drawn: its moving end is not where it began.
    auto* open = static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, 1, nullptr)->GetObject());
    for (Point2D p : {Point2D{2, 3}, Point2D{10, 3}}) {
        open->Member().SetStartPoint(p.x, p.y);
        open->Member().AddLine(p.x, p.y, true);
    }
    // Leaves the moving end at (10, 9), so a result of (2, 3) can only come from the point of
    // beginning.
    open->Member().SetStartPoint(10, 9);

    struct Case {
        const char* name;
        std::vector<DRAWABLE_OBJECT*> edited;
        Point2D expected;
    };
    const Case cases[] = {
        {"line below circle", {&line, &circle}, {3, 4}},
        {"circle below line", {&circle, &line}, {7, 8}},
        {"symbol", {nullptr, &symbol}, {-1, 2}},
        {"area from its point of beginning", {open}, {2, 3}},
        {"outline without selection stops the walk", {&outline, &line}, {100, 100}},
        {"nothing edited", {nullptr}, {100, 100}},
    };
    for (const Case& c : cases) {
        cursor = std::make_unique<LOCATION>();
        cursor->Attach(&component, &members);
        Push("base", EditorKind::Default);
        for (DRAWABLE_OBJECT* object : c.edited)
            Push("editor")->edited = object;
        cursor->SetLocation({100, 100}, LocationSource::Set);
        log.clear();
        cursor->MoveToSelection();
        EXPECT_EQ(cursor->GetLocation()->x, c.expected.x) << c.name;
        EXPECT_EQ(cursor->GetLocation()->y, c.expected.y) << c.name;
        if (c.expected.x != 100) {
            EXPECT_EQ(log.front(), "editor.location-2") << c.name;
        }
    }
}

// The mark grows with the resolution but not in proportion: 15 pixels across at 96 dpi and 23, not
// 30, at 192.
TEST_F(LocationTest, CursorMarkSizeFollowsTheScreenResolution)
{
    screen.pages[1] = {10, 20, 0, 0, 20};
    screen.ZoomToFrame();
    // The resolution is kept outside the fixture, so it is put back at the end for the tests that
    // follow.
    const int previousDpi = GetScreenDpi();
    for (auto [dpi, across] : {std::pair{96, 15}, {192, 23}}) {
        SetScreenDpi(dpi);
        LOCATION mark;
        mark.Attach(&component, &members);
        EXPECT_EQ(mark.GetPen()->width, dpi == 192 ? 2 : 0);
        screen.ellipses.clear();
        screen.polylines.clear();
        mark.DrawSelection();
        ASSERT_EQ(screen.ellipses.size(), 1u) << dpi;
        EXPECT_EQ(screen.ellipses[0].right - screen.ellipses[0].left, across) << dpi;
        EXPECT_EQ(screen.ellipses[0].bottom - screen.ellipses[0].top, across) << dpi;
        EXPECT_EQ(screen.polylines.size(), 4u) << "centre ticks";

        mark.SetCursorStyle(0);
        screen.polylines.clear();
        mark.DrawSelection();
        ASSERT_EQ(screen.polylines.size(), 2u) << "drag mark";
        // From the first to the last of 15 pixels is a distance of 14, hence one less than the
        // width of the ellipse's box.
        EXPECT_EQ(screen.polylines[0][1].x - screen.polylines[0][0].x, across - 1);
    }
    SetScreenDpi(previousDpi);
}

// Unit 1 gives the feet in a metre, 1 / 0.3048, and going back to unit 0 restores a factor of 1.0.
TEST_F(LocationTest, MetricUnitScalesTypedNumbers)
{
    cursor->SetUnit(1);
    EXPECT_DOUBLE_EQ(cursor->GetUnitFactor(), 3.28083989501312);
    cursor->SetUnit(0);
    EXPECT_DOUBLE_EQ(cursor->GetUnitFactor(), 1.0);
}

} // namespace
