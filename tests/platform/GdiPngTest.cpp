/*
 * Draws some shapes, saves the bitmap as a PNG and reads it back with libpng, to compare each
 * pixel with what the context reports. Reading with the library itself keeps the check independent
 * of the code that saves. The files go into a folder of their own, which is removed at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <png.h>

#include "GdiPicture.h"

namespace {

struct PngImage {
    int width = 0;
    int height = 0;
    // Three bytes for each pixel, rows from the top and without padding.
    std::vector<unsigned char> rgb;
};

// The first call reads only the header; with the format set to RGB the buffer can then be sized
// before the second call fills it. Returns false if either step fails, and out may then be partly
// set.
bool ReadPng(const std::string& path, PngImage& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

} // namespace

TEST(GdiPng, DrawnBitmapReadsBackPixelForPixel)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "velumar-gdi-png";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shapes.png").string();

    GdiPicture picture(40, 30);
    {
        // The three channels differ, so a writer that swapped red and blue would be caught.
        Selected brush(picture.dc(), CreateSolidBrush(RGB(255, 127, 0)));
        Rectangle(picture.dc(), 2, 2, 20, 14);
        Ellipse(picture.dc(), 22, 4, 38, 28);
        const POINT line[] = {{2, 27}, {20, 17}};
        Polyline(picture.dc(), line, 2);
    }
    ASSERT_TRUE(SaveBitmapAsPng(picture.bitmap(), path.c_str()));

    PngImage image;
    ASSERT_TRUE(ReadPng(path, image));
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Pixel (1, 1) is number 41 and starts at byte 123.
            const unsigned char* p = &image.rgb[static_cast<std::size_t>(y * 40 + x) * 3];
            ASSERT_EQ(RGB(p[0], p[1], p[2]), GetPixel(picture.dc(), x, y)) << x << "," << y;
        }
    // The context is accepted as well as the bitmap, and the existing file is replaced.
    EXPECT_TRUE(SaveBitmapAsPng(picture.dc(), path.c_str()));
    // A missing folder is not created; the save must report the failure.
    EXPECT_FALSE(SaveBitmapAsPng(picture.bitmap(), (folder / "missing" / "x.png").string().c_str()));
    std::filesystem::remove_all(folder);
}
