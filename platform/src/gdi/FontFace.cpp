/*
 * Turns a LOGFONTW into a cairo scaled font, then measures and draws UTF-16 text with it; one
 * special face draws arrows as paths instead of glyphs. FaceOf builds a FontFace on first use and
 * keeps it in the Font. The constructor settles the em size, the metrics and the reach of the ink,
 * which later calls only read. Measuring and drawing share GlyphOf and its cache of glyph index
 * and advance. Select and Draw share resolved_, so that a context prepared by Select draws level
 * text without its font being set again.
 */
#include "FontFace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "GdiObjects.h"
#include "platform/strings.h"

namespace gdi {

namespace {

constexpr char16_t SymbolFace[] = u"VornCE";
constexpr LONG Least = std::numeric_limits<LONG>::min();
constexpr LONG Most = std::numeric_limits<LONG>::max();
// The faces the program names that this system does not have.
constexpr char SansFamily[] = "DejaVu Sans";

std::u16string FaceName(const LOGFONTW& logFont)
{
    std::u16string name;
    // A name may fill the array without a terminator, so the length is checked as well as the
    // zero.
    for (int i = 0; i < LF_FACESIZE && logFont.lfFaceName[i]; ++i)
        name.push_back(logFont.lfFaceName[i]);
    return name;
}

// An empty name is treated like Tahoma. Any other name goes to fontconfig unchanged, which picks
// its nearest family if it has none of that name.
std::string Family(const LOGFONTW& logFont)
{
    const std::u16string name = FaceName(logFont);
    if (name.empty() || CompareNoCase(name, u"Tahoma") == 0)
        return SansFamily;
    return Utf16ToUtf8(name);
}

// Faces are shared by every font of the same family, weight and slant.
cairo_font_face_t* MatchFace(const std::string& family, int weight, bool italic)
{
    // The map keeps the reference to each face it returns: callers borrow the face and must not
    // destroy it. The weight in the key is on fontconfig's scale, not that of LOGFONTW.
    static std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*> faces;
    const auto key = std::make_tuple(family, weight, italic);
    if (auto found = faces.find(key); found != faces.end())
        return found->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig wants both substitutions done before a match: the first applies the configured
    // rules and aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // Cairo takes its own reference to the pattern, so both patterns can be released below.
    // Without a match it gets the substituted pattern and resolves that itself.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match ? match : pattern);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    faces.emplace(key, face);
    return face;
}

cairo_font_options_t* TextOptions()
{
    // Built on the first call and kept; cairo copies the options into each scaled font, so sharing
    // one set is enough.
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        // Whole-pixel advances and heights, as the program's layout expects.
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

// Only x is stretched: an em of 16 with an xScale of 1.5 gives a matrix of 24 by 16. The identity
// device matrix makes the font's extents come out in pixels. The caller owns the result.
cairo_scaled_font_t* CreateScaled(cairo_font_face_t* face, double em, double xScale, cairo_matrix_t& matrix)
{
    cairo_matrix_init_scale(&matrix, em * xScale, em);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    return cairo_scaled_font_create(face, &matrix, &identity, TextOptions());
}

// Calls visit(codePoint, firstUnit) for each code point of the UTF-16 text.
template <typename Visit>
void ForEachCodePoint(const WCHAR* text, int count, Visit visit)
{
    for (int i = 0; i < count; ++i) {
        const int first = i;
        char32_t c = text[i];
        // A pair is joined only if its second half lies within count; a lone surrogate is visited
        // as its own value. For D83D DE00, 0x3D shifted by ten is 0xF400, and adding 0x10000 and
        // 0x200 gives 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        visit(c, first);
    }
}

// The direction of each arrow of the symbol font, in degrees counter-clockwise.
bool ArrowAngle(char32_t c, double& degrees)
{
    // Indexed from 'a': 'a' points left at 180 degrees, 'c' up at 90 and 'h' down to the right at
    // 315.
    static constexpr double angles[] = {180, 0, 90, 270, 135, 45, 225, 315};
    if (c < U'a' || c > U'h')
        return false;
    degrees = angles[c - U'a'];
    return true;
}

} // namespace

// The scaled font may be made up to three times: for the requested em, for a positive height and
// for a given width. The final metrics are read from the last one only. A symbol face returns
// early and leaves scaled_ null, so methods must test symbol_ before they use it.
FontFace::FontFace(const LOGFONTW& logFont, int dpi) : logFont_(logFont)
{
    symbol_ = CompareNoCase(FaceName(logFont), SymbolFace) == 0;
    // The escapement is in tenths of a degree: 900 is a quarter turn, pi / 2.
    angle_ = logFont.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    // A height of zero means ten points at the given dpi, divided in integers: at 96 dpi, 960 / 72
    // gives 13 pixels.
    const double requested = logFont.lfHeight != 0 ? std::abs(static_cast<double>(logFont.lfHeight)) : 10 * dpi / 72;
    em_ = requested;
    if (symbol_) {
        // Proportions of the text face, so that arrows sit on its line.
        ascent_ = static_cast<int>(std::lround(em_ * 0.928));
        descent_ = static_cast<int>(std::lround(em_ * 0.236));
        averageWidth_ = static_cast<int>(std::lround(em_));
        inkReach_ = em_;
        return;
    }
    const int weight = logFont.lfWeight == 0 ? FC_WEIGHT_REGULAR : FcWeightFromOpenType(logFont.lfWeight);
    cairo_font_face_t* face = MatchFace(Family(logFont), weight, logFont.lfItalic != 0);
    cairo_matrix_t matrix;
    scaled_ = CreateScaled(face, em_, 1.0, matrix);
    cairo_font_extents_t extents;
    if (logFont.lfHeight > 0) {
        // A positive height is the whole cell.
        cairo_scaled_font_extents(scaled_, &extents);
        const double cell = extents.ascent + extents.descent;
        if (cell > 0) {
            // Extents grow in step with the em, so the ratio corrects it: an em of 20 with a cell
            // of 25 becomes 16, whose cell is about 20.
            em_ = em_ * em_ / cell;
            cairo_scaled_font_destroy(scaled_);
            scaled_ = CreateScaled(face, em_, 1.0, matrix);
        }
    }
    double xScale = 1.0;
    if (logFont.lfWidth > 0) {
        const double natural = GlyphOf(U'x').advance;
        if (natural > 0) {
            // The lookup above cached the unstretched advance of 'x'. Without this, averageWidth_
            // and later text would use it with the stretched font. With a natural advance of 8, a
            // width of 12 gives a scale of 1.5.
            glyphs_.clear();
            cairo_scaled_font_destroy(scaled_);
            xScale = logFont.lfWidth / natural;
            scaled_ = CreateScaled(face, em_, xScale, matrix);
        }
    }
    cairo_scaled_font_extents(scaled_, &extents);
    ascent_ = static_cast<int>(std::lround(extents.ascent));
    descent_ = static_cast<int>(std::lround(extents.descent));
    averageWidth_ = GlyphOf(U'x').advance;
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(scaled_)) {
        if (ft->units_per_EM > 0) {
            // FreeType gives the position in font units, negative below the baseline; the sign is
            // turned because y grows downwards here. At 2000 units per em and an em of 20, -200
            // becomes 2 pixels.
            underlinePosition_ = -ft->underline_position * em_ / ft->units_per_EM;
            underlineThickness_ = std::max(1.0, std::round(ft->underline_thickness * em_ / ft->units_per_EM));
            // The face's box holds each of its glyphs; hinting moves outlines
            // a little, and a face may understate its box: an em more.
            const FT_BBox& box = ft->bbox;
            // The farthest side of the box counts for all directions: with sides at -200, 1800,
            // -500 and 2000 it is 2000. At 2000 units per em and an em of 20 that makes 20 pixels,
            // and 40 with the extra em. A scale below 1 counts as 1, since heights are not shrunk
            // with it.
            const FT_Pos reach = std::max({-box.xMin, box.xMax, -box.yMin, box.yMax, FT_Pos{0}});
            inkReach_ = static_cast<double>(reach) * em_ * std::max(1.0, xScale) / ft->units_per_EM + em_;
        }
        cairo_ft_scaled_font_unlock_face(scaled_);
    }
}

// Each pointer holds a reference of its own, even if both name the same font. A symbol face has
// neither.
FontFace::~FontFace()
{
    if (resolved_)
        cairo_scaled_font_destroy(resolved_);
    if (scaled_)
        cairo_scaled_font_destroy(scaled_);
}

// Must not be called for the symbol face, which has no scaled font. A character the font lacks
// gets index 0, the missing glyph, and is cached like the others. The returned reference outlives
// later insertions, as an unordered_map does not move its elements.
const FontFace::Glyph& FontFace::GlyphOf(char32_t codePoint)
{
    if (auto found = glyphs_.find(codePoint); found != glyphs_.end())
        return found->second;
    Glyph glyph{0, 0};
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(scaled_)) {
        glyph.index = FT_Get_Char_Index(ft, codePoint);
        cairo_ft_scaled_font_unlock_face(scaled_);
    }
    cairo_glyph_t cg{glyph.index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled_, &cg, 1, &extents);
    glyph.advance = static_cast<int>(std::lround(extents.x_advance));
    return glyphs_.emplace(codePoint, glyph).first->second;
}

const std::vector<int>& FontFace::Advances(const WCHAR* text, int count)
{
    // Zeroed beforehand because the visit below writes first units only; a negative count gives an
    // empty result.
    advances_.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    ForEachCodePoint(text, count, [&](char32_t c, int first) {
        advances_[static_cast<std::size_t>(first)] = symbol_ ? averageWidth_ : GlyphOf(c).advance;
    });
    return advances_;
}

void FontFace::Metrics(TEXTMETRICW& out)
{
    out = TEXTMETRICW{};
    out.tmHeight = Height();
    out.tmAscent = ascent_;
    out.tmDescent = descent_;
    // What the cell has beyond the em: a height of 19 with an em of 16 leaves 3.
    out.tmInternalLeading = std::max(0, Height() - static_cast<int>(std::lround(em_)));
    out.tmAveCharWidth = averageWidth_;
    out.tmMaxCharWidth = symbol_ ? averageWidth_ : GlyphOf(U'W').advance;
    out.tmWeight = logFont_.lfWeight == 0 ? FW_NORMAL : logFont_.lfWeight;
    out.tmDigitizedAspectX = 96;
    out.tmDigitizedAspectY = 96;
    out.tmFirstChar = 0x20;
    out.tmLastChar = 0xFFFC;
    out.tmDefaultChar = u'?';
    out.tmBreakChar = u' ';
    out.tmItalic = logFont_.lfItalic ? 1 : 0;
    out.tmUnderlined = logFont_.lfUnderline ? 1 : 0;
    out.tmStruckOut = logFont_.lfStrikeOut ? 1 : 0;
    out.tmPitchAndFamily = logFont_.lfPitchAndFamily;
    out.tmCharSet = logFont_.lfCharSet;
}

void FontFace::DrawSymbol(cairo_t* cr, char32_t codePoint, double x, double y)
{
    double degrees = 0;
    // Characters without an arrow draw nothing, though Advances still gives them a full width.
    if (!ArrowAngle(codePoint, degrees))
        return;
    // An arrow pointing along +x, one unit long, centred on the origin.
    static constexpr double shape[][2] = {{-0.5, -0.09}, {0.08, -0.09}, {0.08, -0.32}, {0.5, 0},
                                          {0.08, 0.32},  {0.08, 0.09},  {-0.5, 0.09}};
    const double size = em_ * 0.8;
    cairo_save(cr);
    // The shape is scaled, then turned, then moved to the middle of its cell, the reverse of the
    // order of these calls. The angle is negated because cairo's positive rotation runs clockwise
    // on a y axis that points down.
    cairo_translate(cr, x + averageWidth_ / 2.0, y + Height() / 2.0);
    cairo_rotate(cr, -degrees * std::numbers::pi / 180.0);
    cairo_scale(cr, size, size);
    cairo_move_to(cr, shape[0][0], shape[0][1]);
    for (const auto& point : shape)
        cairo_line_to(cr, point[0], point[1]);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

RECT FontFace::InkBounds(int x, int y, std::pair<int, int> pens) const
{
    // With the reach unknown, the box is unlimited, so that no caller takes a text to lie inside
    // its clip.
    if (inkReach_ < 0)
        return RECT{Least, Least, Most, Most};
    // The cell grown by the reach on every side, turned about (x, y) as
    // Draw turns it.
    const double reach = inkReach_ + 2;
    const double left = pens.first - reach, right = pens.second + reach, top = -reach, bottom = Height() + reach;
    const bool turned = angle_ != 0;
    const double c = turned ? std::cos(-angle_) : 1.0, s = turned ? std::sin(-angle_) : 0.0;
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (const double u : {left, right}) {
        for (const double v : {top, bottom}) {
            // The extremes of a turned rectangle lie at its corners, so four points are enough. At
            // 90 degrees c is 0 and s is -1: the corner u = 10, v = 0 lands at (x, y - 10), the
            // text running upwards.
            const double px = x + u * c - v * s, py = y + u * s + v * c;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    }
    // Clamped before the cast, as converting a double outside the range of LONG is undefined.
    // Floor and ceil round the box outwards.
    const auto whole = [](double v) {
        return static_cast<LONG>(std::clamp(v, static_cast<double>(Least), static_cast<double>(Most)));
    };
    return RECT{whole(std::floor(minX)), whole(std::floor(minY)), whole(std::ceil(maxX)), whole(std::ceil(maxY))};
}

void FontFace::Draw(cairo_t* cr, int x, int y, const WCHAR* text, int count, const int* advances, COLORREF colour,
                    const COLORREF* background)
{
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += advances[i];
    // Level text is placed in device space: a changed matrix would have cairo
    // look its scaled font up again for every text.
    const bool turned = angle_ != 0;
    double left = x;
    double top = y;
    // The origin moves to (x, y), so left and top become 0 and the code below serves both cases.
    // The restore at the end also undoes the colour and font set in between.
    if (turned) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -angle_);
        left = 0;
        top = 0;
    }
    if (background) {
        cairo_set_source_rgb(cr, GetRValue(*background) / 255.0, GetGValue(*background) / 255.0,
                             GetBValue(*background) / 255.0);
        cairo_rectangle(cr, left, top, total, Height());
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);

    // Pen positions run over units, so that a surrogate pair takes the
    // advance given at its first unit.
    int pen = 0;
    int unit = 0;
    // Moves forward only, so the whole text costs one pass; it relies on ForEachCodePoint visiting
    // units in rising order. Advances of 8, 16, 0, 8 with a pair at unit 1 give pens at 0, 8 and
    // 24.
    const auto penAt = [&](int first) {
        for (; unit < first; ++unit)
            pen += advances[unit];
        return left + pen;
    };
    if (symbol_) {
        ForEachCodePoint(text, count, [&](char32_t c, int first) { DrawSymbol(cr, c, penAt(first), top); });
    } else {
        runGlyphs_.clear();
        ForEachCodePoint(text, count, [&](char32_t c, int first) {
            runGlyphs_.push_back(cairo_glyph_t{GlyphOf(c).index, penAt(first), top + ascent_});
        });
        // A turned context needs the font set each time, since cairo resolves it for the rotated
        // matrix.
        if (turned || !resolved_ || cairo_get_scaled_font(cr) != resolved_)
            cairo_set_scaled_font(cr, scaled_);
        cairo_show_glyphs(cr, runGlyphs_.data(), static_cast<int>(runGlyphs_.size()));
    }
    const auto line = [&](double offset) {
        cairo_rectangle(cr, left, top + std::round(offset), total, underlineThickness_);
        cairo_fill(cr);
    };
    // Kept at least a pixel below the baseline: with an ascent of 15, a position of 3 and a
    // thickness of 2, the line starts at 17.
    if (logFont_.lfUnderline)
        line(ascent_ + std::max(1.0, underlinePosition_ - underlineThickness_ / 2));
    if (logFont_.lfStrikeOut)
        line(ascent_ - em_ * 0.3);
    if (turned)
        cairo_restore(cr);
}

void FontFace::Select(cairo_t* cr)
{
    if (symbol_ || (resolved_ && cairo_get_scaled_font(cr) == resolved_))
        return;
    cairo_set_scaled_font(cr, scaled_);
    // cairo_get_scaled_font only lends its result, so a reference is taken before the old one is
    // dropped. Holding it also keeps the address from being reused, which the pointer comparisons
    // here and in Draw depend on.
    cairo_scaled_font_t* now = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
    if (resolved_)
        cairo_scaled_font_destroy(resolved_);
    resolved_ = now;
}

FontFace& FaceOf(Font& font, const DeviceContext& dc)
{
    // The dpi affects a face only when the height is zero, so fonts with a height share one face
    // under key 0.
    const int key = font.logFont.lfHeight == 0 ? dc.dpi : 0;
    auto& face = font.faces[key];
    if (!face)
        face = std::make_unique<FontFace>(font.logFont, dc.dpi);
    return *face;
}

std::vector<std::u16string> FontFamilies()
{
    // The set sorts the names and drops repeats, as fontconfig lists a family once for each
    // distinct name pattern.
    std::set<std::u16string> names = {u"Tahoma", SymbolFace};
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family) {
                // The string belongs to the font set and is copied before that is destroyed.
                std::u16string name = Utf8ToUtf16(reinterpret_cast<const char*>(family));
                // Strictly shorter, so that the name and its terminator fit into lfFaceName.
                if (name.size() < LF_FACESIZE)
                    names.insert(name);
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return {names.begin(), names.end()};
}

} // namespace gdi
