// What an area shows besides its sides: the fill, the marks while it is
// drawn, the size and name labels and the per-device display attributes.
#include <cmath>

#include "data/AreaCodeConversions.h"
#include "data/AreaDefineTable.h"
#include "data/SketchSettings.h"
#include "geometry/Angles.h"
#include "geometry/MeasureText.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/StringConversions.h"
#include "objects/AreaContainer.h"
#include "objects/AreaStoreServices.h"
#include "objects/TextLabel.h"
#include "styles/Unicode2D.h"
#include "platform/strings.h"
#include "shell/UserInterface.h"
#include "shell/ObjectStoreServices.h"
#include "shell/WorldScreen.h"

namespace {

// Moves one colour channel towards white by the fraction k: 0 leaves it alone and 1 gives 255.
// With c = 55 and k = 0.5 the gap of 200 is halved, giving 155. k has to stay within 0 to 1, or
// the result leaves the byte range.
std::uint8_t Lighten(std::uint8_t c, double k)
{
    return static_cast<std::uint8_t>(c + RoundHalfAway((255 - c) * k));
}

BrushStyle LightenedBrush(std::uint8_t red, std::uint8_t green, std::uint8_t blue, double k)
{
    BrushStyle brush;
    brush.red = Lighten(red, k);
    brush.green = Lighten(green, k);
    brush.blue = Lighten(blue, k);
    brush.filled = 1;
    return brush;
}

const char16_t* UnitText(std::int32_t unit)
{
    // The metric test comes first, unit 2 gets no suffix, and whatever remains is shown as square
    // feet.
    if (IsMetricUnit(unit))
        return u"m\u00b2";
    if (unit == 2)
        return u"";
    return u"ft\u00b2";
}

// True when the pen shares an x or a y with the vertex. Differences are rounded to 7 decimals
// first, so a gap of 0.00000004 left by arithmetic still counts as aligned.
bool Aligned(Point2D v, Point2D pen)
{
    return RoundToDecimals(v.x - pen.x, 7) == 0.0 || RoundToDecimals(v.y - pen.y, 7) == 0.0;
}

} // namespace

// Each stock pen is fetched first and then has one colour channel raised, because fetching fills
// the whole pen. Without a screen the styles keep their previous values.
void AREA_SHAPE_OBJECT::InitDrawingStyles()
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    screen->MakeStockPen(closeGuidePen_, StockPen::BlackDashed);
    closeGuidePen_.red = 255;
    screen->MakeStockPen(alignmentGuidePen_, StockPen::BlackDashed);
    alignmentGuidePen_.blue = 255;
    screen->MakeStockPen(openEndPen_, StockPen::Invisible);
    markerHalfSize_ = 3;
    markerPen_ = PenStyle{};
    markerBrush_ = BrushStyle{};
    markerBrush_.filled = 1;
    arrowLength_ = 3.0;
    arrowWidth_ = 2.0;
    arrowPen_ = PenStyle{};
    arrowPen_.red = 255;
    arrowBrush_ = BrushStyle{};
    arrowBrush_.red = 255;
    arrowBrush_.filled = 1;
    fillPen_ = PenStyle{};
    fillPen_.style = PenStyle::Invisible;
}

// Settles a pending size change, then shows one of three things: the fill of a closed outline, the
// marks of one still being drawn, or a finished open outline with its last side hidden. The
// recompute comes before the screen check, so the size is brought up to date even when nothing can
// be drawn.
void AREA_SHAPE_OBJECT::Draw()
{
    if (changed_) {
        // Cleared before the recompute, so a change reported while RecomputeArea runs is not wiped
        // here.
        changed_ = false;
        RecomputeArea(false);
    }
    if (!Screen())
        return;
    // The last side of an open outline ends at the pen, so once drawing is finished it is given
    // the invisible pen and loses its labels.
    if (state_ == StateFinished && !IsClosed()) {
        if (AREA_SEGMENT* last = LastSide()) {
            last->SetPen(openEndPen_);
            last->HideLabels();
        }
        return;
    }
    if (IsClosed())
        DrawFill();
    else if (state_ == StateDrawing)
        DrawMarks();
}

void AREA_SHAPE_OBJECT::DrawFill()
{
    fillPoints_.clear();
    outline_.ToPolyline(fillPoints_);
    const SKETCH_SETTINGS* settings = Settings();
    const bool area = kind_ != KindPolyline && settings;
    // Dimming covers part of what fillFactor leaves before white: a factor of 0.6 with a
    // dimAmount_ of 0.5 gives 0.6 + 0.4 * 0.5 = 0.8. The 0.0 without settings is not used, since
    // both branches that read k need settings.
    const double k = settings ? settings->fillFactor + (1.0 - settings->fillFactor) * dimAmount_ : 0.0;
    BrushStyle brush;
    // The colour sources are tried in order: the per-device override, the definition's line pen,
    // then the object's own brush. A bare polyline goes straight to its own brush.
    if (area && settings->perDeviceAreaDisplay && settings->shadeFills && displayOverride_.enabled) {
        const PenStyle& pen = displayOverride_.pen;
        brush = LightenedBrush(pen.red, pen.green, pen.blue, k);
    } else if (area && settings->autoShadeArea) {
        const PenStyle& pen = definition_.linePen;
        brush = LightenedBrush(pen.red, pen.green, pen.blue, k);
    } else {
        const BrushStyle& own = *GetBrush();
        if (GetPen()->style == PenStyle::Invisible && own.filled == 0)
            return;
        brush = own;
        // Values of filled from 1000 up ask for a lightened fill. LightenedBrush sets filled to 1,
        // so the large value is not passed on to the screen.
        if (own.filled >= 1000)
            brush = LightenedBrush(own.red, own.green, own.blue, 0.7 + 0.3 * dimAmount_);
    }
    Screen()->DrawWorldPolygon(fillPoints_, fillPen_, brush);
}

void AREA_SHAPE_OBJECT::CollectAlignedVertices(const AREA_SHAPE_OBJECT& shape, Point2D pen,
                                               std::vector<Point2D>& out) const
{
    // Starts at 1 because DrawGuides tests the first vertex of the shape being drawn itself and
    // gives it the closing guide's pen.
    for (std::size_t k = 1; k < shape.sides_.size(); ++k) {
        const Point2D v = *shape.sides_[k]->Vertex();
        if (Aligned(v, pen))
            out.push_back(v);
    }
}

// Draws a line from the pen to each aligned vertex found, in this shape once it has more than two
// sides and in other areas on the same page or on every page. The points are gathered in
// guidePoints_ first and drawn together at the end.
void AREA_SHAPE_OBJECT::DrawGuides(Point2D pen)
{
    WORLDSCREEN* screen = Screen();
    guidePoints_.clear();
    if (sides_.size() > 2) {
        const Point2D first = *sides_.front()->Vertex();
        if (Aligned(first, pen))
            screen->DrawWorldLine({first, pen}, closeGuidePen_);
        CollectAlignedVertices(*this, pen, guidePoints_);
    }
    if (AreaStoreServices* store = AreaStore()) {
        LLIST areas;
        store->ListAreas(areas);
        for (void* item = areas.First(); item; item = areas.Next()) {
            const AREA_SHAPE_OBJECT& other = static_cast<AREA_CONTAINER*>(item)->Member();
            if (&other == this || (other.GetPage() != GetPage() && other.GetPage() != EveryPage))
                continue;
            CollectAlignedVertices(other, pen, guidePoints_);
        }
    }
    for (const Point2D v : guidePoints_)
        screen->DrawWorldLine({pen, v}, alignmentGuidePen_);
}

// Draws a triangle with its tip at the pen, pointing away from the last side's vertex. The
// direction comes from those two points alone, so an arc is treated by its chord. Needs at least
// one side, which DrawMarks checks before calling.
void AREA_SHAPE_OBJECT::DrawArrowhead()
{
    const AREA_SEGMENT* last = LastSide();
    const Point2D a = *last->Vertex();
    const Point2D p = outline_.StartPoint();
    const double distance = Distance(a, p);
    // With both points in one place there is no direction to draw along.
    if (distance == 0.0)
        return;
    // Capped so that on a very short side the head does not reach back past the vertex.
    const double length = std::min(arrowLength_, distance);
    const double angle = DirectionAngle(p, a);
    // q1 lies back along the side by the length and half a width to one side; q2 is a full width
    // across from it. With p at (0, 0), angle 0, length 3 and width 2, they are (3, -1) and (3,
    // 1).
    const Point2D q1{p.x + std::cos(angle - ANGLE_90) * arrowWidth_ / 2.0 + std::cos(angle) * length,
                     p.y + std::sin(angle - ANGLE_90) * arrowWidth_ / 2.0 + std::sin(angle) * length};
    const Point2D q2{q1.x + std::cos(angle + ANGLE_90) * arrowWidth_, q1.y + std::sin(angle + ANGLE_90) * arrowWidth_};
    arrowPoints_.assign({p, q1, q2, p});
    Screen()->DrawWorldPolygon(arrowPoints_, arrowPen_, arrowBrush_);
}

void AREA_SHAPE_OBJECT::DrawMarks()
{
    const SKETCH_SETTINGS* settings = Settings();
    // Guides come before the check for sides, so the pen can be lined up with other areas before
    // the first side exists.
    if (settings && settings->showAlignment)
        DrawGuides(outline_.StartPoint());
    if (sides_.empty())
        return;
    WORLDSCREEN* screen = Screen();
    screen->DrawDot(*sides_.front()->Vertex(), markerPen_, markerBrush_, markerHalfSize_);
    DrawArrowhead();
}

// Labels.

void AREA_SHAPE_OBJECT::ApplyLabelColour(std::int32_t kind)
{
    auto* label = dynamic_cast<TEXT_INFO*>(FindLabel(kind));
    if (!label)
        return;
    const SKETCH_SETTINGS* settings = Settings();
    if (definition_.labelsLineColour && settings && settings->perDeviceAreaDisplay) {
        const PenStyle& pen = displayOverride_.pen;
        label->SetOwnerColour(pen.red, pen.green, pen.blue, true);
    } else {
        // The false flag withdraws an owner colour set earlier, so the label follows a change of
        // settings or definition.
        label->SetOwnerColour(0, 0, 0, false);
    }
}

void AREA_SHAPE_OBJECT::UpdateSizeLabel(TEXT_INFO& label)
{
    // A crossing outline has no size: showing its zero would pass for one.
    if (!HasSize()) {
        label.SetLabelText(u"");
    } else {
        SKETCH_SETTINGS* settings = Members() ? Members()->settings : nullptr;
        const double size = GetNetAreaSize();
        const std::u16string text = settings ? settings->FormatMeasureText(size) : FormatMeasure(size, 2, false);
        label.SetLabelText((text + UnitText(GetUnit())).c_str());
    }
    // Placement is a one-time request: the flag is dropped here, so later size updates change the
    // text without centring the label again.
    if (placeSizeLabel_) {
        placeSizeLabel_ = false;
        WorldRect bounds;
        GetBounds(bounds);
        label.CentreInRect(bounds);
    }
}

void AREA_SHAPE_OBJECT::UpdateNameLabel(TEXT_INFO& label)
{
    if (!placeNameLabel_)
        return;
    placeNameLabel_ = false;
    WorldRect bounds;
    GetBounds(bounds);
    label.CentreInRect(bounds);
    // Above the size label by its own height.
    auto* size = dynamic_cast<TEXT_INFO*>(FindLabel(SizeLabel));
    // The x from centring is kept and only y changes: a size label at y = 10 and a name label 4
    // high put the name at y = 14. A size label on another page is ignored and the name stays
    // centred.
    if (size && size->GetPage() == GetPage()) {
        WorldRect own;
        label.GetBounds(own);
        const Point2D anchor = label.GetTextObject()->GetPosition();
        label.GetTextObject()->SetPosition(
            {anchor.x, size->GetTextObject()->GetPosition().y + std::fabs(own.top - own.bottom)});
    }
}

// The colour is refreshed on each call for a visible label, but text and placement only when
// labelsDirty_ is set. Both labels share that flag and the first update clears it, so RefreshLabel
// sets it again for each kind.
std::int32_t AREA_SHAPE_OBJECT::UpdateLabel(std::int32_t, std::int32_t kind)
{
    auto* label = dynamic_cast<TEXT_INFO*>(FindLabel(kind));
    if (!label || label->GetPage() == HiddenPage)
        return 0;
    ApplyLabelColour(kind);
    if (!labelsDirty_)
        return 0;
    labelsDirty_ = false;
    if (kind == SizeLabel) {
        UpdateSizeLabel(*label);
    } else if (kind == NameLabel) {
        UpdateNameLabel(*label);
        ApplyLabelColour(kind);
    }
    return 0;
}

void AREA_SHAPE_OBJECT::RefreshLabel(std::int32_t kind)
{
    SELECTABLE_OBJECT* label = FindLabel(kind);
    if (!label || !label->IsOnCurrentPage())
        return;
    labelsDirty_ = true;
    UpdateLabel(LabelIndexOf(kind), kind);
}

void AREA_SHAPE_OBJECT::RefreshAreaLabels()
{
    RefreshLabel(SizeLabel);
    RefreshLabel(NameLabel);
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
}

// Looks up the display override by area code, starting from disabled so that nothing remains from
// a previous definition. An entry already in the map wins; otherwise, with per-device display on,
// a new one is stored under the code and saved.
void AREA_SHAPE_OBJECT::ApplyAreaAttributes()
{
    displayOverride_.enabled = 0;
    AreaAttributeMap* map = Members() ? Members()->areaAttributes : nullptr;
    if (!map || (container_ && container_->IsPolyline()))
        return;
    std::string code;
    ConvertToNarrow(DefinitionText(definition_.code), code);
    if (const DifferenceStore* entry = map->Find(code)) {
        displayOverride_.Assign(*entry);
        return;
    }
    const SKETCH_SETTINGS* settings = Settings();
    if (!settings || !settings->perDeviceAreaDisplay)
        return;
    DifferenceStore entry;
    entry.pen = definition_.linePen;
    // The entry is shared by areas with this code, so the definition table's pen is preferred to
    // this area's own, which serves when the table lacks the code.
    if (AREADEFINETABLE* table = Members()->areaDefinitions) {
        if (const VNFILE_DAT_MEMBER* member = table->FindCode(DefinitionText(definition_.code))) {
            AreaDefinition fromTable{};
            AreaCodeToRecord(*member, fromTable);
            entry.pen = fromTable.linePen;
        }
    }
    (*map)[code] = entry;
    map->Save();
}

namespace {

// |value| as "%f" prints it, without trailing zeros.
std::u16string OffsetText(double value)
{
    std::u16string text = FormatText(u"%f", std::fabs(value));
    TrimTrailingZeros(text);
    return text;
}

} // namespace

// Describes the pen's position relative to the first vertex, with the x offset in one text and the
// y offset in the other. Nothing is added for a closed outline, with alignment display off, or
// with two sides or fewer.
void AREA_SHAPE_OBJECT::BuildSideText(MULTIFONT_UNICODE2D& horizontal, MULTIFONT_UNICODE2D& vertical)
{
    const SKETCH_SETTINGS* settings = Settings();
    WORLDSCREEN* screen = Screen();
    if (IsClosed() || !settings || !settings->showAlignment || sides_.size() <= 2 || !screen)
        return;
    const Point2D first = *sides_.front()->Vertex();
    const Point2D pen = outline_.StartPoint();
    const std::int32_t height = UserInterface() ? UserInterface()->GetTextSize() : 0;
    FontRecord numbers;
    screen->MakeStockFont(numbers, StockFont::Red);
    numbers.height = height;
    FontRecord arrows;
    screen->MakeStockFont(arrows, StockFont::Symbol);
    arrows.height = height;
    // Compared at the displayed precision and before any unit conversion, so offsets too small to
    // show become the @POB mark.
    if (PointsEqual(first, pen, settings->decimalPlaces)) {
        vertical.AppendText(&numbers, u"@POB");
        return;
    }
    double dx = pen.x - first.x;
    double dy = pen.y - first.y;
    if (GetUnit() == UNIT_FEET_SHOWN_AS_METRES) {
        dx = FeetToMetres(dx);
        dy = FeetToMetres(dy);
    }
    // The letter in the symbol font carries the sign, which OffsetText drops: dx = -12.5 gives "b"
    // followed by 12.5. A zero offset adds nothing.
    if (dx != 0.0) {
        horizontal.AppendText(&arrows, dx > 0.0 ? u"a" : u"b");
        horizontal.AppendText(&numbers, OffsetText(dx));
    }
    if (dy != 0.0) {
        vertical.AppendText(&arrows, dy > 0.0 ? u"d" : u"c");
        vertical.AppendText(&numbers, OffsetText(dy));
    }
}
