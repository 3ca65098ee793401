#include "shell/BitmapSurface.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    ASSERT_TRUE(SaveBitmapAsPng(surface.GetBitmap(), path.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}
