/*
 * Implements the positioned texts and the text cut into font runs. AppendText builds the runs by
 * noting where each piece starts and which entry of the font table it uses. The run cursor points
 * into the object's own map, so copying and clearing set it back to the end.
 */
#include "styles/Unicode2D.h"

#include <algorithm>

// Called on a MULTIFONT_UNICODE2D, this leaves its fonts and runs as they are; operator= copies
// those too.
UNICODE2D& UNICODE2D::Assign(const UNICODE2D& other)
{
    text = other.text;
    x = other.x;
    y = other.y;
    return *this;
}

UNICODE2D& UNICODE2D::SetPosition(const POINT& p)
{
    x = p.x;
    y = p.y;
    return *this;
}

void UNICODE2D::Clear()
{
    text.clear();
    x = 0;
    y = 0;
}

dUNICODE2D& dUNICODE2D::Assign(const dUNICODE2D& other)
{
    text = other.text;
    position = other.position;
    return *this;
}

dUNICODE2D& dUNICODE2D::SetPosition(const Point2D& p)
{
    position = p;
    return *this;
}

void dUNICODE2D::Clear()
{
    text.clear();
    position = {};
}

// The cursor never points into another text's runs.
MULTIFONT_UNICODE2D::MULTIFONT_UNICODE2D(const MULTIFONT_UNICODE2D& other)
    : UNICODE2D(other), fonts(other.fonts), runs(other.runs), runCursor(runs.end())
{
}

MULTIFONT_UNICODE2D& MULTIFONT_UNICODE2D::operator=(const MULTIFONT_UNICODE2D& other)
{
    if (this != &other) {
        UNICODE2D::operator=(other);
        fonts = other.fonts;
        runs = other.runs;
    }
    // Assigning the map invalidates the old cursor. Self-assignment resets it as well.
    runCursor = runs.end();
    return *this;
}

void MULTIFONT_UNICODE2D::Clear()
{
    UNICODE2D::Clear();
    fonts.clear();
    runs.clear();
    runCursor = runs.end();
}

bool MULTIFONT_UNICODE2D::Equals(const MULTIFONT_UNICODE2D& other) const
{
    // Fonts are compared in table order, and the cursor does not count.
    return runs == other.runs && text == other.text && x == other.x && y == other.y && fonts == other.fonts;
}

MULTIFONT_UNICODE2D& MULTIFONT_UNICODE2D::AppendText(const FontRecord* font, const std::u16string& piece)
{
    if (font) {
        const auto found = std::find(fonts.begin(), fonts.end(), *font);
        // When the font is new this equals the table's size, which is the index push_back then
        // gives it.
        const auto index = static_cast<std::int32_t>(found - fonts.begin());
        if (found == fonts.end())
            fonts.push_back(*font);
        // An earlier run at this start (an empty piece before) is kept.
        runs.emplace(Length(), index);
    }
    // Must follow the emplace, which takes the length before the piece as the run's start. "ab" in
    // a first font and "cd" in a second give the runs 0 -> 0 and 2 -> 1.
    text += piece;
    return *this;
}
