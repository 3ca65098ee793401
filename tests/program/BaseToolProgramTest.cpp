// The base tool and its context menus on the running program: areas chosen
// with the stylus, the menu's choice made with the keys, the result read
// back from the sketch the program saved on its way out, or, for a zoom,
// from the screen.
#include "tests/program/SketchOnScreen.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/AreaDefinition.h"
#include "data/IconFavorites.h"
#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "objects/AreaSegment.h"
#include "platform/dialog.h"
#include "sketch/Sketch.h"
#include "tests/program/CalculationsView.h"

// The program's own module, whose dialog templates the tests show here too.
VEL_MODULE(u"Velumar.exe", u"1.0.0.0", ModuleKind::Program)

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD MoveSelectionCommand = 40013;
constexpr WORD ZoomWindowCommand = 40033;
constexpr WORD DrawArcCommand = 40045;

// An area as the saved sketch holds it.
struct SavedArea {
    std::u16string code;
    std::u16string name;
    WorldRect bounds;
    Point2D pointOfBeginning;

    double Width() const { return bounds.right - bounds.left; }
    double Height() const { return bounds.top - bounds.bottom; }
    Point2D Centre() const { return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2}; }
};

bool IsDark(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }

class BaseToolProgram : public SketchOnScreen {
protected:
    // Holds the stylus on the point, as the right button does at once, and
    // picks the menu's item by keys: counted from the first item when
    // positive, from the last when negative.
    void MenuChoiceAt(Point2D p, int item)
    {
        const POINT at = ToScreen(p);
        Stylus(main_, WM_RBUTTONDOWN, at.x, at.y);
        const Snapshot shot = TakeSnapshot(main_);
        ASSERT_NE(shot.Find("PopupMenu"), nullptr) << "no menu";
        for (int i = 0; i < std::abs(item); ++i)
            Key(main_, item > 0 ? VK_DOWN : VK_UP);
        Key(main_, VK_RETURN);
        // Carried out once the program is idle again.
        const Snapshot done = TakeSnapshot(main_);
        EXPECT_EQ(done.Find("PopupMenu"), nullptr) << "the menu stayed";
    }

    // Zoom Window entered by start, and a box drawn about the living room's
    // left side.
    void ZoomWindowAroundTheLeftSide(const std::function<void()>& start);

    // The areas of the sketch saved on the way out, in drawing order.
    std::vector<SavedArea> ExitSaving()
    {
        const std::unique_ptr<SKETCH> saved = ExitAndOpenSaved();
        LLIST areas;
        saved->Components()->world->Holder()->ListAreas(areas);
        std::vector<SavedArea> result;
        for (void* item = areas.First(); item; item = areas.Next()) {
            AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(item)->Member();
            SavedArea area;
            area.code = DefinitionText(shape.GetDefinition()->code);
            area.name = DefinitionText(shape.GetDefinition()->name);
            shape.GetBounds(area.bounds);
            shape.GetFirstSegmentEnd(area.pointOfBeginning);
            result.push_back(area);
        }
        return result;
    }
};

const PlacedArea Living{u"GLA1", u"Living", {0, 0}, 20, 15};
const PlacedArea Garage{u"GAR", u"Garage", {30, 2}, 10, 5};
const PlacedArea Porch{u"PRCH", u"Porch", {0, 25}, 10, 5};

void ExpectNear(Point2D a, Point2D b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-6) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6) << what;
}

Point2D Between(const SavedArea& from, const SavedArea& to)
{
    return {to.Centre().x - from.Centre().x, to.Centre().y - from.Centre().y};
}

TEST_F(BaseToolProgram, ABoxSelectsTheAreasInsideItForTheMenusChoice)
{
    OpenSketch({Living, Garage, Porch});
    // Around the living room and the garage, short of the porch.
    DragBetween({-2, -2}, {42, 20});
    // Two closed areas: Rotate Right is the third item from the end.
    MenuChoiceAt({10, 7.5}, -3);
    const std::vector<SavedArea> saved = ExitSaving();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_DOUBLE_EQ(saved[0].Width(), 15.0);
    EXPECT_DOUBLE_EQ(saved[0].Height(), 20.0);
    EXPECT_DOUBLE_EQ(saved[1].Width(), 5.0);
    EXPECT_DOUBLE_EQ(saved[1].Height(), 10.0);
    EXPECT_DOUBLE_EQ(saved[2].Width(), 10.0) << "the porch was outside the box";
    // Each turned about its own middle.
    ExpectNear(Between(saved[0], saved[1]), {25, -3}, "garage from living room");
    ExpectNear(Between(saved[0], saved[2]), {-5, 20}, "porch from living room");
}

TEST_F(BaseToolProgram, TheMenuOfASelectedAreaTurnsMirrorsClonesAndReordersIt)
{
    struct Case {
        const char* name;
        int item;
        std::function<void(const std::vector<SavedArea>&)> check;
    };
    const Case cases[] = {
        {"Rotate Left", -4,
         [](const std::vector<SavedArea>& saved) {
             ASSERT_EQ(saved.size(), 2u);
             EXPECT_DOUBLE_EQ(saved[0].Width(), 15.0);
             EXPECT_DOUBLE_EQ(saved[0].Height(), 20.0);
             EXPECT_DOUBLE_EQ(saved[1].Width(), 10.0);
             ExpectNear(Between(saved[0], saved[1]), {25, -3}, "garage from living room");
         }},
        {"Flip Vertical", -1,
         [](const std::vector<SavedArea>& saved) {
             ASSERT_EQ(saved.size(), 2u);
             // The outline began at its lower left corner; mirrored, at its upper left.
             EXPECT_DOUBLE_EQ(saved[0].pointOfBeginning.y, saved[0].bounds.top);
             EXPECT_DOUBLE_EQ(saved[0].pointOfBeginning.x, saved[0].bounds.left);
             EXPECT_DOUBLE_EQ(saved[1].pointOfBeginning.y, saved[1].bounds.bottom);
         }},
        {"Clone Area", -5,
         [](const std::vector<SavedArea>& saved) {
             ASSERT_EQ(saved.size(), 3u);
             EXPECT_EQ(saved[2].name, u"Clone of Living");
             EXPECT_EQ(saved[2].code, u"GLA1");
             // A third of its 20 ft first side to the right and down.
             ExpectNear(Between(saved[0], saved[2]), {20.0 / 3, -20.0 / 3}, "clone from living room");
             EXPECT_DOUBLE_EQ(saved[2].Width(), 20.0);
         }},
        {"Bring to Front", 1,
         [](const std::vector<SavedArea>& saved) {
             ASSERT_EQ(saved.size(), 2u);
             EXPECT_EQ(saved[0].code, u"GAR");
             EXPECT_EQ(saved[1].code, u"GLA1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSketch({Living, Garage});
        TapAt({10, 7.5});
        MenuChoiceAt({10, 7.5}, c.item);
        c.check(ExitSaving());
    }
}

// Move Selection from the Edit menu and from the key M.
TEST_F(BaseToolProgram, MoveSelectionPlacesTheSelectedAreaWhereTheStylusPresses)
{
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"Edit > Move Selection", [this] { Command(main_, MoveSelectionCommand); }},
        {"the key m", [this] { Key(main_, 'M'); }},
        {"the key M", [this] { KeyWith(main_, VK_SHIFT, 'M'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSketch({Living, Garage});
        TapAt({10, 7.5});
        // The command comes after the tap has been taken.
        TakeSnapshot(main_);
        c.start();
        // The press brings the living room's point of beginning to the
        // stylus; the release leaves it there.
        TapAt({5, 25});
        const std::vector<SavedArea> saved = ExitSaving();
        ASSERT_EQ(saved.size(), 2u);
        // Five feet right and 25 up from where it began, as near as a pixel
        // of the view lets the stylus say.
        const Point2D moved{saved[0].pointOfBeginning.x - saved[1].pointOfBeginning.x + 30,
                            saved[0].pointOfBeginning.y - saved[1].pointOfBeginning.y + 2};
        EXPECT_NEAR(moved.x, 5, 0.5);
        EXPECT_NEAR(moved.y, 25, 0.5);
        EXPECT_DOUBLE_EQ(saved[0].Width(), 20.0);
    }
}

// With nothing selected M moves the whole drawing with the stylus; U fits
// the view to the drawing and centres it on its page, wherever the drawing
// was moved.
TEST_F(BaseToolProgram, TheKeysMAndUMoveTheDrawingAndFitItToThePageAgain)
{
    constexpr std::size_t Nowhere = SIZE_MAX;
    struct Case {
        const char* name;
        std::function<void()> act;
        // The case whose drawing this one's lies from, and how many pixels
        // to the right.
        std::size_t from;
        double pixelsRight;
    };
    const auto moveDrawing = [this](BYTE key, bool shift, double pixels) {
        if (shift)
            KeyWith(main_, VK_SHIFT, key);
        else
            Key(main_, key);
        if (pixels == 0)
            TapAt({25, 20});
        else
            DragBetween({25, 20}, {25 + pixels * PixelSize(), 20});
        TakeSnapshot(main_);
    };
    const Case cases[] = {
        {"M and a tap", [&] { moveDrawing('M', true, 0); }, Nowhere, 0},
        {"m and a drag", [&] { moveDrawing('M', false, 20); }, 0, 20},
        {"m, a tap and U", [&] {
             moveDrawing('M', false, 0);
             KeyWith(main_, VK_SHIFT, 'U');
         }, Nowhere, 0},
        {"M, a drag and u", [&] {
             moveDrawing('M', true, 20);
             Key(main_, 'U');
         }, 2, 0},
    };
    std::vector<Point2D> placed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSketch({Living, Garage});
        c.act();
        const double pixel = PixelSize();
        const std::vector<SavedArea> saved = ExitSaving();
        ASSERT_EQ(saved.size(), 2u);
        ExpectNear(Between(saved[0], saved[1]), {25, -3}, "garage from living room");
        placed.push_back(saved[0].pointOfBeginning);
        if (c.from == Nowhere)
            continue;
        const Point2D from = placed[c.from];
        EXPECT_NEAR(placed.back().x, from.x + c.pixelsRight * pixel, pixel / 4);
        EXPECT_NEAR(placed.back().y, from.y, 1e-9);
    }
}

// Dark pixels in the view's column at x.
int DarkInColumn(const Snapshot& shot, const RECT& view, int x)
{
    int count = 0;
    for (int y = view.top; y < view.bottom; ++y)
        count += IsDark(shot.Pixel(x, y)) ? 1 : 0;
    return count;
}

// Zoom Window from the View menu and from the key Z.
TEST_F(BaseToolProgram, ZoomWindowFillsTheViewWithTheChosenBox)
{
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"View > Zoom > Window", [this] { Command(main_, ZoomWindowCommand); }},
        {"the key z", [this] { Key(main_, 'Z'); }},
        {"the key Z", [this] { KeyWith(main_, VK_SHIFT, 'Z'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomWindowAroundTheLeftSide(c.start);
    }
}

void BaseToolProgram::ZoomWindowAroundTheLeftSide(const std::function<void()>& start)
{
    OpenSketch({Living});
    const Snapshot before = TakeSnapshot(main_);
    // The living room's left side, found on the screen near where it belongs.
    const POINT side = ToScreen({0, 7.5});
    int edge = side.x;
    for (int x = side.x - 6; x <= side.x + 6; ++x) {
        if (DarkInColumn(before, view_, x) > DarkInColumn(before, view_, edge))
            edge = x;
    }
    const int viewHeight = view_.bottom - view_.top;
    ASSERT_LT(DarkInColumn(before, view_, edge), viewHeight / 2);

    // A box of 30 by 20 pixels about the side: the view's width takes it in,
    // so the side runs down the middle of the view.
    start();
    Stylus(main_, WM_LBUTTONDOWN, edge - 15, side.y - 10);
    Stylus(main_, WM_MOUSEMOVE, edge + 15, side.y + 10);
    Stylus(main_, WM_LBUTTONUP, edge + 15, side.y + 10);
    const Snapshot after = TakeSnapshot(main_);
    // About the middle: the zoomed view may have given room to scroll bars.
    const int middle = (view_.left + view_.right) / 2;
    int longest = 0;
    for (int x = middle - 10; x <= middle + 10; ++x) {
        EXPECT_LT(DarkInColumn(before, view_, x), viewHeight / 2);
        longest = std::max(longest, DarkInColumn(after, view_, x));
    }
    EXPECT_GT(longest, viewHeight * 4 / 5);

    Command(main_, ExitCommand);
    EXPECT_EQ(WaitForExit(program_), 0) << "a zoom changes nothing to save";
}

// + and - zoom in and out, from the numeric pad and from the main keys
// alike: out again, the picture is the one of before.
TEST_F(BaseToolProgram, PlusAndMinusZoomInAndOutAgain)
{
    struct Case {
        const char* name;
        std::function<void()> plus;
        std::function<void()> minus;
    };
    const Case cases[] = {
        {"the numeric pad", [this] { Key(main_, VK_ADD); },
         [this] { Key(main_, VK_SUBTRACT); }},
        {"the main keys", [this] { KeyWith(main_, VK_SHIFT, VK_OEM_PLUS); },
         [this] { Key(main_, VK_OEM_MINUS); }},
    };
    OpenSketch({Living, Garage});
    const Snapshot before = TakeSnapshot(main_);
    // The living room's sides, the tallest lines of the drawing.
    const auto tallest = [this](const Snapshot& shot) {
        int most = 0;
        for (int x = view_.left + 1; x < view_.right - 1; ++x)
            most = std::max(most, DarkInColumn(shot, view_, x));
        return most;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plus();
        // Twice as near, the sides stand twice as tall.
        EXPECT_GT(tallest(TakeSnapshot(main_)), tallest(before) * 3 / 2);
        c.minus();
        const Snapshot out = TakeSnapshot(main_);
        EXPECT_EQ(out.Differences(before, view_), 0);
    }
    Command(main_, ExitCommand);
    EXPECT_EQ(WaitForExit(program_), 0) << "a zoom changes nothing to save";
}

// The letters of the base tool that open a dialog, in either case. On the
// keyboard S is the main window's own: the selection pop-up (the base
// tool's S comes from Draw > Arc). I and T show the symbol and the text
// favourites while there are any, as on a new device; only without
// favourites do they reach the base tool, which opens the Symbols browser
// and the Text Library.
TEST_F(BaseToolProgram, TheLettersNITAndSOpenWhatTheyStandFor)
{
    struct Case {
        BYTE key;
        // Null for a pop-up menu.
        const char16_t* caption;
    };
    struct Round {
        const char* name;
        bool favourites;
        std::vector<Case> cases;
    };
    const Round rounds[] = {
        {"the favourites of a new device", true, {{'N', u"Turn"}, {'I', nullptr}, {'T', nullptr}, {'S', nullptr}}},
        {"no favourites", false,
         {{'N', u"Turn"}, {'I', u"Symbols"}, {'T', u"Text Library"}, {'S', nullptr}}},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        if (!round.favourites) {
            const std::filesystem::path folder = device_.Host("Program Files/Velumar");
            std::filesystem::create_directories(folder / "Icons");
            std::ofstream(folder / "Icons" / "IconFavorites.dat", std::ios::binary) << IconFavorites().WriteTo();
            std::ofstream(folder / "TextLib.dat", std::ios::binary)
                << WriteTextLibrary({{TextEntry::Plain, u"Bath"}});
        }
        OpenSketch({Living});
        for (const Case& c : round.cases) {
            for (bool shift : {false, true}) {
                SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + (shift ? " with Shift" : ""));
                if (shift)
                    KeyWith(main_, VK_SHIFT, c.key);
                else
                    Key(main_, c.key);
                if (!c.caption) {
                    ASSERT_NE(TakeSnapshot(main_).Find("PopupMenu"), nullptr);
                    Key(main_, VK_ESCAPE);
                    EXPECT_EQ(TakeSnapshot(main_).Find("PopupMenu"), nullptr);
                    continue;
                }
                HWND dialog = WaitForWindow(nullptr, c.caption);
                ASSERT_NE(dialog, nullptr);
                Answer(dialog, IDCANCEL);
                ASSERT_TRUE(WaitUntilGone(dialog));
            }
        }
        Command(main_, ExitCommand);
        EXPECT_EQ(WaitForExit(program_), 0) << "nothing was changed";
    }
}

// Draw > Arc hands the base tool its S: the stylus then draws an arc.
TEST_F(BaseToolProgram, DrawArcGivesTheBaseToolItsSAndTheStylusDrawsAnArc)
{
    OpenSketch({Living}, [](SKETCH_SETTINGS& settings) {
        settings.stylusDrawingInput = 1;
        settings.snapIncrementOn = 0;
        settings.snapAngleOn = 0;
    });
    Command(main_, DrawArcCommand);
    TakeSnapshot(main_);
    DragBetween({30, 20}, {30, 0});
    const std::unique_ptr<SKETCH> saved = ExitAndOpenSaved();
    LLIST objects;
    saved->Components()->world->Holder()->ListObjects(objects);
    std::vector<SideGeometry> arcs;
    Point2D living{};
    for (void* item = objects.First(); item; item = objects.Next()) {
        if (objects.CurrentKey() != ObjectType::Area)
            continue;
        const AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(item)->Member();
        if (!static_cast<AREA_CONTAINER*>(item)->IsPolyline()) {
            shape.GetFirstSegmentEnd(living);
            continue;
        }
        for (std::int32_t k = 0; k < shape.SegmentCount(); ++k)
            if (shape.GetSegmentAt(k)->GetSegmentData().IsCurved())
                arcs.push_back(shape.GetSegmentAt(k)->GetSegmentData());
    }
    ASSERT_EQ(arcs.size(), 1u);
    const double pixel = PixelSize();
    EXPECT_NEAR(arcs[0].arc.start.x - living.x, 30, 1.5 * pixel);
    EXPECT_NEAR(arcs[0].arc.start.y - living.y, 20, 1.5 * pixel);
    EXPECT_NEAR(arcs[0].arc.end.x - living.x, 30, 1.5 * pixel);
    EXPECT_NEAR(arcs[0].arc.end.y - living.y, 0, 1.5 * pixel);
}

// Insert on a corner of an area selected with the stylus: a tap on that
// corner, drawing goes on from there and closes at the corner that followed.
// Here the top side gives way to a step up of 5 ft.
TEST_F(BaseToolProgram, InsertOnASelectedAreaAddsSidesFromTheCornerChosen)
{
    // On a grid of 5 ft, so that the tap's release leaves the drawing on the
    // corner.
    OpenSketch({Living}, [](SKETCH_SETTINGS& settings) {
        settings.stylusDrawingInput = 1;
        settings.snapIncrementOn = 1;
        settings.snapIncrement = 5;
        settings.snapAngleOn = 0;
    });
    // The upper right corner taken with a box.
    DragBetween({18, 13}, {22, 17});
    TakeSnapshot(main_);
    Key(main_, VK_INSERT);
    TakeSnapshot(main_);
    TapAt({20, 15});
    Type(main_, "5^\r20<\r5v\r");
    const std::vector<SavedArea> saved = ExitSaving();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_DOUBLE_EQ(saved[0].Width(), 20.0);
    EXPECT_DOUBLE_EQ(saved[0].Height(), 20.0);
}

// Two neighbouring corners taken with a box and the Delete key: a run, so
// Edit Area asks. Delete takes the area (two corners would be left), Cancel
// changes nothing, Reopen opens its outline there.
TEST_F(BaseToolProgram, DeletingARunOfCornersAsksEditAreaWhichDeletesOrReopensTheArea)
{
    struct Case {
        const char* name;
        int answer;
    };
    // Reopen last: the outline it leaves open keeps the program from
    // closing, and the fixture ends it.
    for (const Case& c : {Case{"Delete", 7}, Case{"Cancel", IDCANCEL}, Case{"Reopen", 6}}) {
        SCOPED_TRACE(c.name);
        OpenSketch({Living, Garage});
        // Around the living room's lower corners only, short of the length
        // label hanging under its lower side.
        DragBetween({-2, -1}, {22, 2});
        TakeSnapshot(main_);
        Key(main_, VK_DELETE);
        HWND question = WaitForWindow(nullptr, u"Edit Area");
        ASSERT_NE(question, nullptr);
        Answer(question, c.answer);
        ASSERT_TRUE(WaitUntilGone(question));
        if (c.answer == 7) {
            const std::vector<SavedArea> saved = ExitSaving();
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(saved[0].code, u"GAR");
        } else if (c.answer == 6) {
            Command(main_, calculations::ViewCommand);
            HWND view = WaitForWindow(nullptr, u"Calculations");
            ASSERT_NE(view, nullptr);
            using calculations::Row;
            calculations::ExpectView(TakeSnapshot(view), {
                                                             {0, u"Calculations = Open", Row::Open},
                                                             {1, u"GLA = Open", Row::Closed},
                                                             {1, u"GAR = 50ft²", Row::Closed},
                                                         });
            Answer(view, IDOK);
            EXPECT_TRUE(WaitUntilGone(view));
        } else {
            // Selecting the corners already has Exit ask to save.
            const std::vector<SavedArea> saved = ExitSaving();
            ASSERT_EQ(saved.size(), 2u);
            EXPECT_DOUBLE_EQ(saved[0].Width(), 20.0);
            EXPECT_DOUBLE_EQ(saved[0].Height(), 15.0);
        }
    }
}

} // namespace
