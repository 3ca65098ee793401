// A renderer for tests: a drawing target of a chosen size whose primitives
// are recorded instead of drawn.
#pragma once

#include <string>
#include <vector>

#include "shell/WorldScreen.h"

class RecordingScreen : public WORLDSCREEN {
public:
    RecordingScreen(std::int32_t width = 240, std::int32_t height = 320) : width_(width), height_(height) {}

    void Resize(std::int32_t width, std::int32_t height)
    {
        width_ = width;
        height_ = height;
    }

    std::vector<ScreenRect> rectangles;
    std::vector<ScreenRect> ellipses;
    std::vector<std::vector<POINT>> polylines;
    std::vector<std::vector<POINT>> polygons;
    int redraws = 0;
    bool hasFont = false;
    FontRecord selectedFont;
    std::int32_t dpiY = 0;

protected:
    bool DrawLine(const POINT ends[2], const PenStyle&) override
    {
        polylines.push_back({ends[0], ends[1]});
        return true;
    }
    bool DrawPolyline(const std::vector<POINT>& points, const PenStyle&) override
    {
        polylines.push_back(points);
        return true;
    }
    bool DrawRectangle(const ScreenRect& rect, const PenStyle&, const BrushStyle&) override
    {
        rectangles.push_back(rect);
        return true;
    }
    bool DrawEllipse(const ScreenRect& rect, const PenStyle&, const BrushStyle&) override
    {
        ellipses.push_back(rect);
        return true;
    }
    bool DrawPolygon(const std::vector<POINT>& points, const PenStyle&, const BrushStyle&) override
    {
        polygons.push_back(points);
        return true;
    }
    // Ten pixels per unit of character height and code unit of text.
    bool MeasureTextWithFont(SIZE& out, const std::u16string& text, const FontRecord& font) override
    {
        out = {static_cast<LONG>(text.size()) * 10, font.height < 0 ? -font.height : font.height};
        return true;
    }
    bool GetFont(FontRecord& out) override
    {
        if (hasFont)
            out = selectedFont;
        return hasFont;
    }
    bool SurfaceBounds(RECT& out) override
    {
        out = {0, 0, width_, height_};
        return true;
    }
    bool SurfaceHasDC() override { return false; }
    std::int32_t SurfaceLogPixelsY() override { return dpiY; }
    void InvalidateSurface() override { ++redraws; }

private:
    std::int32_t width_;
    std::int32_t height_;
};
