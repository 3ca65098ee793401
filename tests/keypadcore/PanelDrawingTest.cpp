/*
 * Checks the keypad by its pixels: a test opens the panel through the fixture, captures the window
 * and compares single points with a key face or the panel colour. Stored layout names and colours
 * are written before Open, so the panel comes up with them. The stylus test captures straight
 * after its messages, while the others call UpdateWindow first.
 */
#include <cstdlib>

#include "PanelFixture.h"
#include "keypadcore/LayoutRegistry.h"
#include "tests/platform/WindowCapture.h"

namespace {

using PanelDrawingTest = PanelFixture;

// Points of a few key faces, clear of their labels: "7", Home, Enter, "F".
const POINT FacePoints[] = {{2, 2}, {71, 2}, {134, 22}, {217, 62}};
// Points that no key covers: the gap beside Escape and the last column of the 240 unit wide panel.
const POINT PanelPoints[] = {{189, 10}, {239, 70}};

// Narrows each UTF-16 unit to one char, which keeps the text only for ASCII names.
std::string Name(const std::u16string& name) { return std::string(name.begin(), name.end()); }

} // namespace

TEST_F(PanelDrawingTest, EachLayoutDrawsItsKeyFacesOnThePanelColour)
{
    // Two groups of four bytes, each red, green, blue and a fourth byte: the background first,
    // then the foreground.
    ASSERT_TRUE(WriteLayoutColors(u"Custom Layout", {0xC8, 0x10, 0x20, 0, 0x30, 0xE0, 0x40, 0}));
    Open();
    for (const auto& layout : panel->Layouts()) {
        SCOPED_TRACE(Name(layout->name));
        panel->SelectLayout(layout->name);
        // Paints the pending update now; otherwise the capture could still hold the layout before.
        UpdateWindow(panel->Window());
        // A recolourable layout takes its face from the stored colours, the others from their
        // generated pictures.
        const COLORREF face = layout->style.recolourable
                                  ? layout->style.background
                                  : GeneratedKeyBitmaps::FaceColor(layout->name, false);
        Capture shown(panel->Window());
        for (const POINT point : FacePoints)
            EXPECT_EQ(shown.At(point.x, point.y), face) << point.x << "," << point.y;
        for (const POINT point : PanelPoints)
            EXPECT_EQ(shown.At(point.x, point.y), 0xC0C0C0u) << point.x << "," << point.y;
        if (const char* folder = std::getenv("KEYPAD_PNG_FOLDER"))
            shown.Save((std::string(folder) + "/" + Name(layout->name) + ".png").c_str());
    }
    EXPECT_EQ(panel->Layouts()[3]->style.background, RGB(0xC8, 0x10, 0x20));
}

TEST_F(PanelDrawingTest, APressedKeyIsRepaintedAtOnceAndTintedInTheCustomLayout)
{
    ASSERT_TRUE(WriteLayoutName(u"Custom Layout"));
    ASSERT_TRUE(WriteLayoutColors(u"Custom Layout", {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}));
    Open();
    // No UpdateWindow or Pump follows, so the repaint has to happen while the message is handled.
    Stylus(WM_LBUTTONDOWN, 10, 10);
    {
        Capture shown(panel->Window());
        // Pressed: the mask's white face takes the foreground colour.
        EXPECT_EQ(shown.At(2, 2), RGB(0, 0, 0xFF));
        // The neighbouring key keeps the red background, so the tint stays within the pressed key.
        EXPECT_EQ(shown.At(25, 2), RGB(0xFF, 0, 0));
    }
    Stylus(WM_LBUTTONUP, 10, 10);
    Capture shown(panel->Window());
    EXPECT_EQ(shown.At(2, 2), RGB(0xFF, 0, 0));
}

TEST_F(PanelDrawingTest, TheScaledPanelIsDrawnAtTwiceTheSize)
{
    // 192 dpi is a scale of 2, so each point doubles: (217, 62) on "F" becomes (434, 124).
    Open(192);
    UpdateWindow(panel->Window());
    Capture shown(panel->Window());
    const COLORREF face = GeneratedKeyBitmaps::FaceColor(u"Black Layout", false);
    EXPECT_EQ(shown.At(4, 4), face);
    EXPECT_EQ(shown.At(434, 124), face);   // F
    EXPECT_EQ(shown.At(379, 20), 0xC0C0C0u); // the gap after Escape
    EXPECT_EQ(shown.At(478, 140), 0xC0C0C0u);
}

TEST_F(PanelDrawingTest, AKeyWithoutPictureLeavesThePanelShowing)
{
    // The generated artwork, less the pictures of the Black Layout's "7".
    class WithoutSeven : public KeyBitmapSource {
    public:
        explicit WithoutSeven(const std::vector<std::unique_ptr<KeyboardLayout>>& layouts)
        {
            artwork = std::make_unique<GeneratedKeyBitmaps>(layouts);
        }
        HBITMAP LoadKeyBitmap(std::int32_t id) override
        {
            return id == 292 || id == 329 ? nullptr : artwork->LoadKeyBitmap(id);
        }
        std::unique_ptr<GeneratedKeyBitmaps> artwork;
    };
    // The layouts on their own: a second keypad object would claim the
    // panel's window too.
    const auto layouts = BuildKeyboardLayouts();
    Open(96, std::make_unique<WithoutSeven>(layouts));
    UpdateWindow(panel->Window());
    Capture shown(panel->Window());
    EXPECT_EQ(shown.At(2, 2), 0xC0C0C0u);
    EXPECT_EQ(shown.At(25, 2), GeneratedKeyBitmaps::FaceColor(u"Black Layout", false));
    // The key without a picture still takes the stylus and sends its character.
    Stylus(WM_LBUTTONDOWN, 10, 10);
    Stylus(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(callback.sent, (std::vector<SentKey>{CharDown('7', u'7'), CharUp(u'7')}));
}
