// Areas drawn in the running program as a user draws them: lengths typed
// with direction keys, typed turns and boxes, the stylus on the grid, the
// corrections on the way and the laser meter. Each is read back from the
// sketch the program saved and from the status strip.
#include "tests/program/ProgramFixture.h"
#include "tests/program/TextInk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AreaDefinition.h"
#include "document/ObjectHolder.h"
#include "sketch/Sketch.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "platform/device.h"
#include "platform/gdi.h"
#include "shell/WorldScreen.h"
#include "tests/support/FakeMeter.h"

namespace {

constexpr WORD DefineAreaCommand = 40026;
const std::u16string SketchPath = u"\\My Documents\\Plan.vn3";

constexpr COLORREF StripYellow = RGB(255, 255, 0);
// The strip's texts at 96 dpi: black, 11 pixels high.
constexpr LONG StripTextHeight = -11;

// An area as the saved sketch holds it.
struct SavedArea {
    std::u16string code;
    double size = 0;
    double perimeter = 0;
    int sides = 0;
    bool closed = false;
};

class AreaDrawing : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MarkRunBefore();
        SKETCH_SETTINGS settings;
        settings.LoadFromRegistry();
        // The drawing stays where the stylus put it, on a grid of 10 ft.
        settings.autoScale = settings.autoCenter = settings.autoExpand = 0;
        settings.stylusDrawingInput = 1;
        settings.snapIncrementOn = 1;
        settings.snapIncrement = 10;
        settings.SaveToRegistry();
        WriteSketch(SketchPath, {});
    }

    // The program on the empty sketch, and a GLA1 area defined: the area
    // editor waits for its first point.
    void StartDrawing()
    {
        program_ = Start({"\\My Documents\\Plan.vn3"});
        main_ = WaitForMainWindow();
        ASSERT_NE(main_, nullptr);
        ASSERT_EQ(WaitForText(main_, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");
        Command(main_, DefineAreaCommand);
        AcceptDefineArea(main_);
    }

    // Whether the status strip shows the text now.
    bool StripShows(std::u16string_view text)
    {
        const Snapshot shot = TakeSnapshot(main_);
        const ProbeWindow* strip = shot.Find("ToolbarText");
        return strip && Holds(shot, strip->rect, InkOf(text, StripTextHeight, StripYellow));
    }

    // Exits saving the sketch in place, and reads back its areas.
    std::vector<SavedArea> ExitSaving()
    {
        ExitAnswering(main_, program_, IDYES);
        SKETCH saved(nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(saved.Open(SketchPath), 1);
        LLIST areas;
        saved.Components()->world->Holder()->ListAreas(areas);
        std::vector<SavedArea> result;
        for (void* item = areas.First(); item; item = areas.Next()) {
            AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(item)->Member();
            result.push_back(SavedArea{DefinitionText(shape.GetDefinition()->code), shape.GetAreaSize(),
                                       shape.GetPerimeter(), shape.SegmentCount(), shape.IsClosed()});
        }
        return result;
    }

    // Feet east and north of the view's centre as a screen point.
    POINT ScreenPoint(double x, double y);
    // Answers the question whether to abandon the area being drawn.
    void AnswerAbandon(int button);

    HWND main_ = nullptr;
    pid_t program_ = -1;
};

const SavedArea Rectangle{u"GLA1", 1200, 140, 4, true};

void ExpectArea(const SavedArea& saved, const SavedArea& expected)
{
    EXPECT_EQ(saved.code, expected.code);
    EXPECT_NEAR(saved.size, expected.size, 1e-6);
    EXPECT_NEAR(saved.perimeter, expected.perimeter, 1e-6);
    EXPECT_EQ(saved.sides, expected.sides);
    EXPECT_EQ(saved.closed, expected.closed);
}

POINT AreaDrawing::ScreenPoint(double x, double y)
{
    const double zoom = ViewZoom(main_);
    const Snapshot shot = TakeSnapshot(main_);
    const ProbeWindow* view = shot.Find("PVDrawWndCls");
    if (!view)
        return POINT{};
    const double cx = (view->rect.left + view->rect.right) / 2.0;
    const double cy = (view->rect.top + view->rect.bottom) / 2.0;
    return POINT{static_cast<LONG>(std::lround(cx + x / zoom)), static_cast<LONG>(std::lround(cy - y / zoom))};
}

void AreaDrawing::AnswerAbandon(int button)
{
    HWND question = WaitForWindow(nullptr, u"Abandon area?");
    ASSERT_NE(question, nullptr);
    Answer(question, button);
    ASSERT_TRUE(WaitUntilGone(question));
}

TEST_F(AreaDrawing, FourSidesTypedTurnedBoxedOrTappedCloseIntoTheThirtyByFortyArea)
{
    const std::filesystem::path sound = DevicePathToHost(u"\\Windows\\Default.wav");
    EXPECT_TRUE(std::filesystem::exists(sound)) << "the sound the editor plays on closing is installed";
    struct Row {
        const char* name;
        std::function<void()> draw;
        bool withSound;
        // Null where the program goes on to another tool.
        const char16_t* stripAfter;
    };
    const Row rows[] = {
        {"lengths and direction keys", [&] { Type(main_, "\r30>\r40^\r30<\r40v\r"); }, false,
         u"Draw or select an object."},
        {"left turns", [&] { Type(main_, "\r30>\r40L90\r\r30L90\r\r40L90\r\r"); }, true, u"Draw or select an object."},
        {"right turns", [&] { Type(main_, "\r40^\r30R90\r\r40R90\r\r30R90\r\r"); }, true,
         u"Draw or select an object."},
        // Typed X offers the pop-up whose first item takes the box.
        {"a box", [&] {
             Type(main_, "30X");
             ASSERT_NE(TakeSnapshot(main_).Find("PopupMenu"), nullptr);
             Type(main_, "v\r40\r");
         }, true, nullptr},
        // Off the grid by up to 2 ft each; the last tap on the first corner.
        {"stylus taps on the grid", [&] {
             for (const Point2D& p : {Point2D{-15, -20}, Point2D{16, -18}, Point2D{13, 21}, Point2D{-17, 19},
                                      Point2D{-14, -21}}) {
                 const POINT at = ScreenPoint(p.x, p.y);
                 Tap(main_, at.x, at.y);
                 TakeSnapshot(main_);
             }
         }, true, u"Draw or select an object."},
        // Each side pressed at its start, dragged and released at its end;
        // the last one released on the first corner.
        {"the pen dragged along each side", [&] {
             std::vector<POINT> corners;
             for (const Point2D& p : {Point2D{-15, -20}, Point2D{16, -18}, Point2D{13, 21}, Point2D{-17, 19},
                                      Point2D{-14, -21}})
                 corners.push_back(ScreenPoint(p.x, p.y));
             for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
                 const POINT from = corners[i];
                 const POINT to = corners[i + 1];
                 Stylus(main_, WM_LBUTTONDOWN, from.x, from.y);
                 Stylus(main_, WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2);
                 Stylus(main_, WM_MOUSEMOVE, to.x, to.y);
                 Stylus(main_, WM_LBUTTONUP, to.x, to.y);
                 TakeSnapshot(main_);
             }
         }, true, u"Draw or select an object."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.withSound)
            std::filesystem::remove(sound);
        StartDrawing();
        EXPECT_TRUE(StripShows(u"GLA1: Place the first point."));
        row.draw();
        if (row.stripAfter) {
            EXPECT_TRUE(StripShows(row.stripAfter));
        }
        const std::vector<SavedArea> saved = ExitSaving();
        ASSERT_EQ(saved.size(), 1u);
        ExpectArea(saved[0], Rectangle);
        WriteSketch(SketchPath, {});
    }
}

TEST_F(AreaDrawing, CorrectionsOnTheWayLeaveWhatTheUserMeant)
{
    struct Row {
        const char* name;
        std::function<void()> draw;
        std::vector<SavedArea> expected;
    };
    const std::vector<SavedArea> rectangle{Rectangle};
    const Row rows[] = {
        {"Backspace takes back a typed digit", [&] { Type(main_, "\r300\b>\r40^\r30<\r40v\r"); }, rectangle},
        {"Delete pulls the moving end back onto the last corner",
         [&] { Type(main_, "\r30>\r40^\r10^\x7f" "30<\r40v\r"); }, rectangle},
        {"Delete takes off the side just placed", [&] { Type(main_, "\r30>\r40^\r10^\r\x7f" "30<\r40v\r"); },
         rectangle},
        {"Esc, and No keeps drawing", [&] {
             Type(main_, "\r30>\r40^\r\x1b");
             AnswerAbandon(IDNO);
             Type(main_, "30<\r40v\r");
         }, rectangle},
        {"Esc, and Yes abandons the area", [&] {
             Type(main_, "\r30>\r40^\r\x1b");
             AnswerAbandon(IDYES);
             EXPECT_TRUE(StripShows(u"Draw or select an object."));
         }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartDrawing();
        row.draw();
        const std::vector<SavedArea> saved = ExitSaving();
        ASSERT_EQ(saved.size(), row.expected.size());
        for (std::size_t i = 0; i < saved.size(); ++i)
            ExpectArea(saved[i], row.expected[i]);
        WriteSketch(SketchPath, {});
    }
}

// Insert puts back the corner that Delete took, at the same place from the
// corner before it, so that drawing goes on from there: from the keyboard
// and from the keypad's Ins key.
TEST_F(AreaDrawing, InsertPutsBackTheCornerDeleteTookOff)
{
    struct Row {
        const char* name;
        std::function<void()> insert;
    };
    const Row rows[] = {
        {"the keyboard", [&] { Key(main_, VK_INSERT); }},
        {"the keypad", [&] {
             const Snapshot shot = TakeSnapshot(main_);
             const ProbeWindow* panel = shot.Find("SipWndClass");
             ASSERT_NE(panel, nullptr);
             // Ins: 29 by 12 pixels, 86 from the keypad's left, 20 down.
             Tap(main_, panel->rect.left + 86 + 14, panel->rect.top + 20 + 6);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartDrawing();
        Type(main_, "\r30>\r40^\r10^\r\x7f");
        row.insert();
        TakeSnapshot(main_);
        Type(main_, "30<\r50v\r");
        const std::vector<SavedArea> saved = ExitSaving();
        ASSERT_EQ(saved.size(), 1u);
        // Thirty by fifty, its right side in two pieces.
        ExpectArea(saved[0], SavedArea{u"GLA1", 1500, 160, 5, true});
        WriteSketch(SketchPath, {});
    }
}

// A closed 40 by 30 area reopened from the Edit menu: drawing goes on from
// its last corner, and a step out to the left and back makes an L of it.
// The new bottom side runs on from the old one and becomes one with it.
TEST_F(AreaDrawing, AReopenedAreaTakesNewSidesAndClosesAgain)
{
    constexpr WORD ReopenClosedAreaCommand = 40010;
    struct Row {
        const char* name;
        std::function<void()> draw;
    };
    const Row rows[] = {
        {"the sides typed", [&] { Type(main_, "10<\r30v\r10>\r"); }},
        {"a corner deleted and inserted on the way", [&] {
             Type(main_, "10<\r30v\r\x7f");
             Key(main_, VK_INSERT);
             Type(main_, "10>\r");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSketch(SketchPath, {{40, 30, u"GLA1"}});
        program_ = Start({"\\My Documents\\Plan.vn3"});
        main_ = WaitForMainWindow();
        ASSERT_NE(main_, nullptr);
        ASSERT_EQ(WaitForText(main_, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");
        // The only area: no list to choose from.
        Command(main_, ReopenClosedAreaCommand);
        TakeSnapshot(main_);
        row.draw();
        const std::vector<SavedArea> saved = ExitSaving();
        ASSERT_EQ(saved.size(), 1u);
        ExpectArea(saved[0], SavedArea{u"GLA1", 1500, 160, 5, true});
    }
}

// The meter behind COM5 (Preferences' port 4) on a pseudo-terminal: each
// reading is typed into the entry, and a direction key makes it a side.
TEST_F(AreaDrawing, AMeterReadingBecomesTheNextSide)
{
    FakeMeter meter(u"COM5:");
    meter.Script("c", {"?\r\n"});
    meter.Script("N00N", {"13..00+00720001 \r\n"});
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    settings.distoInput = 1;
    settings.comPort = 4;
    settings.SaveToRegistry();

    program_ = Start({"\\My Documents\\Plan.vn3"});
    main_ = WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
    HWND warning = WaitForWindow(nullptr, u"WARNING - Turn Bluetooth on");
    ASSERT_NE(warning, nullptr);
    Answer(warning, IDOK);
    ASSERT_TRUE(WaitUntilGone(warning));
    ASSERT_EQ(WaitForText(main_, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");
    Command(main_, DefineAreaCommand);
    AcceptDefineArea(main_);

    // The program reads the meter on a timer of its own.
    const auto measure = [&](const char* line) {
        meter.Push(line);
        WaitUntil([] { return false; }, std::chrono::seconds(1));
        TakeSnapshot(main_);
    };
    Type(main_, "\r");
    measure("31..00+00030000 \r\n");
    Type(main_, ">\r");
    measure("31..00+00040000 \r\n");
    Type(main_, "^\r30<\r40v\r");
    const std::vector<SavedArea> saved = ExitSaving();
    ASSERT_EQ(saved.size(), 1u);
    ExpectArea(saved[0], Rectangle);
}

} // namespace
