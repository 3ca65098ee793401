// The calculations view and Choose Area in the running program: the view
// opened by its key and its menu command, an area reopened through Choose
// Area, and areas drawn and defined by the user from the first tap to the
// view's lines. What the view's tree shows is read from the program's
// screen, against the same tree made here with the rows expected.
#include "tests/program/ProgramFixture.h"
#include "tests/program/SheetInProgram.h"
#include "tests/program/SketchOnScreen.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProgramRegistry.h"
#include "dialogs/ADC_Name.h"
#include "dialogs/AreaNameLists.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "objects/TextLabel.h"
#include "sketch/Sketch.h"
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

// A fixture with the calculations view at hand.
template <class Fixture>
class WithCalculations : public Fixture {
protected:
    // The calculations view opened from the menu shows the rows; closed again.
    void ExpectCalculations(HWND main, const std::vector<TreeLine>& rows)
    {
        this->Command(main, ViewCommand);
        HWND view = this->WaitForWindow(nullptr, u"Calculations");
        ASSERT_NE(view, nullptr);
        ExpectView(this->TakeSnapshot(view), rows);
        this->Answer(view, IDOK);
        ASSERT_TRUE(this->WaitUntilGone(view));
    }
};

// Defines and draws areas as a user does: the Define Area sheet from the
// menu, then the outline typed side by side.
class DrawnAreasInProgram : public WithCalculations<SheetInProgram> {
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

    // The program on a new, empty sketch at the device path (under My
    // Documents), its title shown.
    HWND StartOnNewSketch(const std::u16string& name)
    {
        MarkRunBefore();
        const std::u16string path = u"\\My Documents\\" + name;
        WriteDrawnSketch(path, [](OBJECT_HOLDER&) {});
        return StartOn(name);
    }

    // The program on the sketch of that name in My Documents.
    HWND StartOn(const std::u16string& name)
    {
        program_ = Start({"\\My Documents\\" + std::string(name.begin(), name.end())});
        HWND main = WaitForMainWindow();
        const std::u16string title = u"Vorn - " + name.substr(0, name.rfind(u'.')) + u" - Page 1:1";
        EXPECT_EQ(WaitForText(main, title), title);
        return main;
    }

    // An area defined with the code of the row (its first floor when it
    // has floors), subtracted from the first area there is when asked, and
    // drawn by the typed sides.
    void DefineAndDraw(HWND main, int codeRow, bool intoFloors, bool subtracted, std::string_view sides)
    {
        HWND sheet = DefineArea(main, codeRow, intoFloors);
        ASSERT_NE(sheet, nullptr);
        if (subtracted)
            TapControl(main, sheet, "BUTTON", ADC_Name::AutoSubtract, TapAt::Mark);
        TapControl(main, sheet, "BUTTON", IDOK);
        ASSERT_TRUE(WaitUntilGone(sheet));
        Type(main, sides);
    }

    // The question of the caption answered with the button.
    void AnswerQuestion(const char16_t* caption, int button)
    {
        HWND question = WaitForWindow(nullptr, caption);
        ASSERT_NE(question, nullptr);
        Answer(question, button);
        ASSERT_TRUE(WaitUntilGone(question));
    }

    std::filesystem::path ProbeOf() const { return probe_; }

    pid_t program_ = 0;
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
    DefineAndDraw(main, 2, false, true, "\r5>\r10^\r5<\r10v\r");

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

constexpr WORD SaveAsCommand = 40006;
constexpr WORD AreaPropertiesCommand = 40011;
constexpr WORD SetPageCommand = 40041;
constexpr int AddPageButton = 1031;
constexpr int DeletePageButton = 1033;

// Sides of a square typed from where the pen stands.
constexpr std::string_view TenFootSquare = "\r10>\r10^\r10<\r10v\r";
constexpr std::string_view FiveFootSquare = "\r5>\r5^\r5<\r5v\r";

// A page holding an area and one subtracted from it is deleted; the next
// area drawn on the page left is built where the deleted ones lived, and
// the sketch goes on as if they had never been.
TEST_F(DrawnAreasInProgram, AnAreaDrawnAfterThePageOfASubtractedAreaWasDeletedIsBuilt)
{
    HWND main = StartOnNewSketch(u"Plan.vn3");
    ASSERT_NE(main, nullptr);
    const auto pages = [&](int button, const std::u16string& title) {
        Command(main, SetPageCommand);
        HWND dialog = WaitForWindow(nullptr, u"Set the page");
        ASSERT_NE(dialog, nullptr);
        Answer(dialog, button);
        AnswerQuestion(u"Are you sure?", IDYES);
        Answer(dialog, IDOK);
        ASSERT_TRUE(WaitUntilGone(dialog));
        EXPECT_EQ(WaitForText(main, title), title);
    };
    pages(AddPageButton, u"Vorn - Plan - Page 2:2");
    DefineAndDraw(main, 0, true, false, TenFootSquare);
    DefineAndDraw(main, 2, false, true, FiveFootSquare);
    pages(DeletePageButton, u"Vorn - Plan - Page 1:1");

    DefineAndDraw(main, 0, true, false, TenFootSquare);
    ExpectCalculations(main, {
                                 {0, u"Calculations = 100ft²", Row::Open},
                                 {1, u"GLA = 100ft²", Row::Closed},
                             });
    ExitAnswering(main, program_, IDNO);
}

// The area the stairs are subtracted from is reopened and abandoned in its
// editor; the stairs, edited in their sheet afterwards, stand alone.
TEST_F(DrawnAreasInProgram, AnAreaLeftByTheAreaItWasSubtractedFromIsEditedAlone)
{
    HWND main = StartOnNewSketch(u"Plan.vn3");
    ASSERT_NE(main, nullptr);
    DefineAndDraw(main, 0, true, false, TenFootSquare);
    DefineAndDraw(main, 2, false, true, FiveFootSquare);

    Command(main, ReopenClosedAreaCommand);
    HWND chooser = WaitForWindow(nullptr, u"Choose Area");
    ASSERT_NE(chooser, nullptr);
    Key(chooser, VK_DOWN);
    Key(chooser, VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(chooser));
    Type(main, "\x1b");
    AnswerQuestion(u"Abandon area?", IDYES);
    ExpectCalculations(main, {
                                 {0, u"Calculations = 25ft²", Row::Open},
                                 {1, u"BSMT = 25ft²", Row::Closed},
                             });

    // The only area left: its sheet at once, OK on the code's page and on
    // the name's.
    Command(main, AreaPropertiesCommand);
    HWND sheet = WaitForWindow(nullptr, u"Editing Area Properties");
    ASSERT_NE(sheet, nullptr);
    TapControl(main, sheet, "BUTTON", IDOK);
    TapControl(main, sheet, "BUTTON", IDOK);
    ASSERT_TRUE(WaitUntilGone(sheet));
    ExpectCalculations(main, {
                                 {0, u"Calculations = 25ft²", Row::Open},
                                 {1, u"BSMT = 25ft²", Row::Closed},
                             });
    ExitAnswering(main, program_, IDNO);
}

// An area with an equal one subtracted from it nets nothing, in the sketch
// drawn and in the sketch saved under a name of either format and reopened.
TEST_F(DrawnAreasInProgram, ASubtractedAreaStaysSubtractedInTheSketchReopened)
{
    const std::vector<TreeLine> netNothing = {
        {0, u"Calculations = 100ft²", Row::Open},
        {1, u"GLA = 0ft²", Row::Closed},
        {1, u"BSMT = 100ft²", Row::Closed},
    };
    for (const std::string_view extension : {"PVN", "VN3"}) {
        SCOPED_TRACE(extension);
        HWND main = StartOnNewSketch(u"Plan.vn3");
        ASSERT_NE(main, nullptr);
        DefineAndDraw(main, 0, true, false, TenFootSquare);
        DefineAndDraw(main, 2, false, true, TenFootSquare);
        ExpectCalculations(main, netNothing);

        // Save As, the name typed over the one proposed, beside the sketch.
        Command(main, SaveAsCommand);
        HWND dialog = WaitForWindow(nullptr, u"Save As");
        ASSERT_NE(dialog, nullptr);
        TapControl(main, dialog, "EDIT", edt1);
        Key(dialog, VK_HOME);
        KeyWith(dialog, VK_SHIFT, VK_END);
        Type(dialog, "KEPT");
        Key(dialog, VK_OEM_PERIOD);
        Type(dialog, extension);
        Answer(dialog, IDOK);
        ASSERT_TRUE(WaitUntilGone(dialog));
        Command(main, ExitCommand);
        ASSERT_EQ(WaitForExit(program_), 0) << "saved: no question";

        program_ = Start({"\\My Documents\\Kept." + std::string(extension)});
        main = WaitForMainWindow();
        ASSERT_EQ(WaitForText(main, u"Vorn - Kept - Page 1:1"), u"Vorn - Kept - Page 1:1");
        ExpectCalculations(main, netNothing);
        Command(main, ExitCommand);
        EXPECT_EQ(WaitForExit(program_), 0) << "the view changed nothing: no question";
    }
}

// Areas on the program's screen, to be taken with the stylus.
using AreasOnScreen = WithCalculations<SketchOnScreen>;

// The size an area's label shows on its page.
void PostSize(AREA_CONTAINER& area)
{
    AreaDefinition definition = *area.Member().GetDefinition();
    definition.postAreaCalc = 1;
    area.SetDefinition(definition);
}

// A sketch of a 40 x 30 ft area with a 10 x 10 ft one inside it
// subtracted, opened from either format; a corner of the inner area taken
// with a box and deleted leaves it a triangle of half its size. The area it
// lies in follows in the view and on its size label.
TEST_F(AreasOnScreen, TheAreaASubtractedAreaLiesInFollowsItsEditInAnOpenedSketch)
{
    const PlacedArea living{u"GLA1", u"Living", {0, 0}, 40, 30};
    const PlacedArea stairs{u"BSMT", u"Stairs", {10, 10}, 10, 10};
    for (const std::u16string extension : {u".vn3", u".pvn"}) {
        SCOPED_TRACE(std::string(extension.begin(), extension.end()));
        OpenSketch({living, stairs}, {}, [](const std::vector<AREA_CONTAINER*>& areas) {
            PostSize(*areas[0]);
            PostSize(*areas[1]);
            SubtractFrom(*areas[1], *areas[0]);
        }, extension);
        ExpectCalculations(main_, {
                                      {0, u"Calculations = 1200ft²", Row::Open},
                                      {1, u"GLA = 1100ft²", Row::Closed},
                                      {1, u"BSMT = 100ft²", Row::Closed},
                                  });

        DragBetween({18, 18}, {22, 22});
        TakeSnapshot(main_);
        Key(main_, VK_DELETE);
        HWND question = WaitForWindow(nullptr, u"Edit Area");
        ASSERT_NE(question, nullptr);
        constexpr int DeleteAnswer = 7;
        Answer(question, DeleteAnswer);
        ASSERT_TRUE(WaitUntilGone(question));
        ExpectCalculations(main_, {
                                      {0, u"Calculations = 1200ft²", Row::Open},
                                      {1, u"GLA = 1150ft²", Row::Closed},
                                      {1, u"BSMT = 50ft²", Row::Closed},
                                  });

        const std::unique_ptr<SKETCH> saved = ExitAndOpenSaved();
        LLIST areas;
        saved->Components()->world->Holder()->ListAreas(areas);
        ASSERT_EQ(areas.Count(), 2);
        const auto& outer = *static_cast<AREA_CONTAINER*>(areas.First());
        auto* label = dynamic_cast<TEXT_INFO*>(outer.Member().FindLabel(AREA_SHAPE_OBJECT::SizeLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetPage(), outer.GetPage()) << "shown";
        EXPECT_EQ(label->GetTextObject()->GetText(), u"1150ft²");
    }
}

} // namespace
