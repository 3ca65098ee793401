/*
 * Opens a saved sketch in this process, flattens it into plain values and compares them with
 * another reading or with what the host received. Areas are sorted by one shared key, so both
 * sides of a comparison can be paired by index. Figures are compared within a tolerance, texts
 * exactly. While a file is read, ReaderMessages answers the reader's dialogs, so none waits for a
 * user, and whatever they said turns the reading into a refusal.
 */
#include "soak/SketchSummary.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "data/AreaDefineTable.h"
#include "dialogs/AreaCalculations2.h"
#include "dialogs/CalculationInformation.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "sketch/Sketch.h"
#include "tests/program/ControlHost.h"

namespace {

std::string Text(const std::u16string& text) { return Utf16ToUtf8(text); }

// Nine significant digits, so 12.3456789012 gives 12.3456789. This is more than formatting for
// messages: AreaKey puts the result into the sub-area keys, which are compared as text.
std::string Figure(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

std::string AreaKey(AREA_SHAPE_OBJECT& area)
{
    return Text(DefinitionText(area.GetDefinition()->code)) + " " + Text(DefinitionText(area.GetDefinition()->name)) +
           " " + Figure(area.GetAreaSize());
}

// The order areas are compared in. Figures are rounded to a millionth: two
// areas alike but for their perimeters keep their order, whatever the last
// bits of their sizes.
template <typename Area>
auto OrderKey(const Area& area)
{
    const auto rounded = [](double figure) { return std::llround(figure * 1e6); };
    return std::make_tuple(area.page, area.code, area.name, rounded(area.size), rounded(area.perimeter));
}

// The lines with the unit after each figure taken away.
std::vector<std::u16string> WithoutUnits(std::vector<std::u16string> lines)
{
    // Only the unit goes and a blank before it stays; a line ending in neither unit is left as it
    // is. The lines are taken by value, so the caller's summary keeps its own for the report.
    for (std::u16string& line : lines)
        for (std::u16string_view unit : {u"ft\u00b2", u"ft"})
            if (line.ends_with(unit)) {
                line.resize(line.size() - unit.size());
                break;
            }
    return lines;
}

std::string Joined(const std::vector<std::u16string>& lines)
{
    std::string text;
    for (const std::u16string& line : lines)
        text += " [" + Text(line) + "]";
    return text;
}

std::string Describe(const AreaSummary& area)
{
    return "page " + std::to_string(area.page) + " " + Text(area.code) + " \"" + Text(area.name) + "\" size " +
           Figure(area.size) + " perimeter " + Figure(area.perimeter) + " net " + Figure(area.netSize) +
           (area.closed ? "" : " open");
}

// Where the outline ends and what it measures, against what the area keeps.
void CheckOutline(AREA_SHAPE_OBJECT& area, const AreaSummary& summary, std::vector<std::string>& faults)
{
    const dAREA2D& outline = area.Outline();
    // An open area has no corner to come back to, and an outline without sides has nothing to
    // measure.
    if (!area.IsClosed() || outline.SideCount() == 0)
        return;
    const Point2D first = outline.FirstPoint();
    Point2D last = first;
    // After the walk, last holds the end of the final side. A side without an end point counts by
    // its start.
    outline.ForEachSide([&last](const dAREA2D_OBJECT& side) {
        const Point2D* end = side.GetEndPoint();
        last = end ? *end : *side.GetStartPoint();
    });
    // Exact on purpose, unlike the sizes below: a closed outline must end on the very same
    // coordinates it began with.
    if (first.x != last.x || first.y != last.y)
        faults.push_back(Describe(summary) + ": the outline ends at " + Figure(last.x) + "," + Figure(last.y) +
                         ", not on its first corner " + Figure(first.x) + "," + Figure(first.y));
    // The kept size may carry a sign, so only its magnitude is held against the outline's area.
    if (area.HasSize() && !SameFigure(std::fabs(area.GetMeasuredArea()), outline.Area()))
        faults.push_back(Describe(summary) + ": keeps the size " + Figure(area.GetMeasuredArea()) +
                         ", its outline measures " + Figure(outline.Area()));
}

// Shown by the reader in this process: noted, and ended as OK would.
class ReaderMessages {
public:
    // Takes over the process's modal script and keeps the earlier one for the destructor to put
    // back. The script holds this object's address, so the object must stay where it is while the
    // script is installed; that is why copying is barred below. Captions and texts longer than the
    // buffers are cut short.
    ReaderMessages()
        : previous_(SetModalScript([this](HWND dialog) {
              WCHAR caption[256]{};
              GetWindowTextW(dialog, caption, 256);
              WCHAR text[1024]{};
              GetDlgItemTextW(dialog, IDC_MESSAGEBOX_TEXT, text, 1024);
              shown += Text(caption) + ": " + Text(text) + "; ";
              EndDialog(dialog, IDOK);
          }))
    {
    }
    ~ReaderMessages() { SetModalScript(previous_); }
    ReaderMessages(const ReaderMessages&) = delete;
    ReaderMessages& operator=(const ReaderMessages&) = delete;

    std::string shown;

private:
    ModalScript previous_;
};

// The calculations are built for the store's current page, so each page is made current in turn
// and the page found at the start is put back at the end. Pages count from 1 but the lists from 0:
// the lines of page 1 are pages[0].
std::vector<std::vector<std::u16string>> CalculationsOfEachPage(WORLD& world)
{
    OBJECT_HOLDER& store = *world.Holder();
    const SKETCH_SETTINGS& settings = *world.Members()->settings;
    const VNFile_DATFile& table = world.Members()->areaDefinitions->Table();
    std::vector<std::vector<std::u16string>> pages;
    const std::int32_t current = store.GetCurrentPage();
    for (std::int32_t page = 1; page <= store.GetPageCount(); ++page) {
        store.SetCurrentPage(page);
        std::vector<std::u16string> lines;
        for (const CalculationLine& line : CalculationLines(BuildCalculationInformation(store, table), settings))
            lines.push_back(line.text);
        pages.push_back(std::move(lines));
    }
    store.SetCurrentPage(current);
    return pages;
}

} // namespace

bool SameFigure(double a, double b)
{
    // The two bounds meet at 1000. Figures near 500 may differ by a millionth, since a billionth
    // of them would be only 0.0000005; figures near 2,000,000 may differ by 0.002. A NaN on either
    // side is never the same, not even as another NaN.
    return std::fabs(a - b) <= std::max(1e-6, 1e-9 * std::max(std::fabs(a), std::fabs(b)));
}

SketchSummary ReadSketchSummary(const std::u16string& devicePath)
{
    SketchSummary summary;
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    ReaderMessages messages;
    const std::int32_t opened = sketch.Open(devicePath);
    // A message makes it a refusal even when Open gave 1. The summary then returns with no pages
    // and no areas, so callers must look at refusal before they trust the counts.
    if (opened != 1 || !messages.shown.empty()) {
        summary.refusal = "reading " + Text(devicePath) + " gave " + std::to_string(opened) +
                          (messages.shown.empty() ? "" : ", showing " + messages.shown);
        return summary;
    }
    WORLD& world = *sketch.Components()->world;
    OBJECT_HOLDER& store = *world.Holder();
    summary.pages = store.GetPageCount();
    LLIST areas;
    store.ListAreas(areas);
    // The list hands out untyped pointers; the cast holds because ListAreas fills it with area
    // containers.
    for (void* item = areas.First(); item; item = areas.Next()) {
        auto& container = *static_cast<AREA_CONTAINER*>(item);
        AREA_SHAPE_OBJECT& shape = container.Member();
        AreaSummary area;
        area.page = container.GetPage();
        area.code = DefinitionText(shape.GetDefinition()->code);
        area.name = DefinitionText(shape.GetDefinition()->name);
        area.closed = shape.IsClosed();
        area.size = shape.GetAreaSize();
        area.perimeter = shape.GetPerimeter();
        area.netSize = shape.GetNetAreaSize();
        // Ids that lead to no area in the store are passed over. The keys are sorted afterwards,
        // so the order in which areas were subtracted does not count as a difference.
        for (std::int32_t id : shape.SubAreaIdsRef())
            if (AREA_SHAPE_OBJECT* sub = store.FindAreaById(id))
                area.subAreas.push_back(AreaKey(*sub));
        std::sort(area.subAreas.begin(), area.subAreas.end());
        // Must come before the move below, which empties the area that the fault texts describe.
        CheckOutline(shape, area, summary.outlineFaults);
        summary.areas.push_back(std::move(area));
    }
    // Areas with equal keys stay in the store's order, so two alike in everything but net size or
    // sub-areas still pair up if the format keeps that order.
    std::stable_sort(summary.areas.begin(), summary.areas.end(),
                     [](const AreaSummary& a, const AreaSummary& b) { return OrderKey(a) < OrderKey(b); });
    summary.calculations = CalculationsOfEachPage(world);
    return summary;
}

std::optional<calculations::Picture> CalculationsViewOf(const std::u16string& devicePath, std::int32_t page)
{
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    ReaderMessages messages;
    if (sketch.Open(devicePath) != 1 || !messages.shown.empty())
        return std::nullopt;
    // The view shows the store's current page, so the page is set before the view opens.
    sketch.Components()->world->Holder()->SetCurrentPage(page);
    return calculations::TreePicture([&sketch] { AreaCalculations2(sketch.Components()).Open(nullptr); });
}

std::vector<std::string> Differences(const SketchSummary& before, const SketchSummary& after, UnitKept unit)
{
    std::vector<std::string> found;
    // A refused reading is still compared, so its missing pages and areas are listed after the
    // reason.
    if (!after.refusal.empty())
        found.push_back(after.refusal);
    if (before.pages != after.pages)
        found.push_back("pages " + std::to_string(before.pages) + " became " + std::to_string(after.pages));
    if (before.areas.size() != after.areas.size())
        found.push_back(std::to_string(before.areas.size()) + " areas became " + std::to_string(after.areas.size()));
    // Pairs by index up to the shorter list. When an area is missing from the middle, those after
    // it shift by one and may be reported as changed too; the line with the counts tells the two
    // cases apart.
    for (std::size_t i = 0; i < std::min(before.areas.size(), after.areas.size()); ++i) {
        const AreaSummary& a = before.areas[i];
        const AreaSummary& b = after.areas[i];
        const bool same = a.page == b.page && a.code == b.code && a.name == b.name && a.closed == b.closed &&
                          SameFigure(a.size, b.size) && SameFigure(a.perimeter, b.perimeter) &&
                          SameFigure(a.netSize, b.netSize) && a.subAreas == b.subAreas;
        if (!same) {
            std::string subs;
            for (const std::string& sub : a.subAreas)
                subs += " less [" + sub + "]";
            std::string subsAfter;
            for (const std::string& sub : b.subAreas)
                subsAfter += " less [" + sub + "]";
            found.push_back(Describe(a) + subs + " became " + Describe(b) + subsAfter);
        }
    }
    // Units are left out only for a format that keeps them with areas, and only when the saved
    // sketch had none. Then "0ft" and "0" count as the same line.
    const bool unitsCount = unit == UnitKept::Always || !before.areas.empty();
    // Looked at only when all else agrees, because a changed area would show up again in the
    // calculations. A differing number of lists needs no line of its own here: there is one list
    // for each page, and the page counts were compared above.
    if (found.empty() && before.calculations != after.calculations)
        for (std::size_t page = 0; page < std::min(before.calculations.size(), after.calculations.size()); ++page)
            if (unitsCount ? before.calculations[page] != after.calculations[page]
                           : WithoutUnits(before.calculations[page]) != WithoutUnits(after.calculations[page]))
                found.push_back("the calculations of page " + std::to_string(page + 1) + " changed from" +
                                Joined(before.calculations[page]) + " to" + Joined(after.calculations[page]));
    return found;
}

std::vector<std::string> Differences(const std::vector<HostArea>& host, const SketchSummary& file)
{
    std::vector<std::string> found;
    std::vector<const AreaSummary*> closed;
    for (const AreaSummary& area : file.areas)
        closed.push_back(&area);
    // Without equal counts the pairing by index below would compare unrelated areas, so the counts
    // are the only finding.
    if (host.size() != closed.size()) {
        found.push_back("the host received " + std::to_string(host.size()) + " areas, the file holds " +
                        std::to_string(closed.size()));
        return found;
    }
    // The host's order is the store's; the file's is sorted.
    std::vector<HostArea> sorted = host;
    // The same key that ReadSketchSummary sorts by, so index i means the same area on both sides.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const HostArea& a, const HostArea& b) { return OrderKey(a) < OrderKey(b); });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const HostArea& h = sorted[i];
        const AreaSummary& f = *closed[i];
        // Net size, sub-areas and whether the area is closed are not compared here.
        if (h.page != f.page || h.code != f.code || h.name != f.name || !SameFigure(h.size, f.size) ||
            !SameFigure(h.perimeter, f.perimeter))
            found.push_back("the host received page " + std::to_string(h.page) + " " + Text(h.code) + " \"" +
                            Text(h.name) + "\" size " + Figure(h.size) + " perimeter " + Figure(h.perimeter) +
                            "; the file holds " + Describe(f));
    }
    return found;
}
