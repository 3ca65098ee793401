/*
 * Checks the rules for drawing objects and device contexts: what a description reads back as, when
 * an object may be selected or deleted, and what a context reports about itself. Objects are made,
 * selected, looked at, put back and then deleted. That order is itself under test, because a
 * selected object refuses to be deleted. The screen resolution is state shared by the whole
 * process, so the test that changes it leaves it at 96.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GdiPicture.h"

TEST(GdiObjects, DescriptionsReadBackByteForByte)
{
    const LOGPEN pen{PS_DASH, {3, 7}, RGB(1, 2, 3)};
    HPEN penHandle = CreatePenIndirect(&pen);
    LOGPEN penBack{};
    // The call returns the bytes it filled in: four for the style, eight for the width as a POINT
    // and four for the colour, 16 in all.
    EXPECT_EQ(GetObjectW(penHandle, sizeof penBack, &penBack), 16);
    EXPECT_EQ(std::memcmp(&pen, &penBack, sizeof pen), 0);
    EXPECT_EQ(GetObjectType(penHandle), OBJ_PEN);
    DeleteObject(penHandle);

    LOGFONTW font{};
    font.lfHeight = -13;
    font.lfEscapement = 900;
    std::memcpy(font.lfFaceName, u"Tahoma", sizeof u"Tahoma");
    font.lfFaceName[20] = u'x'; // behind the terminator
    HFONT fontHandle = CreateFontIndirectW(&font);
    LOGFONTW fontBack{};
    // Five LONGs (20 bytes), eight single bytes and 32 UTF-16 units (64 bytes) make 92.
    EXPECT_EQ(GetObjectW(fontHandle, sizeof fontBack, &fontBack), 92);
    // Whatever stood behind the terminator comes back as zero. The test clears the same place in
    // its own copy, so the two can be compared byte for byte.
    EXPECT_EQ(fontBack.lfFaceName[20], 0);
    font.lfFaceName[20] = 0;
    EXPECT_EQ(std::memcmp(&font, &fontBack, sizeof font), 0);
    // Without a buffer the call only tells how much room the description needs.
    EXPECT_EQ(GetObjectW(fontHandle, 0, nullptr), 92);
    DeleteObject(fontHandle);

    LOGBRUSH brushBack{};
    EXPECT_EQ(GetObjectW(GetStockObject(NULL_BRUSH), sizeof brushBack, &brushBack), 12);
    EXPECT_EQ(brushBack.lbStyle, BS_NULL);
}

TEST(GdiObjects, SelectionReturnsThePreviousObjectAndProtectsIt)
{
    GdiPicture picture(2, 2);
    HGDIOBJ initialPen = GetCurrentObject(picture.dc(), OBJ_PEN);
    EXPECT_EQ(initialPen, GetStockObject(BLACK_PEN));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // Selecting returns the pen that was in place. Keep it: putting it back is what frees the new
    // pen for deletion.
    EXPECT_EQ(SelectObject(picture.dc(), pen), initialPen);
    EXPECT_EQ(GetCurrentObject(picture.dc(), OBJ_PEN), reinterpret_cast<HGDIOBJ>(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "a selected pen stays alive";
    EXPECT_EQ(SelectObject(picture.dc(), initialPen), reinterpret_cast<HGDIOBJ>(pen));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "a deleted handle is refused";
    EXPECT_EQ(SelectObject(picture.dc(), pen), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH))) << "stock objects ignore deletion";
    EXPECT_NE(GetObjectType(GetStockObject(NULL_BRUSH)), 0u);
}

TEST(GdiObjects, BitmapsAndMemoryContexts)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAP description{};
    ASSERT_EQ(GetObjectW(GetCurrentObject(memory, OBJ_BITMAP), sizeof description, &description),
              static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 1) << "a new memory context holds a 1 x 1 bitmap";
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 5, 3);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    GetObjectW(bitmap, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 5);
    EXPECT_EQ(description.bmHeight, 3);
    EXPECT_EQ(description.bmBitsPixel, 32);
    HDC other = CreateCompatibleDC(screen);
    // The bitmap is still selected into the first context, so a second one must refuse it.
    EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "one context at a time";
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 3), nullptr);
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(memory, previous);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(other);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Draws through the context and reads the section's memory directly, so the pointer must show the
// same pixels as the drawing calls.
TEST(GdiObjects, DibSectionBitsFollowTheDrawing)
{
    // The three colour masks must follow the header without a gap, at the place where a BITMAPINFO
    // has its colour table; BI_BITFIELDS makes the call read them there.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 3;
    // A positive height means that the bottom row comes first in memory.
    info.header.biHeight = 2;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0x7C00;
    info.masks[1] = 0x03E0;
    info.masks[2] = 0x001F;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HGDIOBJ previous = SelectObject(dc, section);
    SetPixel(dc, 0, 0, RGB(255, 0, 0)); // top row: stored last
    const auto* words = static_cast<const std::uint16_t*>(bits);
    const int wordsPerRow = 4; // 6 bytes padded to 8
    // Full red fills the five bits of its mask, 31 shifted left by 10, which is 0x7C00. The first
    // word after one row of four belongs to the top row, as there are only two rows.
    EXPECT_EQ(words[wordsPerRow], 0x7C00);
    EXPECT_EQ(words[0], 0);
    SelectObject(dc, previous);
    DeleteObject(section);
    DeleteDC(dc);
}

TEST(GdiObjects, ScreenResolutionsAndDeviceCaps)
{
    // 96 comes last, so the tests that follow run at that resolution. At 192 the screen measures
    // 480 by 640.
    for (int dpi : {192, 96}) {
        ASSERT_TRUE(SetScreenDpi(dpi));
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), dpi);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi);
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240 * dpi / 96);
        EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 320 * dpi / 96);
        HDC memory = CreateCompatibleDC(screen);
        EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), dpi);
        EXPECT_EQ(GetPixel(screen, 0, 0), RGB(255, 255, 255));
        // The width itself is the first column outside the screen, so there is no pixel to read.
        EXPECT_EQ(GetPixel(screen, 240 * dpi / 96, 0), CLR_INVALID);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    // A resolution that is refused must leave the current one alone.
    EXPECT_FALSE(SetScreenDpi(120));
    EXPECT_EQ(GetScreenDpi(), 96);
}

TEST(GdiObjects, ModesAndColoursReturnThePreviousValue)
{
    GdiPicture picture(1, 1);
    EXPECT_EQ(GetBkMode(picture.dc()), OPAQUE);
    EXPECT_EQ(SetBkMode(picture.dc(), TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(picture.dc()), TRANSPARENT);
    EXPECT_EQ(SetTextColor(picture.dc(), RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(picture.dc()), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(picture.dc(), RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(picture.dc()), RGB(4, 5, 6));
    // No valid mode has the value 0, so it can report a missing context.
    EXPECT_EQ(GetBkMode(nullptr), 0);
}
