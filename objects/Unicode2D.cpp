/*
 * Builds a text from pieces in several fonts and hands it back run by run. AppendText maps start
 * positions to entries in fonts, and NextRun resolves the entry at runCursor and steps on.
 * Copying, assigning, even to itself, or clearing rewinds that cursor.
 */
#include "objects/Unicode2D.h"

#include <algorithm>

MULTIFONT_UNICODE2D::MULTIFONT_UNICODE2D(const MULTIFONT_UNICODE2D& other)
    : UNICODE2D(other), fonts(other.fonts), runs(other.runs), runCursor(runs.begin())
{
}

MULTIFONT_UNICODE2D& MULTIFONT_UNICODE2D::operator=(const MULTIFONT_UNICODE2D& other)
{
    if (this != &other) {
        UNICODE2D::operator=(other);
        fonts = other.fonts;
        runs = other.runs;
    }
    runCursor = runs.begin();
    return *this;
}

void MULTIFONT_UNICODE2D::Clear()
{
    UNICODE2D::Clear();
    fonts.clear();
    runs.clear();
    runCursor = runs.begin();
}

bool MULTIFONT_UNICODE2D::Equals(const MULTIFONT_UNICODE2D& other) const
{
    return runs == other.runs && text == other.text && position.x == other.position.x
        && position.y == other.position.y && fonts == other.fonts;
}

MULTIFONT_UNICODE2D& MULTIFONT_UNICODE2D::AppendText(const FontRecord* font, const std::u16string& piece)
{
    // Without a font the piece extends the run before it, if there is one.
    if (font) {
        const auto found = std::find(fonts.begin(), fonts.end(), *font);
        // Taken before push_back can invalidate found; for a new font it equals the old size, the
        // slot about to be filled.
        const auto index = static_cast<std::int32_t>(found - fonts.begin());
        if (found == fonts.end())
            fonts.push_back(*font);
        // An earlier run at this start (an empty piece before) is kept.
        runs.emplace(Length(), index);
    }
    text += piece;
    return *this;
}

bool MULTIFONT_UNICODE2D::NextRun(TextRun& out)
{
    if (runCursor == runs.end())
        return false;
    const std::int32_t length = Length();
    const auto next = std::next(runCursor);
    // Clamped in case the text is shorter than its runs: starts 0 and 5 over 3 characters give 0
    // to 3, then an empty run at 3.
    const std::int32_t start = std::min(runCursor->first, length);
    const std::int32_t end = next == runs.end() ? length : std::min(next->first, length);
    out.start = start;
    out.length = std::max(end - start, 0);
    out.font = &fonts[static_cast<std::size_t>(runCursor->second)];
    runCursor = next;
    return true;
}

std::u16string_view MULTIFONT_UNICODE2D::RunText(const TextRun& run) const
{
    const std::u16string_view all = text;
    // substr throws for a start past the end but trims an excessive length.
    const auto start = static_cast<std::size_t>(std::clamp(run.start, 0, Length()));
    return all.substr(start, static_cast<std::size_t>(std::max(run.length, 0)));
}
