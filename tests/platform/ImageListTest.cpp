/*
 * Fills image lists from small bitmaps, draws single images into a picture and compares the result
 * pixel by pixel as rows of colour letters. Strip makes the source bitmaps from the same kind of
 * letters, while the loading test takes its bitmap from the resources registered here. Where
 * transparency matters the picture is first painted yellow, so a transparent pixel shows as 'y'
 * and a drawn white one as '.'. The lists must hold their own pixels, because source bitmaps are
 * deleted before drawing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GdiPicture.h"
#include "platform/controls.h"
#include "platform/resources.h"

// Bitmap 140 has two equal rows of 14 letters, which at width 4 split into 4 + 4 + 4 + 2. The top
// left pixel is magenta, as the CLR_DEFAULT case needs.
VEL_RESOURCES(u"Velumar.exe")
{
    // Three images 4 wide and two columns left over.
    module.Bitmap(140, BITMAPTEMPLATE{{{u'.', RGB(255, 255, 255)}, {u'r', RGB(255, 0, 0)}, {u'm', RGB(255, 0, 255)}},
                                      {u"m..r" u"rrrr" u"r..m" u"mm", u"m..r" u"rrrr" u"r..m" u"mm"}});
}

namespace {

// A bitmap from rows of pixel letters (see PixelRows).
HBITMAP Strip(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and no later row may be
    // shorter.
    const int width = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Any letter other than r, g, b and # becomes white, which is how '.' works.
            SetPixel(dc, x, y,
                     c == 'r'   ? RGB(255, 0, 0)
                     : c == 'g' ? RGB(0, 255, 0)
                     : c == 'b' ? RGB(0, 0, 255)
                     : c == '#' ? RGB(0, 0, 0)
                                : RGB(255, 255, 255));
        }
    }
    // The bitmap is taken out of the context before that is deleted, leaving it free for other
    // use. The caller owns it and must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// Image 0 | image 1, each 3 x 2; the mask ('.' transparent) differs from
// the image's own white pixels.
const std::vector<std::string> images = {"r.#" "g.b", ".#r" "#g."};
// Image 1 has the mask "..#" over "##.". Its top row "g.b" therefore shows only the blue, hiding a
// green pixel that is not white, and its lower row "#g." loses the last pixel.
const std::vector<std::string> masks = {"###" "..#", "###" "##."};

// Selects how the strip enters the list: alone, with the mask bitmap, or with white named as the
// transparent colour.
enum class Adding { Plain, WithMask, WhiteMasked };

struct DrawCase {
    const char* name;
    UINT flags;
    Adding adding;
    int x, y;
    // The whole 5 x 4 picture after drawing image 1 at x, y. In the last case the image starts at
    // (3, 3), so only its first two pixels, "g.", fall inside.
    std::vector<std::string> expected;
};

const DrawCase drawCases[] = {
    {"no mask draws every pixel", ILC_COLOR32, Adding::Plain, 1, 1, {"yyyyy", "yg.by", "y#g.y", "yyyyy"}},
    {"a mask bitmap's white is transparent", ILC_COLOR32 | ILC_MASK, Adding::WithMask, 1, 1,
     {"yyyyy", "yyyby", "y#gyy", "yyyyy"}},
    {"a mask colour is transparent", ILC_COLOR32 | ILC_MASK, Adding::WhiteMasked, 1, 1,
     {"yyyyy", "ygyby", "y#gyy", "yyyyy"}},
    {"a list without a mask ignores the mask", ILC_COLOR32, Adding::WithMask, 1, 1,
     {"yyyyy", "yg.by", "y#g.y", "yyyyy"}},
    {"clipped at the context's edge", ILC_COLOR32, Adding::Plain, 3, 3, {"yyyyy", "yyyyy", "yyyyy", "yyyg."}},
};

} // namespace

TEST(ImageListTest, DrawsAnImageOntoAContextByItsMask)
{
    for (const DrawCase& c : drawCases) {
        SCOPED_TRACE(c.name);
        HIMAGELIST list = ImageList_Create(3, 2, c.flags, 2, 0);
        HBITMAP image = Strip(images);
        HBITMAP mask = Strip(masks);
        const int first = c.adding == Adding::WhiteMasked ? ImageList_AddMasked(list, image, RGB(255, 255, 255))
                                                          : ImageList_Add(list, image, c.adding == Adding::WithMask
                                                                                           ? mask
                                                                                           : nullptr);
        EXPECT_EQ(first, 0);
        // Both bitmaps are deleted before anything is drawn, which shows that the list does not
        // depend on them.
        DeleteObject(image);
        DeleteObject(mask);
        GdiPicture picture(5, 4);
        Selected yellow(picture.dc(), CreateSolidBrush(RGB(255, 255, 0)));
        PatBlt(picture.dc(), 0, 0, 5, 4, PATCOPY);
        // Image 1 and not 0 is drawn, so a wrong offset into the strip would show up as the wrong
        // letters.
        EXPECT_TRUE(ImageList_Draw(list, 1, picture.dc(), c.x, c.y, ILD_TRANSPARENT));
        EXPECT_EQ(picture.Rows(), c.expected);
        EXPECT_TRUE(ImageList_Destroy(list));
    }
}

TEST(ImageListTest, KeepsWholeImagesAndFailsSafelyOnceDestroyed)
{
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 0), nullptr);
    EXPECT_EQ(ImageList_Create(16, -1, ILC_MASK, 1, 0), nullptr);

    // Created with room for one image and a growth of one, so the four images added below make it
    // grow.
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
    HBITMAP fiveWide = Strip({"rrgg.", "rrgg."});
    HBITMAP narrow = Strip({"r", "r"});
    EXPECT_EQ(ImageList_Add(list, fiveWide, nullptr), 0); // two images; the odd column is dropped
    EXPECT_EQ(ImageList_Add(list, fiveWide, nullptr), 2);
    // A strip narrower than one image holds no whole image, so the add fails and the count stays
    // at 4.
    EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 2);

    // Removing moves the later images down; replacing takes the first image.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_FALSE(ImageList_Remove(list, 3));
    // The list began as red, green, red, green. Removing image 0 leaves green, red, green, with 2
    // as the highest index, and replacing image 2 with the strip's red first image gives green,
    // red, red.
    EXPECT_TRUE(ImageList_Replace(list, 2, fiveWide, nullptr));
    GdiPicture picture(6, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ImageList_Draw(list, i, picture.dc(), 2 * i, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, 3, picture.dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(picture.Rows(), (std::vector<std::string>{"ggrrrr", "ggrrrr"}));
    EXPECT_TRUE(ImageList_Draw(list, 0, picture.dc(), 0, 0, ILD_SELECTED));
    EXPECT_EQ(GetPixel(picture.dc(), 0, 0), RGB(0, 127, 0)); // half way to the black highlight
    // An index of -1 removes all images but keeps the list itself alive.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);

    EXPECT_TRUE(ImageList_Destroy(list));
    // The variable still holds the old handle, and each call on it must report failure in its own
    // way: FALSE, a count of 0 or an index of -1.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(nullptr));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Add(list, fiveWide, nullptr), -1);
    EXPECT_FALSE(ImageList_Draw(list, 0, picture.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
    DeleteObject(fiveWide);
    DeleteObject(narrow);
}

TEST(ImageListTest, LoadsAResourceBitmapByImageWidth)
{
    struct Case {
        // CLR_NONE draws every pixel, a colour makes that colour transparent, and CLR_DEFAULT
        // takes the colour from the bitmap's top left pixel.
        COLORREF mask;
        std::vector<std::string> expected; // image 2 over yellow
    };
    const Case cases[] = {
        {CLR_NONE, {"r..?", "r..?"}},
        {RGB(255, 0, 255), {"r..y", "r..y"}},
        {CLR_DEFAULT, {"r..y", "r..y"}}, // the top left pixel is magenta
    };
    for (const Case& c : cases) {
        // Only the width is passed: 14 / 4 gives three images, and the height of 2 comes from the
        // bitmap.
        HIMAGELIST list = ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(140), 4, 0, c.mask);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(list), 3);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        EXPECT_EQ(cy, 2);
        GdiPicture picture(4, 2);
        Selected yellow(picture.dc(), CreateSolidBrush(RGB(255, 255, 0)));
        PatBlt(picture.dc(), 0, 0, 4, 2, PATCOPY);
        ImageList_Draw(list, 2, picture.dc(), 0, 0, ILD_NORMAL);
        EXPECT_EQ(picture.Rows(), c.expected);
        ImageList_Destroy(list);
    }
    // An unknown resource, an image width of 0 and an image type of 1 each give null instead of an
    // empty list.
    EXPECT_EQ(ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(141), 4, 0, CLR_NONE), nullptr);
    EXPECT_EQ(ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(140), 0, 0, CLR_NONE), nullptr);
    EXPECT_EQ(ImageList_LoadImageW(nullptr, MAKEINTRESOURCEW(140), 4, 0, CLR_NONE, 1, 0), nullptr);
}
