// "Settings & Defaults" for a selection, and the Font dialog on its own:
// which pages the selection gets, what they show when they open, what the
// objects hold after OK, and that Cancel changes nothing.
#include "tests/dialogs/AreaSheetFixture.h"


#include "data/SketchSettings.h"
#include "dialogs/EditDimensionToggle.h"
#include "dialogs/FontControls.h"
#include "dialogs/FontDialog.h"
#include "dialogs/PenControls.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "editing/EditorFactory.h"
#include "objects/AreaSegment.h"
#include "objects/AreaShape.h"
#include "objects/LineContainer.h"
#include "objects/TextContainer.h"
#include "platform/gdi.h"

namespace {

using sheet::Checked;
using sheet::Click;
using sheet::Enabled;

// These numbers go straight to ui.OnCommand as menu choices, so they have to match what the user
// interface handles; otherwise the area test would select nothing and open no sheet.
constexpr UINT ObjectPropertiesCommand = 40012;
constexpr UINT SelectAllCommand = 40014;

// Asks the sheet for its tab control and reads the captions from left to right, so the result also
// gives the page order. The buffer takes 63 characters and the terminator.
std::vector<std::u16string> TabTexts(HWND dialog)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(dialog, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::u16string> texts;
    for (int i = 0; i < sheet::TabCount(dialog); ++i) {
        WCHAR text[64] = {};
        TCITEMW item{TCIF_TEXT, text, 64, 0};
        SendMessageW(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

// With nothing selected CB_GETCURSEL gives a negative index, the zeroed buffer stays as it is and
// the result is empty. CB_GETLBTEXT is told no buffer size, so an entry must fit in 63 characters.
std::u16string SelectedText(HWND page, int id)
{
    HWND list = GetDlgItem(page, id);
    const LRESULT at = SendMessageW(list, CB_GETCURSEL, 0, 0);
    WCHAR text[64] = {};
    if (at >= 0)
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

// The entry of that text chosen as a tap on it does.
void ChooseText(HWND page, int id, const char16_t* text)
{
    // A start of -1 searches the list from its first entry, and the whole entry has to match, not
    // just its beginning.
    const auto at = SendDlgItemMessageW(page, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(text));
    // ASSERT_GE returns from this helper alone: the calling step goes on and the failure is still
    // recorded. Narrowing the text character by character suits the ASCII names used here.
    ASSERT_GE(at, 0) << "no entry " << std::string(text, text + std::char_traits<char16_t>::length(text));
    sheet::ChooseEntry(page, id, static_cast<int>(at));
}

// Replaces the control's whole text at once, so the old value need not be cleared first.
void Type(HWND page, int id, const char16_t* text)
{
    SetDlgItemTextW(page, id, text);
}

// Gives the raw button state, because a yes-or-no answer cannot tell BST_INDETERMINATE, the mixed
// selection, from plain on or off.
UINT BoxState(HWND page, int id)
{
    return IsDlgButtonChecked(page, id);
}

// A negative height is the character height in pixels: -16 is 12 points at 96 dots per inch. The
// escapement counts tenths of a degree, so 900 is a quarter turn.
FontRecord TextFont(std::int32_t height, std::int32_t escapement = 0)
{
    FontRecord font;
    font.height = height;
    font.weight = 400;
    font.escapement = escapement;
    font.SetFaceName(u"Tahoma");
    return font;
}

// Compares what the Line Style page can set, namely colour, width and style; any other difference
// between the pens passes unnoticed.
bool SamePen(const PenStyle& a, const PenStyle& b)
{
    return a.Colour() == b.Colour() && a.width == b.width && a.style == b.style;
}

// An area shape that answers every question and counts those about
// dimension labels.
class CountingShape : public SELECTABLE_OBJECT {
public:
    // The type code alone makes this object pass for an area shape, as it does not derive from the
    // real shape class. It must therefore not be used where a cast to that class follows.
    CountingShape() { SetTypeCode(ObjectType::AreaShape); }
    void ApplyDefaultStyle() override {}
    void Draw() override {}
    void ExtendBounds(WorldRect&) override {}
    void GetBounds(WorldRect&) override {}
    // Answers 1, the same as a line with its label shown, so a sheet that did ask would have a
    // reason to offer the Dimensions page and the test would notice.
    std::int32_t QueryDimensions() override
    {
        ++asked;
        return 1;
    }
    std::int32_t ApplyDimensions(std::int32_t) override
    {
        ++given;
        return 0;
    }
    int asked = 0;
    int given = 0;
};

} // namespace

// A test adds objects to the document, puts some of them in the selection, queues its ModalSteps
// and then calls Run. The steps must be queued before Run, because Run comes back only after the
// sheet has closed.
class SelectionSheetTest : public AreaSheetTest {
protected:
    void SetUp() override
    {
        AreaSheetTest::SetUp();
        // The program's own area editor, which edits the area's shape.
        Controller().Factory().SetEntry(EditorKind::Area, *EditorFactory().Entry(EditorKind::Area));
        // New lines start with this solid black pen, two pixels wide. The "all hidden" case relies
        // on it: its line is given no pen of its own and the page is expected to show 2.
        Settings().freeFormPen = PenStyle{0, 0, 0, 0, 2, PenStyle::Solid};
    }

    LINE_CONTAINER* AddLine(double y, bool labelShown = false)
    {
        auto* line = static_cast<LINE_CONTAINER*>(Holder().CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
        line->SetPoints({0, y}, {10, y});
        line->ApplyDimensions(labelShown ? 1 : 0);
        return line;
    }

    TEXT_CONTAINER* AddText(const FontRecord& font)
    {
        auto* text = static_cast<TEXT_CONTAINER*>(Holder().CreateObject(ObjectType::Text, 1, nullptr)->GetObject());
        text->GetTextObject()->GetText() = u"Porch";
        text->SetFont(font);
        return text;
    }

    // Empties the list first, so a test can select again for its next case. The order given is
    // kept and matters, since a page opens on the first object that has its value.
    void Select(const std::vector<DRAWABLE_OBJECT*>& objects)
    {
        selection.Clear();
        for (DRAWABLE_OBJECT* object : objects)
            selection.AddTail(object, 0);
    }

    // Gives 0 after Cancel and also when no sheet was shown, so a test that must tell these apart
    // looks at the captions in ModalSteps.
    std::int32_t Run() { return ui.RunSettingsDialog(&selection, SettingsDialog::Selection); }

    LLIST selection;
};

// A page for what at least one object has, indexed from 0 in this order;
// the Font page for texts and labels only. An empty selection, or one with
// nothing to style, shows no sheet.
TEST_F(SelectionSheetTest, TheSheetOffersAPageForWhatTheSelectionHas)
{
    LINE_CONTAINER* line = AddLine(0);
    LINE_CONTAINER* other = AddLine(5);
    TEXT_CONTAINER* text = AddText(TextFont(-16));
    AREA_CONTAINER* area = AddArea(u"GLA1", u"First Floor");
    AREA_SEGMENT* side = area->Member().GetSegmentAt(0);
    CountingShape shape;
    struct Case {
        const char* what;
        std::vector<DRAWABLE_OBJECT*> objects;
        std::vector<std::u16string> tabs;
    };
    // An empty list of tabs stands for no sheet at all. A text in the selection puts Font in
    // front, which moves Line Style from index 0 to 1 and Dimensions from 1 to 2.
    const std::vector<Case> cases = {
        {"two lines", {line, other}, {u"Line Style", u"Dimensions"}},
        {"a line and a text", {line, text}, {u"Font", u"Line Style", u"Dimensions"}},
        {"a text", {text}, {u"Font"}},
        {"an area's shape and a side", {&area->Member(), side}, {u"Line Style", u"Dimensions"}},
        {"an area itself", {area}, {}},
        {"nothing", {}, {}},
        {"a shape alone", {&shape}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.objects);
        // Stays empty when no sheet opens, as the step below is then not run; the comparison after
        // Run thus holds for those cases too.
        std::vector<std::u16string> tabs;
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            tabs = TabTexts(dialog);
            sheet::Cancel(dialog);
        });
        EXPECT_EQ(Run(), 0);
        // Checks that a selection with nothing to style opens no dialog of any kind, not merely a
        // sheet without tabs.
        EXPECT_EQ(steps.captions, c.tabs.empty() ? std::vector<std::u16string>{}
                                                 : std::vector<std::u16string>{u"Settings & Defaults"});
        EXPECT_EQ(tabs, c.tabs);
    }
    EXPECT_EQ(shape.asked, 0) << "an area shape is never asked about dimensions";
}

// Each page opens on the first object that has the value; the Dimensions
// box shows all shown, all hidden, or both.
TEST_F(SelectionSheetTest, ThePagesShowTheFirstValuesAndTheBoxShowsAMixedSelection)
{
    FontRecord italic = TextFont(-16);
    italic.italic = 1;
    // A weight of 700 is expected to leave the Bold box clear, while the 800 of the second text
    // ticks it.
    italic.weight = 700;
    TEXT_CONTAINER* first = AddText(italic);
    FontRecord bold = TextFont(-40);
    bold.weight = 800;
    bold.SetFaceName(u"DejaVu Serif");
    TEXT_CONTAINER* second = AddText(bold);
    LINE_CONTAINER* shownWide = AddLine(0, true);
    shownWide->SetPen(PenStyle{0, 0, 255, 0, 3, PenStyle::Solid});
    LINE_CONTAINER* shownDashed = AddLine(5, true);
    // Four pixels on a dashed pen is more than the page allows: it shows 1 with the width locked.
    // Showing that must not write it back, which the check for 4 after the loop confirms.
    shownDashed->SetPen(PenStyle{0, 0, 0, 0, 4, PenStyle::Dashed});
    LINE_CONTAINER* hidden = AddLine(10, false);
    struct Case {
        const char* what;
        std::vector<DRAWABLE_OBJECT*> objects;
        // Font page.
        const char16_t* face;
        const char16_t* size;
        bool boldBox;
        bool italicBox;
        // Line Style page.
        const char16_t* style;
        const char16_t* width;
        bool widthEnabled;
        UINT dimensions;
    };
    // In the first case the font comes from the first text, the pen from shownWide, and the labels
    // answer 1, 0 and 1, hence the mixed box. Sizes are in points: 16 pixels * 72 / 96 gives 12,
    // and 40 pixels gives 30.
    const std::vector<Case> cases = {
        {"shown and hidden", {first, shownWide, hidden, second, shownDashed}, u"Tahoma", u"12", false, true, u"Solid",
         u"3", true, BST_INDETERMINATE},
        {"all shown", {second, shownDashed, shownWide}, u"DejaVu Serif", u"30", true, false, u"Dashed", u"1", false,
         BST_CHECKED},
        {"all hidden", {first, hidden}, u"Tahoma", u"12", false, true, u"Solid", u"2", true, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.objects);
        std::u16string face, size, style, width;
        bool boldBox = false, italicBox = false, widthEnabled = false;
        // No button state has the value 99, so the comparison fails if the step did not get as far
        // as reading the box.
        UINT dimensions = 99;
        ModalSteps steps;
        // Every case holds a text and a line, so the pages are Font, Line Style and Dimensions at
        // 0, 1 and 2. The values are copied out here because the controls are gone once the sheet
        // has closed.
        steps.Then([&](HWND dialog) {
            HWND font = sheet::Show(dialog, 0);
            face = SelectedText(font, FontControls::FamilyList);
            size = ItemText(font, FontControls::SizeEdit);
            boldBox = Checked(font, FontControls::BoldBox);
            italicBox = Checked(font, FontControls::ItalicBox);
            HWND pen = sheet::Show(dialog, 1);
            style = SelectedText(pen, PenControls::StyleList);
            width = ItemText(pen, PenControls::WidthEdit);
            widthEnabled = Enabled(pen, PenControls::WidthEdit);
            dimensions = BoxState(sheet::Show(dialog, 2), EditDimensionToggle::ShownBox);
            sheet::Cancel(dialog);
        });
        Run();
        EXPECT_EQ(face, c.face);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(boldBox, c.boldBox);
        EXPECT_EQ(italicBox, c.italicBox);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(widthEnabled, c.widthEnabled);
        EXPECT_EQ(dimensions, c.dimensions);
    }
    EXPECT_EQ(first->GetFont()->italic, 1) << "showing changed nothing";
    EXPECT_EQ(shownDashed->GetPen()->width, 4);
    EXPECT_FALSE(world->IsModified());
}

// OK gives every object the values of the pages the user opened: each
// text its own rotation, every line the pen, every label the choice.
// Cancel after the same changes leaves everything as it was.
TEST_F(SelectionSheetTest, OkGivesEveryObjectTheValuesAndCancelNone)
{
    // Each round adds its own four objects. Those of the Cancel round stay in the document but are
    // not in the second selection.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        TEXT_CONTAINER* level = AddText(TextFont(-16, 0));
        TEXT_CONTAINER* turned = AddText(TextFont(-20, 900));
        LINE_CONTAINER* shown = AddLine(0, true);
        LINE_CONTAINER* hidden = AddLine(5, false);
        // Clears what adding the objects may have marked, so that the later check tells of the
        // sheet alone.
        world->ClearModified();
        // A copy, not a reference, since the line's own pen is what the sheet may change.
        const PenStyle before = *shown->GetPen();
        Select({level, shown, turned, hidden});
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            HWND font = sheet::Show(dialog, 0);
            Click(font, FontControls::BoldBox);
            Type(font, FontControls::SizeEdit, u"20");
            ChooseText(font, FontControls::FamilyList, u"VornCE");
            // Opens the colour chooser on top of the sheet, and the next queued step answers it.
            // The font's button is clicked before the pen's, so pick(5) serves the text and
            // pick(11) the lines.
            Click(font, FontControls::ColorButton);
            HWND pen = sheet::Show(dialog, 1);
            ChooseText(pen, PenControls::StyleList, u"Dashed");
            Click(pen, PenControls::ColorButton);
            HWND dimensions = sheet::Show(dialog, 2);
            Click(dimensions, EditDimensionToggle::ShownBox); // from mixed to hidden
            Click(dimensions, EditDimensionToggle::ShownBox); // and to shown
            ok ? sheet::Ok(dialog) : sheet::Cancel(dialog);
        });
        // Makes a step that clicks one of the chooser's colour buttons, counted from 0, and
        // presses OK. The number is captured by value because the step runs after pick has
        // returned.
        const auto pick = [](int button) {
            return [button](HWND chooser) {
                Click(chooser, VRN4WinColorsWindow::FirstButton + button);
                SendMessageW(chooser, WM_COMMAND, IDOK, 0);
            };
        };
        steps.Then(pick(5));  // red text
        steps.Then(pick(11)); // cyan lines
        Run();
        EXPECT_EQ(steps.captions, (std::vector<std::u16string>{u"Settings & Defaults", u"Color", u"Color"}));
        EXPECT_EQ(world->IsModified(), ok);
        if (!ok) {
            // Whole records are compared with fresh ones, so any field the cancelled sheet had
            // touched would show.
            EXPECT_EQ(*level->GetFont(), TextFont(-16, 0));
            EXPECT_EQ(*turned->GetFont(), TextFont(-20, 900));
            EXPECT_TRUE(SamePen(*shown->GetPen(), before));
            EXPECT_EQ(shown->QueryDimensions(), 1);
            EXPECT_EQ(hidden->QueryDimensions(), 0);
            continue;
        }
        for (TEXT_CONTAINER* text : {level, turned}) {
            const FontRecord& font = *text->GetFont();
            EXPECT_EQ(font.weight, FontControls::BoldWeight);
            // 20 points * 96 / 72 is 26.67 pixels, and the fraction is cut, not rounded.
            EXPECT_EQ(font.height, -26) << "20 points";
            // A width of 0 lets the system choose the character width that suits the height.
            EXPECT_EQ(font.width, 0);
            EXPECT_EQ(std::u16string(font.faceName), u"VornCE");
            EXPECT_EQ(font.charSet, SYMBOL_CHARSET) << "the family's character set comes along";
            EXPECT_EQ(font.Colour(), RGB(255, 0, 0));
        }
        EXPECT_EQ(level->GetFont()->escapement, 0);
        EXPECT_EQ(turned->GetFont()->escapement, 900) << "each text keeps its rotation";
        for (LINE_CONTAINER* line : {shown, hidden}) {
            // The width was 2 before; choosing Dashed brought it to 1 without anything being
            // typed. Cyan is the answer of the second chooser.
            EXPECT_TRUE(SamePen(*line->GetPen(), PenStyle{0, 255, 255, 0, 1, PenStyle::Dashed}));
            EXPECT_EQ(line->QueryDimensions(), 1);
        }
    }
}

// The box never offers mixed: from a mixed selection one click hides
// every label, the next shows them, the next hides them again; OK with
// the box untouched changes nothing.
TEST_F(SelectionSheetTest, TheDimensionsBoxChoosesShownOrHiddenNeverMixed)
{
    struct Case {
        int clicks;
        UINT box;
        std::int32_t labels; // as the lines answer afterwards
    };
    // The value 2 in the last column is no answer a line gives: it stands for one label shown and
    // one hidden, as they were before.
    const std::vector<Case> cases = {
        {0, BST_INDETERMINATE, 2}, {1, BST_UNCHECKED, 0}, {2, BST_CHECKED, 1}, {3, BST_UNCHECKED, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        LINE_CONTAINER* shown = AddLine(0, true);
        LINE_CONTAINER* hidden = AddLine(5, false);
        world->ClearModified();
        Select({shown, hidden});
        UINT box = 99;
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            // With no text selected there is no Font page, so Dimensions is at index 1 here and
            // not at 2.
            HWND page = sheet::Show(dialog, 1);
            for (int i = 0; i < c.clicks; ++i)
                Click(page, EditDimensionToggle::ShownBox);
            box = BoxState(page, EditDimensionToggle::ShownBox);
            sheet::Ok(dialog);
        });
        Run();
        EXPECT_EQ(box, c.box);
        if (c.labels == 2) {
            EXPECT_EQ(shown->QueryDimensions(), 1);
            EXPECT_EQ(hidden->QueryDimensions(), 0);
        } else {
            EXPECT_EQ(shown->QueryDimensions(), c.labels);
            EXPECT_EQ(hidden->QueryDimensions(), c.labels);
        }
        // Pressing OK with the mixed box untouched must not even mark the document as modified.
        EXPECT_EQ(world->IsModified(), c.labels != 2);
    }
}

// Whole pixels from 1 to 10; anything else leaves the width. Dashed forces
// one pixel; an invisible pen shows "Dashed" with width and colour locked
// and stays invisible.
TEST_F(SelectionSheetTest, TheLineStylePageKeepsThePenWithinItsRules)
{
    struct Case {
        const char* what;
        PenStyle start;
        const char16_t* typed; // null: nothing typed
        const char16_t* chosen; // null: no style chosen
        std::int32_t width;
        std::int32_t style;
        bool colourEnabled;
    };
    // Styles are 0 solid, 1 dashed and 2 invisible. "solid again" starts at width 3 but ends at 1,
    // because the dashed pen counts as one pixel on the page and going back to Solid does not
    // restore the 3.
    const std::vector<Case> cases = {
        {"a fraction is cut", {0, 0, 0, 0, 3, 0}, u"2.5", nullptr, 2, 0, true},
        {"ten is the most", {0, 0, 0, 0, 3, 0}, u"10", nullptr, 10, 0, true},
        {"eleven is ignored", {0, 0, 0, 0, 3, 0}, u"11", nullptr, 3, 0, true},
        {"zero is ignored", {0, 0, 0, 0, 3, 0}, u"0", nullptr, 3, 0, true},
        {"no number is ignored", {0, 0, 0, 0, 3, 0}, u"x", nullptr, 3, 0, true},
        {"dashed is one pixel", {0, 0, 0, 0, 3, 0}, nullptr, u"Dashed", 1, 1, true},
        {"solid again", {0, 0, 0, 0, 3, 1}, nullptr, u"Solid", 1, 0, true},
        {"invisible stays", {0, 0, 0, 0, 3, 2}, nullptr, nullptr, 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LINE_CONTAINER* line = AddLine(0);
        line->SetPen(c.start);
        Select({line});
        bool colourEnabled = false;
        std::u16string shownStyle;
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            // A lone line gets Line Style as its first page, so the page in front at opening is
            // the one wanted.
            HWND page = sheet::Current(dialog);
            shownStyle = SelectedText(page, PenControls::StyleList);
            if (c.chosen)
                ChooseText(page, PenControls::StyleList, c.chosen);
            if (c.typed)
                Type(page, PenControls::WidthEdit, c.typed);
            // Read after the choice and the typing, and before OK closes the page.
            colourEnabled = Enabled(page, PenControls::ColorButton);
            sheet::Ok(dialog);
        });
        Run();
        EXPECT_EQ(line->GetPen()->width, c.width);
        EXPECT_EQ(line->GetPen()->style, c.style);
        EXPECT_EQ(colourEnabled, c.colourEnabled);
        if (c.start.style == PenStyle::Invisible) {
            EXPECT_EQ(shownStyle, u"Dashed");
        }
    }
}

// Points are coarser than pixels: a size shown and not retyped leaves the
// height as it was (15 pixels would come back as 14, 3 as 2).
TEST_F(SelectionSheetTest, AFontPageOpenedAndLeftAloneKeepsTheTextsSize)
{
    // 15 pixels are 11.25 points, shown as 11, which would come back as 14.67 and be cut to 14; 3
    // pixels would go through 2 points to 2. The 16 survives the round trip and is here for
    // comparison.
    for (const std::int32_t height : {-15, -3, -16}) {
        SCOPED_TRACE(height);
        FontRecord font = TextFont(height);
        // A width other than zero shows whether the font was written anew, which the height of 16
        // could not reveal.
        font.width = 7;
        TEXT_CONTAINER* text = AddText(font);
        world->ClearModified();
        Select({text});
        ModalSteps steps;
        steps.Then([](HWND dialog) { sheet::Ok(dialog); });
        Run();
        EXPECT_EQ(text->GetFont()->height, height);
        EXPECT_EQ(text->GetFont()->width, 7);
        EXPECT_FALSE(world->IsModified());
    }
}

// Edit, Select, All and Edit, Object Properties: the sheet gets every
// selected area's shape and its sides, whose pens it sets.
TEST_F(SelectionSheetTest, ObjectPropertiesOpensTheSheetForEverySelectedAreaAndItsSides)
{
    AREA_CONTAINER* first = AddArea(u"GLA1", u"First Floor");
    AREA_CONTAINER* second = AddArea(u"GAR", u"Garage");
    // Selects through the editors, not through the fixture's own selection list, so this test does
    // not use Run.
    ui.OnCommand(WM_COMMAND, SelectAllCommand);
    // The base tool, and an editor for each area and each of their labels.
    LLIST selected;
    Holder().ListObjectsWithSelection(selected);
    std::int32_t labels = 0;
    // CurrentKey speaks of the object the list stands at, so it has to be read before Next moves
    // on.
    for (void* object = selected.First(); object; object = selected.Next())
        labels += selected.CurrentKey() == ObjectType::Label ? 1 : 0;
    EXPECT_GT(labels, 0);
    // The 3 is the base tool and the two areas. The test stops here if the count is off, since the
    // command below works on what these editors have selected.
    ASSERT_EQ(Controller().GetEditorDepth(), 3 + labels);
    std::vector<std::u16string> tabs;
    ModalSteps steps;
    steps.Then([&](HWND dialog) {
        tabs = TabTexts(dialog);
        Type(sheet::Show(dialog, 1), PenControls::WidthEdit, u"5");
        sheet::Ok(dialog);
    });
    ui.OnCommand(WM_COMMAND, ObjectPropertiesCommand);
    EXPECT_EQ(steps.captions, std::vector<std::u16string>{u"Settings & Defaults"});
    // No text was added: the Font page is there for the areas' labels, and it puts Line Style at
    // index 1, as the step above assumes.
    EXPECT_EQ(tabs, (std::vector<std::u16string>{u"Font", u"Line Style", u"Dimensions"}));
    for (AREA_CONTAINER* area : {first, second}) {
        AREA_SHAPE_OBJECT& shape = area->Member();
        // Checked first because the loop below would pass without testing anything if a shape had
        // no sides.
        ASSERT_EQ(shape.SegmentCount(), 4);
        for (std::int32_t i = 0; i < shape.SegmentCount(); ++i)
            EXPECT_EQ(shape.GetSegmentAt(i)->GetPen()->width, 5) << i;
    }
    EXPECT_TRUE(world->IsModified());
}

// The Font dialog on its own: OK hands the choice back with the text's own
// rotation, Cancel the font untouched.
TEST_F(SelectionSheetTest, TheFontDialogHandsBackTheChoiceWithItsOwnRotation)
{
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        // An escapement of 450 is 45 degrees, a value no control here sets, so its loss would be
        // seen.
        const FontRecord start = TextFont(-16, 450);
        FontRecord font = start;
        bool buttonsShown = false;
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            // Looked up before the click on one of these buttons closes the dialog.
            buttonsShown = IsWindowVisible(GetDlgItem(dialog, IDOK)) && IsWindowVisible(GetDlgItem(dialog, IDCANCEL));
            Click(dialog, FontControls::UnderlineBox);
            Click(dialog, button);
        });
        // The font goes in as the starting choice and comes back in the same variable, so the
        // untouched start is kept apart for the comparison.
        const bool applied = RunFontDialog(nullptr, nullptr, &block, font);
        EXPECT_EQ(steps.captions, std::vector<std::u16string>{u"Font"});
        EXPECT_TRUE(buttonsShown);
        EXPECT_EQ(applied, button == IDOK);
        // Built from the start with the underline as its one difference, so comparing the records
        // covers the rotation and the other fields as well.
        FontRecord expected = start;
        expected.underline = button == IDOK ? 1 : 0;
        EXPECT_EQ(font, expected);
    }
}
