// A logical font realised at one pixel size: glyphs through fontconfig,
// FreeType and cairo, or the layer's own symbol font.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi.h"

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
    // its second unit advances 0). The buffer is the face's own and holds
    // until its next call: texts are measured on every draw.
    const std::vector<int>& Advances(const WCHAR* text, int count);
    void Metrics(TEXTMETRICW& out);
    // Draws the text cell with its top left corner at (x, y), turned by the
    // escapement; the advances (one per unit) are those to use. Leaves the
    // source and font of cr changed: callers draw in a saved state.
    void Draw(cairo_t* cr, int x, int y, const WCHAR* text, int count, const int* advances, COLORREF colour,
              const COLORREF* background);
    // A box that holds every pixel Draw may touch for a text at (x, y) whose
    // pen positions span pens: drawing inside a clip it lies in needs no clip.
    RECT InkBounds(int x, int y, std::pair<int, int> pens) const;
    // Leaves the face's font resolved in the current state of cr: states
    // saved from it then draw level text without cairo looking it up again.
    void Select(cairo_t* cr);

private:
    struct Glyph {
        unsigned long index;
        int advance;
    };
    const Glyph& GlyphOf(char32_t codePoint);
    void DrawSymbol(cairo_t* cr, char32_t codePoint, double x, double y);

    LOGFONTW logFont_;
    bool symbol_ = false;
    double em_ = 0;
    double angle_ = 0; // radians, counter-clockwise
    int ascent_ = 0;
    int descent_ = 0;
    int averageWidth_ = 0;
    double underlinePosition_ = 0;
    double underlineThickness_ = 1;
    // How far from its origin any glyph of the face may reach, in pixels;
    // negative while not known.
    double inkReach_ = -1;
    cairo_scaled_font_t* scaled_ = nullptr;
    // What cairo makes of scaled_ on an image surface (its options merged).
    cairo_scaled_font_t* resolved_ = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs_;
    // Reused from text to text.
    std::vector<int> advances_;
    std::vector<cairo_glyph_t> runGlyphs_;
};

// The face realised for a device context's selected font.
FontFace& FaceOf(Font& font, const DeviceContext& dc);
// The family names offered by fontconfig, "Tahoma" and "VornCE" among them.
std::vector<std::u16string> FontFamilies();

} // namespace gdi
