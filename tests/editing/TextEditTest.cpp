/*
 * Drives the text editor with keys, pen events and commands, then checks the text, the depth of
 * the editor stack and the state of the cursor. A text is either started new, hanging on the
 * cursor until it is placed or removed, or selected in the store and opened through UpdateEditors.
 * While it hangs or is dragged it is drawn red, yet its stored font keeps its own colour, so tests
 * compare the drawn font with the stored one. Closing takes two calls in order:
 * RequestCloseEditors, then UpdateEditors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "editing/TextEdit.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "objects/StorageRecord.h"
#include "objects/TextContainer.h"
#include "objects/TextLabel.h"
#include "tests/editing/AreaEditFixture.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF OwnColour = RGB(0, 0, 128);

class TextEditTest : public AreaEditTest {
protected:
    void SetUp() override
    {
        AreaEditTest::SetUp();
        style.height = -6;
        style.SetFaceName(u"Tahoma");
        style.SetColour(OwnColour);
    }
    // A new text as the Text Library and the favourites start it.
    TEXT_EDIT* StartText(std::u16string_view text = u"Porch")
    {
        // The new editor is expected on top of the cursor's responders; the cast gives null if
        // something else is there.
        tools.StartText(text, style);
        return dynamic_cast<TEXT_EDIT*>(tools.Cursor().TopResponder());
    }
    // A text placed at the point with Enter.
    TEXT_CONTAINER* PlacedText(Point2D at)
    {
        // The cursor moves first because a new text is centred on it. The text pointer is fetched
        // before Enter, which closes the editor, while the text itself stays in the store.
        tools.MoveLocation(at, LocationSource::Set);
        TEXT_CONTAINER* text = StartText()->GetStubObject();
        Type(u"\r");
        return text;
    }
    // The editor a selection of the object opens.
    TEXT_EDIT* Select(SELECTABLE_OBJECT& object)
    {
        store.SelectObject(&object);
        // Brings the open editors in line with the selection, so the top responder is read after
        // it.
        tools.UpdateEditors();
        return dynamic_cast<TEXT_EDIT*>(tools.Cursor().TopResponder());
    }
    // A line's length label, shown.
    TEXT_INFO* Label()
    {
        auto* line = static_cast<LINE_CONTAINER*>(store.CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
        line->PointsRef()[0] = {0, 0};
        line->PointsRef()[1] = {20, 0};
        line->ShowLabels();
        return static_cast<TEXT_INFO*>(line->GetLabelAt(0));
    }
    static Point2D Centre(TEXT_CONTAINER& text)
    {
        Point2D centre;
        text.GetCentre(centre);
        return centre;
    }
    COLORREF DrawnColour(TEXT_CONTAINER& text)
    {
        // Emptied first so that the last font recorded comes from this drawing. If nothing is
        // drawn the result is CLR_INVALID, which equals neither test colour.
        screen.textFonts.clear();
        text.Draw();
        return screen.textFonts.empty() ? CLR_INVALID : screen.textFonts.back().Colour();
    }
    static COLORREF SavedColour(TEXT_CONTAINER& text)
    {
        LLIST records = text.Save();
        FontRecord saved;
        UnpackFont(records, saved);
        // The caller of Save frees the records; the colour is read from the unpacked font, not
        // from the list.
        FreeRecordList(records);
        return saved.Colour();
    }

    FontRecord style;
};

// Compares with a small tolerance because sums such as 12.3 + 3 are not exact in binary floating
// point.
void ExpectNear(Point2D actual, Point2D expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST_F(TextEditTest, ANewTextHangsOnTheCursorInRedAndKeepsItsOwnColourInTheFile)
{
    tools.MoveLocation({5, 5}, LocationSource::Set);
    TEXT_EDIT* editor = StartText();
    ASSERT_NE(editor, nullptr);
    TEXT_CONTAINER* text = editor->GetStubObject();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextObject()->GetText(), u"Porch");
    ExpectNear(Centre(*text), {5, 5}, "centred on the cursor");
    EXPECT_EQ(text->GetPage(), 1);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), editor);
    std::u16string prompt;
    editor->GetText(prompt);
    EXPECT_EQ(prompt, u"Move the text to its new location.");

    EXPECT_EQ(DrawnColour(*text), Red);
    EXPECT_EQ(*text->GetFont(), style) << "the red is shown, not stored";
    EXPECT_EQ(SavedColour(*text), OwnColour);
    // The Text Library opened on the hanging text sees its own colour too.
    ui.ok = false;
    // With the dialog set to be refused, this checks what the library is shown, which must be the
    // stored style and not the red on the screen.
    Type(u"T");
    EXPECT_EQ(ui.shownFont, style);
    EXPECT_EQ(ui.shownText, u"Porch");
}

TEST_F(TextEditTest, ANewTextIsPlacedInItsOwnColourByEnterOrByTheStylus)
{
    // A grid step of 1 makes the cases tell snapped moves from free ones: the direction key goes
    // from 5 to 6, while a single tap keeps its fractions.
    settings.snapIncrementOn = 1;
    settings.snapIncrement = 1.0;
    struct Case {
        const char* name;
        std::function<void()> place;
        Point2D centre;
    };
    const Case cases[] = {
        {"Enter at the cursor", [&] { Type(u"\r"); }, {5, 5}},
        {"a direction key, then Enter", [&] { Type(u"→\r"); }, {6, 5}},
        {"one stylus tap, where it was", [&] { Tap({12.3, -4.6}); }, {12.3, -4.6}},
        {"a stylus drag, in whole steps of the grid from the pen-down",
         [&] {
             // The pen travels (2.6, 2.4), which rounds to (3, 2). Added to the pen-down point
             // (12.3, -4.6), that gives (15.3, -2.6), so the grid is counted from the pen-down and
             // not from the origin.
             Pen(PointerCode::Down, {12.3, -4.6});
             Pen(PointerCode::Moved, {14.9, -2.2});
             Pen(PointerCode::Up, {14.9, -2.2});
         },
         {15.3, -2.6}},
    };
    for (const Case& c : cases) {
        // Puts the cursor back where the two keyboard cases expect it, since an earlier case may
        // have left it elsewhere.
        tools.MoveLocation({5, 5}, LocationSource::Set);
        TEXT_CONTAINER* text = StartText()->GetStubObject();
        c.place();
        ExpectNear(Centre(*text), c.centre, c.name);
        EXPECT_EQ(DrawnColour(*text), OwnColour) << c.name;
        // Depth 1 is the bottom tool alone: placing the text also closes its editor.
        EXPECT_EQ(tools.GetEditorDepth(), 1) << c.name;
        EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr) << c.name;
        EXPECT_EQ(tools.Cursor().GetCursorStyle(), 1) << c.name;
        EXPECT_FALSE(store.FindWrapper(text)->IsDeleted()) << c.name;
    }
    ExpectNear(Cursor(), {15.3, -2.6}, "the cursor follows the snapped stylus");
}

TEST_F(TextEditTest, EscRemovesANewText)
{
    TEXT_CONTAINER* text = StartText()->GetStubObject();
    OBJECTSTUB* stub = store.FindWrapper(text);
    Type(u"\x1b");
    // Removal marks the wrapper as deleted; the wrapper itself can still be read.
    EXPECT_TRUE(stub->IsDeleted());
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
}

TEST_F(TextEditTest, ADraggedTextSnapsItsCentreToTheGridFromWhereItWasNeverToAnAngle)
{
    TEXT_CONTAINER* text = PlacedText({5, 5});
    // No stylus gate; angle snapping would have turned (3, 1) onto the axis.
    settings.stylusDrawingInput = 0;
    settings.snapIncrementOn = 1;
    settings.snapIncrement = 1.0;
    settings.snapAngleOn = 1;
    // The arctangent of 1 is 45 degrees in radians.
    settings.snapAngle = std::atan(1.0);
    TEXT_EDIT* editor = Select(*text);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMode(), 1);
    // An editor opened by selection does not capture the pointer until the pen goes down on the
    // text, unlike one for a new text.
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);

    Pen(PointerCode::Down, {5.2, 5.1});
    EXPECT_EQ(tools.Cursor().CapturedResponder(), editor);
    EXPECT_EQ(DrawnColour(*text), Red);
    // The pen moves (2.8, 1.3) from its pen-down point, which snaps to (3, 1) and takes the centre
    // from (5, 5) to (8, 6).
    Pen(PointerCode::Moved, {8.0, 6.4});
    ExpectNear(Centre(*text), {8, 6}, "dragged");
    ExpectNear(Cursor(), {8, 6}, "the cursor on the snapped centre");
    Pen(PointerCode::Up, {8.0, 6.4});
    ExpectNear(Centre(*text), {8, 6}, "dropped");
    EXPECT_EQ(DrawnColour(*text), OwnColour);
    EXPECT_EQ(tools.GetEditorDepth(), 2) << "the editor stays open";
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);

    // A press off the text is the tool's below.
    log.clear();
    Pen(PointerCode::Down, {30, 30});
    EXPECT_EQ(log, (std::vector<std::string>{"base.tap"}));
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
}

TEST_F(TextEditTest, EveryEndOfADragGivesTheTextItsOwnColourBack)
{
    struct Case {
        const char* name;
        std::function<void()> end;
        // Editors left afterwards: 2 when the text editor stays open over the bottom tool, 1 when
        // it has closed.
        std::int32_t depth;
    };
    const Case cases[] = {
        {"Esc: left where it was dragged", [&] { Type(u"\x1b"); }, 2},
        {"a page change", [&] {
             store.AppendPage();
             store.SetCurrentPage(2);
             tools.OnPageChanged();
             // Returns to the first page so that the next case places its text there.
             store.SetCurrentPage(1);
         }, 1},
        {"every editor closed", [&] {
             tools.RequestCloseEditors();
             tools.UpdateEditors();
         }, 1},
    };
    for (const Case& c : cases) {
        // The Esc case leaves its editor open; closing it here lets each case start from the
        // bottom tool.
        tools.RequestCloseEditors();
        tools.UpdateEditors();
        TEXT_CONTAINER* text = PlacedText({5, 5});
        Select(*text);
        Pen(PointerCode::Down, {5, 5});
        Pen(PointerCode::Moved, {7, 5});
        // Without red at this point, the check for the own colour after the end would prove
        // nothing.
        ASSERT_EQ(DrawnColour(*text), Red) << c.name;
        c.end();
        EXPECT_EQ(DrawnColour(*text), OwnColour) << c.name;
        // No ending undoes the move: the centre stays at (7, 5), two units from where the text was
        // placed.
        ExpectNear(Centre(*text), {7, 5}, c.name);
        EXPECT_EQ(tools.GetEditorDepth(), c.depth) << c.name;
        EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr) << c.name;
    }
}

TEST_F(TextEditTest, RTurnsATextOrALabelByFortyFiveDegreesAndTOpensTheLibraryOnTextsOnly)
{
    TEXT_CONTAINER* text = PlacedText({5, 5});
    TEXT_EDIT* editor = Select(*text);
    // Alternates R and r to cover both cases of the key. Escapement is in tenths of a degree, so
    // eight turns of 450 add up to 3600.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(editor->HandleChar(u"Rr"[i % 2]), 1);
    EXPECT_EQ(text->GetFont()->escapement, 3600) << "a full turn, not wrapped";

    tools.RequestCloseEditors();
    tools.UpdateEditors();
    TEXT_INFO* label = Label();
    // Read beforehand because a label may already be turned; the test checks the change and not a
    // fixed angle.
    const std::int32_t before = label->GetFont()->escapement;
    editor = Select(*label);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->HandleChar(u'R'), 1);
    EXPECT_EQ(label->GetFont()->escapement, before + 450);
    // A marker that would be overwritten if the dialog were shown.
    ui.shownText = u"none";
    EXPECT_EQ(editor->HandleChar(u'T'), 0);
    EXPECT_EQ(ui.shownText, u"none") << "no Text Library for a label";
}

TEST_F(TextEditTest, TheTextLibraryGivesTheTextItsStringAndFontOnlyWhenAccepted)
{
    FontRecord chosen = style;
    chosen.height = -12;
    chosen.SetColour(RGB(0, 128, 0));
    ui.answerText = u"Deck";
    ui.answerFont = chosen;
    for (const bool accepted : {false, true}) {
        tools.RequestCloseEditors();
        tools.UpdateEditors();
        // Each pass places a fresh text, so the accepted pass does not depend on what the refused
        // one left.
        TEXT_CONTAINER* text = PlacedText({5, 5});
        TEXT_EDIT* editor = Select(*text);
        ui.ok = accepted;
        // The key counts as handled whether or not the dialog is accepted.
        EXPECT_EQ(editor->HandleChar(u't'), 1);
        EXPECT_EQ(ui.shownText, u"Porch");
        EXPECT_EQ(ui.shownFont, style);
        EXPECT_EQ(text->GetTextObject()->GetText(), accepted ? u"Deck" : u"Porch");
        EXPECT_EQ(*text->GetFont(), accepted ? chosen : style);
    }
}

TEST_F(TextEditTest, AnEditorClosedWhileItsTextLibraryIsOpenIsNotTouchedAfterIt)
{
    TEXT_CONTAINER* text = StartText()->GetStubObject();
    // The dialog's message loop closes every editor, as a new document does.
    ui.duringText = [&] {
        tools.RequestCloseEditors();
        tools.UpdateEditors();
    };
    ui.answerText = u"Deck";
    Type(u"T");
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    // The dialog's answer is dropped because the editor that asked for it has gone, but the text
    // stays, back in its own colour.
    EXPECT_EQ(text->GetTextObject()->GetText(), u"Porch");
    EXPECT_EQ(DrawnColour(*text), OwnColour);
}

TEST_F(TextEditTest, DeleteRemovesATextButOnlyHidesALabel)
{
    TEXT_CONTAINER* text = PlacedText({5, 5});
    TEXT_EDIT* editor = Select(*text);
    // The result tells the two outcomes apart: 2 here, where the text is deleted, and 0 below,
    // where the label is merely moved to HiddenPage.
    EXPECT_EQ(editor->HandleCommand(2), 2);
    EXPECT_TRUE(store.FindWrapper(text)->IsDeleted());
    // The editor of a deleted or hidden object closes at this update.
    tools.UpdateEditors();
    EXPECT_EQ(tools.GetEditorDepth(), 1);

    TEXT_INFO* label = Label();
    editor = Select(*label);
    EXPECT_EQ(editor->HandleCommand(2), 0);
    EXPECT_EQ(label->GetPage(), HiddenPage);
    EXPECT_FALSE(store.FindWrapper(label)->IsDeleted()) << "it goes with its line";
    tools.UpdateEditors();
    EXPECT_EQ(tools.GetEditorDepth(), 1);
}

TEST_F(TextEditTest, ATextPlacedWhileAnAreaIsDrawnSendsTheCursorBackToTheArea)
{
    settings.stylusDrawingInput = 1;
    StartArea();
    Type(u"\r10→\r");
    // Read before the text starts, since the tap that places the text takes the cursor away to
    // (30, 30).
    const Point2D movingEnd = Cursor();
    StartText();
    // Three levels: the bottom tool, the area editor and the text editor.
    ASSERT_EQ(tools.GetEditorDepth(), 3);
    Tap({30, 30});
    EXPECT_EQ(tools.GetEditorDepth(), 2);
    ExpectNear(Cursor(), movingEnd, "back on the area's moving end");
    // Style 0 belongs to the area still being drawn; a text placed over the bottom tool alone
    // leaves style 1.
    EXPECT_EQ(tools.Cursor().GetCursorStyle(), 0);
}

} // namespace
