// Positioned texts: a wide text with a screen position (UNICODE2D) or a
// world position (dUNICODE2D), and a screen text cut into runs that each
// carry their own font and colour (MULTIFONT_UNICODE2D), as the prompt line
// and the running side texts are built.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Point2D.h"
#include "objects/StyleRecords.h"
#include "platform/types.h"

// The text operations both positioned texts share; Position is the type of
// their anchor.
template <typename Position>
class PositionedText {
public:
    PositionedText() = default;
    PositionedText(const PositionedText&) = default;
    PositionedText& operator=(const PositionedText&) = default;
    virtual ~PositionedText() = default;

    // Text and position only.
    virtual PositionedText& Assign(const PositionedText& other)
    {
        text = other.text;
        position = other.position;
        return *this;
    }
    virtual PositionedText& SetPosition(const Position& p)
    {
        position = p;
        return *this;
    }
    virtual PositionedText& SetText(const std::u16string& s)
    {
        text = s;
        return *this;
    }
    virtual void Clear()
    {
        text.clear();
        position = Position{};
    }
    // UTF-16 units.
    virtual std::int32_t Length() const { return static_cast<std::int32_t>(text.size()); }
    virtual const char16_t* CStr() const { return text.c_str(); }
    virtual PositionedText& Append(const std::u16string& s)
    {
        text += s;
        return *this;
    }
    virtual std::u16string& GetText() { return text; }

    const std::u16string& GetText() const { return text; }
    const Position& GetPosition() const { return position; }

protected:
    std::u16string text;
    Position position{};
};

// A text at a pixel position.
class UNICODE2D : public PositionedText<POINT> {
public:
    std::int32_t X() const { return position.x; }
    std::int32_t Y() const { return position.y; }
};

// A text at a world position.
class dUNICODE2D : public PositionedText<Point2D> {
};

// One run of a multi-font text: characters [start, start + length) drawn in
// font.
struct TextRun {
    std::int32_t start = 0;
    std::int32_t length = 0;
    const FontRecord* font = nullptr;
};

class MULTIFONT_UNICODE2D : public UNICODE2D {
public:
    MULTIFONT_UNICODE2D() = default;
    // Whole copies: text, position, fonts and runs.
    MULTIFONT_UNICODE2D(const MULTIFONT_UNICODE2D& other);
    MULTIFONT_UNICODE2D& operator=(const MULTIFONT_UNICODE2D& other);

    // Also empties the fonts and the runs.
    void Clear() override;
    virtual bool Equals(const MULTIFONT_UNICODE2D& other) const;
    virtual bool NotEquals(const MULTIFONT_UNICODE2D& other) const { return !Equals(other); }

    // Appends the piece as a run in the font, which joins the font table
    // unless a byte-equal record is there already. An empty piece still
    // claims its start, so a piece appended right after it keeps its font.
    // Without a font the piece joins the run it follows.
    MULTIFONT_UNICODE2D& AppendText(const FontRecord* font, const std::u16string& piece);

    const std::vector<FontRecord>& Fonts() const { return fonts; }
    // Start position -> index into Fonts().
    const std::map<std::int32_t, std::int32_t>& Runs() const { return runs; }

    // The drawing layer's walk over the runs: RewindRuns, then NextRun until
    // it answers false. A run that starts beyond the text (the text was
    // shortened through SetText) is given with length 0.
    void RewindRuns() { runCursor = runs.begin(); }
    bool NextRun(TextRun& out);
    std::u16string_view RunText(const TextRun& run) const;

private:
    std::vector<FontRecord> fonts;
    std::map<std::int32_t, std::int32_t> runs;
    std::map<std::int32_t, std::int32_t>::const_iterator runCursor = runs.begin();
};
