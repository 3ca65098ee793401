// The base tool and its context menus on the running program: areas chosen
// with the stylus, the menu's choice made with the keys, the result read
// back from the sketch the program saved on its way out, or, for a zoom,
// from the screen.
#include "tests/program/SketchOnScreen.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/AreaDefinition.h"
#include "document/ObjectHolder.h"
#include "document/Sketch.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "tests/program/CalculationsView.h"

// The program's own module, whose dialog templates the tests show here too.
VEL_MODULE(u"Velumar.exe", u"1.0.0.0", ModuleKind::Program)

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD MoveSelectionCommand = 40013;
constexpr WORD ZoomWindowCommand = 40033;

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

TEST_F(BaseToolProgram, MoveSelectionPlacesTheSelectedAreaWhereTheStylusPresses)
{
    OpenSketch({Living, Garage});
    TapAt({10, 7.5});
    // The command comes after the tap has been taken.
    TakeSnapshot(main_);
    Command(main_, MoveSelectionCommand);
    // The press brings the living room's point of beginning to the stylus;
    // the release leaves it there.
    TapAt({5, 25});
    const std::vector<SavedArea> saved = ExitSaving();
    ASSERT_EQ(saved.size(), 2u);
    // Five feet right and 25 up from where it began, as near as a pixel of
    // the view lets the stylus say.
    const Point2D moved{saved[0].pointOfBeginning.x - saved[1].pointOfBeginning.x + 30,
                        saved[0].pointOfBeginning.y - saved[1].pointOfBeginning.y + 2};
    EXPECT_NEAR(moved.x, 5, 0.5);
    EXPECT_NEAR(moved.y, 25, 0.5);
    EXPECT_DOUBLE_EQ(saved[0].Width(), 20.0);
}

// Dark pixels in the view's column at x.
int DarkInColumn(const Snapshot& shot, const RECT& view, int x)
{
    int count = 0;
    for (int y = view.top; y < view.bottom; ++y)
        count += IsDark(shot.Pixel(x, y)) ? 1 : 0;
    return count;
}

TEST_F(BaseToolProgram, ZoomWindowFillsTheViewWithTheChosenBox)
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
    Command(main_, ZoomWindowCommand);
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
