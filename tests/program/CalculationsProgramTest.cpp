// The calculations view and Choose Area in the running program: the view
// opened by its key and its menu command, an area reopened through Choose
// Area, and areas drawn and defined by the user from the first tap to the
// view's lines. What the view's tree shows is read from the program's
// screen, against the same tree made here with the rows expected.
#include "tests/program/ProgramFixture.h"
#include "tests/program/SheetInProgram.h"

#include <string>
#include <vector>

#include "dialogs/ADC_Name.h"
#include "dialogs/AreaNameLists.h"
#include "document/ObjectHolder.h"
#include "document/ProgramRegistry.h"
#include "document/Sketch.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "objects/TextLabel.h"
#include "tests/document/StoreFixture.h"
#include "tests/program/CalculationsView.h"

namespace {

using namespace calculations;

constexpr WORD ExitCommand = 40007;
constexpr WORD ReopenClosedAreaCommand = 40010;
constexpr WORD DefineAreaCommand = 40026;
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

bool HasText(const Snapshot& shot, const RECT& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.Pixel(x, y) == RGB(0, 0, 0))
                return true;
    return false;
}

// Defines and draws areas as a user does: the Define Area sheet from the
// menu, then the outline typed side by side.
class DrawnAreasInProgram : public SheetInProgram {
protected:
    // Define Area, its code chosen by the keys in the list of codes (down
    // from the first), into the sub-categories when the code has them.
    // Returns the sheet whose Name tab is shown.
    HWND DefineArea(HWND main, int codeRow, bool intoFloors)
    {
        Command(main, DefineAreaCommand);
        HWND outer = WaitForWindow(nullptr, u"Define Area");
        EXPECT_NE(outer, nullptr);
        for (int i = 0; i < codeRow; ++i)
            Key(main, VK_DOWN);
        TapControl(main, outer, "BUTTON", IDOK);
        if (!intoFloors)
            return outer;
        // The floors' sheet stands over the codes' one, the first floor chosen.
        HWND nested = nullptr;
        WaitUntil([&] {
            const Snapshot shot = TakeSnapshot(main);
            for (const ProbeWindow& w : shot.windows)
                if (w.parent == 0 && w.text == "Define Area" && w.handle != reinterpret_cast<std::uintptr_t>(outer))
                    nested = reinterpret_cast<HWND>(w.handle);
            return nested != nullptr;
        });
        EXPECT_NE(nested, nullptr);
        TapControl(main, nested, "BUTTON", IDOK); // on to the Name tab
        return nested;
    }

    std::filesystem::path ProbeOf() const { return probe_; }
};

// Living (GLA1, its name from the kept names, code and size posted) with
// the stairs subtracted from it (an area of another code, Auto-Subtract):
// the labels tell the code and the net size, and the view lists GLA with
// Living's net size and perimeter and the stairs it is less.
TEST_F(DrawnAreasInProgram, AnAreaDefinedAndDrawnWithASubtractedAreaShowsItsNetSizeInTheView)
{
    MarkRunBefore();
    WriteAreaNames(UserAreaNamesValue, {u"Living", u"Den"});
    const std::u16string path = u"\\My Documents\\Plan.vn3";
    WriteDrawnSketch(path, [](OBJECT_HOLDER&) {});
    const pid_t program = Start({"\\My Documents\\Plan.vn3"});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");

    // GLA, then its first floor; the second of the sorted kept names (Den,
    // Living) by the keys.
    HWND sheet = DefineArea(main, 0, true);
    ASSERT_NE(sheet, nullptr);
    Key(main, VK_TAB);
    Key(main, VK_DOWN);
    Key(main, VK_DOWN);
    EXPECT_EQ(TextOf(main, sheet, "CAPEDIT", ADC_Name::NameEdit), "Living");
    // The code posted in place of the name; the size is posted already.
    TapControl(main, sheet, "BUTTON", ADC_Name::PostCode, TapAt::Mark);
    TapControl(main, sheet, "BUTTON", IDOK);
    ASSERT_TRUE(WaitUntilGone(sheet));
    Type(main, "\r40>\r30^\r40<\r30v\r");

    // The stairs: the basement's code, subtracted from the only area there
    // is to subtract from.
    sheet = DefineArea(main, 2, false);
    ASSERT_NE(sheet, nullptr);
    TapControl(main, sheet, "BUTTON", ADC_Name::AutoSubtract, TapAt::Mark);
    TapControl(main, sheet, "BUTTON", IDOK);
    ASSERT_TRUE(WaitUntilGone(sheet));
    Type(main, "\r5>\r10^\r5<\r10v\r");

    // Down to Living, opening GLA, its first floor and Living on the way.
    Command(main, ViewCommand);
    HWND view = WaitForWindow(nullptr, u"Calculations");
    ASSERT_NE(view, nullptr);
    // The view takes keys once it has filled its tree, after serving the
    // messages that were waiting.
    ASSERT_TRUE(WaitUntil([&] {
        const Snapshot shot = TakeSnapshot(view);
        const ProbeWindow* tree = shot.Find("SysTreeView32", Tree);
        return tree && HasText(shot, tree->rect);
    }));
    Type(view, "vv>vv>vv>");
    ExpectView(TakeSnapshot(view), {
                                       {0, u"Calculations = 1200ft²", Row::Open},
                                       {1, u"GLA = 1150ft²", Row::Open},
                                       {2, u"Total Perimeter = 140ft", Row::Leaf},
                                       {2, u"GLA1 = 1150ft²", Row::Open},
                                       {3, u"Total Perimeter = 140ft", Row::Leaf},
                                       {3, u"Living = 1150ft²", Row::Open, true},
                                       {4, u"Perimeter = 140ft", Row::Leaf},
                                       {4, u"Factor = 1", Row::Leaf},
                                       {4, u"Actual Area = 1200ft²", Row::Leaf},
                                       {4, u"(Less) Basement = -50ft²", Row::Leaf},
                                       {1, u"BSMT = 50ft²", Row::Closed},
                                   });
    Answer(view, IDOK);
    ASSERT_TRUE(WaitUntilGone(view));

    Command(main, ExitCommand);
    HWND question = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, IDYES);
    ASSERT_EQ(WaitForExit(program), 0);

    // Living's labels, shown on its page: its code and its net size.
    SKETCH saved(nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(saved.Open(path), 1);
    LLIST areas;
    saved.Components()->world->Holder()->ListAreas(areas);
    ASSERT_EQ(areas.Count(), 2);
    const auto& living = *static_cast<AREA_CONTAINER*>(areas.First());
    struct Label {
        std::int32_t kind;
        std::u16string text;
    };
    for (const Label& expected : {Label{AREA_SHAPE_OBJECT::NameLabel, u"GLA1"},
                                  Label{AREA_SHAPE_OBJECT::SizeLabel, u"1150ft²"}}) {
        auto* label = dynamic_cast<TEXT_INFO*>(living.Member().FindLabel(expected.kind));
        ASSERT_NE(label, nullptr) << expected.kind;
        EXPECT_EQ(label->GetTextObject()->GetText(), expected.text);
        EXPECT_EQ(label->GetPage(), living.GetPage()) << "shown";
    }
}

} // namespace
