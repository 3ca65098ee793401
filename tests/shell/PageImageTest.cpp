// A page of a document drawn off screen by the renderer and written as a
// page image, the way a save exports its pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/AreaDefinition.h"
#include "data/PageForms.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "objects/AreaContainer.h"
#include "shell/BitmapSurface.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"
#include "tests/support/TempDevice.h"

namespace {

constexpr std::int32_t kForm = 256; // 7.77 x 6.2 inches
constexpr double kScale = 10.0;

// The parts point at one another by address, so a world must stay where it was built; a copy would
// still refer to the members of the first.
struct PageWorld {
    PageWorld()
    {
        settings.defaultPageForm = kForm;
        settings.defaultPageScale = kScale;
        settings.decimalPlaces = 1;
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, nullptr, &component, &members);
        // Page 1 gets its frame by hand, with the same form and scale as the settings, so the
        // world coordinates used in the test fall on it.
        screen.pages[1] = MakePageFrame(kForm, kScale);
    }

    // A closed rectangular area between the corners, outlined in red and
    // labelled with its name and size.
    void AddArea(Point2D from, Point2D to)
    {
        auto& area = *static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, 1, nullptr)->GetObject());
        AreaDefinition definition{};
        SetDefinitionText(definition.code, u"GLA1");
        definition.factor = 1.0;
        definition.positive = 1;
        definition.postAreaCalc = 1;
        definition.postName = 1;
        SetDefinitionText(definition.name, u"Living");
        definition.labelFont.height = -6; // two feet
        definition.labelFont.SetFaceName(u"Tahoma");
        definition.linePen.red = 255;
        area.SetDefinition(definition);
        // Passes just the four corners, starting at the first and going round by way of (to.x,
        // from.y). None of the calls returns to the start, so the last side depends on
        // FinishOutline; the test looks for it as the left side.
        for (const Point2D p : {from, Point2D{to.x, from.y}, to, Point2D{from.x, to.y}}) {
            area.Member().SetStartPoint(p.x, p.y);
            area.Member().AddLine(p.x, p.y, true);
        }
        area.Member().FinishOutline(false);
    }

    // The page fitted to the image and drawn into it, objects over the page.
    void DrawPage(BitmapSurface& image, std::int32_t page)
    {
        // The image must already be the screen's surface, since it is only cleared here and the
        // drawing reaches it through the screen. The page is chosen first, and both the page and
        // the objects are drawn between AttachDC and DetachDC so that they share one context.
        store.SetCurrentPage(page);
        ScreenRect rect;
        screen.GetScreenRect(rect);
        image.Clear();
        screen.AttachDC();
        screen.PreparePage();
        ui.OnPaint(rect, false);
        screen.DetachDC();
    }

    USERINTERFACE ui;
    WORLDSCREEN screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    // Declared last and so destroyed first, while the interface, screen and settings it was given
    // still exist.
    OBJECT_HOLDER store;
};

// The colour of a pixel of a 32-bit BMP file, counted from the top.
COLORREF BmpPixel(const std::string& file, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y)
{
    // Skips 66 bytes of headers and counts rows from the bottom. Rows of four-byte pixels need no
    // padding. In a 400 by 320 image, pixel (2, 2) lies in stored row 317 and starts at 66 + (317
    // x 400 + 2) x 4 = 507274.
    const std::size_t at = 66 + (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // The cast keeps bytes above 127 from turning negative where char is signed, and at() throws
    // if the position is outside the file.
    const auto byte = [&](std::size_t i) { return static_cast<BYTE>(file.at(at + i)); };
    // The file stores blue, green, red, so the bytes are taken in reverse.
    return RGB(byte(2), byte(1), byte(0));
}

} // namespace

TEST(PageImage, AreaOutlineOnTheWrittenPage)
{
    TempDevice device;
    PageWorld world;
    world.AddArea({20, 20}, {50, 40});

    const PVN_FormInfo& form = GetFormStore().GetForm(kForm);
    const std::int32_t width = 400;
    const std::int32_t height = PageImageHeight(width, form.width, form.height);
    // 400 x 6.2 / 7.77 = 319.2, rounded up.
    ASSERT_EQ(height, 320);
    BitmapSurface image(width, height, RGB(255, 255, 255));
    // Has to come before DrawPage, which attaches the screen to whatever surface is set.
    world.screen.SetSurface(&image);
    world.DrawPage(image, 1);
    ASSERT_TRUE(image.SaveAsBMP("\\Plan-1.bmp"));
    const std::string file = device.ReadFile("Plan-1.bmp");
    ASSERT_EQ(file.size(), 66u + 400u * 320u * 4u);

    POINT lowLeft, highRight;
    ASSERT_TRUE(world.screen.WorldToScreenPoint(lowLeft, {20, 20}));
    ASSERT_TRUE(world.screen.WorldToScreenPoint(highRight, {50, 40}));
    // At ten units to the inch and 400 / 7.77 = 51.5 pixels an inch, 20 units are 102.96 pixels,
    // so x is 103. World y grows upwards: 40 units are 205.9 pixels above the bottom, and 320 -
    // 205.9 gives 114.
    EXPECT_EQ(lowLeft.x, 103);
    EXPECT_EQ(highRight.y, 114);
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    // A quarter along each side, away from the labels.
    const std::int32_t quarterX = lowLeft.x + (highRight.x - lowLeft.x) / 4;
    const std::int32_t quarterY = highRight.y + (lowLeft.y - highRight.y) / 4;
    EXPECT_EQ(BmpPixel(file, width, height, lowLeft.x, quarterY), red) << "left side";
    EXPECT_EQ(BmpPixel(file, width, height, highRight.x, quarterY), red) << "right side";
    EXPECT_EQ(BmpPixel(file, width, height, quarterX, highRight.y), red) << "top side";
    EXPECT_EQ(BmpPixel(file, width, height, quarterX, lowLeft.y), red) << "bottom side";
    EXPECT_EQ(BmpPixel(file, width, height, lowLeft.x - 10, quarterY), white) << "outside";
    EXPECT_EQ(BmpPixel(file, width, height, 2, 2), white) << "page corner";
    int ink = 0;
    // Stays clear of the outline on all four sides, so what is counted comes from inside the area.
    // The bound of 20 is low because the exact number of pixels depends on the font.
    for (std::int32_t y = highRight.y + 2; y < lowLeft.y - 1; ++y)
        for (std::int32_t x = lowLeft.x + 2; x < highRight.x - 1; ++x)
            ink += BmpPixel(file, width, height, x, y) != white;
    EXPECT_GT(ink, 20) << "the name and size labels inside";
}
