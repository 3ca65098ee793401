// The drawing view's buttons, the meter's keys, the status line and the
// View menu in the running program, each read back from its screen, the
// settings it stored or the sketch it saved.
#include "tests/program/ProgramFixture.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "keypadcore/KeyboardLayout.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "tests/document/StoreFixture.h"
#include "tests/support/FakeMeter.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD DefineAreaCommand = 40026;
constexpr WORD StatusLineCommand = 40030;
constexpr WORD AutoShadeButton = 41121;
constexpr WORD LaserButton = 41123;
constexpr long StripId = 41103;
namespace View {
constexpr WORD ZoomIn = 40031, ZoomOut = 40032, UnZoom = 40034, ZoomCenter = 40035, ZoomPan = 40036, ShowAll = 40037,
               SketchCenter = 40038, SketchPan = 40039, Refresh = 40040, CenterCursor = 40028, ZoomOutButton = 41125;
} // namespace View
const std::u16string SketchPath = u"\\My Documents\\Plan.vn3";
const char16_t* const Title = u"Vorn - Plan - Page 1:1";
const char16_t* const BluetoothWarning = u"WARNING - Turn Bluetooth on";

SKETCH_SETTINGS StoredSettings()
{
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    return settings;
}

class DrawingView : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MarkRunBefore();
        // The drawing stays where it is put.
        ChangeSettings([](SKETCH_SETTINGS& s) {
            s.autoScale = s.autoCenter = s.autoExpand = 0;
            s.snapIncrementOn = 1;
            s.snapIncrement = 10;
        });
    }

    // The program on the sketch; the meter's warning, when it comes, is
    // answered with the button.
    void Open(int warningAnswer = 0)
    {
        program_ = Start({"\\My Documents\\Plan.vn3"});
        main_ = WaitForMainWindow();
        ASSERT_NE(main_, nullptr);
        if (warningAnswer != 0)
            AnswerWarning(warningAnswer);
        ASSERT_EQ(WaitForText(main_, Title), Title);
    }

    void AnswerWarning(int button)
    {
        HWND warning = WaitForWindow(nullptr, BluetoothWarning);
        ASSERT_NE(warning, nullptr);
        Answer(warning, button);
        ASSERT_TRUE(WaitUntilGone(warning));
    }

    // The meter sends the line, and the program shows what it made of it.
    void MeterSends(FakeMeter& meter, const std::string& line)
    {
        const Snapshot before = TakeSnapshot(main_);
        const RECT screen{0, 0, before.width, before.height};
        meter.Push(line);
        EXPECT_TRUE(WaitUntil([&] { return TakeSnapshot(main_).Differences(before, screen) > 0; })) << line;
    }

    // Exits; the sketch is saved in place when asked, and its areas' sizes
    // are read back.
    std::vector<double> ExitSaving()
    {
        ExitAnswering(main_, program_, IDYES);
        SKETCH saved(nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(saved.Open(SketchPath), 1);
        LLIST areas;
        saved.Components()->world->Holder()->ListAreas(areas);
        std::vector<double> sizes;
        for (void* item = areas.First(); item; item = areas.Next())
            sizes.push_back(static_cast<AREA_CONTAINER*>(item)->Member().GetAreaSize());
        return sizes;
    }

    // A shaded 20 by 15 area in the middle of the page, where the view
    // first shows it, opened with Zoom In halving the view.
    void OpenShadedAreaInTheMiddle()
    {
        ChangeSettings([](SKETCH_SETTINGS& s) {
            s.zoomFactor = 0.5;
            // The pen goes where it is put.
            s.snapIncrementOn = 0;
            s.snapAngleOn = 0;
            s.autoShadeArea = 1;
        });
        SKETCH blank(nullptr, nullptr, nullptr, 0);
        WorldRect frame{};
        blank.Components()->worldScreen->GetFrameRect(frame);
        WriteDrawnSketch(SketchPath, [&](OBJECT_HOLDER& store) {
            AddRectangleArea(store, 1, 20, 15, u"GLA1")
                ->MoveBy((frame.left + frame.right) / 2 - 10, (frame.top + frame.bottom) / 2 - 7.5);
        });
        Open();
    }

    // Exits without saving the changes it is asked about.
    void ExitDiscarding() { ExitAnswering(main_, program_, IDNO); }

    void ExitUnchanged()
    {
        Command(main_, ExitCommand);
        EXPECT_EQ(WaitForExit(program_), 0);
    }

    HWND main_ = nullptr;
    pid_t program_ = -1;
};

// The meter's own keys drive typed entry as the keyboard's arrows, Enter
// and Delete do: a 30 by 40 area measured and closed from the meter, with
// a side taken back on the way.
TEST_F(DrawingView, TheMetersKeysTurnEnterAndTakeBackSidesAsTheKeyboardDoes)
{
    struct Row {
        const char* name;
        const char* typeReply;
        bool confirms;
        int right, up, left, down, enter, erase;
    };
    const Row rows[] = {
        {"a meter of group 71", "13..00+00710001 \r\n", false, 54, 50, 52, 56, 6, 7},
        {"a meter of group 74, each key confirmed", "13..00+00740001 \r\n", true, 6, 2, 3, 1, 11, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSketch(SketchPath, {});
        FakeMeter meter(u"COM5:");
        meter.Script("c", {"?\r\n"});
        meter.Script("N00N", {row.typeReply});
        meter.Script("sm 0", {"?\r\n"});
        meter.Script("cfm", {"?\r\n"});
        ChangeSettings([](SKETCH_SETTINGS& s) {
            s.distoInput = 1;
            s.comPort = 4;
        });
        Open(IDOK);
        Command(main_, DefineAreaCommand);
        AcceptDefineArea(main_);

        int keys = 0;
        const auto key = [&](int code) {
            char line[32];
            std::snprintf(line, sizeof line, "500000+%08d \r\n", code);
            MeterSends(meter, line);
            ++keys;
        };
        const auto side = [&](int feet, int direction) {
            char line[32];
            std::snprintf(line, sizeof line, "31..00+%08d \r\n", feet * 1000);
            MeterSends(meter, line);
            key(direction);
            key(row.enter);
        };
        key(row.enter);
        side(30, row.right);
        side(40, row.up);
        side(10, row.up);
        key(row.erase);
        side(30, row.left);
        side(40, row.down);
        const std::vector<std::string> commands = meter.Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "cfm"), row.confirms ? keys : 0);
        const std::vector<double> sizes = ExitSaving();
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0], 1200, 1e-6);
    }
}

// The laser button asks for Bluetooth before it connects; it stores the
// choice each time, and a refused warning connects nothing.
TEST_F(DrawingView, TheLaserButtonWarnsConnectsOnlyOnProceedAndStoresTheChoice)
{
    FakeMeter meter(u"COM5:");
    meter.Script("c", {"?\r\n"});
    meter.Script("N00N", {"13..00+00720001 \r\n"});
    ChangeSettings([](SKETCH_SETTINGS& s) {
        s.distoInput = 0;
        s.comPort = 4;
    });
    WriteSketch(SketchPath, {});
    Open();
    EXPECT_EQ(TakeSnapshot(main_).FindByText("WARNING - Turn Bluetooth on"), nullptr) << "no meter, no warning";

    Command(main_, LaserButton);
    AnswerWarning(IDCANCEL);
    TakeSnapshot(main_);
    EXPECT_TRUE(meter.Commands().empty()) << "nothing connected";
    EXPECT_EQ(StoredSettings().distoInput, 1);

    Command(main_, LaserButton);
    TakeSnapshot(main_);
    EXPECT_EQ(StoredSettings().distoInput, 0);

    Command(main_, LaserButton);
    AnswerWarning(IDOK);
    TakeSnapshot(main_);
    EXPECT_EQ(meter.Commands(), (std::vector<std::string>{"c", "N00N"}));
    EXPECT_EQ(StoredSettings().distoInput, 1);
    // Connected: a reading is typed into the drawing.
    Command(main_, DefineAreaCommand);
    AcceptDefineArea(main_);
    Type(main_, "\r");
    MeterSends(meter, "31..00+00030000 \r\n");
    Type(main_, ">\r40^\r30<\r40v\r");
    const std::vector<double> sizes = ExitSaving();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0], 1200, 1e-6);
}

// Auto-shade fills the closed areas while it is on, and off again gives
// back the very picture; the setting is stored each time.
TEST_F(DrawingView, AutoShadeFillsTheAreasWhileOnAndIsStoredEachTime)
{
    ChangeSettings([](SKETCH_SETTINGS& s) { s.autoShadeArea = 0; });
    WriteSketch(SketchPath, {{40, 30, u"GLA1"}});
    Open();
    const Snapshot plain = TakeSnapshot(main_);
    const ProbeWindow* view = plain.Find("PVDrawWndCls");
    ASSERT_NE(view, nullptr);

    Command(main_, AutoShadeButton);
    const Snapshot shaded = TakeSnapshot(main_);
    EXPECT_EQ(StoredSettings().autoShadeArea, 1);
    // The inside of a 40 by 30 area at the fitted zoom: well over a thousand pixels.
    EXPECT_GT(shaded.Differences(plain, view->rect), 1000);

    Command(main_, AutoShadeButton);
    const Snapshot again = TakeSnapshot(main_);
    EXPECT_EQ(StoredSettings().autoShadeArea, 0);
    EXPECT_EQ(again.Differences(plain, RECT{0, 0, plain.width, plain.height}), 0);
    ExitUnchanged();
}

// Hiding the status line gives its place to the view; showing it again
// gives back the first layout; the choice is stored each time and is
// there at the next start.
TEST_F(DrawingView, TheStatusLineHiddenGivesItsPlaceToTheViewAndStaysSoOverARestart)
{
    WriteSketch(SketchPath, {});
    ChangeSettings([](SKETCH_SETTINGS& s) { s.toolbarVisible = 1; });
    Open();
    struct Layout {
        ProbeWindow view, strip, frame;
    };
    const auto layout = [&] {
        const Snapshot shot = TakeSnapshot(main_);
        const ProbeWindow* view = shot.Find("PVDrawWndCls");
        const ProbeWindow* strip = shot.Find("ToolbarWindow32", StripId);
        const ProbeWindow* frame = shot.Find("POCKETPC2002");
        EXPECT_TRUE(view && strip && frame);
        return view && strip && frame ? Layout{*view, *strip, *frame} : Layout{};
    };
    const Layout first = layout();
    ASSERT_TRUE(first.strip.visible);
    EXPECT_EQ(first.view.rect.bottom, first.strip.rect.top);

    const auto expectHidden = [&] {
        const Layout now = layout();
        EXPECT_FALSE(now.strip.visible);
        EXPECT_EQ(now.view.rect.top, first.view.rect.top);
        EXPECT_EQ(now.view.rect.bottom, first.frame.rect.bottom) << "the view reaches down to the frame's bottom";
        EXPECT_EQ(now.view.rect.right - now.view.rect.left, first.view.rect.right - first.view.rect.left);
        EXPECT_EQ(StoredSettings().toolbarVisible, 0);
    };
    Command(main_, StatusLineCommand);
    expectHidden();

    Command(main_, StatusLineCommand);
    const Layout shown = layout();
    EXPECT_TRUE(shown.strip.visible);
    for (const auto& [now, was] : {std::pair{shown.view.rect, first.view.rect}, std::pair{shown.strip.rect, first.strip.rect}})
        EXPECT_TRUE(now.left == was.left && now.top == was.top && now.right == was.right && now.bottom == was.bottom);
    EXPECT_EQ(StoredSettings().toolbarVisible, 1);

    Command(main_, StatusLineCommand);
    TakeSnapshot(main_);
    ExitUnchanged();
    Open();
    expectHidden();
    ExitUnchanged();
}

// Where the area's fill shows in the view, as a box of screen pixels.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

// The box around the pixels of the colour in the view. Only the view
// counts: the scroll bars of a zoomed view are of the area's grey.
Box InkIn(const Snapshot& shot, COLORREF ink)
{
    const RECT box = shot.BoxOf([ink](COLORREF c) { return c == ink; }, shot.Find("PVDrawWndCls")->rect);
    return Box{static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
               static_cast<int>(box.bottom)};
}

// The area's black outline, found along a row and a column an eighth of
// the way into its grey fill, clear of the side labels outside it.
Box OutlineIn(const Snapshot& shot, COLORREF fill)
{
    const RECT view = shot.Find("PVDrawWndCls")->rect;
    const Box rough = InkIn(shot, fill);
    const int row = rough.top + (rough.bottom - rough.top) / 8;
    const int column = rough.left + (rough.right - rough.left) / 8;
    Box box{view.right, view.bottom, view.left, view.top};
    for (int x = view.left; x < view.right; ++x)
        if (shot.Pixel(x, row) == RGB(0, 0, 0)) {
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
        }
    for (int y = view.top; y < view.bottom; ++y)
        if (shot.Pixel(column, y) == RGB(0, 0, 0)) {
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

// The View menu's commands, one after the other on the same view, each
// judged by where the 20 by 15 area then shows and how large.
TEST_F(DrawingView, TheViewMenuZoomsPansAndCentresTheViewOrTheDrawing)
{
    OpenShadedAreaInTheMiddle();
    const Snapshot base = TakeSnapshot(main_);
    const RECT view = base.Find("PVDrawWndCls")->rect;
    const int centreX = (view.left + view.right) / 2;
    const int centreY = (view.top + view.bottom) / 2;
    // Left of the cursor, which starts in the middle.
    const COLORREF fill = base.Pixel(centreX - 15, centreY);
    const Box first = OutlineIn(base, fill);
    // From the middle of the view as it is now.
    const auto offset = [&](const Snapshot& shot, const Box& box) {
        const RECT now = shot.Find("PVDrawWndCls")->rect;
        return std::pair{box.CentreX() - (now.left + now.right) / 2.0, box.CentreY() - (now.top + now.bottom) / 2.0};
    };
    const auto centred = [&](const Snapshot& shot, const Box& box) {
        const auto [dx, dy] = offset(shot, box);
        return std::abs(dx) <= 2 && std::abs(dy) <= 2;
    };
    ASSERT_GT(first.Width(), 30);
    ASSERT_TRUE(centred(base, first));

    const auto drag = [&](int dx, int dy) {
        Stylus(main_, WM_LBUTTONDOWN, centreX + 10, centreY + 10);
        Stylus(main_, WM_MOUSEMOVE, centreX + 10 + dx / 2, centreY + 10 + dy / 2);
        Stylus(main_, WM_MOUSEMOVE, centreX + 10 + dx, centreY + 10 + dy);
        Stylus(main_, WM_LBUTTONUP, centreX + 10 + dx, centreY + 10 + dy);
    };
    // Off the area, and near enough to the middle for a view zoomed in to
    // centre on it.
    const auto tapAside = [&] {
        Tap(main_, centreX + 45, centreY - 35);
        TakeSnapshot(main_);
    };
    // Each taken, and the view laid out again, before the next.
    const auto commands = [&](std::vector<WORD> ids) {
        return [this, ids] {
            for (WORD id : ids) {
                Command(main_, id);
                TakeSnapshot(main_);
            }
        };
    };
    enum class Place { Same, Middle, Moved, NearMiddle, Centred, Aside };
    struct Row {
        const char* name;
        std::function<void()> act;
        // The area's width against the first; for Same, the whole picture is the first.
        double scale;
        Place place;
    };
    // The cursor stays in the middle until the drags.
    const Row rows[] = {
        {"Refresh draws the same", commands({View::Refresh}), 1, Place::Same},
        {"Zoom Out stops at the whole page", commands({View::ZoomOut}), 1, Place::Same},
        {"Zoom In on the cursor in the middle", commands({View::ZoomIn}), 2, Place::Middle},
        {"Zoom Out", commands({View::ZoomIn, View::ZoomIn, View::ZoomOut}), 2, Place::Middle},
        {"the Zoom Out button", commands({View::ZoomIn, View::ZoomIn, View::ZoomOutButton}), 2, Place::Middle},
        {"UnZoom", commands({View::ZoomIn, View::ZoomIn, View::UnZoom}), 1, Place::Same},
        // The view follows the pen: the drawing moves with it.
        {"Zoom Pan, a drag", [&] {
             commands({View::ZoomIn, View::ZoomPan})();
             drag(20, 10);
         }, 2, Place::Moved},
        {"Sketch Pan, a drag", [&] {
             commands({View::SketchPan})();
             drag(20, 10);
         }, 1, Place::Moved},
        // Back to the middle of the page, where the page's centre is the
        // centre of the drawing's bounds with its side labels.
        {"Sketch Center", [&] {
             commands({View::SketchPan})();
             drag(20, 10);
             commands({View::SketchCenter})();
         }, 1, Place::NearMiddle},
        // The page is large enough: the same place.
        {"Sketch Show All", [&] {
             commands({View::SketchPan})();
             drag(20, 10);
             commands({View::ShowAll})();
         }, 1, Place::Centred},
        {"Zoom In on the cursor tapped aside", [&] {
             tapAside();
             commands({View::ZoomIn})();
         }, 2, Place::Aside},
        {"Zoom Center", [&] {
             tapAside();
             commands({View::ZoomIn, View::ZoomCenter})();
         }, 2, Place::Middle},
        {"Center Cursor", [&] {
             tapAside();
             commands({View::CenterCursor, View::ZoomIn})();
         }, 2, Place::Middle},
    };
    // The drawing's offset from the middle of the page, in pixels of the first view.
    std::pair<double, double> away{0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        commands({View::UnZoom})();
        row.act();
        const Snapshot shot = TakeSnapshot(main_);
        if (row.place == Place::Same) {
            EXPECT_EQ(shot.Differences(base, view), 0);
            continue;
        }
        if (row.place == Place::Aside) {
            const Box cursor = InkIn(shot, RGB(255, 0, 0));
            const auto [cx, cy] = offset(shot, cursor);
            EXPECT_LE(std::hypot(cx, cy), 2) << "the cursor in the middle, not " << cx << "," << cy;
            continue;
        }
        const Box box = OutlineIn(shot, fill);
        const auto [dx, dy] = offset(shot, box);
        // A zoomed view gives room to its scroll bars and fits the page
        // again: near the factor.
        const double zoom = static_cast<double>(box.Width()) / first.Width();
        EXPECT_NEAR(zoom, row.scale, 0.15);
        switch (row.place) {
        case Place::Middle:
            EXPECT_NEAR(dx, zoom * away.first, 2);
            EXPECT_NEAR(dy, zoom * away.second, 2);
            break;
        case Place::Moved:
            EXPECT_NEAR(dx, 20, 2);
            EXPECT_NEAR(dy, 10, 2);
            break;
        case Place::NearMiddle:
            EXPECT_LE(std::hypot(dx, dy), 10) << dx << "," << dy;
            away = {dx, dy};
            break;
        case Place::Centred:
            EXPECT_NEAR(dx, away.first, 1);
            EXPECT_NEAR(dy, away.second, 1);
            break;
        default: break;
        }
    }
    // The drawing was moved: a change to save, or not.
    ExitDiscarding();
}

// The same commands give the same view whether each is taken before the
// next is sent or all wait in the queue at once: the page's refit after the
// scroll bars come or go belongs to the command that moved them.
TEST_F(DrawingView, ZoomCommandsQueuedAtOnceEndAsTakenOneByOne)
{
    OpenShadedAreaInTheMiddle();
    const auto taken = [this](const std::vector<WORD>& ids) {
        for (WORD id : ids) {
            Command(main_, id);
            TakeSnapshot(main_);
        }
    };
    // The program is held still while they are sent: all wait in its queue
    // before it takes the first.
    const auto queued = [this](const std::vector<WORD>& ids) {
        ASSERT_EQ(kill(program_, SIGSTOP), 0);
        for (WORD id : ids)
            Command(main_, id);
        ASSERT_EQ(kill(program_, SIGCONT), 0);
    };
    struct Row {
        const char* name;
        // Taken one by one from the whole page first: where the view starts.
        std::vector<WORD> start;
        std::vector<WORD> ids;
    };
    const Row rows[] = {
        {"in, in, out", {}, {View::ZoomIn, View::ZoomIn, View::ZoomOut}},
        {"in, in, the out button", {}, {View::ZoomIn, View::ZoomIn, View::ZoomOutButton}},
        // The bars go with the zoom: each of these gives the refit after
        // that its chance to come late.
        {"unzoomed, then in", {View::ZoomIn, View::ZoomIn}, {View::UnZoom, View::ZoomIn}},
        {"unzoomed, then in, in", {View::ZoomIn, View::ZoomIn}, {View::UnZoom, View::ZoomIn, View::ZoomIn}},
        {"unzoomed, then in, in, out", {View::ZoomIn, View::ZoomIn}, {View::UnZoom, View::ZoomIn, View::ZoomIn, View::ZoomOut}},
        {"unzoomed, then in, in, the out button", {View::ZoomIn, View::ZoomIn},
         {View::UnZoom, View::ZoomIn, View::ZoomIn, View::ZoomOutButton}},
        {"out to the whole page, then in", {View::ZoomIn}, {View::ZoomOut, View::ZoomIn}},
    };
    const auto start = [&](const Row& row) {
        taken({View::UnZoom});
        taken(row.start);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(row);
        taken(row.ids);
        const Snapshot oneByOne = TakeSnapshot(main_);
        const RECT view = oneByOne.Find("PVDrawWndCls")->rect;
        start(row);
        queued(row.ids);
        const Snapshot atOnce = TakeSnapshot(main_);
        const RECT now = atOnce.Find("PVDrawWndCls")->rect;
        EXPECT_TRUE(now.left == view.left && now.top == view.top && now.right == view.right &&
                    now.bottom == view.bottom);
        EXPECT_EQ(atOnce.Differences(oneByOne, view), 0);
    }
    ExitUnchanged();
}

// Tapping "To POB:" Horz and then Vert while an area is drawn types each
// distance back to the first corner, its arrow and Enter: the area closes.
TEST_F(DrawingView, TheToPobButtonsTypeTheWayBackToTheFirstCorner)
{
    constexpr long Label = 45140;
    constexpr long Horz = 45138;
    constexpr long Vert = 45139;
    WriteSketch(SketchPath, {});
    Open();
    Command(main_, DefineAreaCommand);
    AcceptDefineArea(main_);
    Type(main_, "\r30>\r40^\r");
    for (const long button : {Horz, Vert}) {
        const Snapshot shot = TakeSnapshot(main_);
        const ProbeWindow* label = shot.Find("STATIC", Label);
        const ProbeWindow* found = shot.Find("BUTTON", button);
        ASSERT_TRUE(label && found);
        EXPECT_TRUE(label->visible);
        ASSERT_TRUE(found->visible);
        Tap(main_, (found->rect.left + found->rect.right) / 2, (found->rect.top + found->rect.bottom) / 2);
    }
    const Snapshot closed = TakeSnapshot(main_);
    const ProbeWindow* label = closed.Find("STATIC", Label);
    EXPECT_TRUE(label && !label->visible) << "no area drawn, no distances";
    const std::vector<double> sizes = ExitSaving();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0], 1200, 1e-6);
}

// While free-form drawing is on, the keypad shows its F key held down,
// and only that key; turned off, the keypad looks as before.
TEST_F(DrawingView, TheKeypadHoldsItsFKeyDownWhileFreeFormIsOn)
{
    constexpr WORD FreeFormButton = 41119;
    WriteSketch(SketchPath, {});
    Open();
    const Snapshot before = TakeSnapshot(main_);
    const ProbeWindow* panel = before.Find("SipWndClass");
    ASSERT_NE(panel, nullptr);
    const RECT keypad = panel->rect;

    Command(main_, FreeFormButton);
    const Snapshot latched = TakeSnapshot(main_);
    RECT changed{keypad.right, keypad.bottom, keypad.left, keypad.top};
    for (int y = keypad.top; y < keypad.bottom; ++y)
        for (int x = keypad.left; x < keypad.right; ++x)
            if (latched.Pixel(x, y) != before.Pixel(x, y))
                changed = RECT{std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                               std::max<LONG>(changed.right, x + 1), std::max<LONG>(changed.bottom, y + 1)};
    ASSERT_LT(changed.left, changed.right) << "the keypad shows a key held";
    // Within the F key, the one the program holds; every layout has it in
    // the same place.
    const auto layouts = BuildKeyboardLayouts();
    const std::vector<Entities::Key*> keys = layouts.front()->Keys();
    const auto f = std::find_if(keys.begin(), keys.end(), [](const Entities::Key* key) { return key->text == u"F"; });
    ASSERT_NE(f, keys.end());
    EXPECT_GE(changed.left, keypad.left + (*f)->x);
    EXPECT_GE(changed.top, keypad.top + (*f)->y);
    EXPECT_LE(changed.right, keypad.left + (*f)->x + (*f)->width);
    EXPECT_LE(changed.bottom, keypad.top + (*f)->y + (*f)->height);

    Command(main_, FreeFormButton);
    const Snapshot released = TakeSnapshot(main_);
    EXPECT_EQ(released.Differences(before, keypad), 0);
    ExitDiscarding();
}

} // namespace
