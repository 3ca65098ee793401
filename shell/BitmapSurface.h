// An off-screen drawing target: a memory device context holding a bitmap of
// the requested size, drawn on exactly like a window, and written out as a
// BMP or PNG file (the page images of a saved sketch).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "shell/GDISurface.h"

// A surface whose bitmap cannot be written: one with a colour table, or of a
// depth other than 16 or 32 bits. Carries the message for the user.
class BitmapFormatError : public std::runtime_error {
public:
    explicit BitmapFormatError(std::u16string message);
    const std::u16string& Message() const { return message_; }

private:
    std::u16string message_;
};

class BitmapSurface : public GDISurface {
public:
    BitmapSurface(std::int32_t width, std::int32_t height, COLORREF background);
    ~BitmapSurface() override;

    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    const RECT* GetRect() override { return &bounds_; }
    HDC GetDC() override { return dc_; }
    HDC AcquireDC() override { return dc_; }
    void ReleaseDC() override {}
    // The depth of files written from the surface: 24, or any other value
    // for the bitmap's own.
    virtual void SetBitsPerPixel(std::int32_t bits) { bitsPerPixel_ = bits; }
    virtual std::int32_t GetBitsPerPixel() { return bitsPerPixel_; }

    // A new bitmap of the surface's size, compatible with the screen.
    void RecreateBitmap();
    // Fills the whole surface with the background colour.
    void Clear();
    HBITMAP GetBitmap() const { return bitmap_; }

    // Write the surface to the file at the device path (UTF-8): BMP rows
    // bottom-up at the output depth, or an 8-bit RGB PNG. The file is
    // replaced only once it is completely written; false when it could not
    // be. Throw BitmapFormatError, writing nothing, for a bitmap of a depth
    // other than 16 or 32 bits.
    bool SaveAsBMP(const std::string& path);
    bool SaveAsPNG(const std::string& path);
    // Both from one copy of the pixels, the BMP first; an empty path writes
    // no file of that kind. False as soon as one could not be written.
    bool SaveImages(const std::string& bmpPath, const std::string& pngPath);

private:
    // 16, 24 or 32; 0 when the surface has no bitmap or it cannot be read.
    std::int32_t OutputDepth();

    HDC dc_ = nullptr;
    std::int32_t width_;
    std::int32_t height_;
    RECT bounds_;
    std::int32_t savedBackgroundMode_ = 0;
    HBITMAP bitmap_ = nullptr;
    HBITMAP previousBitmap_ = nullptr;
    HBRUSH backgroundBrush_ = nullptr;
    std::int32_t bitsPerPixel_ = 32;
};

// The height in pixels of a page image of the width for a paper form of the
// size in inches: the form's height at the image's pixels per inch, rounded
// up. 0 (no image) when the width or the form has no size, or the height
// does not fit an int32.
std::int32_t PageImageHeight(std::int32_t width, double formWidth, double formHeight);
