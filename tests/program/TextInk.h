// A text as the platform draws it in Tahoma, cut to its ink, and whether a
// picture shows it pixel for pixel: how a test reads the program's texts
// off its screen or its images.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tests/program/ProgramFixture.h"

struct InkedText {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

// Black on the background, the font of the height (a LOGFONT height).
InkedText InkOf(std::u16string_view text, LONG fontHeight, COLORREF background);

// Where the picture holds the text pixel for pixel within the area: the
// top left of its ink, the first found row by row; none when it is nowhere.
std::optional<POINT> Where(const Picture& picture, const RECT& area, const InkedText& text);
// Whether the picture holds the text pixel for pixel somewhere in the area.
bool Holds(const Picture& picture, const RECT& area, const InkedText& text);
