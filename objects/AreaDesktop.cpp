// An area in the desktop formats: an area record together with a polyline
// entity whose vertices are the outline's vertices. A desktop vertex carries
// the pen of the side that ends at it, hence the pens move by one side.

#include "data/AreaCodeConversions.h"
#include "data/AreaCodeTables.h"
#include "data/SketchSettings.h"
#include "formats/DesktopArea.h"
#include "formats/DesktopPayloads.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/DesktopPolyline.h"
#include "objects/ObjectStub.h"
#include "shell/WorldScreen.h"

// Each side takes the pen of the side after it and the last takes the first one's: pens A, B, C
// become B, C, A.
void AREA_SHAPE_OBJECT::ShiftPensForward()
{
    if (sides_.empty())
        return;
    // The first pen is overwritten in the first step of the loop, so it is kept here for the last
    // side.
    const PenStyle first = *sides_.front()->GetPen();
    for (std::size_t k = 0; k + 1 < sides_.size(); ++k)
        sides_[k]->SetPen(*sides_[k + 1]->GetPen());
    sides_.back()->SetPen(first);
}

// Undoes ShiftPensForward on a closed outline: B, C, A become A, B, C again. On an open one the
// first side receives the pen of the last but one instead, and a single open side gets the black
// stock pen if there is a screen.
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
    // Running from the end reads each pen before it is overwritten.
    for (std::size_t k = n; k-- > 1;)
        sides_[k]->SetPen(*sides_[k - 1]->GetPen());
    sides_.front()->SetPen(first);
}

void AREA_SHAPE_OBJECT::ImportDesktopArea(const VNF_AREA_OBJECT* area, const DesktopLabelRefs& areaLabels,
                                          const VNF_OBJECT_TG_ENTITY_OBJECT& polyline,
                                          const DesktopLabelRefs& sideLabels, OBJECTSTUB* symbol)
{
    GeometryMoved();
    layerName_ = polyline.common.layerName.Text();
    AreaDefinition definition{};
    if (area) {
        kind_ = KindArea;
        areaId_ = area->areaId;
        AreaToRecord(definition, *area);
        // The list is replaced, not extended, so ids held before the import are gone.
        subAreaIds_.assign(area->subAreaIds.items.begin(), area->subAreaIds.items.end());
        if (symbol) {
            // The link is made in both directions: the shape keeps the pointer and the symbol is
            // given the shape as a key.
            desktopSymbol_ = symbol;
            symbol->AddKey(this);
        }
    } else {
        kind_ = KindPolyline;
    }
    const auto* record = polyline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    // An entity with another payload gives no record; the shape then gets a definition but no
    // sides, and counts as open.
    const std::vector<VNF_OBJECT_TG_ENTITY_OBJECT>* vertices = record ? &record->vertices.items : nullptr;
    definition.linePen.SetColour(ColorFromIndex(polyline.common.colourCode));
    if (vertices && !vertices->empty()) {
        const VNF_OBJECT_TG_ENTITY_OBJECT& first = vertices->front();
        definition.linePen.style = LineTypeFromName(first.common.lineTypeName.Text());
        // Line type and width are taken from the first vertex alone. A start width of 0.5 becomes
        // 0.5 * 6 = 3.
        if (const auto* vertex = first.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>())
            definition.linePen.width = RoundToInt(vertex->startWidth * 6.0);
    }
    // Without settings both fonts stay zero-initialised, unless the labels supply them at the end.
    if (const SKETCH_SETTINGS* settings = Settings()) {
        definition.dimensionFont = settings->textFont;
        definition.labelFont = settings->textFont;
    }
    SetDefinitionQuiet(definition);
    // The entity's colour and line type went into the definition's line
    // pen; the shape's own pen stays as it is.
    ImportDesktopLabels(areaLabels);

    if (vertices) {
        sides_.reserve(sides_.size() + vertices->size());
        // One side's text under its side's key, in room made once per area.
        DesktopLabelRefs labels;
        // The side texts are keyed by the vertex's place in the entity. A vertex that is skipped
        // still uses up its number, so later texts stay with their own sides.
        for (std::size_t i = 0; i < vertices->size(); ++i) {
            labels.Clear();
            if (const VNF_TEXT_OBJECT* text = sideLabels.Find(static_cast<std::int32_t>(i)))
                labels.Add(AREA_SEGMENT::DimensionLabel, *text);
            ImportDesktopSide((*vertices)[i], labels);
        }
    }
    // The shift needs every side to be there, since each takes its pen from the next.
    ShiftPensForward();
    FinishRestoring(record && (record->flags & VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed));
    // TakeFontsFromLabels reads the last side, so it must not run on an empty outline.
    if (!sides_.empty())
        TakeFontsFromLabels();
}

void AREA_SHAPE_OBJECT::ImportDesktopSide(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    const auto* vertex = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    if (!vertex)
        return;
    dAREA2D_OBJECT* geometry = nullptr;
    // Only a bulge of exactly 0 makes a straight side; its sign otherwise gives the arc's
    // direction, -1 for negative and 1 for positive.
    if (vertex->bulge == 0.0) {
        geometry = new dAREA2D_LINE;
    } else {
        auto* arc = new dAREA2D_ARC;
        arc->SetArc(SweepOfDesktopBulge(vertex->bulge), vertex->bulge < 0.0 ? -1 : 1);
        geometry = arc;
    }
    geometry->SetStartPoint(vertex->x, vertex->y);
    // The geometry is part of the outline before a side is built on it.
    outline_.Append(geometry);
    CreateSegment(geometry, true)->ImportDesktop(entity, labels);
}

void AREA_SHAPE_OBJECT::TakeFontsFromLabels()
{
    // The cast gives null for a missing label as well as for one without a font, and the
    // definition's font then stays as it was.
    if (const auto* dimension = dynamic_cast<const FONT_OBJECT*>(LastSide()->GetLabelAt(0)))
        definition_.dimensionFont = *dimension->GetFont();
    // The size label takes precedence; the name label is asked only when there is none.
    const SELECTABLE_OBJECT* label = FindLabel(SizeLabel);
    if (!label)
        label = FindLabel(NameLabel);
    if (const auto* areaLabel = dynamic_cast<const FONT_OBJECT*>(label))
        definition_.labelFont = *areaLabel->GetFont();
}

VNF_OBJECT_TG_POLYLINE_OBJECT* AREA_SHAPE_OBJECT::ExportDesktopArea(std::unique_ptr<VNF_AREA_OBJECT>& area,
                                                                    DesktopLabelMap& areaLabels,
                                                                    VNF_OBJECT_TG_ENTITY_OBJECT& polyline,
                                                                    DesktopLabelMap& sideLabels, OBJECTSTUB** symbol)
{
    polyline.common.layerName.Set(layerName_);
    VNF_OBJECT_TG_POLYLINE_OBJECT* record = BeginDesktopPolyline(polyline);
    if (!record)
        return nullptr;
    if (IsClosed())
        record->flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    // The entity carries the area's line pen, or the first side's when that
    // one is not solid; the shape keeps its own pen.
    const PenStyle ownPen = *GetPen();
    PenStyle outlinePen = definition_.linePen;
    if (!sides_.empty() && sides_.front()->GetPen()->style != PenStyle::Solid)
        outlinePen = *sides_.front()->GetPen();
    // The pen is swapped just for the base class's export and put back directly afterwards.
    SetPen(outlinePen);
    PEN_OBJECT::ExportDesktop(polyline, areaLabels);
    SetPen(ownPen);

    if (kind_ == KindArea) {
        area = std::make_unique<VNF_AREA_OBJECT>();
        RecordToArea(*area, definition_);
        area->areaId = areaId_;
        // The flags tell which labels are in areaLabels, so this has to follow the export call
        // that is handed that map.
        area->label3Index = areaLabels.count(NameLabel) ? 1 : 0;
        area->label2Index = areaLabels.count(SizeLabel) ? 1 : 0;
        area->subAreaIds.items.assign(subAreaIds_.begin(), subAreaIds_.end());
        if (symbol)
            *symbol = desktopSymbol_;
    }
    // The sides carry shifted pens from here until ShiftPensForward below, so nothing in between
    // may return early.
    ShiftPensBack();
    for (std::size_t i = 0; i < sides_.size(); ++i) {
        DesktopLabelMap labels;
        sides_[i]->ExportDesktop(record->vertices.items.emplace_back(), labels);
        // The text changes its key from the side's label id to the side's position, which is what
        // the import looks up. A side without text leaves no entry.
        const auto found = labels.find(AREA_SEGMENT::DimensionLabel);
        if (found != labels.end())
            sideLabels[static_cast<std::int32_t>(i)] = found->second;
    }
    ShiftPensForward();
    return record;
}
