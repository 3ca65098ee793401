// An area in the desktop formats: an area record together with a polyline
// entity whose vertices are the outline's vertices. A desktop vertex carries
// the pen of the side that ends at it, hence the pens move by one side.
#include <cmath>

#include "document/AreaCodeConversions.h"
#include "document/AreaCodeTables.h"
#include "document/SketchSettings.h"
#include "formats/DesktopArea.h"
#include "formats/DesktopPayloads.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "shell/WorldScreen.h"

namespace {

// The pen an entity gives: its colour and line type; the width stays.
void ImportEntityPen(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, PenStyle& pen)
{
    pen.SetColour(ColorFromIndex(entity.common.colourCode));
    pen.style = LineTypeFromName(entity.common.lineTypeName.Text());
}

void ExportEntityPen(VNF_OBJECT_TG_ENTITY_OBJECT& entity, const PenStyle& pen)
{
    entity.common.colourCode = ColorToCode(pen.Colour());
    entity.common.lineTypeName.Set(LineTypeName(pen.style));
}

bool LabelShown(const OBJ_TEXTINFO& owner, std::int32_t kind)
{
    const SELECTABLE_OBJECT* label = owner.FindLabel(kind);
    return label && label->GetPage() != HiddenPage;
}

} // namespace

void AREA_SHAPE_OBJECT::ShiftPensForward()
{
    if (sides_.empty())
        return;
    const PenStyle first = *sides_.front()->GetPen();
    for (std::size_t k = 0; k + 1 < sides_.size(); ++k)
        sides_[k]->SetPen(*sides_[k + 1]->GetPen());
    sides_.back()->SetPen(first);
}

void AREA_SHAPE_OBJECT::ShiftPensBack()
{
    const std::size_t n = sides_.size();
    if (n == 0)
        return;
    PenStyle first;
    if (IsClosed())
        first = *sides_.back()->GetPen();
    else if (n > 1)
        first = *sides_[n - 2]->GetPen();
    else if (WORLDSCREEN* screen = Screen())
        screen->MakeStockPen(first, StockPen::Black);
    for (std::size_t k = n; k-- > 1;)
        sides_[k]->SetPen(*sides_[k - 1]->GetPen());
    sides_.front()->SetPen(first);
}

void AREA_SHAPE_OBJECT::ImportDesktopArea(const VNF_AREA_OBJECT* area, const VNF_OBJECT_TG_ENTITY_OBJECT& polyline,
                                          OBJECTSTUB* symbol)
{
    layerName_ = polyline.common.layerName.Text();
    AreaDefinition definition{};
    if (area) {
        kind_ = KindArea;
        areaId_ = area->areaId;
        AreaToRecord(definition, *area);
        subAreaIds_.assign(area->subAreaIds.items.begin(), area->subAreaIds.items.end());
        if (symbol) {
            desktopSymbol_ = symbol;
            symbol->AddKey(this);
        }
    } else {
        kind_ = KindPolyline;
    }
    const auto* record = polyline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    const std::vector<VNF_OBJECT_TG_ENTITY_OBJECT>* vertices = record ? &record->vertices.items : nullptr;
    definition.linePen.SetColour(ColorFromIndex(polyline.common.colourCode));
    if (vertices && !vertices->empty()) {
        const VNF_OBJECT_TG_ENTITY_OBJECT& first = vertices->front();
        definition.linePen.style = LineTypeFromName(first.common.lineTypeName.Text());
        if (const auto* vertex = first.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>())
            definition.linePen.width = RoundToInt(vertex->startWidth * 6.0);
    }
    if (const SKETCH_SETTINGS* settings = Settings()) {
        definition.dimensionFont = settings->textFont;
        definition.labelFont = settings->textFont;
    }
    SetDefinitionQuiet(definition);

    if (vertices) {
        for (const VNF_OBJECT_TG_ENTITY_OBJECT& entity : *vertices) {
            const auto* vertex = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
            if (!vertex)
                continue;
            dAREA2D_OBJECT* geometry = nullptr;
            if (vertex->bulge == 0.0) {
                geometry = new dAREA2D_LINE;
            } else {
                auto* arc = new dAREA2D_ARC;
                arc->SetArc(4.0 * std::atan(std::fabs(vertex->bulge)), vertex->bulge < 0.0 ? -1 : 1);
                geometry = arc;
            }
            geometry->SetStartPoint(vertex->x, vertex->y);
            outline_.Append(geometry);
            AREA_SEGMENT* side = CreateSegment(geometry, true);
            PenStyle pen = *side->GetPen();
            ImportEntityPen(entity, pen);
            side->SetPen(pen);
            side->ImportVertex(*vertex);
        }
    }
    ShiftPensForward();
    if (record && (record->flags & VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed))
        FinishOutline(true);
    else
        FinishPolyline(true);
    AcceptLoadedGeometry();
    if (sides_.empty())
        DiscardFromStore();
}

VNF_OBJECT_TG_POLYLINE_OBJECT* AREA_SHAPE_OBJECT::ExportDesktopArea(std::unique_ptr<VNF_AREA_OBJECT>& area,
                                                                    VNF_OBJECT_TG_ENTITY_OBJECT& polyline,
                                                                    OBJECTSTUB** symbol)
{
    polyline.common.layerName.Set(layerName_);
    polyline.SetEntityType(VNF_OBJECT_TG_POLYLINE_OBJECT::kType);
    polyline.payload = polyline.CreateEntity(VNF_OBJECT_TG_POLYLINE_OBJECT::kType);
    auto* record = polyline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    if (!record)
        return nullptr;
    if (IsClosed())
        record->flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    PenStyle outlinePen = definition_.linePen;
    if (!sides_.empty() && sides_.front()->GetPen()->style != PenStyle::Solid)
        outlinePen = *sides_.front()->GetPen();
    ExportEntityPen(polyline, outlinePen);

    if (kind_ == KindArea) {
        area = std::make_unique<VNF_AREA_OBJECT>();
        RecordToArea(*area, definition_);
        area->areaId = areaId_;
        area->label3Index = LabelShown(*this, NameLabel) ? 1 : 0;
        area->label2Index = LabelShown(*this, SizeLabel) ? 1 : 0;
        area->subAreaIds.items.assign(subAreaIds_.begin(), subAreaIds_.end());
        if (symbol)
            *symbol = desktopSymbol_;
    }
    ShiftPensBack();
    for (AREA_SEGMENT* side : sides_) {
        VNF_OBJECT_TG_ENTITY_OBJECT& entity = record->vertices.items.emplace_back();
        entity.SetEntityType(VNF_OBJECT_TG_VERTEX_OBJECT::kType);
        entity.payload = entity.CreateEntity(VNF_OBJECT_TG_VERTEX_OBJECT::kType);
        ExportEntityPen(entity, *side->GetPen());
        if (auto* vertex = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>())
            side->ExportVertex(*vertex);
    }
    ShiftPensForward();
    return record;
}
