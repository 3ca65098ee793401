// What a sketch file holds that the soak checks, read with the project's own
// readers: its pages, its areas (code, name, size, perimeter, net size and
// the areas subtracted from each), the calculations view's lines of each
// page, and the faults of the areas' outlines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <optional>
#include <vector>

#include "tests/program/CalculationsTree.h"

struct HostArea;

struct AreaSummary {
    std::int32_t page = 0;
    std::u16string code;
    std::u16string name;
    double size = 0;
    double perimeter = 0;
    double netSize = 0;
    bool closed = false;
    // The sub-areas, each as "code name size".
    std::vector<std::string> subAreas;
};

struct SketchSummary {
    // Why the file could not be read; empty when it was.
    std::string refusal;
    std::int32_t pages = 0;
    // In the order of page, code, name, size and perimeter.
    std::vector<AreaSummary> areas;
    // The calculations view's lines, one list per page from page 1.
    std::vector<std::vector<std::u16string>> calculations;
    // A closed outline that does not end on its first corner, or whose
    // size is not the one its sides make.
    std::vector<std::string> outlineFaults;
};

// The sketch file at the device path. Any message the reader shows on the
// way makes it a refusal.
SketchSummary ReadSketchSummary(const std::u16string& devicePath);

// The calculations view over the page of the sketch file, as the program's
// own view shows it, opened in this process; none when the file cannot be read.
std::optional<calculations::Picture> CalculationsViewOf(const std::u16string& devicePath, std::int32_t page);

// How far apart two figures may be after a save in a format: the formats
// store the outline's coordinates as 8-byte doubles, and sizes, perimeters
// and net sizes are measured again from them on reading, so what remains is
// the rounding of that measuring: a few units in the last place of the
// largest figure. The soak allows a billionth of the figure, at least a
// millionth of a unit; anything lost is far beyond that.
bool SameFigure(double a, double b);

// Whether the format keeps the sketch's unit. A pocket file keeps none: the
// sketch opens in the unit its areas were drawn in, and a sketch without
// areas in that of its first line or text, which may have been drawn
// before the sketch was switched to the other unit.
enum class UnitKept { Always, WithAreas };

// The differences between what was saved and what came back, one line
// each; empty when they hold the same.
std::vector<std::string> Differences(const SketchSummary& before, const SketchSummary& after,
                                     UnitKept unit = UnitKept::Always);
// The differences between what the host received and what the file holds
// (codes, names, sizes and perimeters, in the host's order of pages).
std::vector<std::string> Differences(const std::vector<HostArea>& host, const SketchSummary& file);
