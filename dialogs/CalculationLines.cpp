// The text lines of the calculations view. A number is followed directly by
// its unit text.
#include "data/SketchSettings.h"
#include "dialogs/CalculationInformation.h"
#include "geometry/MeasureText.h"
#include "platform/strings.h"

namespace {

// The factor is printed with this many decimals and then trimmed: 0.5 becomes "0.50000000", then
// "0.5".
constexpr int FactorDecimals = 8;

// "ft" for every unit code except the metric ones, which show no unit.
std::u16string UnitText(std::int32_t unit)
{
    return unit == 1 || unit == 2 || unit == 3 ? u"" : u"ft";
}

std::u16string SquaredUnitText(std::int32_t unit)
{
    std::u16string text = UnitText(unit);
    // An empty unit stays empty, so metric values don't end in a lone superscript.
    if (!text.empty())
        text += u"\u00B2";
    return text;
}

std::u16string FactorText(double factor)
{
    std::u16string text = FormatText(u"%.*f", FactorDecimals, factor);
    TrimTrailingZeros(text);
    return text;
}

// Walks the model depth-first and appends lines to one list. Add returns the new line's index,
// which the callers pass on as the parent of the lines beneath it; that keeps each parent ahead of
// its children.
class LineWriter {
public:
    explicit LineWriter(const SKETCH_SETTINGS& settings) : settings_(settings) {}

    std::vector<CalculationLine> Write(const CalculationInformation& model)
    {
        const std::int32_t root =
            Add(-1, u"Calculations = " + State(model.IsInvalid(), model.IsOpen(), model.GrandTotal(), AreaUnit()),
                true);
        for (const auto& code : model.codes)
            WriteCode(*code, root);
        // The list is moved out, so a writer serves for a single Write.
        return std::move(lines_);
    }

private:
    void WriteCode(const CodeInformation& node, std::int32_t parent)
    {
        const bool invalid = node.IsInvalid();
        const bool open = node.IsOpen();
        // Only these two codes can start expanded, and only with two or more child codes; areas
        // directly under the code don't count.
        const bool expanded = (node.code == u"GLA" || node.code == u"GBA") && node.children.size() >= 2;
        const std::int32_t item = Add(parent, node.code + u" = " + State(invalid, open, node.Total(), AreaUnit()),
                                      expanded);
        // The perimeter shares the state of the total: one invalid or open area anywhere below
        // replaces both numbers with the word.
        Add(item, u"Total Perimeter = " + State(invalid, open, node.Perimeter(), UnitText(settings_.currentUnit)));
        for (const auto& area : node.areas)
            WriteArea(*area, item);
        for (const auto& child : node.children)
            WriteCode(*child, item);
    }

    void WriteArea(const AreaInformation& area, std::int32_t parent)
    {
        const bool open = !area.isClosed;
        // Area lines use the area's own unit, while code lines and the top line use the settings'
        // current unit.
        const std::u16string squared = SquaredUnitText(area.unit);
        const std::int32_t item = Add(parent, area.name + u" = " + State(area.isInvalid, open, area.NetSize(), squared));
        Add(item, u"Perimeter = " + State(area.isInvalid, open, area.perimeter, UnitText(area.unit)));
        Add(item, u"Factor = " + FactorText(area.factor));
        Add(item, u"Actual Area = " + State(area.isInvalid, open, area.measuredSize, squared));
        // An open area shows no size to subtract from, so its sub-areas are not listed.
        if (!area.isClosed)
            return;
        // Shows each sub-area's own size, the figure NetSize works with, not the sub-area's net.
        // An area of 100 with a sub-area of 20 shows a net of 80 and a deduction of 20. The minus
        // sign is fixed text.
        for (const auto& sub : area.subAreas)
            Add(item, u"(Less) " + sub->name + u" = -" + Measure(sub->size) + squared);
    }

    // Invalid wins over open; only a closed, valid outline shows its value.
    std::u16string State(bool invalid, bool open, double value, const std::u16string& unit) const
    {
        if (invalid)
            return u"Invalid";
        if (open)
            return u"Open";
        return Measure(value) + unit;
    }

    std::u16string Measure(double value) const
    {
        return FormatMeasure(value, settings_.decimalPlaces, settings_.stripTrailingZeros != 0);
    }

    std::u16string AreaUnit() const { return SquaredUnitText(settings_.currentUnit); }

    std::int32_t Add(std::int32_t parent, std::u16string text, bool expanded = false)
    {
        lines_.push_back({parent, std::move(text), expanded});
        // The index stays valid as the list grows because lines are only ever appended.
        return static_cast<std::int32_t>(lines_.size()) - 1;
    }

    // Held by reference, so the settings must outlive the writer.
    const SKETCH_SETTINGS& settings_;
    std::vector<CalculationLine> lines_;
};

} // namespace

std::vector<CalculationLine> CalculationLines(const CalculationInformation& model, const SKETCH_SETTINGS& settings)
{
    return LineWriter(settings).Write(model);
}
