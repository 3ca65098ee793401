// A text as the platform draws it in Tahoma, cut to its ink, and whether a
// picture shows it pixel for pixel: how a test reads the program's texts
// off its screen or its images.
#pragma once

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

// Whether the picture holds the text pixel for pixel somewhere in the area.
bool Holds(const Picture& picture, const RECT& area, const InkedText& text);
