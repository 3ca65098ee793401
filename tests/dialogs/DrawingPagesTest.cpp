// The Draw, Annotate and Free Form pages of the Preferences sheet.
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/SettingsAnnotation.h"
#include "dialogs/SettingsDrawing.h"
#include "dialogs/SettingsLinesArcs.h"
#include "geometry/Angles.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "tests/dialogs/PreferencesFixture.h"

namespace preferences {
namespace {

// Handles what is waiting in the thread's queue and returns as soon as it is empty. The null
// window takes messages for all windows of the thread, so controls with a pending paint are
// redrawn before PixelsOf captures one.
void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool Near(COLORREF a, COLORREF b)
{
    // Each channel may differ by at most 63 in either direction: 192 passes for 255, 191 does not.
    // Both differences are tested because x - y alone would accept any x far below y.
    const auto close = [](int x, int y) { return x - y < 64 && y - x < 64; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

// How many pixels of about the colour (text is smoothed) the control shows.
int PixelsOf(HWND page, int id, COLORREF colour)
{
    // Without this the capture could still show the control as it was before the last click.
    Pump();
    HWND control = GetDlgItem(page, id);
    HBITMAP shot = CaptureWindow(control);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, shot);
    RECT client{};
    GetClientRect(control, &client);
    int count = 0;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            count += Near(GetPixel(dc, x, y), colour);
    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first. The capture is this function's to delete.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(shot);
    return count;
}

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
// Ids put into colourButton before a click on a Color button; the tests expect 1090 to end in red
// and 1088 in blue.
constexpr int RedButton = 1090;
constexpr int BlueButton = 1088;

// Shows each record on the Draw page without touching a control, then checks what closing the page
// wrote back. Selections are compared inside the callback, while the page exists, and the record
// after RunPage.
TEST_F(PreferencesTest, TheDrawPageShowsTheRecord)
{
    struct Case {
        std::uint8_t autoScale, autoExpand;
        double snapAngle, zoomFactor;
        std::int32_t defaultUnit, currentUnit;
        int scaling;
        // An empty text means that no item is selected, because the stored value matches none in
        // the list.
        const char16_t *snapText, *zoomText, *defaultText, *currentText;
        std::int32_t defaultAfter, currentAfter;
    };
    // The zoom is stored as the inverse of the percentage shown: 0.4 is 250%, 0.8 is 125%, and 0.3
    // would be 333%, which no item offers. Zooms match with some tolerance, as 0.5000004 still
    // shows 200%, but a snap angle only 1e-15 off 90 degrees, relatively, shows nothing. With both
    // scaling flags set, Auto-Scale wins. Unit 1 is shown as Metric and comes back as 3.
    const std::vector<Case> cases = {
        {1, 1, ANGLE_45, 0.4, 0, 0, SettingsDrawing::AutoScale, u"45", u"250%", u"Imperial", u"Imperial", 0, 0},
        {0, 1, AngleFromDegrees(15), 0.8, 1, 3, SettingsDrawing::AutoExpand, u"15", u"125%", u"Metric", u"Metric", 3,
         3},
        {0, 0, AngleFromDegrees(44), 0.6666667, 3, 1, SettingsDrawing::NoAutoScaling, u"", u"150%", u"Metric",
         u"Metric", 3, 3},
        {0, 0, ANGLE_90 * (1 + 1e-15), 0.3, 0, 0, SettingsDrawing::NoAutoScaling, u"", u"", u"Imperial", u"Imperial",
         0, 0},
        {0, 0, AngleFromDegrees(30), 0.5000004, 0, 3, SettingsDrawing::NoAutoScaling, u"30", u"200%", u"Imperial",
         u"Metric", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "snap " << c.snapAngle << " zoom " << c.zoomFactor);
        SKETCH_SETTINGS& record = Document();
        record.autoScale = c.autoScale;
        record.autoExpand = c.autoExpand;
        record.autoCenter = 0;
        record.snapAngle = c.snapAngle;
        record.zoomFactor = c.zoomFactor;
        record.defaultUnit = c.defaultUnit;
        record.currentUnit = c.currentUnit;
        RunPage(DrawPage, [&](HWND page) {
            // The three scaling buttons exclude each other, so the two that do not belong to the
            // case must be unchecked as well.
            for (int id : {SettingsDrawing::AutoExpand, SettingsDrawing::AutoScale, SettingsDrawing::NoAutoScaling})
                EXPECT_EQ(Checked(page, id), id == c.scaling) << id;
            EXPECT_EQ(Enabled(page, SettingsDrawing::AutoCenter), c.scaling != SettingsDrawing::AutoScale);
            EXPECT_EQ(Selected(page, SettingsDrawing::SnapAngle), c.snapText);
            EXPECT_EQ(Selected(page, SettingsDrawing::ZoomAmount), c.zoomText);
            EXPECT_EQ(Selected(page, SettingsDrawing::DefaultUnit), c.defaultText);
            EXPECT_EQ(Selected(page, SettingsDrawing::CurrentUnit), c.currentText);
        });
        EXPECT_EQ(record.snapAngle, c.snapAngle) << "an angle no item shows is kept";
        // An exact comparison: 0.6666667 is shown as 150% but must not be replaced by 2.0 / 3.0
        // when the user chose nothing.
        EXPECT_EQ(record.zoomFactor, c.zoomFactor);
        EXPECT_EQ(record.defaultUnit, c.defaultAfter);
        EXPECT_EQ(record.currentUnit, c.currentAfter);
    }
}

// Drives the Draw page as a user would and checks the stored values. The states in between are
// kept in flags, since the later clicks change them again.
TEST_F(PreferencesTest, TheDrawPageWritesWhatTheUserChooses)
{
    Document().autoScale = 0;
    Document().autoExpand = 0;
    Document().autoCenter = 0;
    Document().snapAngleOn = 0;
    bool lockedOn = false;
    bool freedAgain = false;
    RunPage(DrawPage, [&](HWND page) {
        Click(page, SettingsDrawing::AutoScale);
        lockedOn = Checked(page, SettingsDrawing::AutoCenter) && !Enabled(page, SettingsDrawing::AutoCenter);
        // Leaving Auto-Scale enables the centring box again but does not uncheck it. That is why
        // autoCenter, which started at 0, is stored as 1 although the box itself was never
        // clicked.
        Click(page, SettingsDrawing::AutoExpand);
        freedAgain = Enabled(page, SettingsDrawing::AutoCenter);
        Click(page, SettingsDrawing::SnapAngleOn);
        Choose(page, SettingsDrawing::SnapAngle, u"90");
        Choose(page, SettingsDrawing::ZoomAmount, u"150%");
        Choose(page, SettingsDrawing::DefaultUnit, u"Metric");
        Type(page, SettingsDrawing::Margin, u"2.5");
        // Typing an empty text still selects and deletes what the field held, so this leaves it
        // empty.
        Type(page, SettingsDrawing::SnapIncrement, u"");
        Type(page, SettingsDrawing::StepSize, u"12");
    });
    EXPECT_TRUE(lockedOn) << "Auto-Scale centres the sketch";
    EXPECT_TRUE(freedAgain);
    const SKETCH_SETTINGS& record = Document();
    EXPECT_EQ(record.autoScale, 0);
    EXPECT_EQ(record.autoExpand, 1);
    EXPECT_EQ(record.autoCenter, 1);
    EXPECT_EQ(record.snapAngleOn, 1);
    EXPECT_EQ(record.snapAngle, ANGLE_90);
    // 150% is stored as its inverse, 1 / 1.5.
    EXPECT_EQ(record.zoomFactor, 2.0 / 3.0);
    EXPECT_EQ(record.defaultUnit, 3);
    EXPECT_EQ(record.autoScaleMargin, 2.5);
    EXPECT_EQ(record.snapIncrement, 0.0) << "an empty field counts as 0";
    EXPECT_EQ(record.stepSize, 12.0);
}

// Opening every page and pressing OK keeps the record, fractions typed
// earlier and the fields no page edits included; a pen of no width is
// shown, and so kept, as one pixel wide.
TEST_F(PreferencesTest, EveryPageShownAndOkKeepsTheRecord)
{
    SKETCH_SETTINGS& record = Document();
    record.autoScaleMargin = 2.5;
    record.snapIncrement = 0.25;
    record.jumpToPobDistance = 0.1;
    record.perDeviceAreaDisplay = 7;
    record.useDataDirectory = 5;
    record.exportPngs = 9;
    // A copy taken before the sheet opens; record refers to the live document and would change
    // along with it.
    SKETCH_SETTINGS expected = record;
    expected.freeFormPen.width = 1;
    std::u16string marginShown;
    Run([&](HWND sheet) {
        // Goes from the last page down to the Draw page, so the page ids must be consecutive with
        // DrawPage the lowest.
        for (int page = FilePage; page >= DrawPage; --page)
            ASSERT_NE(ShowPage(sheet, page), nullptr);
        marginShown = ItemText(ShowPage(sheet, DrawPage), SettingsDrawing::Margin);
        PressOk(sheet);
    });
    EXPECT_EQ(marginShown, u"2.5");
    EXPECT_TRUE(record.ToBytes() == expected.ToBytes());
    // A failed byte comparison does not tell which field differs, so two of the fractions are also
    // compared on their own.
    EXPECT_EQ(record.autoScaleMargin, 2.5);
    EXPECT_EQ(record.jumpToPobDistance, 0.1);
}

TEST_F(PreferencesTest, DecimalPlacesStayWithinOneToFour)
{
    struct Case {
        const char16_t* typed;
        std::int32_t stored;
    };
    // Numbers outside the range move to the nearer limit, 7 to 4 and 0 to 1. Empty text and
    // letters end at the lower limit too, instead of keeping the old value.
    for (const Case c : {Case{u"7", 4}, Case{u"0", 1}, Case{u"3", 3}, Case{u"", 1}, Case{u"x", 1}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.typed));
        // 2 is the result of none of the cases, so a page that stored nothing would fail each of
        // them.
        Document().decimalPlaces = 2;
        RunPage(AnnotatePage, [&](HWND page) { Type(page, SettingsAnnotation::DecimalPlaces, c.typed); });
        EXPECT_EQ(Document().decimalPlaces, c.stored);
    }
}

// Starts from a font whose fields are all known, notes what the Annotate page shows for it, then
// changes every control of the group and checks the font that was written.
TEST_F(PreferencesTest, TheTextGroupEditsTheFontOfNewTexts)
{
    std::list<LOGFONTW> families;
    screen.EnumerateFonts(families);
    // The test picks a family other than the one shown, so it needs at least two.
    ASSERT_GE(families.size(), 2u);
    FontRecord& font = Document().textFont;
    font.SetFaceName(u"taho");
    font.height = -12;
    font.width = 5;
    font.weight = 700;
    font.italic = 0;
    font.underline = 1;
    // The three flags start as the opposite of what is expected, so a callback that never ran
    // cannot pass.
    struct Seen {
        std::size_t items = 0;
        std::u16string face, size;
        bool bold = true, italic = true, underlined = false;
    } seen;
    std::u16string chosenFace;
    colourButton = RedButton;
    RunPage(AnnotatePage, [&](HWND page) {
        // Must come before the edits below, which change these same controls.
        seen = {Items(page, SettingsAnnotation::Font).size(), Selected(page, SettingsAnnotation::Font),
                 ItemText(page, SettingsAnnotation::Size), Checked(page, SettingsAnnotation::Bold),
                 Checked(page, SettingsAnnotation::Italic), Checked(page, SettingsAnnotation::Underlined)};
        for (const std::u16string& item : Items(page, SettingsAnnotation::Font))
            if (item != seen.face && chosenFace.empty())
                chosenFace = item;
        Choose(page, SettingsAnnotation::Font, chosenFace.c_str());
        Type(page, SettingsAnnotation::Size, u"12");
        // Each of these clicks flips its box: bold and italic go on, underlining goes off.
        Click(page, SettingsAnnotation::Bold);
        Click(page, SettingsAnnotation::Italic);
        Click(page, SettingsAnnotation::Underlined);
        Click(page, SettingsAnnotation::Color);
    });
    EXPECT_EQ(seen.items, families.size());
    EXPECT_EQ(CompareNoCase(seen.face.substr(0, 4), u"taho"), 0) << "the first family the name begins";
    EXPECT_EQ(seen.size, u"9") << "12 pixels are 9 points";
    EXPECT_FALSE(seen.bold) << "700 is not bold yet";
    EXPECT_FALSE(seen.italic);
    EXPECT_TRUE(seen.underlined);
    EXPECT_EQ(std::u16string(font.faceName), chosenFace);
    // 12 points at the ratio of 12 pixels to 9 points are 16 pixels; the negative sign of the
    // stored height is kept.
    EXPECT_EQ(font.height, -16);
    // The width of 5 does not outlive the edits; 0 lets the system choose the width that suits the
    // height.
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.weight, 800);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.underline, 0);
    EXPECT_EQ(font.Colour(), Red);
}

// The sample is painted by the static in what the page selected for it.
TEST_F(PreferencesTest, TheSamplesShowTheChosenColours)
{
    // Black text and a default pen make the first counts 0, so later red or blue pixels can only
    // come from the colours chosen.
    Document().textFont.SetColour(RGB(0, 0, 0));
    Document().freeFormPen = PenStyle{};
    int redText[2] = {};
    int blueLine[2] = {};
    // Uses one open sheet for both pages and leaves it with Cancel: the samples have to follow a
    // choice at once, not only after OK.
    Run([&](HWND sheet) {
        HWND annotate = ShowPage(sheet, AnnotatePage);
        redText[0] = PixelsOf(annotate, SettingsAnnotation::Sample, Red);
        // Has to be set before the click that asks for a colour; the same holds for the pen below.
        colourButton = RedButton;
        Click(annotate, SettingsAnnotation::Color);
        redText[1] = PixelsOf(annotate, SettingsAnnotation::Sample, Red);
        HWND freeForm = ShowPage(sheet, FreeFormPage);
        blueLine[0] = PixelsOf(freeForm, SettingsLinesArcs::Sample, Blue);
        colourButton = BlueButton;
        Click(freeForm, SettingsLinesArcs::Color);
        blueLine[1] = PixelsOf(freeForm, SettingsLinesArcs::Sample, Blue);
        PressCancel(sheet);
    });
    EXPECT_EQ(redText[0], 0);
    EXPECT_GT(redText[1], 40) << "AaBb 123 in red";
    EXPECT_EQ(blueLine[0], 0);
    EXPECT_GT(blueLine[1], 100) << "a line across the sample";
}

TEST_F(PreferencesTest, TheLineStyleDecidesWidthAndColour)
{
    struct Case {
        std::int32_t style, width;
        const char16_t *styleShown, *widthShown;
        bool widthEnabled, colourEnabled;
        std::int32_t widthAfter;
    };
    // Style 1 locks the width at 1, and a stored 3 becomes 1. Style 2 also shows as Dashed but
    // keeps its 3, with both width and colour disabled. A solid pen of width -2 is shown and
    // stored as 1.
    const std::vector<Case> cases = {
        {0, 3, u"Solid", u"3", true, true, 3},
        {1, 3, u"Dashed", u"1", false, true, 1},
        {2, 3, u"Dashed", u"3", false, false, 3},
        {0, -2, u"Solid", u"1", true, true, 1},
        // Any other style draws dashed, and is shown and kept as a dashed pen is.
        {7, 4, u"Dashed", u"1", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        Document().freeFormPen.style = c.style;
        Document().freeFormPen.width = c.width;
        RunPage(FreeFormPage, [&](HWND page) {
            EXPECT_EQ(Selected(page, SettingsLinesArcs::Style), c.styleShown);
            EXPECT_EQ(ItemText(page, SettingsLinesArcs::Width), c.widthShown);
            EXPECT_EQ(Enabled(page, SettingsLinesArcs::Width), c.widthEnabled);
            EXPECT_EQ(Enabled(page, SettingsLinesArcs::WidthSpin), c.widthEnabled);
            EXPECT_EQ(Enabled(page, SettingsLinesArcs::Color), c.colourEnabled);
        });
        EXPECT_EQ(Document().freeFormPen.style, c.style) << "a style is kept until the user picks one";
        EXPECT_EQ(Document().freeFormPen.width, c.widthAfter);
    }
}

// First checks that choosing Dashed sets the width to 1 and locks it while the page is still open,
// then which typed widths a solid pen accepts.
TEST_F(PreferencesTest, TheFreeFormPenTakesTheStyleAndWidthChosen)
{
    Document().freeFormPen.style = PenStyle::Solid;
    Document().freeFormPen.width = 5;
    bool widthLocked = false;
    RunPage(FreeFormPage, [&](HWND page) {
        Choose(page, SettingsLinesArcs::Style, u"Dashed");
        widthLocked = !Enabled(page, SettingsLinesArcs::Width) && ItemText(page, SettingsLinesArcs::Width) == u"1";
    });
    EXPECT_TRUE(widthLocked);
    EXPECT_EQ(Document().freeFormPen.style, PenStyle::Dashed);
    EXPECT_EQ(Document().freeFormPen.width, 1);

    // Widths outside 1 to 10 leave the one before.
    Document().freeFormPen.style = PenStyle::Solid;
    // The fraction is cut off, not rounded, so 7.9 gives 7. Unlike the decimal places, a width out
    // of range is not moved to the nearest limit: 11 leaves 4, not 10.
    const std::pair<const char16_t*, std::int32_t> widths[] = {{u"11", 4}, {u"0", 4}, {u"abc", 4}, {u"7.9", 7}};
    for (const auto& [typed, stored] : widths) {
        // Set anew for each case, so that a rejected text is always measured against 4.
        Document().freeFormPen.width = 4;
        RunPage(FreeFormPage, [&](HWND page) { Type(page, SettingsLinesArcs::Width, typed); });
        EXPECT_EQ(Document().freeFormPen.width, stored) << Utf16ToUtf8(typed);
    }
}

TEST_F(PreferencesTest, TheArcAngleIsAButtonOrTypedDegrees)
{
    struct Case {
        double angle;
        int button;
        const char16_t* shown;
        bool typedEnabled;
    };
    // Angles are stored in radians: 1.0 is about 57.3 degrees, matches no button, and so selects
    // the custom one with 57 in the field.
    const std::vector<Case> cases = {
        {ANGLE_45, SettingsLinesArcs::Angle45, u"45", false},
        {ANGLE_90, SettingsLinesArcs::Angle90, u"90", false},
        {ANGLE_180, SettingsLinesArcs::Angle180, u"180", false},
        {ANGLE_270, SettingsLinesArcs::Angle270, u"270", false},
        {1.0, SettingsLinesArcs::CustomAngle, u"57", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        Document().defaultArcAngle = c.angle;
        RunPage(FreeFormPage, [&](HWND page) {
            // Relies on the ids of the angle buttons being consecutive, from Angle45 to
            // CustomAngle.
            for (int id = SettingsLinesArcs::Angle45; id <= SettingsLinesArcs::CustomAngle; ++id)
                EXPECT_EQ(Checked(page, id), id == c.button) << id;
            EXPECT_EQ(ItemText(page, SettingsLinesArcs::Angle), c.shown);
            EXPECT_EQ(Enabled(page, SettingsLinesArcs::Angle), c.typedEnabled);
        });
        // The field shows only 57 for 1.0 radian, so reading it back without an edit would store a
        // slightly smaller angle.
        EXPECT_EQ(Document().defaultArcAngle, c.angle) << "shown is kept";
    }

    struct Choice {
        const char* name;
        std::function<void(HWND)> user;
        double angle;
    };
    // Each choice starts from the 90 degree button. What is typed counts only while the custom
    // button is chosen, so 30 typed beside a button leaves 90 degrees.
    const std::vector<Choice> choices = {
        {"a button", [](HWND page) { Click(page, SettingsLinesArcs::Angle180); }, ANGLE_180},
        {"typed while a button is chosen",
         [](HWND page) { Type(page, SettingsLinesArcs::Angle, u"30"); }, ANGLE_90},
        {"the custom button reads whole degrees",
         [](HWND page) {
             // The characters are sent straight to the control, so they arrive although the field
             // is disabled. The click then takes the whole degrees the text begins with: 123 from
             // "123.7xyz".
             Type(page, SettingsLinesArcs::Angle, u"123.7xyz");
             Click(page, SettingsLinesArcs::CustomAngle);
         },
         AngleFromDegrees(123)},
        {"typed after the custom button",
         [](HWND page) {
             // With the custom button chosen first, the typed text itself is read and keeps its
             // fraction.
             Click(page, SettingsLinesArcs::CustomAngle);
             Type(page, SettingsLinesArcs::Angle, u"45.5");
         },
         AngleFromDegrees(45.5)},
        {"back to a button",
         [](HWND page) {
             // The last button clicked decides: after Angle45 the 10 typed into the field is
             // ignored.
             Click(page, SettingsLinesArcs::CustomAngle);
             Click(page, SettingsLinesArcs::Angle45);
             Type(page, SettingsLinesArcs::Angle, u"10");
         },
         ANGLE_45},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        Document().defaultArcAngle = ANGLE_90;
        RunPage(FreeFormPage, c.user);
        EXPECT_EQ(Document().defaultArcAngle, c.angle);
    }
}

TEST_F(PreferencesTest, TheArcDirectionIsLeftOrRight)
{
    struct Case {
        std::int32_t stored;
        bool left, right;
        // 0 stands for no click, which checks that a direction neither button shows is kept.
        int clicked;
        std::int32_t after;
    };
    // Left is stored as 1 and right as -1. Any other value checks neither button, and stays until
    // one is clicked: 0 remains 0, while 5 becomes -1 through the click on Right.
    const std::vector<Case> cases = {
        {-1, false, true, SettingsLinesArcs::Left, 1},
        {1, true, false, SettingsLinesArcs::Right, -1},
        {0, false, false, 0, 0},
        {5, false, false, SettingsLinesArcs::Right, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.stored);
        Document().arcDirection = c.stored;
        bool arcLength = false, heightOff = false, chordOff = false;
        RunPage(FreeFormPage, [&](HWND page) {
            EXPECT_EQ(Checked(page, SettingsLinesArcs::Left), c.left);
            EXPECT_EQ(Checked(page, SettingsLinesArcs::Right), c.right);
            // These three do not depend on the direction, so they are expected to be the same in
            // every case.
            arcLength = Checked(page, SettingsLinesArcs::ArcLength);
            heightOff = !Enabled(page, SettingsLinesArcs::ArcHeight);
            chordOff = !Enabled(page, SettingsLinesArcs::ChordLength);
            // Comes last because the click changes the buttons checked above.
            if (c.clicked)
                Click(page, c.clicked);
        });
        EXPECT_TRUE(arcLength && heightOff && chordOff) << "only the arc length is posted";
        EXPECT_EQ(Document().arcDirection, c.after);
    }
}

} // namespace
} // namespace preferences
