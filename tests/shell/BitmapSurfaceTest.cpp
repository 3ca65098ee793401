/*
 * Checks a bitmap surface on its own and then as the target of the drawing class. The first test
 * covers size, depth, background and the state of the device context after clearing. The second
 * clears a surface, attaches a drawer, draws shapes and text, detaches, writes the bitmap as PNG
 * and compares the decoded file with the surface pixel by pixel.
 */
#include "shell/BitmapSurface.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "shell/WceAbstractDraw.h"
#include "tests/platform/GdiPicture.h"

TEST(BitmapSurface, SizeClearAndDepth)
{
    BitmapSurface surface(7, 5, RGB(255, 255, 0));
    EXPECT_EQ(surface.GetWidth(), 7);
    EXPECT_EQ(surface.GetHeight(), 5);
    EXPECT_EQ(surface.GetRect()->right, 7);
    EXPECT_EQ(surface.GetRect()->bottom, 5);
    EXPECT_EQ(surface.GetDC(), surface.AcquireDC());
    EXPECT_EQ(surface.GetBitsPerPixel(), 32);
    EXPECT_EQ(GetBkMode(surface.GetDC()), TRANSPARENT);

    // Leaves a mark that the next Clear has to remove, so the all-yellow picture can't come from
    // the constructor alone.
    SetPixel(surface.GetDC(), 3, 3, RGB(0, 0, 0));
    surface.Clear();
    EXPECT_EQ(PixelRows(surface.GetDC(), 7, 5), std::vector<std::string>(5, std::string(7, 'y')));
    HGDIOBJ brush = GetCurrentObject(surface.GetDC(), OBJ_BRUSH);
    surface.Clear();
    EXPECT_EQ(GetCurrentObject(surface.GetDC(), OBJ_BRUSH), brush) << "the context's brush is put back";
}

TEST(BitmapSurface, DrawnPageWritesAsPng)
{
    BitmapSurface surface(160, 120, RGB(255, 255, 255));
    surface.Clear();
    WCE_ABSTRACT_DRAW draw;
    draw.SetSurface(&surface);
    draw.AttachDC();
    PenStyle pen;
    pen.width = 2;
    BrushStyle brush;
    brush.SetColour(RGB(255, 255, 0));
    brush.filled = 1;
    draw.DrawRectangle(ScreenRect{10, 10, 70, 90}, pen, brush);
    pen.width = 0;
    // A plain GDI pen shows dashes only when it is at most one pixel wide, so the width goes to 0
    // before the style is changed.
    pen.style = PenStyle::Dashed;
    pen.SetColour(RGB(0, 0, 255));
    const POINT diagonal[2] = {{10, 110}, {150, 10}};
    draw.DrawLine(diagonal, pen);
    FontRecord font;
    font.height = -13;
    font.SetFaceName(u"Tahoma");
    UNICODE2D label;
    label.text = u"Kitchen 12 x 14";
    label.x = 14;
    label.y = 32;
    draw.DrawText(label, font);
    draw.DetachDC();

    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "velumar-bitmap-surface.png";
    // This function takes a host path directly, unlike the surface's own save methods, which are
    // given device paths.
    ASSERT_TRUE(SaveBitmapAsPng(surface.GetBitmap(), path.string().c_str()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str())) << image.message;
    ASSERT_EQ(image.width, 160u);
    ASSERT_EQ(image.height, 120u);
    // Set after the header is read and before the pixels are, this has libpng deliver three bytes
    // a pixel, the layout filePixel counts on.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    std::filesystem::remove(path);

    const auto filePixel = [&rgb](int x, int y) {
        // Rows are packed, so pixel (60, 58) starts at (58 x 160 + 60) x 3 = 28020.
        const png_byte* p = &rgb[(static_cast<std::size_t>(y) * 160 + static_cast<std::size_t>(x)) * 3];
        return RGB(p[0], p[1], p[2]);
    };
    // The drawing is there: the fill, its frame, the dashed line, untouched paper.
    EXPECT_EQ(filePixel(60, 58), RGB(255, 255, 0));
    // The rectangle is given as top, left, bottom, right, so its left edge runs down x = 10 from y
    // = 10 to 70.
    EXPECT_EQ(filePixel(10, 60), RGB(0, 0, 0));
    EXPECT_EQ(filePixel(150, 110), RGB(255, 255, 255));
    int blue = 0;
    int mismatches = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            blue += filePixel(x, y) == RGB(0, 0, 255);
            mismatches += filePixel(x, y) != GetPixel(surface.GetDC(), x, y);
        }
    }
    // A loose bound, as the number of blue pixels depends on the dash pattern.
    EXPECT_GT(blue, 20);
    EXPECT_EQ(mismatches, 0) << "the file holds the surface's pixels, top row first";
}
