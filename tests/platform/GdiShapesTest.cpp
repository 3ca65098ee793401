/*
 * Pins down which pixels the drawing calls touch: outlines, fills, lines, clipping and copies.
 * Most tests draw on a small white GdiPicture and compare its rows of characters with a picture in
 * the source, or count pixels of one colour. The larger ones work out the expected colour of each
 * pixel from simple arithmetic and compare it with GetPixel or with the section's memory. An
 * object made for a test is held by a guard or put back by hand before it is deleted, since a
 * context holds on to what is selected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GdiPicture.h"

using Rows = std::vector<std::string>;

TEST(GdiShapes, RectangleExcludesRightAndBottomEdges)
{
    GdiPicture picture(7, 6);
    Selected brush(picture.dc(), CreateSolidBrush(RGB(255, 0, 0)));
    // The box covers columns 1 to 5 and rows 1 to 4. The black outline lies inside it, which
    // leaves three by two pixels for the brush.
    ASSERT_TRUE(Rectangle(picture.dc(), 1, 1, 6, 5));
    EXPECT_EQ(picture.Rows(), (Rows{
                                  ".......",
                                  ".#####.",
                                  ".#rrr#.",
                                  ".#rrr#.",
                                  ".#####.",
                                  ".......",
                              }));
}

TEST(GdiShapes, MarkerSquareWithNullPenCoversTwoHPlusOnePixels)
{
    for (int h : {0, 1, 2, 3}) {
        GdiPicture picture(12, 12);
        SelectObject(picture.dc(), GetStockObject(NULL_PEN));
        SelectObject(picture.dc(), GetStockObject(BLACK_BRUSH));
        const int x = 5, y = 6;
        // The right and bottom edges do not belong to the rectangle, hence the + 1. With h = 2 the
        // call is (3, 4, 8, 9), which covers columns 3 to 7 and rows 4 to 8, 25 pixels around the
        // centre. With h = 0 a single pixel remains.
        Rectangle(picture.dc(), x - h, y - h, x + h + 1, y + h + 1);
        EXPECT_EQ(picture.Count(RGB(0, 0, 0)), (2 * h + 1) * (2 * h + 1)) << h;
        EXPECT_EQ(GetPixel(picture.dc(), x - h, y - h), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(picture.dc(), x + h, y + h), RGB(0, 0, 0));
        // The first column to the right of the marker must still be white.
        EXPECT_EQ(GetPixel(picture.dc(), x + h + 1, y), RGB(255, 255, 255));
        SelectObject(picture.dc(), GetStockObject(BLACK_PEN));
        SelectObject(picture.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST(GdiShapes, RectangleWithSwappedCornersAndEmptyRectangles)
{
    GdiPicture swapped(6, 6);
    GdiPicture ordered(6, 6);
    // The corners may come in any order; (5, 4, 1, 1) has to give the same pixels as (1, 1, 5, 4).
    Rectangle(swapped.dc(), 5, 4, 1, 1);
    Rectangle(ordered.dc(), 1, 1, 5, 4);
    EXPECT_EQ(swapped.Rows(), ordered.Rows());

    GdiPicture empty(4, 4);
    // A rectangle without width is no error: the call succeeds and all 16 pixels stay white, the
    // outline included.
    EXPECT_TRUE(Rectangle(empty.dc(), 2, 2, 2, 3));
    EXPECT_EQ(empty.Count(RGB(255, 255, 255)), 16);
}

TEST(GdiShapes, EllipseFillsItsBoxAndAcceptsSwappedCorners)
{
    GdiPicture picture(9, 9);
    Selected brush(picture.dc(), CreateSolidBrush(RGB(0, 0, 255)));
    // As with the rectangle, the right and bottom edges are left out, so the ellipse fills the
    // seven columns and rows from 1 to 7.
    Ellipse(picture.dc(), 1, 1, 8, 8);
    EXPECT_EQ(picture.Rows(), (Rows{
                                  ".........",
                                  "...###...",
                                  "..#bbb#..",
                                  ".#bbbbb#.",
                                  ".#bbbbb#.",
                                  ".#bbbbb#.",
                                  "..#bbb#..",
                                  "...###...",
                                  ".........",
                              }));
    GdiPicture swapped(9, 9);
    Selected swappedBrush(swapped.dc(), CreateSolidBrush(RGB(0, 0, 255)));
    Ellipse(swapped.dc(), 8, 8, 1, 1);
    EXPECT_EQ(swapped.Rows(), picture.Rows());
}

// An antialiased pixel would be grey and show as '?'. The sloping line from (0, 2) to (7, 4) rises
// by 2/7 of a pixel per column: column 1 is at 2.29 and stays in row 2, column 2 is at 2.57 and
// goes to row 3, column 6 is at 3.71 and goes to row 4. Column 7, the last point, is not drawn.
TEST(GdiShapes, LinesAreNotAntiAliasedAndExcludeTheirLastPoint)
{
    GdiPicture picture(8, 5);
    const POINT horizontal[] = {{1, 1}, {5, 1}};
    const POINT diagonal[] = {{0, 2}, {7, 4}};
    Polyline(picture.dc(), horizontal, 2);
    Polyline(picture.dc(), diagonal, 2);
    EXPECT_EQ(picture.Rows(), (Rows{
                                  "........",
                                  ".####...",
                                  "##......",
                                  "..####..",
                                  "......#.",
                              }));
}

TEST(GdiShapes, PolylineJointsAndPolygonOutlineAreClosed)
{
    GdiPicture picture(6, 6);
    const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    Selected brush(picture.dc(), CreateSolidBrush(RGB(0, 255, 0)));
    // The outline runs back from the last point to the first without that point being given twice.
    // It passes through the points themselves, so column 4 and row 4 are drawn, unlike the
    // excluded edges of a rectangle.
    Polygon(picture.dc(), square, 4);
    EXPECT_EQ(picture.Rows(), (Rows{
                                  "......",
                                  ".####.",
                                  ".#gg#.",
                                  ".#gg#.",
                                  ".####.",
                                  "......",
                              }));
}

TEST(GdiShapes, PolygonWithNullPenFillsPixelCentresInside)
{
    GdiPicture picture(6, 6);
    SelectObject(picture.dc(), GetStockObject(NULL_PEN));
    SelectObject(picture.dc(), GetStockObject(BLACK_BRUSH));
    // Without an outline a pixel is filled when its centre lies inside. Between 1 and 5 there are
    // four centres, 1.5 to 4.5, and between 1 and 4 there are three, which makes 12 pixels.
    const POINT quad[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(picture.dc(), quad, 4);
    EXPECT_EQ(picture.Count(RGB(0, 0, 0)), 4 * 3);
    SelectObject(picture.dc(), GetStockObject(BLACK_PEN));
    SelectObject(picture.dc(), GetStockObject(WHITE_BRUSH));
}

// The pattern is 18 pixels of dash and 6 of gap, so a line of 30 ends after the first 6 pixels of
// the second dash. In transparent mode the gap keeps the white below it; in opaque mode it takes
// the background colour, made red here to tell the two apart.
TEST(GdiShapes, DashedPenLeavesGapsOrPaintsThemInOpaqueMode)
{
    GdiPicture picture(30, 2);
    Selected pen(picture.dc(), CreatePen(PS_DASH, 1, RGB(0, 0, 0)));
    SetBkColor(picture.dc(), RGB(255, 0, 0));
    SetBkMode(picture.dc(), TRANSPARENT);
    const POINT first[] = {{0, 0}, {30, 0}};
    Polyline(picture.dc(), first, 2);
    SetBkMode(picture.dc(), OPAQUE);
    const POINT second[] = {{0, 1}, {30, 1}};
    Polyline(picture.dc(), second, 2);
    const Rows rows = picture.Rows();
    EXPECT_EQ(rows[0], std::string(18, '#') + std::string(6, '.') + std::string(6, '#'));
    EXPECT_EQ(rows[1], std::string(18, '#') + std::string(6, 'r') + std::string(6, '#'));
}

TEST(GdiShapes, WidePenAndNullPen)
{
    GdiPicture picture(9, 7);
    {
        // The pen of width 3 covers the line's own row 3 and one row on each side. Columns 2 to 6
        // are checked along the line, so here the last point is covered too; how far the ends
        // reach beyond that is left open.
        Selected pen(picture.dc(), CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
        const POINT line[] = {{2, 3}, {6, 3}};
        Polyline(picture.dc(), line, 2);
    }
    const Rows rows = picture.Rows();
    EXPECT_EQ(rows[3].substr(2, 5), "#####");
    EXPECT_EQ(rows[2][4], '#');
    EXPECT_EQ(rows[4][4], '#');
    EXPECT_EQ(rows[0], ".........");
    // Black and white together make up all 63 pixels, so no pixel has a colour in between.
    EXPECT_EQ(picture.Count(RGB(0, 0, 0)) + picture.Count(RGB(255, 255, 255)), 9 * 7) << "no grey pixels";

    GdiPicture hidden(5, 5);
    SelectObject(hidden.dc(), GetStockObject(NULL_PEN));
    const POINT line[] = {{0, 2}, {5, 2}};
    // A line has no fill, so with the null pen nothing at all may change.
    Polyline(hidden.dc(), line, 2);
    EXPECT_EQ(hidden.Count(RGB(255, 255, 255)), 25);
    SelectObject(hidden.dc(), GetStockObject(BLACK_PEN));
}

// Pen and brush are both black, so the count gives the whole area drawn. The region reaches from 2
// up to but not including 4 both ways, which leaves 4 pixels; without a clip the same rectangle
// fills all 36.
TEST(GdiShapes, ClipRectangleLimitsDrawing)
{
    GdiPicture picture(6, 6);
    HRGN region = CreateRectRgn(2, 2, 4, 4);
    EXPECT_EQ(SelectClipRgn(picture.dc(), region), SIMPLEREGION);
    DeleteObject(region); // the context keeps its own copy
    SelectObject(picture.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(picture.dc(), 0, 0, 6, 6);
    EXPECT_EQ(picture.Count(RGB(0, 0, 0)), 4);
    RECT box{};
    EXPECT_EQ(GetClipBox(picture.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 4);
    // A null region removes the clip.
    SelectClipRgn(picture.dc(), nullptr);
    Rectangle(picture.dc(), 0, 0, 6, 6);
    EXPECT_EQ(picture.Count(RGB(0, 0, 0)), 36);
    SelectObject(picture.dc(), GetStockObject(WHITE_BRUSH));
}

// A filled polygon drawn against a clip region is the unclipped polygon cut
// at the clip, whether it lies inside the clip, crosses an edge or covers it.
TEST(GdiShapes, ClippedPolygonIsTheUnclippedPolygonCutAtTheClip)
{
    constexpr int Side = 24;
    // The right and bottom edges lie outside. The polygon with the same corners draws its outline
    // on column 19 and row 18 as well, so even that one loses two sides to the clip.
    const RECT clip{5, 6, 19, 18};
    const std::vector<std::vector<POINT>> polygons = {
        {{7, 8}, {16, 9}, {12, 16}},           // inside
        {{5, 6}, {19, 6}, {19, 18}, {5, 18}},  // exactly the clip
        {{1, 10}, {10, 2}, {14, 12}},          // across the top left corner
        {{12, 10}, {23, 14}, {15, 23}},        // across the bottom right corner
        {{0, 0}, {24, 0}, {24, 24}, {0, 24}},  // over all of it
    };
    for (const auto& polygon : polygons) {
        // Draws the polygon with the default black pen and a blue brush on either picture; the
        // clip is the only difference between the two.
        const auto fill = [&](const GdiPicture& picture, bool clipped) {
            if (clipped) {
                HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
                SelectClipRgn(picture.dc(), region);
                DeleteObject(region);
            }
            HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
            HGDIOBJ previous = SelectObject(picture.dc(), blue);
            Polygon(picture.dc(), polygon.data(), static_cast<int>(polygon.size()));
            SelectObject(picture.dc(), previous);
            DeleteObject(blue);
            // The clip is lifted before the rows are read, since GetPixel gives CLR_INVALID for a
            // pixel outside the clip.
            SelectClipRgn(picture.dc(), nullptr);
        };
        GdiPicture whole(Side, Side);
        GdiPicture clipped(Side, Side);
        fill(whole, false);
        fill(clipped, true);
        // Starts from the picture drawn without a clip and whitens what lies outside it. The
        // clipped drawing must equal this exactly, so clipping may not shift an edge or add an
        // outline along the border.
        std::vector<std::string> expected = whole.Rows();
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
                    expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
        EXPECT_EQ(clipped.Rows(), expected) << "polygon from " << polygon[0].x << "," << polygon[0].y;
    }
}

TEST(GdiShapes, RasterOperations)
{
    GdiPicture source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(255, 0, 255));
    SetPixel(source.dc(), 1, 0, RGB(0, 0, 0));

    // The source pixel is magenta, and the operations work on each channel bit by bit: SRCAND with
    // yellow keeps only red, SRCINVERT with red leaves blue. DSTINVERT, BLACKNESS and WHITENESS do
    // not depend on the source.
    struct Case {
        DWORD rop;
        COLORREF target;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, RGB(0, 255, 0), RGB(255, 0, 255)},
        {SRCAND, RGB(255, 255, 0), RGB(255, 0, 0)},
        {SRCPAINT, RGB(0, 255, 0), RGB(255, 255, 255)},
        {SRCINVERT, RGB(255, 0, 0), RGB(0, 0, 255)},
        {NOTSRCCOPY, RGB(0, 0, 0), RGB(0, 255, 0)},
        {DSTINVERT, RGB(255, 0, 0), RGB(0, 255, 255)},
        {BLACKNESS, RGB(255, 0, 0), RGB(0, 0, 0)},
        {WHITENESS, RGB(255, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // A new target for each operation, so that no result builds on the one before.
        GdiPicture target(1, 1);
        SetPixel(target.dc(), 0, 0, c.target);
        EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(GetPixel(target.dc(), 0, 0), c.expected) << std::hex << c.rop;
    }

    GdiPicture patterned(3, 1);
    Selected brush(patterned.dc(), CreateSolidBrush(RGB(0, 0, 255)));
    // Starts at column 2 and runs two pixels to the left: columns 1 and 2 are painted, column 0
    // stays white.
    PatBlt(patterned.dc(), 2, 0, -2, 1, PATCOPY);
    EXPECT_EQ(patterned.Rows(), (Rows{".bb"})) << "a negative width runs from x + width + 1 to x";
}

TEST(GdiShapes, StretchBltScalesAndMirrors)
{
    GdiPicture source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(source.dc(), 1, 0, RGB(0, 0, 255));
    GdiPicture target(4, 2);
    // Each source pixel becomes a block of two by two.
    StretchBlt(target.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(target.Rows(), (Rows{"rrbb", "rrbb"}));
    // A negative source width reads from column 1 back to column 0, so blue comes first. Only the
    // upper row is drawn this time.
    StretchBlt(target.dc(), 0, 0, 4, 1, source.dc(), 1, 0, -2, 1, SRCCOPY);
    EXPECT_EQ(target.Rows()[0], "bbrr");
}

// A copy lands pixel for pixel where the source rectangle, shifted, falls,
// inside the target's clip; what lies outside the source bitmap is black;
// a block moved within one bitmap reads the pixels from before the move.
TEST(GdiShapes, UnstretchedCopiesTakeEachPixelFromItsPlaceInTheSource)
{
    constexpr int SourceWidth = 9, SourceHeight = 7, Width = 8, Height = 6;
    // No two pixels of the source share a colour, and none is black or white. A pixel taken from
    // the wrong place thus shows, and so does one mistaken for the empty background or the area
    // outside the source.
    const auto colour = [](int x, int y) { return RGB(20 * x + 5, 30 * y + 7, 11 * (x + y) + 1); };
    struct Case {
        const char* name;
        int x, y, width, height, sourceX, sourceY;
        RECT clip;
        bool mirrorRows;
        bool ontoSource;
    } cases[] = {
        {"whole", 0, 0, Width, Height, 0, 0, {0, 0, Width, Height}, false, false},
        {"shifted", 2, 1, 5, 4, 3, 2, {0, 0, Width, Height}, false, false},
        {"past the target's edges", -2, -1, 20, 20, 0, 0, {0, 0, Width, Height}, false, false},
        {"partly outside the source", 1, 1, 6, 5, -2, 4, {0, 0, Width, Height}, false, false},
        {"wholly outside the source", 0, 0, 3, 3, 40, 1, {0, 0, Width, Height}, false, false},
        {"clipped", 0, 0, Width, Height, 1, 1, {2, 1, 5, 4}, false, false},
        {"rows mirrored", 1, 0, 5, 4, 2, 1, {0, 0, Width, Height}, true, false},
        {"within one bitmap", 2, 1, 5, 4, 0, 0, {0, 0, SourceWidth, SourceHeight}, false, true},
    };
    for (const Case& c : cases) {
        GdiPicture source(SourceWidth, SourceHeight);
        for (int y = 0; y < SourceHeight; ++y)
            for (int x = 0; x < SourceWidth; ++x)
                SetPixel(source.dc(), x, y, colour(x, y));
        GdiPicture separate(Width, Height);
        HDC target = c.ontoSource ? source.dc() : separate.dc();
        const int targetWidth = c.ontoSource ? SourceWidth : Width, targetHeight = c.ontoSource ? SourceHeight : Height;
        IntersectClipRect(target, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        // BitBlt cannot mirror, so this case uses a negative height. It starts at the bottom row,
        // 0 + 4 - 1 = 3, and goes up, so the first source row lands in target row 3.
        if (c.mirrorRows)
            StretchBlt(target, c.x, c.y + c.height - 1, c.width, -c.height, source.dc(), c.sourceX, c.sourceY, c.width,
                       c.height, SRCCOPY);
        else
            BitBlt(target, c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY, SRCCOPY);
        // Lifted before the check, which also reads the pixels outside the clip.
        SelectClipRgn(target, nullptr);
        for (int y = 0; y < targetHeight; ++y) {
            for (int x = 0; x < targetWidth; ++x) {
                // A pixel is drawn where the target rectangle and the clip overlap. In the case
                // past the target's edges, columns -2 to 17 are cut down to 0 to 7.
                const bool drawn = x >= std::max(c.x, static_cast<int>(c.clip.left)) &&
                                   x < std::min(c.x + c.width, static_cast<int>(c.clip.right)) &&
                                   y >= std::max(c.y, static_cast<int>(c.clip.top)) &&
                                   y < std::min(c.y + c.height, static_cast<int>(c.clip.bottom));
                // Counts rows from the top of the block, or from its bottom when mirrored: target
                // row 0 then takes row 3 of a block of four.
                const int row = c.mirrorRows ? c.height - 1 - (y - c.y) : y - c.y;
                // Finds the source pixel by shifting back. In the case partly outside the source,
                // target (1, 1) asks for column -2 and must be black, while target (3, 1) finds
                // source pixel (0, 4).
                const int fromX = c.sourceX + x - c.x, fromY = c.sourceY + row;
                const bool inSource = fromX >= 0 && fromX < SourceWidth && fromY >= 0 && fromY < SourceHeight;
                // What a pixel outside the drawn area must still hold: the source's own colour
                // when the copy stays within one bitmap, else the white of a new picture. Within
                // one bitmap the areas overlap: target (4, 2) needs source (2, 1), itself a target
                // of the same copy.
                const COLORREF before = c.ontoSource ? colour(x, y) : RGB(255, 255, 255);
                const COLORREF expected = !drawn ? before : inSource ? colour(fromX, fromY) : RGB(0, 0, 0);
                EXPECT_EQ(GetPixel(target, x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// The bits of a section, written by its owner, stay where a copy does not
// reach: a copy over only part of it, or over all of it through a clip.
TEST(GdiShapes, CopiesOntoASectionKeepTheBitsTheyDoNotCover)
{
    constexpr int Width = 5, Height = 3;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width;
    // A negative height puts the top row first, so y * Width + x finds a pixel directly; rows of
    // 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GdiPicture source(Width, Height);
    Selected red(source.dc(), CreateSolidBrush(RGB(255, 0, 0)));
    PatBlt(source.dc(), 0, 0, Width, Height, PATCOPY);
    struct Case {
        const char* name;
        RECT copied;
        RECT clip;
    } cases[] = {
        {"a part", {1, 1, 3, 3}, {0, 0, Width, Height}},
        {"all, clipped", {0, 0, Width, Height}, {1, 0, 4, 2}},
        {"all", {0, 0, Width, Height}, {0, 0, Width, Height}},
    };
    for (const Case& c : cases) {
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        HGDIOBJ previous = SelectObject(dc, section);
        auto* pixels = static_cast<std::uint32_t*>(bits);
        // Written through the pointer and not by a drawing call, so the copy has to respect bits
        // it was not told about.
        std::fill(pixels, pixels + Width * Height, 0x000000FFu); // blue, set by the owner
        IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        BitBlt(dc, c.copied.left, c.copied.top, c.copied.right - c.copied.left, c.copied.bottom - c.copied.top,
               source.dc(), 0, 0, SRCCOPY);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const auto in = [x, y](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
                // In the clipped case columns 1 to 3 of rows 0 and 1 turn red, six pixels, and the
                // other nine keep the owner's blue.
                const bool drawn = in(c.copied) && in(c.clip);
                // Red sits in the third byte of the word. The comparison covers the whole word, so
                // the unused top byte must be zero as well.
                EXPECT_EQ(pixels[y * Width + x], drawn ? 0x00FF0000u : 0x000000FFu) << c.name << " at " << x << "," << y;
            }
        }
        // The section leaves the context first; while selected it could not be deleted.
        SelectObject(dc, previous);
        DeleteObject(section);
        DeleteDC(dc);
    }
}

// The ellipse and the line span 4000000000 units, more than a 32-bit signed int can hold, so a
// width computed in that type would overflow. The shapes must still fill their visible rows: the
// band rows 0 and 1, the line row 3, the ellipse rows 4 and 5.
TEST(GdiShapes, FarCoordinatesDrawTheirVisiblePart)
{
    GdiPicture picture(8, 6);
    SelectObject(picture.dc(), GetStockObject(NULL_PEN));
    SelectObject(picture.dc(), GetStockObject(BLACK_BRUSH));
    const POINT band[] = {{0, 0}, {2000000000, 0}, {2000000000, 2}, {0, 2}};
    Polygon(picture.dc(), band, 4);
    // The box is centred on column 0 and so wide that its curve is flat across the eight visible
    // columns, which is why row 4 is filled from end to end.
    Ellipse(picture.dc(), -2000000000, 4, 2000000000, 2000000000);
    // The line needs a real pen again; with the null pen row 3 would stay white.
    SelectObject(picture.dc(), GetStockObject(BLACK_PEN));
    SelectObject(picture.dc(), GetStockObject(WHITE_BRUSH));
    const POINT line[] = {{-2000000000, 3}, {2000000000, 3}};
    Polyline(picture.dc(), line, 2);
    EXPECT_EQ(picture.Rows(), (Rows{
                                  "########",
                                  "########",
                                  "........",
                                  "########",
                                  "########",
                                  "########",
                              }));
}
