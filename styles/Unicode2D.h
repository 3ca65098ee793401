// Positioned texts: a wide text with a screen position (UNICODE2D) or a
// world position (dUNICODE2D), and a screen text cut into runs that each
// carry their own font and colour (MULTIFONT_UNICODE2D), as the prompt line
// and the running side texts are built. The drawing layer reads the fields
// directly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/Point2D.h"
#include "platform/types.h"
#include "styles/StyleRecords.h"

// The text operations both positioned texts share.
class TextHolder {
public:
    TextHolder() = default;
    TextHolder(const TextHolder&) = default;
    TextHolder& operator=(const TextHolder&) = default;
    virtual ~TextHolder() = default;

    virtual TextHolder& SetText(const std::u16string& s)
    {
        text = s;
        return *this;
    }
    // UTF-16 units.
    virtual std::int32_t Length() const { return static_cast<std::int32_t>(text.size()); }
    virtual const char16_t* CStr() const { return text.c_str(); }
    virtual TextHolder& Append(const std::u16string& s)
    {
        text += s;
        return *this;
    }
    virtual std::u16string& GetText() { return text; }
    const std::u16string& GetText() const { return text; }

    std::u16string text;
};

// A text at a pixel position.
class UNICODE2D : public TextHolder {
public:
    // Text, x and y.
    virtual UNICODE2D& Assign(const UNICODE2D& other);
    virtual UNICODE2D& SetPosition(const POINT& p);
    virtual void Clear();

    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A text at a world position.
class dUNICODE2D : public TextHolder {
public:
    // Text and position.
    virtual dUNICODE2D& Assign(const dUNICODE2D& other);
    virtual dUNICODE2D& SetPosition(const Point2D& p);
    virtual void Clear();
    const Point2D& GetPosition() const { return position; }

    Point2D position;
};

class MULTIFONT_UNICODE2D : public UNICODE2D {
public:
    // Start position -> index into fonts.
    using RunMap = std::map<std::int32_t, std::int32_t>;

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
    // Without a font the piece joins the run it follows. Characters given
    // through SetText or Append belong to the run they fall in.
    MULTIFONT_UNICODE2D& AppendText(const FontRecord* font, const std::u16string& piece);

    // No record is in the table twice.
    std::vector<FontRecord> fonts;
    // A run starts at each key and ends where the next starts, the last at
    // the end of the text.
    RunMap runs;
    // The drawing layer's place while it walks the runs.
    RunMap::iterator runCursor = runs.end();
};
