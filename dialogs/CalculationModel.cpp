// Building the calculations model from the document, and the values it
// computes.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "data/AreaDefinition.h"
#include "dialogs/CalculationInformation.h"
#include "dialogs/PageAreas.h"
#include "document/ObjectHolder.h"
#include "formats/DesktopAreaCodeTable.h"
#include "geometry/StringConversions.h"
#include "objects/AreaContainer.h"

namespace {

using CodeList = std::vector<std::shared_ptr<CodeInformation>>;

// One step of a code's path down the table: its place among its siblings and
// its code.
struct TableStep {
    std::int32_t position;
    std::u16string code;
};

std::u16string WideCode(const VNFILE_DAT_MEMBER& member)
{
    std::u16string code;
    NarrowToWide(code, member.code.text);
    return code;
}

// Depth-first, parents before their children; the path is left holding the
// steps down to the code when it is found.
bool FindTablePath(const std::vector<VNFILE_DAT_MEMBER>& members, const std::u16string& code,
                   std::vector<TableStep>& path)
{
    for (std::size_t i = 0; i < members.size(); ++i) {
        path.push_back({static_cast<std::int32_t>(i), WideCode(members[i])});
        if (path.back().code == code || FindTablePath(members[i].Children(), code, path))
            return true;
        path.pop_back();
    }
    return false;
}

// Depth-first: a node, then its children, then the next node.
CodeInformation* FindCode(const CodeList& nodes, const std::u16string& code)
{
    for (const auto& node : nodes) {
        if (node->code == code)
            return node.get();
        if (CodeInformation* below = FindCode(node->children, code))
            return below;
    }
    return nullptr;
}

CodeInformation& AddNode(CodeList& nodes, std::int32_t position, const std::u16string& code)
{
    auto node = std::make_shared<CodeInformation>();
    node->position = position;
    node->code = code;
    nodes.push_back(node);
    return *node;
}

void SortCodes(CodeList& nodes)
{
    // Stable: nodes of equal position (every code missing from the table)
    // keep the order in which they were met.
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a->IsLess(*b); });
    for (const auto& node : nodes)
        SortCodes(node->children);
}

std::shared_ptr<AreaInformation> MakeAreaInformation(AREA_CONTAINER& area)
{
    AREA_SHAPE_OBJECT& shape = area.Member();
    const AreaDefinition& definition = *shape.GetDefinition();
    auto info = std::make_shared<AreaInformation>();
    info->areaId = shape.AreaIdRef();
    info->name = DefinitionText(definition.name);
    info->measuredSize = shape.GetMeasuredArea();
    info->size = shape.GetAreaSize();
    info->perimeter = shape.GetPerimeter();
    info->factor = definition.factor;
    info->unit = shape.GetUnit();
    info->isClosed = shape.IsClosed();
    info->isInvalid = !shape.HasNoCrossings();
    return info;
}

class Builder {
public:
    explicit Builder(const VNFile_DATFile& table) : table_(table) {}

    void Build(OBJECT_HOLDER& store)
    {
        std::vector<std::pair<AREA_CONTAINER*, std::shared_ptr<AreaInformation>>> listed;
        for (AREA_CONTAINER* area : ListPageAreas(store, PageMatch::CurrentPage)) {
            auto info = MakeAreaInformation(*area);
            NodeFor(DefinitionText(area->Member().GetDefinition()->code)).areas.push_back(info);
            byId_.emplace(info->areaId, info);
            listed.emplace_back(area, std::move(info));
        }
        // Sub-areas of other pages are not in the model and are not listed.
        for (auto& [area, info] : listed) {
            for (std::int32_t id : area->Member().SubAreaIdsRef()) {
                const auto sub = byId_.find(id);
                if (sub != byId_.end())
                    info->subAreas.push_back(sub->second);
            }
        }
        SortCodes(model_.codes);
    }

    CalculationInformation Take() { return std::move(model_); }

private:
    CodeInformation& NodeFor(const std::u16string& code)
    {
        const auto known = resolved_.find(code);
        if (known != resolved_.end())
            return *known->second;
        CodeInformation* node = FindCode(model_.codes, code);
        if (!node)
            node = &NodeFromTable(code);
        resolved_.emplace(code, node);
        return *node;
    }

    // The node at the end of the code's path down the table, creating the
    // nodes of the path that are missing (categories without areas too).
    // Codes missing from the table sort after all codes of the table.
    CodeInformation& NodeFromTable(const std::u16string& code)
    {
        std::vector<TableStep> path;
        if (!FindTablePath(table_.Members(), code, path))
            return AddNode(model_.codes, static_cast<std::int32_t>(table_.Members().size()), code);
        CodeInformation* node = FindCode(model_.codes, path.front().code);
        if (!node)
            node = &AddNode(model_.codes, path.front().position, path.front().code);
        for (std::size_t i = 1; i < path.size(); ++i) {
            CodeInformation* below = FindCode(node->children, path[i].code);
            node = below ? below : &AddNode(node->children, path[i].position, path[i].code);
        }
        return *node;
    }

    const VNFile_DATFile& table_;
    CalculationInformation model_;
    // The node each code was put under, so that the next area of a code
    // does not search the model again.
    std::unordered_map<std::u16string, CodeInformation*> resolved_;
    // The first area listed with each id.
    std::unordered_map<std::int32_t, std::shared_ptr<AreaInformation>> byId_;
};

} // namespace

double AreaInformation::NetSize() const
{
    double net = size;
    for (const auto& sub : subAreas)
        net = size >= 0.0 ? net - sub->size : net + sub->size;
    return net;
}

double CodeInformation::Total() const
{
    double total = 0.0;
    for (const auto& area : areas)
        if (area->isClosed)
            total += area->NetSize();
    for (const auto& child : children)
        total += child->Total();
    return total;
}

double CodeInformation::Perimeter() const
{
    double perimeter = 0.0;
    for (const auto& area : areas)
        if (area->isClosed)
            perimeter += area->perimeter;
    for (const auto& child : children)
        perimeter += child->Perimeter();
    return perimeter;
}

bool CodeInformation::IsInvalid() const
{
    return std::any_of(areas.begin(), areas.end(), [](const auto& area) { return area->isInvalid; }) ||
           std::any_of(children.begin(), children.end(), [](const auto& child) { return child->IsInvalid(); });
}

bool CodeInformation::IsOpen() const
{
    return std::any_of(areas.begin(), areas.end(), [](const auto& area) { return !area->isClosed; }) ||
           std::any_of(children.begin(), children.end(), [](const auto& child) { return child->IsOpen(); });
}

double CalculationInformation::GrandTotal() const
{
    double total = 0.0;
    for (const auto& code : codes)
        total += code->Total();
    return total;
}

bool CalculationInformation::IsInvalid() const
{
    return std::any_of(codes.begin(), codes.end(), [](const auto& code) { return code->IsInvalid(); });
}

bool CalculationInformation::IsOpen() const
{
    return std::any_of(codes.begin(), codes.end(), [](const auto& code) { return code->IsOpen(); });
}

CalculationInformation BuildCalculationInformation(OBJECT_HOLDER& store, const VNFile_DATFile& table)
{
    Builder builder(table);
    builder.Build(store);
    return builder.Take();
}
