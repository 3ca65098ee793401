// The calculations view and Choose Area in the running program: the view
// opened by its key and its menu command, an area reopened through Choose
// Area. What the view's tree shows is read from the program's screen,
// against the same tree made here with the rows expected.
#include "tests/program/ProgramFixture.h"

#include <string>
#include <vector>

#include "document/ObjectHolder.h"
#include "tests/document/StoreFixture.h"
#include "tests/program/CalculationsView.h"

namespace {

using namespace calculations;

constexpr WORD ExitCommand = 40007;
constexpr WORD ReopenClosedAreaCommand = 40010;
constexpr int ChooseAreaList = 1007;

class CalculationsInProgram : public ProgramFixture {
protected:
    // The program on the sketch, its title shown.
    HWND Open(const std::u16string& name, const std::function<void(OBJECT_HOLDER&)>& draw)
    {
        MarkRunBefore();
        WriteDrawnSketch(u"\\My Documents\\" + name + u".vn3", draw);
        program_ = Start({"\\My Documents\\" + std::string(name.begin(), name.end()) + ".vn3"});
        HWND main = WaitForMainWindow();
        const std::u16string title = u"Vorn - " + name + u" - Page 1:1";
        EXPECT_EQ(WaitForText(main, title), title);
        return main;
    }

    pid_t program_ = 0;
};

TEST_F(CalculationsInProgram, TheKeyAndTheCommandShowTheNetSizesAndPerimetersByCode)
{
    // GLA1 less the stairs within it, and GLA2: GLA opens on its two floors.
    const auto draw = [](OBJECT_HOLDER& store) {
        AREA_CONTAINER* living = AddRectangleArea(store, 1, 40, 30, u"GLA1", u"Living");
        AddRectangleArea(store, 1, 20, 30, u"GLA2", u"Upstairs");
        SubtractFrom(*AddRectangleArea(store, 1, 5, 10, u"OTH", u"Stairs"), *living);
    };
    const std::vector<TreeLine> shown = {
        {0, u"Calculations = 1800ft²", Row::Open},
        {1, u"GLA = 1750ft²", Row::Open},
        {2, u"Total Perimeter = 240ft", Row::Leaf},
        {2, u"GLA1 = 1150ft²", Row::Closed},
        {2, u"GLA2 = 600ft²", Row::Closed},
        {1, u"OTH = 50ft²", Row::Closed},
    };
    HWND main = Open(u"Floors", draw);
    ASSERT_NE(main, nullptr);
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "c" : "View, Calculations");
        if (byKey)
            Key(main, 'C');
        else
            Command(main, ViewCommand);
        HWND view = WaitForWindow(nullptr, u"Calculations");
        ASSERT_NE(view, nullptr);
        ExpectView(TakeSnapshot(view), shown);
        Tap(main, 224, 13); // Done
        ASSERT_TRUE(WaitUntilGone(view));
    }
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program_), 0) << "the view changed nothing: no question";
}

TEST_F(CalculationsInProgram, ReopenClosedAreaReopensTheAreaChosenFromTheList)
{
    HWND main = Open(u"Two", [](OBJECT_HOLDER& store) {
        AddRectangleArea(store, 1, 40, 30, u"GLA1", u"Living");
        AddRectangleArea(store, 1, 20, 10, u"GAR", u"Garage");
    });
    ASSERT_NE(main, nullptr);
    Command(main, ReopenClosedAreaCommand);
    HWND chooser = WaitForWindow(nullptr, u"Choose Area");
    ASSERT_NE(chooser, nullptr);
    const Snapshot listed = TakeSnapshot(chooser);
    const ProbeWindow* list = listed.Find("SysListView32", ChooseAreaList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->visible);
    // The second row, then OK.
    Key(chooser, VK_DOWN);
    Key(chooser, VK_DOWN);
    Key(chooser, VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(chooser));

    Command(main, ViewCommand);
    HWND view = WaitForWindow(nullptr, u"Calculations");
    ASSERT_NE(view, nullptr);
    ExpectView(TakeSnapshot(view), {
                         {0, u"Calculations = Open", Row::Open},
                         {1, u"GLA = 1200ft²", Row::Closed},
                         {1, u"GAR = Open", Row::Closed},
                     });
    Answer(view, IDOK);
    EXPECT_TRUE(WaitUntilGone(view));
    // The program refuses to close on an open area; the fixture ends it.
}

} // namespace
