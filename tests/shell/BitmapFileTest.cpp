/*
 * Checks the BMP and PNG files a bitmap surface writes, byte by byte or through libpng, along with
 * the height worked out for a page image. The saving tests work in a temporary device folder: a
 * surface is filled or drawn, saved under a device path and read back from the folder by its bare
 * name. To imitate displays of other depths, a second bitmap is put into the surface's device
 * context while the save runs. Unsupported depths raise an exception, while other failures return
 * false.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/BitmapSurface.h"
#include "tests/support/TempDevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr COLORREF kWhite = RGB(255, 255, 255);

Bytes FileBytes(const TempDevice& device, std::string_view name)
{
    const std::string text = device.ReadFile(name);
    return Bytes(text.begin(), text.end());
}

// Gives an empty result when the range runs past the end, so a file that is too short shows up as
// a failed comparison and not as a read out of bounds.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    if (from + count > bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// A bitmap of the depth in the surface's device context in place of its own,
// as a display of that depth would give it; the surface's own comes back at
// the end.
class ForeignBitmap {
public:
    // Masks that start with zero mean a plain BI_RGB bitmap; otherwise the three are the red,
    // green and blue bit fields. The height is positive, so rows are stored bottom up.
    ForeignBitmap(BitmapSurface& surface, WORD bits, std::array<DWORD, 3> masks) : surface_(surface)
    {
        // BITMAPINFO has room for a single colour entry, but BI_BITFIELDS needs three masks
        // directly after the header. The two extra words follow that entry in memory and hold the
        // second and third.
        struct {
            BITMAPINFO info{};
            DWORD more[2]{};
        } block;
        block.info.bmiHeader = {40, surface.GetWidth(), surface.GetHeight(), 1, bits, masks[0] ? BI_BITFIELDS : BI_RGB,
                                0, 0, 0, 0, 0};
        std::memcpy(&block.info.bmiColors[0], &masks[0], sizeof(DWORD));
        block.more[0] = masks[1];
        block.more[1] = masks[2];
        bitmap_ = CreateDIBSection(surface.GetDC(), &block.info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // SelectObject returns the bitmap it displaces, which has to be kept to be put back later.
        own_ = SelectObject(surface.GetDC(), bitmap_);
    }
    ~ForeignBitmap()
    {
        // The order matters: GDI does not delete a bitmap that is still selected into a device
        // context, so the surface's own goes back first.
        SelectObject(surface_.GetDC(), own_);
        DeleteObject(bitmap_);
    }

private:
    BitmapSurface& surface_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ own_ = nullptr;
};

// Three by two pixels: red at the top left, blue at the bottom right, the
// rest white.
void DrawCorners(BitmapSurface& surface)
{
    // Supplies the white that the two corner pixels leave untouched. The two marks differ in
    // colour and in corner, so a flipped row order or swapped channels changes the file.
    surface.Clear();
    SetPixel(surface.GetDC(), 0, 0, RGB(255, 0, 0));
    SetPixel(surface.GetDC(), 2, 1, RGB(0, 0, 255));
}

} // namespace

// The expected bytes follow from 3 by 2 pixels. At 32 bits the headers take 14 + 40 + 12 bytes for
// the masks, 66 in all, and two rows of 12 bytes make 90. At 24 bits four zero bytes stand after
// the info header, so pixels start at 58, and rows of 9 bytes are padded to 12: 82. At 16 bits
// rows of 6 bytes are padded to 8: 66 + 16 = 82.
TEST(BitmapFile, HeadersAndRowsAtEachDepth)
{
    const struct {
        const char* name;
        WORD displayBits; // 0: the surface's own bitmap
        std::int32_t outputBits;
        Bytes headers;
        Bytes rows; // bottom row first
    } cases[] = {
        {"32-bit", 0, 32,
         {'B', 'M', 90, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,                      // file header
          40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 24, 0, 0, 0, //
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      //
          0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0, //
          0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}},
        {"24-bit output", 0, 24,
         {'B', 'M', 82, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0,                      //
          40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0, //
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      //
          0, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, //
          0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
        {"16-bit display", 16, 32,
         {'B', 'M', 82, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,                      //
          40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 16, 0, 3, 0, 0, 0, 16, 0, 0, 0, //
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      //
          0, 0x7C, 0, 0, 0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0},
         {0xFF, 0x7F, 0xFF, 0x7F, 0x1F, 0, 0, 0, //
          0, 0x7C, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}},
    };
    TempDevice device;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapSurface surface(3, 2, kWhite);
        surface.SetBitsPerPixel(c.outputBits);
        // Declared after the surface and so destroyed before it, while the device context it
        // restores still exists. It stays empty when the surface's own bitmap is to be saved.
        std::optional<ForeignBitmap> display;
        // The masks are five bits each for red, green and blue. The output depth stays at 32 in
        // this case, yet the file is expected to have 16 bits: it follows the bitmap in the
        // context.
        if (c.displayBits)
            display.emplace(surface, c.displayBits, std::array<DWORD, 3>{0x7C00, 0x03E0, 0x001F});
        DrawCorners(surface);
        ASSERT_TRUE(surface.SaveAsBMP("\\Page-1.bmp"));
        const Bytes file = FileBytes(device, "Page-1.bmp");
        // The sizes must agree before the slices are compared, as neither slice would notice extra
        // bytes at the end.
        ASSERT_EQ(file.size(), c.headers.size() + c.rows.size());
        EXPECT_EQ(Slice(file, 0, c.headers.size()), c.headers);
        EXPECT_EQ(Slice(file, c.headers.size(), c.rows.size()), c.rows);
    }
}

// BMP rows are padded to a multiple of four bytes. At 16 bits a width of 421 needs 842 bytes and
// takes 844, while at 32 bits its 1684 need no padding. The 24-bit case has 3 rows of 15 bytes
// padded to 16, so 58 + 48 = 106.
TEST(BitmapFile, SizesOfPaddedRows)
{
    const struct {
        std::int32_t width, height;
        WORD displayBits;
        std::int32_t outputBits;
        std::uintmax_t fileSize;
    } cases[] = {
        {960, 700, 16, 32, 1344066}, // 66 + 960 x 2 x 700
        {421, 1, 16, 32, 66 + 844},  // 842 bytes padded
        {421, 1, 0, 32, 66 + 1684},
        {5, 3, 0, 24, 58 + 3 * 16}, // 15 bytes padded
    };
    TempDevice device;
    for (const auto& c : cases) {
        BitmapSurface surface(c.width, c.height, kWhite);
        surface.SetBitsPerPixel(c.outputBits);
        std::optional<ForeignBitmap> display;
        if (c.displayBits)
            display.emplace(surface, c.displayBits, std::array<DWORD, 3>{0x7C00, 0x03E0, 0x001F});
        surface.Clear();
        ASSERT_TRUE(surface.SaveAsBMP("\\Size.bmp"));
        EXPECT_EQ(std::filesystem::file_size(device.Host("Size.bmp")), c.fileSize) << c.width << " x " << c.height;
    }
}

TEST(BitmapFile, PalettizedBitmapsAreRefused)
{
    TempDevice device;
    device.WriteFile("Old.bmp", "old");
    BitmapSurface surface(4, 4, kWhite);
    {
        // Only 16 and 32 bits are taken; a 24-bit display is refused as well.
        ForeignBitmap display(surface, 24, {0, 0, 0});
        // Both writers go through the same check, called by member pointer, so each has to refuse
        // the format by itself.
        for (auto save : {&BitmapSurface::SaveAsBMP, &BitmapSurface::SaveAsPNG}) {
            try {
                (surface.*save)("\\Old.bmp");
                ADD_FAILURE() << "no exception";
            } catch (const BitmapFormatError& error) {
                // The message speaks of palettes whatever the refused depth is; here it is raised
                // for a 24-bit bitmap that has none.
                EXPECT_EQ(error.Message(), u"Palettized bitmaps are not currently supported.");
            }
        }
    }
    EXPECT_EQ(device.ReadFile("Old.bmp"), "old") << "nothing is written";
    // The inner scope has ended by now and put the surface's own 32-bit bitmap back, so the same
    // surface can be saved.
    EXPECT_TRUE(surface.SaveAsBMP("\\Old.bmp")) << "its own bitmap is written again";
}

// Failures of the file system or of the bitmap itself come back as false, without an exception,
// and a file already there keeps its contents.
TEST(BitmapFile, FailuresAreReportedAndLeaveTheOldFile)
{
    TempDevice device;
    BitmapSurface surface(4, 4, kWhite);
    surface.Clear();
    EXPECT_FALSE(surface.SaveAsBMP("\\No Such Folder\\Page-1.bmp"));
    EXPECT_FALSE(surface.SaveAsPNG("\\No Such Folder\\Page-1.png"));

    device.WriteFile("Page-1.bmp", "old");
    const std::u16string path = u"\\Page-1.bmp";
    // A read-only target makes the replacement fail. The attribute is cleared further down, since
    // the save that follows has to succeed on the same file.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(surface.SaveAsBMP("\\Page-1.bmp"));
    EXPECT_EQ(device.ReadFile("Page-1.bmp"), "old");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));

    EXPECT_TRUE(surface.SaveAsBMP("\\Page-1.bmp"));
    // 66 bytes of headers and 4 x 4 pixels of 4 bytes.
    EXPECT_EQ(std::filesystem::file_size(device.Host("Page-1.bmp")), 66u + 64u) << "an existing file is replaced";
    // Counts the entries of the folder, directories included. Just Page-1.bmp may be there, so the
    // missing folder must not have been created either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(device.Folder()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";

    // An export width of nothing, or more than a bitmap can hold.
    for (const std::int32_t width : {0, 100000}) {
        // Construction itself is not expected to throw for a size that gives no bitmap; the
        // failure is seen when saving.
        BitmapSurface unmade(width, 10, kWhite);
        EXPECT_FALSE(unmade.SaveAsBMP("\\Unmade.bmp")) << width;
        EXPECT_FALSE(unmade.SaveAsPNG("\\Unmade.png")) << width;
    }
    EXPECT_FALSE(std::filesystem::exists(device.Host("Unmade.bmp")));
    EXPECT_FALSE(std::filesystem::exists(device.Host("Unmade.png")));
}

TEST(BitmapFile, PngReadsBackWithItsPixels)
{
    // A 16-bit display keeps 5 bits of each colour: full white reads 248.
    const struct {
        const char* name;
        WORD displayBits; // 0: the surface's own bitmap
        std::int32_t outputBits;
        // What a full channel reads back as. Five bits hold at most 31, and 31 x 8 = 248, or 0xF8.
        std::uint8_t full;
    } cases[] = {{"32-bit", 0, 32, 0xFF}, {"24-bit output", 0, 24, 0xFF}, {"16-bit display", 16, 32, 0xF8}};
    TempDevice device;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapSurface surface(3, 2, kWhite);
        surface.SetBitsPerPixel(c.outputBits);
        std::optional<ForeignBitmap> display;
        if (c.displayBits)
            display.emplace(surface, c.displayBits, std::array<DWORD, 3>{0x7C00, 0x03E0, 0x001F});
        DrawCorners(surface);
        ASSERT_TRUE(surface.SaveAsPNG("\\Page-1.png"));

        png_image image{};
        // libpng's simplified interface refuses an image whose version is not set, and wants the
        // rest zeroed.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, device.Host("Page-1.png").c_str())) << image.message;
        EXPECT_EQ(image.width, 3u);
        EXPECT_EQ(image.height, 2u);
        // Read before any format is requested, so this is the format of the file itself: no alpha
        // channel and no palette.
        EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB";
        Bytes pixels(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed without gaps, top row first, which is the layout of
        // the expected bytes.
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
        const std::uint8_t f = c.full;
        const Bytes expected = {f, 0, 0, f, f, f, f, f, f, // top row first
                                f, f, f, f, f, f, 0, 0, f};
        EXPECT_EQ(pixels, expected);
    }
}

// The height is width x form height / form width, rounded up to whole pixels: 960 x 8.5 / 11 =
// 741.8 gives 742, while 850 x 11 / 8.5 is exactly 1100 and stays so. Zero stands for no usable
// height: for sizes that are zero or not a number, for widths of zero or less, and for a result
// that does not fit 32 bits, as in the last case.
TEST(BitmapFile, PageImageHeight)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::int32_t width;
        double formWidth, formHeight;
        std::int32_t height;
    } cases[] = {
        {960, 8.5, 11.0, 1243}, // 1242.35 rounded up
        {850, 8.5, 11.0, 1100},
        {960, 11.0, 8.5, 742},
        {960, 0.0, 0.0, 0}, // a form missing from the catalogue
        {960, 8.5, 0.0, 0},
        {960, nan, 11.0, 0},
        {0, 8.5, 11.0, 0},
        {-960, 8.5, 11.0, 0},
        {std::numeric_limits<std::int32_t>::max(), 1.0, 2.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageImageHeight(c.width, c.formWidth, c.formHeight), c.height)
            << c.width << " " << c.formWidth << " x " << c.formHeight;
}
