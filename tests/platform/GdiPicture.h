// A small memory bitmap for pixel tests, shown as one character per pixel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"

// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' yellow, '?' other.
inline std::vector<std::string> PixelRows(HDC dc, int width, int height)
{
    // Built once and shared by later calls. A colour that is not listed, and also the CLR_INVALID
    // of a pixel outside the bitmap, shows as '?'.
    static const std::map<COLORREF, char> names = {
        {RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'},   {RGB(255, 0, 0), 'r'},
        {RGB(0, 255, 0), 'g'},     {RGB(0, 0, 255), 'b'}, {RGB(255, 255, 0), 'y'},
    };
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const auto found = names.find(GetPixel(dc, x, y));
            row += found == names.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

class GdiPicture {
public:
    // The new bitmap is whitened at once, so that pixels a test does not draw on read as '.'
    // instead of depending on its first contents.
    GdiPicture(int width, int height) : width_(width), height_(height)
    {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        previous_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    // The context's first bitmap goes back in before the other one is deleted, because a selected
    // bitmap cannot be deleted.
    ~GdiPicture()
    {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    GdiPicture(const GdiPicture&) = delete;
    GdiPicture& operator=(const GdiPicture&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

    std::vector<std::string> Rows() const { return PixelRows(dc_, width_, height_); }

    // The comparison adds 1 for a match and 0 otherwise.
    int Count(COLORREF colour) const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                count += GetPixel(dc_, x, y) == colour;
        return count;
    }

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    // The bitmap the context was created with; the destructor needs it to release ours.
    HGDIOBJ previous_;
};

// Selects an object for the life of the guard and deletes it afterwards.
class Selected {
public:
    // Takes ownership of the object, so pass a newly made one. Declare the guard after its
    // picture: it is then destroyed first, while the context still exists.
    Selected(HDC dc, GdiObjectHandle object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
    ~Selected()
    {
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    GdiObjectHandle object_;
    HGDIOBJ previous_;
};
