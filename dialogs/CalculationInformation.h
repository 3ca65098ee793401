// The model of the calculations view: the areas of the current page grouped
// by area code along the hierarchy of the area-code table, with the sizes,
// totals and perimeters the view shows, and the view's text lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OBJECT_HOLDER;
class VNFile_DATFile;
class SKETCH_SETTINGS;

// One area.
struct AreaInformation {
    std::int32_t areaId = 0;
    std::u16string name;
    // The outline's size before unit conversion and factor.
    double measuredSize = 0.0;
    // After unit conversion and factor, signed by the definition.
    double size = 0.0;
    double perimeter = 0.0;
    double factor = 0.0;
    std::int32_t unit = 0;
    // The areas subtracted from this one.
    std::vector<std::shared_ptr<AreaInformation>> subAreas;
    bool isClosed = false;
    // The outline crosses itself.
    bool isInvalid = false;

    // The size less the sub-areas' sizes; a negative area's sub-areas are
    // added, taking it towards zero as well.
    double NetSize() const;
};

// One area code, with the codes below it in the table.
struct CodeInformation {
    std::int32_t position = 0; // the sort key
    std::vector<std::shared_ptr<CodeInformation>> children;
    std::u16string code;
    std::vector<std::shared_ptr<AreaInformation>> areas;

    bool IsLess(const CodeInformation& other) const { return position < other.position; }
    // Over the closed areas here and, recursively, the children's totals.
    double Total() const;
    double Perimeter() const;
    // Any area at or below this code.
    bool IsInvalid() const;
    bool IsOpen() const;
};

// The root.
struct CalculationInformation {
    std::vector<std::shared_ptr<CodeInformation>> codes;

    double GrandTotal() const;
    bool IsInvalid() const;
    bool IsOpen() const;
};

// The areas of the store's current page (exactly that page; poly-lines are
// not areas) under their codes' nodes, with the sub-areas that lie on the
// same page, each level in the order of the table. A code missing from the
// table sits at the root after all codes of the table.
CalculationInformation BuildCalculationInformation(OBJECT_HOLDER& store, const VNFile_DATFile& table);

// One line of the view's tree: its text, the index of the line it hangs
// under (-1 for the top line) and whether it starts expanded. A parent
// always comes before its children.
struct CalculationLine {
    std::int32_t parent = -1;
    std::u16string text;
    bool expanded = false;
};

// The lines of the model, numbers formatted with the settings' decimal
// places and trailing-zero option, the totals in the settings' current unit.
std::vector<CalculationLine> CalculationLines(const CalculationInformation& model, const SKETCH_SETTINGS& settings);
