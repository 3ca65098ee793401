// Texts with an integer screen position, plain or cut into font runs.
// Only what drawing them needs so far: the full classes follow.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "objects/StyleRecords.h"

class UNICODE2D {
public:
    std::int32_t Length() const { return static_cast<std::int32_t>(text.size()); }
    std::u16string& GetText() { return text; }
    const std::u16string& GetText() const { return text; }

    std::u16string text;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A run starts at each key of runs (a UTF-16 position in the text) and
// uses fonts[value] up to the next run's start or the end of the text.
class MULTIFONT_UNICODE2D : public UNICODE2D {
public:
    using RunMap = std::map<std::int32_t, std::int32_t>;

    MULTIFONT_UNICODE2D() = default;
    // The cursor never points into another text's runs.
    MULTIFONT_UNICODE2D(const MULTIFONT_UNICODE2D& other)
        : UNICODE2D(other), fonts(other.fonts), runs(other.runs), runCursor(runs.end())
    {
    }
    MULTIFONT_UNICODE2D& operator=(const MULTIFONT_UNICODE2D& other)
    {
        UNICODE2D::operator=(other);
        fonts = other.fonts;
        runs = other.runs;
        runCursor = runs.end();
        return *this;
    }

    // Appends one run; equal font records share one table entry. A run
    // whose start is already taken (after an empty piece) keeps the
    // earlier font.
    MULTIFONT_UNICODE2D& AppendText(const FontRecord* font, const std::u16string& piece)
    {
        std::int32_t index = -1;
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (std::memcmp(&fonts[i], font, sizeof(FontRecord)) == 0)
                index = static_cast<std::int32_t>(i);
        if (index < 0) {
            index = static_cast<std::int32_t>(fonts.size());
            fonts.push_back(*font);
        }
        runs.emplace(Length(), index);
        text += piece;
        return *this;
    }

    std::vector<FontRecord> fonts;
    RunMap runs;
    RunMap::iterator runCursor = runs.end();
};
