/*
 * Runs the status strip in a real frame window, once at each of two screen resolutions, and checks
 * its composed text, placement, taps, cursor and painting. The fixture creates the frame, lays out
 * the strip and then creates its bar and child windows; the frame's procedure records the
 * characters and keys that the strip sends to it. Tests set texts on the strip, repaint where
 * visibility or pixels matter, and compare window rectangles with separately measured text.
 * Teardown has to destroy the windows before it unregisters their classes, and it also handles a
 * strip object that a test has already deleted.
 */
#include "shell/ToolbarWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/controls.h"
#include "shell/BitmapSurface.h"
#include "tests/platform/MessagePump.h"
#include "tests/platform/WindowCapture.h"

namespace {

// A made-up module handle. Class registration, window creation and class lookup must all use the
// same value, because a window class is found by its name and module together.
const HINSTANCE Module = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(0x10000));
constexpr int FrameWidth = 240;
constexpr int FrameHeight = 268;

FontRecord Font(const char16_t* face, std::int32_t height, COLORREF colour, std::uint8_t charSet = 0)
{
    FontRecord font;
    font.height = height;
    font.SetFaceName(face);
    font.SetColour(colour);
    font.charSet = charSet;
    return font;
}

// The three fonts differ in colour so that the painting test can tell typed digits (red) from the
// prompt (blue) by counting pixels.
const FontRecord Symbol = Font(u"VornCE", -13, RGB(0, 0, 0), 2);
const FontRecord Digits = Font(u"Tahoma", -13, RGB(255, 0, 0));
const FontRecord Prompt = Font(u"Tahoma", -13, RGB(0, 0, 255));

// A distance as the area editor builds it: the direction letter in the
// symbol font, then the number.
MULTIFONT_UNICODE2D Distance(const std::u16string& letter, const std::u16string& number)
{
    MULTIFONT_UNICODE2D text;
    // The text gets two runs: for "d" and "12.5" the symbol font starts at position 0 and the
    // digits at position 1.
    text.AppendText(&Symbol, letter).AppendText(&Digits, number);
    return text;
}

MULTIFONT_UNICODE2D Plain(const std::u16string& s, const FontRecord& font)
{
    MULTIFONT_UNICODE2D text;
    text.AppendText(&font, s);
    return text;
}

// The font of the run that holds the character.
FontRecord FontAt(const MULTIFONT_UNICODE2D& text, std::int32_t position)
{
    // The runs are keyed by start position, with an index into the fonts as value. The first run
    // starting after the position is found, then one step back gives the run that holds it. With
    // runs at 0 and 1, position 3 finds the end and steps back to the run at 1. An empty text has
    // no run to step back to, so callers must rule it out.
    auto run = text.runs.upper_bound(position);
    --run;
    return text.fonts.at(static_cast<std::size_t>(run->second));
}

RECT PlaceInParent(HWND window)
{
    // The window's rectangle comes in screen coordinates; its corner is moved into the parent's
    // client area and the size carried over.
    RECT r{};
    GetWindowRect(window, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetParent(window), &corner);
    return RECT{corner.x, corner.y, corner.x + r.right - r.left, corner.y + r.bottom - r.top};
}

struct Sent {
    UINT message;
    WPARAM wParam;
};

class StatusStripTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The resolution is set before any window exists, so the strip is created and measured
        // under it.
        ASSERT_TRUE(SetScreenDpi(GetParam()));
        received.clear();
        WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = &StatusStripTest::FrameProcedure;
        frameClass.hInstance = Module;
        frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        frameClass.lpszClassName = u"StripTestFrame";
        ASSERT_NE(RegisterClassW(&frameClass), 0);
        frame = CreateWindowExW(0, u"StripTestFrame", u"Frame", WS_VISIBLE, 0, 26, FrameWidth, FrameHeight, nullptr,
                                nullptr, Module, nullptr);
        ASSERT_NE(frame, nullptr);
        strip = std::make_unique<ToolbarWindow>();
        // Layout returns the side that was set before the call; a new strip already stands at the
        // bottom.
        EXPECT_EQ(strip->Layout(ToolbarWindow::Bottom), ToolbarWindow::Bottom);
        ASSERT_TRUE(strip->Create(Module, frame));
        PumpMessages();
        // Whatever the frame received while the windows were created is dropped, so tests see only
        // what they cause.
        received.clear();
    }
    void TearDown() override
    {
        // A class cannot be unregistered while windows of it exist, so the frame goes first and
        // takes its children with it.
        DestroyWindow(frame);
        PumpMessages();
        if (strip)
            strip->UnregisterWindowClass(Module);
        else
            UnregisterKeptClass();
        strip.reset();
        UnregisterClassW(u"StripTestFrame", Module);
        // The resolution is shared by the whole process; tests that run later expect the usual 96.
        SetScreenDpi(96);
    }

    // A strip that died before its windows left its class and brush behind.
    static void UnregisterKeptClass()
    {
        WNDCLASSW kept{};
        // The brush handle can only be read while the class is still registered, so it is fetched
        // before the unregistering.
        ASSERT_TRUE(GetClassInfoW(Module, ToolbarWindow::ClassName, &kept));
        EXPECT_TRUE(UnregisterClassW(ToolbarWindow::ClassName, Module));
        DeleteObject(kept.hbrBackground);
    }

    void Repaint()
    {
        InvalidateRect(strip->Window(), nullptr, FALSE);
        UpdateWindow(strip->Window());
        PumpMessages();
    }

    SIZE Measured(const MULTIFONT_UNICODE2D& text)
    {
        // Measuring works on a copy, so the caller's text stays as it is whatever the drawer does
        // with its argument.
        MULTIFONT_UNICODE2D copy = text;
        WCE_ABSTRACT_DRAW drawer;
        BitmapSurface surface(10, 10, RGB(255, 255, 255));
        drawer.SetSurface(&surface);
        SIZE size{};
        EXPECT_TRUE(drawer.MeasureMultiFontText(size, copy));
        return size;
    }

    int StripRight()
    {
        RECT client{};
        GetClientRect(strip->Window(), &client);
        return client.right;
    }

    static LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CHAR || message == WM_KEYDOWN)
            received.push_back(Sent{message, wParam});
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // Static because the window procedure has no fixture object to write to.
    static inline std::vector<Sent> received;
    HWND frame = nullptr;
    std::unique_ptr<ToolbarWindow> strip;
};

INSTANTIATE_TEST_SUITE_P(Dpi, StatusStripTest, ::testing::Values(96, 192));

TEST_P(StatusStripTest, ComposedTextForEntryAndPrompt)
{
    struct Case {
        MULTIFONT_UNICODE2D entry;
        MULTIFONT_UNICODE2D prompt;
        std::u16string shown;
        // Height of the font of the first character; not looked at when the text is empty.
        std::int32_t firstHeight;
    };
    const Case cases[] = {
        {{}, {}, u"", 0},
        {Plain(u"12.5", Digits), {}, u"12.5 ", -13},
        {Distance(u"d", u"12.5"), {}, u"d12.5 ", -13},
        // No typed entry: an 11-pixel blank leads the prompt.
        {{}, Plain(u"Choose an operation.", Prompt), u" Choose an operation. ", -11},
        {Distance(u"b", u"3.81"), Plain(u"Tap the next corner.", Prompt), u"b3.81 Tap the next corner. ", -13},
    };
    for (const Case& c : cases) {
        strip->entryText = c.entry;
        strip->promptText = c.prompt;
        WCE_ABSTRACT_DRAW drawer;
        BitmapSurface surface(10, 10, RGB(255, 255, 255));
        drawer.SetSurface(&surface);
        drawer.AttachDC();
        const MULTIFONT_UNICODE2D shown = strip->ComposeText(drawer);
        drawer.DetachDC();
        EXPECT_EQ(shown.text, c.shown);
        // An empty text has no runs, and FontAt needs at least one.
        if (shown.text.empty())
            continue;
        EXPECT_EQ(FontAt(shown, 0).height, c.firstHeight);
        // The closing blank is in the first font.
        EXPECT_EQ(FontAt(shown, shown.Length() - 1), FontAt(shown, 0));
        if (c.prompt.Length() > 0) {
            // The closing blank follows the prompt. For "b3.81 Tap the next corner. " the length
            // is 27 and the prompt has 20 characters, so it starts at 27 - 20 - 1 = 6.
            const auto promptStart = shown.Length() - c.prompt.Length() - 1;
            EXPECT_EQ(FontAt(shown, promptStart), Prompt);
        }
        if (c.entry.Length() > 0) {
            // The position just past the entry is the blank that separates it from the prompt.
            // After a distance this blank is in the symbol font of the direction letter, not in
            // the digits' font.
            EXPECT_EQ(FontAt(shown, c.entry.Length()), FontAt(shown, 0)) << "the entry's blank";
        }
    }
}

TEST_P(StatusStripTest, BarAndStripFillTheBottomOfTheFrame)
{
    // The height does not double with the resolution: 16 pixels at 96, 28 at 192.
    const int height = GetParam() == 192 ? 28 : 16;
    EXPECT_EQ(strip->GetStripHeight(), height);
    HWND bar = strip->GetBar();
    EXPECT_EQ(GetParent(bar), frame);
    EXPECT_EQ(GetParent(strip->Window()), bar);
    EXPECT_EQ(GetDlgCtrlID(bar), ToolbarWindow::BarId);
    EXPECT_EQ(GetDlgCtrlID(strip->Window()), ToolbarWindow::StripId);
    WCHAR barClass[32]{};
    GetClassNameW(bar, barClass, 32);
    EXPECT_EQ(std::u16string(barClass), TOOLBARCLASSNAME);
    // CCS_NORESIZE stops the toolbar control from choosing its own size, so the strip's layout
    // decides it.
    EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & (WS_BORDER | CCS_NORESIZE), WS_BORDER | CCS_NORESIZE);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 0);
    RECT place = PlaceInParent(bar);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, FrameHeight - height);
    EXPECT_EQ(place.right, FrameWidth);
    EXPECT_EQ(place.bottom, FrameHeight);
    place = PlaceInParent(strip->Window());
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right, FrameWidth);
    EXPECT_EQ(place.bottom, height);

    // The children start hidden at their first places.
    EXPECT_FALSE(IsWindowVisible(strip->GetLabel()));
    EXPECT_FALSE(IsWindowVisible(strip->GetHorzButton()));
    // These first places are the same at both resolutions: 150 for the label and 210 for the Vert
    // button.
    EXPECT_EQ(PlaceInParent(strip->GetLabel()).left, FrameWidth - 90);
    EXPECT_EQ(PlaceInParent(strip->GetVertButton()).left, FrameWidth - 30);

    EXPECT_EQ(strip->Layout(ToolbarWindow::Top), ToolbarWindow::Bottom);
    EXPECT_EQ(PlaceInParent(bar).top, 0);
    EXPECT_EQ(strip->Layout(ToolbarWindow::Right), ToolbarWindow::Top);
    place = PlaceInParent(bar);
    // On the right side the strip's height becomes the bar's width, so at 96 the bar starts at 240
    // - 16 = 224 and runs down the whole frame.
    EXPECT_EQ(place.left, FrameWidth - height);
    EXPECT_EQ(place.bottom, FrameHeight);
    EXPECT_EQ(PlaceInParent(strip->Window()).bottom, FrameHeight) << "the strip fills the bar";

    strip->Show(false);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowEnabled(strip->Window()));
    strip->Show(true);
    // A child counts as visible only when its parents are too, so this covers the bar as well.
    EXPECT_TRUE(IsWindowVisible(strip->Window()));
}

TEST_P(StatusStripTest, DistancesAreLaidOutFromTheRightEdge)
{
    // Feet, then metres, then a change of the horizontal distance only.
    const std::pair<MULTIFONT_UNICODE2D, MULTIFONT_UNICODE2D> states[] = {
        {Distance(u"b", u"8.25"), Distance(u"d", u"12.5")},
        {Distance(u"a", u"2.515"), Distance(u"c", u"3.81")},
        {Distance(u"a", u"10.75"), Distance(u"c", u"3.81")},
        {Plain(u"@POB", Digits), MULTIFONT_UNICODE2D{}},
    };
    for (const auto& [horz, vert] : states) {
        // Each state is set over the one before, so the places must follow from the new texts
        // alone and not from where the buttons last stood.
        strip->SetPobTexts(horz, vert);
        const RECT v = PlaceInParent(strip->GetVertButton());
        const RECT h = PlaceInParent(strip->GetHorzButton());
        const RECT label = PlaceInParent(strip->GetLabel());
        // An empty distance takes no width, which puts the Horz button directly at the right edge.
        const SIZE vSize = vert.Length() > 0 ? Measured(vert) : SIZE{0, 0};
        const SIZE hSize = Measured(horz);
        EXPECT_EQ(v.right, StripRight());
        EXPECT_EQ(v.right - v.left, vSize.cx);
        EXPECT_EQ(v.bottom - v.top, vSize.cy);
        EXPECT_EQ(h.right, v.left) << "Horz sits directly left of Vert";
        EXPECT_EQ(h.right - h.left, hSize.cx);
        EXPECT_EQ(label.right, h.left);
        EXPECT_GT(label.right - label.left, 0);
        EXPECT_EQ(v.top, 0);
    }

    // Visibility is checked after a repaint; the last state above has no vertical distance, so
    // only its button is hidden.
    Repaint();
    EXPECT_TRUE(IsWindowVisible(strip->GetLabel()));
    EXPECT_TRUE(IsWindowVisible(strip->GetHorzButton()));
    EXPECT_FALSE(IsWindowVisible(strip->GetVertButton()));

    strip->SetPobTexts({}, {});
    Repaint();
    for (HWND item : {strip->GetLabel(), strip->GetHorzButton(), strip->GetVertButton()}) {
        EXPECT_FALSE(IsWindowVisible(item));
        const RECT r = PlaceInParent(item);
        // With both texts empty the three items shrink to no width and gather at the right edge.
        EXPECT_EQ(r.right - r.left, 0);
        EXPECT_EQ(r.left, StripRight());
    }
}

TEST_P(StatusStripTest, LongDistancesAreMeasuredShortened)
{
    // Nine characters: the letter and the first five of the number count.
    strip->SetPobTexts({}, Distance(u"d", u"1234.567"));
    const RECT v = PlaceInParent(strip->GetVertButton());
    EXPECT_EQ(v.right - v.left, Measured(Distance(u"d", u"1234.")).cx);
    // Makes sure that the full text really is wider; with equal widths the check above would prove
    // nothing.
    EXPECT_LT(v.right - v.left, Measured(Distance(u"d", u"1234.567")).cx);

    // A long text of one run has no second run to shorten: measured whole.
    const MULTIFONT_UNICODE2D single = Plain(u"d1234.567", Digits);
    strip->SetPobTexts({}, single);
    const RECT s = PlaceInParent(strip->GetVertButton());
    EXPECT_EQ(s.right - s.left, Measured(single).cx);
}

TEST_P(StatusStripTest, TappingADistanceTypesItWithItsArrowAndEnter)
{
    strip->SetPobTexts(Plain(u"@POB", Digits), Distance(u"d", u"12.5"));
    Repaint();
    // The focus has to end up at the frame, since that is the window the typed keys are recorded
    // in.
    SetFocus(strip->Window());
    EXPECT_EQ(GetFocus(), frame) << "the strip passes the focus on";

    // A real tap on the Vert button.
    POINT centre{1, 1};
    ClientToScreen(strip->GetVertButton(), &centre);
    InjectStylus(WM_LBUTTONDOWN, centre.x, centre.y);
    InjectStylus(WM_LBUTTONUP, centre.x, centre.y);
    PumpMessages();
    // The direction letter is not typed; it chooses the arrow key sent after the digits, here down
    // for "d". The closing 13 is Enter, sent as a character.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_CHAR, u'1'}, {WM_CHAR, u'2'}, {WM_CHAR, u'.'}, {WM_CHAR, u'5'}, {WM_KEYDOWN, VK_DOWN}, {WM_CHAR, 13}};
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Sent& s : received)
        got.emplace_back(s.message, s.wParam);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(GetFocus(), frame);

    // "@POB" and the other directions.
    const std::pair<MULTIFONT_UNICODE2D, std::vector<std::pair<UINT, WPARAM>>> taps[] = {
        {Plain(u"@POB", Digits), {}},
        {Distance(u"a", u"3"), {{WM_CHAR, u'3'}, {WM_KEYDOWN, VK_LEFT}, {WM_CHAR, 13}}},
        {Distance(u"b", u"4"), {{WM_CHAR, u'4'}, {WM_KEYDOWN, VK_RIGHT}, {WM_CHAR, 13}}},
        {Distance(u"c", u"5"), {{WM_CHAR, u'5'}, {WM_KEYDOWN, VK_UP}, {WM_CHAR, 13}}},
        {MULTIFONT_UNICODE2D{}, {}},
    };
    for (const auto& [text, keys] : taps) {
        received.clear();
        strip->SetPobTexts(text, {});
        // The command is sent straight to the strip, as a click on the Horz button would arrive.
        // The letter alone decides the arrow, so this button can send up as well as left or right.
        SendMessageW(strip->Window(), WM_COMMAND, ToolbarWindow::HorzId, 0);
        got.clear();
        for (const Sent& s : received)
            got.emplace_back(s.message, s.wParam);
        EXPECT_EQ(got, keys) << std::string(text.text.begin(), text.text.end());
    }
}

TEST_P(StatusStripTest, TheWaitCursorStaysOverTheStrip)
{
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word.
    const LPARAM overClient = HTCLIENT | (static_cast<LPARAM>(WM_MOUSEMOVE) << 16);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(wait);
    SendMessageW(strip->Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(strip->Window()), overClient);
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(nullptr);
    SendMessageW(strip->Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(strip->Window()), overClient);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "otherwise the frame's cursor";
}

TEST_P(StatusStripTest, WindowsOutlivingTheStripStillEraseYellow)
{
    HWND window = strip->Window();
    HDC dc = GetDC(window);
    // Three pixels are blackened first, so yellow found there later can only come from a new
    // erase.
    PatBlt(dc, 0, 0, 3, 1, BLACKNESS);
    ReleaseDC(window, dc);
    // Only the object dies; its windows stay, and the class brush must still serve them. Teardown
    // then takes the branch for a missing strip.
    strip.reset();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    PumpMessages();
    EXPECT_EQ(CapturedRows(window, 3, 1), (std::vector<std::string>{"yyy"}));
}

TEST_P(StatusStripTest, PaintsPromptAndDistancesOnYellow)
{
    strip->entryText = Distance(u"b", u"12");
    strip->promptText = Plain(u"Enter the length.", Prompt);
    strip->SetPobTexts(Distance(u"a", u"8.25"), Distance(u"d", u"12.5"));
    Repaint();

    const int height = strip->GetStripHeight();
    const RECT horz = PlaceInParent(strip->GetHorzButton());
    const RECT label = PlaceInParent(strip->GetLabel());
    struct Count {
        int yellow = 0, red = 0, blue = 0, dark = 0;
    };
    auto count = [&](HDC dc, int left, int right) {
        Count c;
        for (int y = 0; y < height; ++y)
            for (int x = left; x < right; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                // The background must match exactly while the text colours have wide limits,
                // because smoothed edges blend with the yellow. A blend such as (255, 128, 0)
                // counts as none of the four.
                c.yellow += p == RGB(255, 255, 0);
                c.red += GetRValue(p) > 160 && GetGValue(p) < 100;
                c.blue += GetBValue(p) > 160 && GetRValue(p) < 100;
                c.dark += GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100;
            }
        return c;
    };
    const auto [prompt, buttons, pobLabel] = ReadCaptured(strip->Window(), [&](HDC dc) {
        return std::tuple{count(dc, 0, label.left), count(dc, horz.left, FrameWidth), count(dc, label.left, label.right)};
    });
    const int promptArea = label.left * height;
    EXPECT_GT(prompt.yellow, promptArea / 2) << "a yellow strip";
    EXPECT_GT(prompt.red, 5) << "the typed digits";
    EXPECT_GT(prompt.blue, 10) << "the prompt";
    EXPECT_GT(buttons.red, 5) << "the distances";
    EXPECT_GT(buttons.yellow, 0);
    EXPECT_GT(pobLabel.dark, 5) << "To POB:";
    EXPECT_EQ(pobLabel.red + pobLabel.blue, 0);

    // The resolution is part of the name, so the two runs do not overwrite each other's picture.
    const std::filesystem::path png =
        std::filesystem::path(testing::TempDir()) / ("velumar-status-strip-" + std::to_string(GetParam()) + ".png");
    HBITMAP shot = CaptureWindow(strip->GetBar());
    EXPECT_TRUE(SaveBitmapAsPng(shot, png.string().c_str()));
    DeleteObject(shot);
}

} // namespace
