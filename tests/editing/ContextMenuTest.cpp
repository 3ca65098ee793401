/*
 * Checks which popup menu a place or selection brings up, which items it offers, and whether a
 * choice is carried out on the document or sent to the view as a command. The answer must be
 * scripted before a menu is opened, because the script runs inside the menu's own loop while the
 * call that shows it is still waiting. Item texts are replaced with each menu, while the view's
 * commands, the menu count and the editors' log add up over a test, so later expectations include
 * what came before.
 */
#include <gtest/gtest.h>

#include "editing/ContextMenus.h"
#include "tests/editing/BaseToolFixture.h"

namespace {

using namespace MenuCommand;
using Items = std::vector<std::u16string>;

// The items for an object of any kind. The menu for several objects begins with these three and
// adds more only when areas are selected.
const Items ObjectItems = {u"Bring to Front", u"Send to Back", u"Object Properties"};

class ContextMenus : public BaseToolTest {
protected:
    void SetUp() override
    {
        BaseToolTest::SetUp();
        screen.GetFrameCenter(o);
    }
    Point2D At(double dx, double dy) const { return {o.x + dx, o.y + dy}; }
    // The store's objects in drawing order.
    std::vector<void*> Order()
    {
        // Labels are skipped, so an area and its clone count as two whatever labels the store
        // lists. The list keeps its own position, and CurrentKey belongs to the item last returned
        // by First or Next.
        LLIST all;
        Store().ListObjects(all);
        std::vector<void*> order;
        for (void* item = all.First(); item; item = all.Next()) {
            if (all.CurrentKey() != ObjectType::Label)
                order.push_back(item);
        }
        return order;
    }
    // A mirrored rectangle has the same bounds as before, so a flip shows only in where the
    // outline begins.
    static Point2D PointOfBeginning(AREA_CONTAINER* area)
    {
        Point2D p;
        area->Member().GetFirstSegmentEnd(p);
        return p;
    }
    // Tells a quarter turn: an area of 20 by 10 becomes 10 wide, and a second turn would make it
    // 20 again.
    static double Width(SELECTABLE_OBJECT* object)
    {
        WorldRect r;
        object->GetBounds(r);
        return r.right - r.left;
    }

    Point2D o;
};

TEST_F(ContextMenus, EmptySpaceShowsTheGlobalMenuWhosePlatformSendsTheChoice)
{
    AnswerMenuWith(Preferences);
    ContextMenuAt(At(50, 50));
    EXPECT_EQ(shownItems, Items{u"Preferences"});
    // The platform posts this choice, so it reaches the view only once the queue is dispatched.
    Pump();
    EXPECT_EQ(viewCommands, (std::vector<WORD>{Preferences}));

    // With an editor open and Ctrl up, empty space shows nothing.
    AddLine(o, At(10, 0));
    Tap(At(5, 0));
    ContextMenuAt(At(50, 50));
    // The count still stands at 1, so the second request opened no menu. The script stays set and
    // answers the third.
    EXPECT_EQ(menusShown, 1);
    SetCtrl(true);
    ContextMenuAt(At(50, 50));
    EXPECT_EQ(menusShown, 2);
}

TEST_F(ContextMenus, AnUnselectedObjectIsSelectedAloneAndItsEditorShowsTheMenu)
{
    LINE_CONTAINER* first = AddLine(o, At(10, 0));
    LINE_CONTAINER* second = AddLine(At(0, 8), At(10, 8));
    Tap(At(5, 0));
    ContextMenuAt(At(5, 8));
    EXPECT_FALSE(Selected(first));
    EXPECT_TRUE(WhollySelected(second));
    // The fixture's editor writes a log line in place of a popup, which is why no menu is counted
    // in this test.
    EXPECT_EQ(log, (std::vector<std::string>{"menu of 2"}));
    // The editor opened for the menu stays for what follows.
    Tools().UpdateEditors();
    ASSERT_EQ(Depth(), 2);
    EXPECT_EQ(Tools().FindEditorFor(second)->GetKind(), EditorKind::Line);

    // Held on the selected object, the same editor answers again.
    ContextMenuAt(At(2, 8));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(menusShown, 0);
}

TEST_F(ContextMenus, TheMultipleSelectionMenuOffersWhatItsClosedAreasAllow)
{
    struct Case {
        const char* name;
        int areas;
        int lines;
        bool partly; // one corner of the first area left out
        std::size_t itemCount;
    };
    // Three items are the common ones. Selected closed areas add four more that end in Flip
    // Vertical, even when an area is only partly selected. One wholly selected area brings a
    // further two, starting with Area Properties, while two areas do not.
    const Case cases[] = {
        {"one whole area and a line", 1, 1, false, 9},
        {"two areas", 2, 0, false, 7},
        {"a partly selected area", 1, 1, true, 7},
        {"lines only", 0, 2, false, 3},
    };
    double y = 0;
    for (const Case& c : cases) {
        // Drops the previous case's selection, which would otherwise count towards this menu.
        Tap(At(-200, -200));
        Tools().UpdateEditors();
        std::vector<AREA_CONTAINER*> areas;
        for (int i = 0; i < c.areas; ++i)
            areas.push_back(AddArea(At(30.0 * i, y), 20, 10));
        for (int i = 0; i < c.lines; ++i)
            AddLine(At(0, y + 12 + i), At(10, y + 12 + i));
        // Starting at x = 1 leaves the handles at x = 0 outside the box. Two areas end at x = 50,
        // well within its right edge at 80.
        Drag(At(c.partly ? 1 : -1, y - 1), At(80, y + 15));
        AnswerMenuWith(0);
        MultipleObjectMenu(&block).Show(&ui);
        ASSERT_EQ(shownItems.size(), c.itemCount) << c.name;
        EXPECT_EQ(Items(shownItems.begin(), shownItems.begin() + 3), ObjectItems) << c.name;
        if (c.itemCount == 9) {
            EXPECT_EQ(shownItems[3], u"Area Properties");
        }
        if (c.itemCount >= 7) {
            EXPECT_EQ(shownItems.back(), u"Flip Vertical") << c.name;
        }
        // The box is 16 units high, so steps of 40 keep it clear of earlier objects.
        y += 40;
    }
}

TEST_F(ContextMenus, RotatingAMultipleSelectionTurnsItsClosedAreasOnly)
{
    AREA_CONTAINER* area = AddArea(o, 20, 10);
    LINE_CONTAINER* line = AddLine(At(0, 12), At(10, 12));
    Drag(At(-1, -1), At(25, 15));
    AnswerMenuWith(RotateLeft);
    // The point lies on the area's left edge. Since the selection holds more than one object, its
    // shared menu appears and not that of the area's editor.
    ContextMenuAt(At(0, 5));
    EXPECT_EQ(shownItems.size(), 9u);
    EXPECT_DOUBLE_EQ(Width(area), 10.0);
    EXPECT_EQ(line->PointsRef()[0].y, o.y + 12);
    EXPECT_TRUE(world->IsModified());
    EXPECT_TRUE(viewCommands.empty());
}

TEST_F(ContextMenus, TheAreaMenuTurnsMirrorsAndClonesItsArea)
{
    AREA_CONTAINER* area = AddArea(o, 20, 10);
    AnswerMenuWith(FlipVertical);
    AreaObjectMenu(area, &block).Show(&ui);
    EXPECT_EQ(shownItems, (Items{u"Bring to Front", u"Send to Back", u"Area Properties", u"Clone Area",
                                 u"Rotate Left", u"Rotate Right", u"Flip Horizontal", u"Flip Vertical"}));
    // The outline began on the lower edge at o.y; mirrored about the middle at o.y + 5, it begins
    // at o.y + 10.
    EXPECT_DOUBLE_EQ(PointOfBeginning(area).y, o.y + 10);
    AnswerMenuWith(RotateRight);
    AreaObjectMenu(area, &block).Show(&ui);
    EXPECT_DOUBLE_EQ(Width(area), 10.0);

    // Without an area its own choices do nothing.
    AnswerMenuWith(RotateLeft);
    AreaObjectMenu(nullptr, &block).Show(&ui);
    EXPECT_DOUBLE_EQ(Width(area), 10.0);
    EXPECT_TRUE(viewCommands.empty());

    AnswerMenuWith(CloneArea);
    AreaObjectMenu(area, &block).Show(&ui);
    // The clone is in the store at once and the base tool is already moving it, so the next press
    // puts it down.
    EXPECT_EQ(Order().size(), 2u);
    EXPECT_EQ(Base().GetMode(), BaseMode::MoveSelection);
}

TEST_F(ContextMenus, OrderChoicesAreCarriedOutAndEveryOtherGoesToTheView)
{
    LINE_CONTAINER* first = AddLine(o, At(10, 0));
    LINE_CONTAINER* second = AddLine(At(0, 8), At(10, 8));
    Tap(At(5, 0));
    AnswerMenuWith(BringToFront);
    EXPECT_EQ(LineMenu(&block).Show(&ui), static_cast<std::int32_t>(BringToFront));
    EXPECT_EQ(shownItems, ObjectItems);
    // Later in drawing order means in front, so the selected line moves to the end of the list.
    EXPECT_EQ(Order(), (std::vector<void*>{second, first}));
    EXPECT_TRUE(world->IsModified());
    AnswerMenuWith(SendToBack);
    // A text's menu serves the selected line just as well: the order choices act on the selection,
    // not on the kind of menu.
    TextMenu(&block).Show(&ui);
    EXPECT_EQ(Order(), (std::vector<void*>{first, second}));
    EXPECT_TRUE(viewCommands.empty());

    AnswerMenuWith(ObjectProperties);
    ArcMenu(&block).Show(&ui);
    AnswerMenuWith(0);
    EXPECT_EQ(IconMenu(&block).Show(&ui), 0);
    // No pumping is needed here, because these menus deliver the command before Show returns. A
    // dismissed menu sends its 0 to the view as well.
    EXPECT_EQ(viewCommands, (std::vector<WORD>{ObjectProperties, 0}));
}

TEST_F(ContextMenus, AViewDestroyedWhileTheMenuIsOpenTakesTheDocumentWithIt)
{
    // A shell of its own, gone with its view while the popup is open, as
    // the program's is when it exits from inside the menu's loop.
    ComponentBlock noScreen;
    // Declared after the block it is attached to, so it is destroyed before that block.
    auto doomed = std::make_unique<USERINTERFACE>();
    HWND doomedView = CreateWindowExW(0, ViewClass, u"", WS_VISIBLE, 0, 0, 240, 240, nullptr, nullptr, nullptr, nullptr);
    doomed->Attach(&noScreen, nullptr, doomedView, nullptr);
    for (const bool area : {false, true}) {
        // Both the window and the shell go while Show is still on the stack. The Escape then ends
        // the menu's loop, and Show must return without touching the shell it was given.
        SetPopupScript([&](HWND, HMENU) {
            DestroyWindow(doomedView);
            doomed.reset();
            InjectKey(VK_ESCAPE, TRUE);
            InjectKey(VK_ESCAPE, FALSE);
        });
        if (area)
            AreaObjectMenu(nullptr, &block).Show(doomed.get());
        else
            LineMenu(&block).Show(doomed.get());
        EXPECT_EQ(doomed, nullptr);
        // The script destroyed the last pair, so every round needs a new shell and view. The pair
        // made in the final round is never shown a menu, and its window is closed after the loop.
        doomed = std::make_unique<USERINTERFACE>();
        doomedView = CreateWindowExW(0, ViewClass, u"", WS_VISIBLE, 0, 0, 240, 240, nullptr, nullptr, nullptr, nullptr);
        doomed->Attach(&noScreen, nullptr, doomedView, nullptr);
    }
    DestroyWindow(doomedView);
}

} // namespace
