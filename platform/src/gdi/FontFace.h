// A logical font realised at one pixel size: glyphs through fontconfig,
// FreeType and cairo, or the layer's own symbol font.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace gdi {

struct Font;
struct DeviceContext;

class FontFace {
public:
    FontFace(const LOGFONTW& logFont, int dpi);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }
    // Advance of one UTF-16 unit (a surrogate pair counts at its first unit,
    // its second unit advances 0).
    std::vector<int> Advances(const WCHAR* text, int count);
    void Metrics(TEXTMETRICW& out);
    // Draws the text cell with its top left corner at (x, y), turned by the
    // escapement; the advances are those to use.
    void Draw(cairo_t* cr, int x, int y, const WCHAR* text, int count, const std::vector<int>& advances,
              COLORREF colour, const COLORREF* background);

private:
    struct Glyph {
        unsigned long index;
        int advance;
    };
    const Glyph& GlyphOf(char32_t codePoint);
    void DrawSymbol(cairo_t* cr, char32_t codePoint, double x);

    LOGFONTW logFont_;
    bool symbol_ = false;
    double em_ = 0;
    double angle_ = 0; // radians, counter-clockwise
    int ascent_ = 0;
    int descent_ = 0;
    int averageWidth_ = 0;
    double underlinePosition_ = 0;
    double underlineThickness_ = 1;
    cairo_scaled_font_t* scaled_ = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// The face realised for a device context's selected font.
FontFace& FaceOf(Font& font, const DeviceContext& dc);
// The family names offered by fontconfig, "Tahoma" and "VornCE" among them.
std::vector<std::u16string> FontFamilies();

} // namespace gdi
