// A renderer for tests: drawing on an off-screen surface of a chosen size,
// with the styled primitives recorded instead of drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/BitmapSurface.h"
#include "shell/WorldScreen.h"

// Stores the geometry of each line, shape and text it is asked for and drops pens and brushes, so
// tests compare coordinates and fonts only. The shape overrides return true without drawing, which
// lets a caller carry on as if the shape were on the surface.
class RecordingScreen : public WORLDSCREEN {
public:
    RecordingScreen(std::int32_t width = 240, std::int32_t height = 320)
        : target_(std::make_unique<BitmapSurface>(width, height, RGB(255, 255, 255)))
    {
        // The base gets a bare pointer; target_ keeps the ownership, so the surface must not be
        // replaced while the screen is in use.
        SetSurface(target_.get());
    }

    std::vector<ScreenRect> rectangles;
    std::vector<ScreenRect> ellipses;
    std::vector<std::vector<POINT>> polylines;
    std::vector<std::vector<POINT>> polygons;
    std::vector<FontRecord> textFonts;
    std::vector<std::u16string> texts;
    bool hasFont = false;
    FontRecord selectedFont;

    bool DrawLine(const POINT ends[2], const PenStyle&) override
    {
        // A single line goes into the same list as the polylines, as an entry of two points, so
        // the order among both kinds is kept.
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
    // Noted, then drawn.
    bool DrawText(const UNICODE2D& text, const FontRecord& font) override
    {
        textFonts.push_back(font);
        texts.push_back(text.text);
        return WORLDSCREEN::DrawText(text, font);
    }
    // Ten pixels per code unit of text; as high as the character height.
    bool MeasureTextWithFont(SIZE& out, const std::u16string& text, const FontRecord& font) override
    {
        // Three code units in a font of height -11 measure 30 by 11; the sign of the height is
        // dropped.
        out = {static_cast<LONG>(text.size()) * 10, font.height < 0 ? -font.height : font.height};
        return true;
    }
    bool GetFont(FontRecord& out) override
    {
        // Without a selected font the caller's record stays untouched and only the result tells
        // so.
        if (hasFont)
            out = selectedFont;
        return hasFont;
    }

private:
    std::unique_ptr<BitmapSurface> target_;
};
