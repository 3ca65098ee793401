/*
 * Places, measures, draws and converts a text whose box is worked out on demand from its anchor,
 * font and string. The display font gives a size, the size a diagonal turned by the escapement,
 * and the diagonals give corners, centre, bounds and hits. Moves run the other way: the handle and
 * the desktop imports name a middle point, from which the anchor is derived. Measuring needs a
 * screen; without one the size is zero and the box shrinks to the anchor.
 */
#include "objects/TextContainer.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <numbers>

#include "data/SketchSettings.h"
#include "formats/DesktopEntity.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopText.h"
#include "geometry/Intersect2d.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/RecordPack.h"
#include "platform/strings.h"
#include "shell/WorldScreen.h"

namespace {

// The face up to its terminator, never past the field.
std::u16string FaceName(const FontRecord& font)
{
    const char16_t* end = std::find(std::begin(font.faceName), std::end(font.faceName), u'\0');
    return std::u16string(std::begin(font.faceName), end);
}

} // namespace

double EscapementAngle(std::int32_t escapement)
{
    // Escapement counts tenths of a degree, and the integer division drops the odd tenths: 455
    // gives 45 degrees, about 0.785 radians.
    return std::numbers::pi / 180.0 * static_cast<double>(escapement / 10);
}

TEXT_SELECTION_POINT::TEXT_SELECTION_POINT(TEXT_CONTAINER* text) : text_(text)
{
    // The default base constructor has given the handle its own buffer, which GetPoint relies on.
    SetOwner(text);
    SetIndex(0);
}

Point2D* TEXT_SELECTION_POINT::GetPoint(Point2D& out) const
{
    // The centre shifts with the string, the font and the anchor, none of which tell the handle,
    // so it is worked out anew at each call and the buffer refreshed.
    Point2D* point = GetStorage();
    text_->GetCentre(*point);
    out = *point;
    return &out;
}

void TEXT_SELECTION_POINT::SetPoint(const Point2D& point)
{
    // The base call stores the point and notifies the owner first, so HandleMoved runs while the
    // text is still in its old place.
    SELECTION_POINT::SetPoint(point);
    text_->MoveCentreTo(&point);
}

TEXT_CONTAINER::TEXT_CONTAINER()
{
    markerPen.style = PenStyle::Invisible;
    markerBrush.SetColour(RGB(255, 0, 255));
    markerBrush.filled = 1;
    SetTypeCode(ObjectType::Text);
}

TEXT_CONTAINER::~TEXT_CONTAINER() = default;

void TEXT_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    FONT_OBJECT::Attach(component, world);
    WORLDSCREEN* screen = Screen();
    if (screen) {
        Point2D centre;
        screen->GetViewCenter(centre);
        // The view's centre becomes the anchor, a corner of the box, not its middle.
        textObject.SetPosition(centre);
    }
    AddHandle(new TEXT_SELECTION_POINT(this));
    if (screen) {
        BrushStyle brush;
        SetHandleBrush(screen->MakeStockBrush(brush, StockBrush::Cyan));
        screen->MakeStockPen(framePen, StockPen::Black);
        screen->MakeStockBrush(frameBrush, StockBrush::Hollow);
    }
}

void TEXT_CONTAINER::ApplyDefaultStyle()
{
    if (const SKETCH_SETTINGS* settings = Settings())
        SetFont(settings->textFont);
}

const FontRecord* TEXT_CONTAINER::GetDisplayFont()
{
    // The changes below go to a copy, so the font that is saved stays as it was. The pointer
    // returned is to this member, which the next call overwrites.
    displayFont = *GetFont();
    WORLDSCREEN* screen = Screen();
    const SKETCH_SETTINGS* settings = Settings();
    if (screen && settings) {
        // Stays negative when the renderer cannot convert: no clamp then.
        std::int32_t points = -1;
        screen->PixelsToPoints(points, displayFont.height);
        // With a minimum of 8, a text that converts to 5 points gets the pixel height of 8 points,
        // while one of 12 keeps its own. The limit to INT32_MAX keeps the cast below in range.
        if (points >= 0 && points < settings->minTextDisplaySize) {
            const std::uint32_t minimum = std::min<std::uint32_t>(RoundToUnsigned(settings->minTextDisplaySize), INT32_MAX);
            screen->PointsToPixels(displayFont.height, static_cast<std::int32_t>(minimum));
        }
    }
    // The scaling follows the minimum and cuts toward zero: a height of 20 becomes 6.
    if (settings && IsMetricUnit(settings->currentUnit))
        displayFont.height = static_cast<std::int32_t>(displayFont.height * METRES_PER_FOOT);
    return &displayFont;
}

WorldSize TEXT_CONTAINER::MeasureIn(const FontRecord& font) const
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return {};
    const TextMeasureState state = screen->MeasureState();
    const std::u16string& text = textObject.GetText();
    // The last measurement is reused until the string, the font or the screen's measuring state
    // differs. A failed measurement is kept as zero size in the same way. There is one entry, so
    // measuring in the object's own font displaces that of the display font.
    if (!measure_.valid || measure_.state != state || measure_.font != font || measure_.text != text) {
        WorldSize size;
        if (!screen->MeasureWorldText(size, text, font))
            size = {};
        measure_ = {text, font, state, size.w, size.h, true};
    }
    return {measure_.w, measure_.h};
}

SegmentRecord TEXT_CONTAINER::BoxDiagonal(const WorldSize& size) const
{
    const Point2D anchor = textObject.GetPosition();
    // World y grows upwards, so the box hangs below its anchor: (10,20) with size 6 by 2 ends at
    // (16,18) before the turn.
    SegmentRecord diagonal{anchor, {anchor.x + size.w, anchor.y - size.h}};
    ::RotateAbout(diagonal, EscapementAngle(GetFont()->escapement));
    return diagonal;
}

void TEXT_CONTAINER::GetTextBox(SegmentRecord& out)
{
    out = BoxDiagonal(MeasureIn(*GetDisplayFont()));
}

void TEXT_CONTAINER::MoveBoxMiddleTo(Point2D p)
{
    SegmentRecord box;
    GetTextBox(box);
    const Point2D middle = Midpoint(box.start, box.end);
    const Point2D anchor = textObject.GetPosition();
    // Shifting the anchor by the gap between the two middles is enough, since a move changes
    // neither size nor angle.
    textObject.SetPosition({anchor.x + (p.x - middle.x), anchor.y + (p.y - middle.y)});
}

void TEXT_CONTAINER::GetTextEdges(SegmentRecord& d1, SegmentRecord& d2)
{
    const WorldSize size = MeasureIn(*GetDisplayFont());
    const Point2D anchor = textObject.GetPosition();
    d1 = BoxDiagonal(size);
    // The second diagonal runs from lower left to upper right, and is turned about the anchor to
    // match the first.
    d2 = {{anchor.x, anchor.y - size.h}, {anchor.x + size.w, anchor.y}};
    RotateSegmentAbout(d2, EscapementAngle(GetFont()->escapement), anchor);
}

std::array<Point2D, 4> TEXT_CONTAINER::Corners()
{
    SegmentRecord d1;
    SegmentRecord d2;
    GetTextEdges(d1, d2);
    // The ends of the two diagonals alternate so that the points follow the outline; both ends of
    // one diagonal in a row would give a crossed figure. An unturned 6 by 2 box at (10,20) gives
    // (10,20), (16,20), (16,18), (10,18).
    return {d1.start, d2.end, d1.end, d2.start};
}

void TEXT_CONTAINER::GetCentre(Point2D& out)
{
    SegmentRecord box;
    GetTextBox(box);
    out = PolarPoint(box.start, DirectionAngle(box.start, box.end), Distance(box.start, box.end) / 2.0);
}

void TEXT_CONTAINER::MoveCentreTo(const Point2D* point)
{
    if (!point)
        return;
    SegmentRecord box;
    GetTextBox(box);
    // The reverse of GetCentre: half a diagonal back from the wanted centre, in the direction from
    // end to start, lies the anchor. For a 6 by 8 box that is a distance of 5.
    textObject.SetPosition(PolarPoint(*point, DirectionAngle(box.end, box.start), Distance(box.start, box.end) / 2.0));
}

void TEXT_CONTAINER::RemoveLastCharacter()
{
    std::u16string& text = textObject.GetText();
    if (!text.empty())
        text.pop_back();
}

void TEXT_CONTAINER::Draw()
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    // The marker stands in for the text altogether, and the bounds methods make the same choice so
    // that they match what is drawn.
    if (markerShown) {
        Point2D centre;
        GetCentre(centre);
        screen->DrawMarker(centre, markerPen, markerBrush, markerHalfSize);
        return;
    }
    // Called to refill displayFont; the colour override then touches only that copy and is gone at
    // the next refill.
    GetDisplayFont();
    if (shownColour)
        displayFont.SetColour(*shownColour);
    screen->DrawWorldText(textObject, displayFont);
}

void TEXT_CONTAINER::DrawHandles()
{
    WORLDSCREEN* screen = Screen();
    // GetSelectedHandles is empty off the current page, so no frame appears there even for a
    // selected text.
    if (!screen || !IsSelected() || GetSelectedHandles().Count() == 0)
        return;
    const std::array<Point2D, 4> corners = Corners();
    screen->DrawWorldQuad(corners.data(), framePen, frameBrush);
}

WorldRect TEXT_CONTAINER::MarkerRect(WORLDSCREEN& screen)
{
    Point2D centre;
    GetCentre(centre);
    WorldRect marker;
    return screen.MarkerWorldRect(marker, centre, markerHalfSize);
}

void TEXT_CONTAINER::GetBounds(WorldRect& rect)
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    // Without a screen the caller's rectangle stays as it was.
    rect = markerShown ? MarkerRect(*screen) : CornersBounds(Corners());
}

void TEXT_CONTAINER::ExtendBounds(WorldRect& rect)
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    if (markerShown) {
        ExtendRectByRect(rect, MarkerRect(*screen), 0.0);
        return;
    }
    // An empty text must not stretch the extents to its anchor. GetBounds makes no such exception
    // and answers with the corners.
    if (textObject.GetText().empty())
        return;
    for (const Point2D& corner : Corners())
        ExtendRectByPoint(rect, corner, 0.0);
}

SELECTION_POINT* TEXT_CONTAINER::HitTest(const Point2D* point, double* bestDistance)
{
    if (!point)
        return nullptr;
    const std::array<Point2D, 4> corners = Corners();
    Vec2d quad[4];
    for (std::size_t i = 0; i < corners.size(); ++i)
        quad[i] = {corners[i].x, corners[i].y};
    // The turned box itself is tested, not its upright bounds, and the incoming distance is not
    // used as a tolerance.
    if (!PointInPolygon(4, quad, {point->x, point->y}))
        return nullptr;
    if (bestDistance)
        *bestDistance = 0.0;
    LLIST handles = GetHandles();
    // The handle outlives this local list because it belongs to the object.
    return static_cast<SELECTION_POINT*>(handles.First());
}

bool TEXT_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    // The qualified call keeps to this class's test even if a derived class overrides HitTest.
    SELECTION_POINT* handle = TEXT_CONTAINER::HitTest(point, bestDistance);
    if (!handle)
        return false;
    out.AddTail(handle, 0);
    return true;
}

std::int32_t TEXT_CONTAINER::SetUnit(std::int32_t unit)
{
    const std::int32_t current = GetUnit();
    if (unit == current)
        return 0;
    const Point2D anchor = textObject.GetPosition();
    // Only the anchor is converted, as the size comes from the font. From unit 0, an x of 100 feet
    // becomes 30.48 metres, and going back to 0 restores 100. Changes to units 1 and 2 leave the
    // anchor's numbers alone.
    if (unit == UNIT_FEET_SHOWN_AS_METRES && current == 0)
        textObject.SetPosition({FeetToMetres(anchor.x), FeetToMetres(anchor.y)});
    else if (unit != 1 && unit != 2 && current == UNIT_FEET_SHOWN_AS_METRES)
        textObject.SetPosition({MetresToFeet(anchor.x), MetresToFeet(anchor.y)});
    return FONT_OBJECT::SetUnit(unit);
}

LLIST TEXT_CONTAINER::Save()
{
    LLIST records = FONT_OBJECT::Save();
    // The box in the object's own font, as the format has always held it.
    const WorldSize size = MeasureIn(*GetFont());
    LLIST text = PackText(textObject.GetText(), textObject.GetPosition(), WorldRect{0.0, 0.0, size.w, size.h});
    records.Concat(text);
    return records;
}

std::int32_t TEXT_CONTAINER::Load(LLIST records)
{
    FONT_OBJECT::Load(records);
    Point2D anchor = textObject.GetPosition();
    UnpackText(records, textObject.GetText(), anchor);
    textObject.SetPosition(anchor);
    // The font record keeps the height exactly. The box was measured in
    // whole pixels at the zoom of the save, so it decides only when the
    // font record gives no height.
    FontRecord* font = GetFont();
    if (font->height == 0) {
        const WorldRect box = UnpackTextBox(records);
        const WorldSize size{std::abs(box.top - box.bottom), std::abs(box.left - box.right)};
        if (WORLDSCREEN* screen = Screen(); screen && size.h > 0)
            screen->WorldToFontHeight(font->height, textObject.GetText(), size);
    }
    return 0;
}

void TEXT_CONTAINER::AssignText(const TEXT_CONTAINER& other)
{
    textObject.Assign(other.textObject);
    markerPen = other.markerPen;
    markerBrush = other.markerBrush;
    markerShown = other.markerShown;
    markerHalfSize = other.markerHalfSize;
    // The handle needs no copying: it asks this text for its centre and so follows the new string,
    // font and anchor.
    SetFont(*other.GetFont());
    AssignSelectable(other);
}

void TEXT_CONTAINER::ImportDesktopText(const VNF_TEXT_OBJECT& record)
{
    // The string comes first because the height conversion below uses it, and the final move
    // measures string and font together.
    textObject.SetText(AnsiToWide(record.text.text));

    const DesktopFont& source = record.font;
    FontRecord font;
    font.height = source.height;
    font.width = source.width;
    // A font that gives its angle only as orientation still turns the text.
    font.escapement = source.escapement != 0 ? source.escapement : source.orientation;
    font.weight = source.weight;
    font.italic = source.italic ? 1 : 0;
    font.underline = source.underline ? 1 : 0;
    font.strikeOut = source.strikeOut ? 1 : 0;
    font.charSet = source.charSet;
    font.outPrecision = source.outPrecision;
    font.quality = source.quality;
    font.pitchAndFamily = source.pitchAndFamily;
    // The file's field need not hold a terminator: the name is read only
    // up to the field's end and cut so that the record keeps one.
    font.SetFaceName(AnsiToWide(source.faceName.Text()).c_str());
    // The mask keeps the three colour bytes: 0x01FF8040 becomes 0xFF8040.
    font.SetColour(static_cast<COLORREF>(record.colour) & 0xFFFFFF);

    if (WORLDSCREEN* screen = Screen())
        screen->WorldToBaseFontHeight(font.height, textObject.GetText(), WorldSize{record.width, record.height});
    // Comes after the conversion so that the default height, when switched on, wins over the one
    // from the file.
    if (const SKETCH_SETTINGS* settings = Settings(); settings && settings->useDefaultTextHeight)
        font.height = settings->textFont.height;
    SetFont(font);

    reference = record.reference.text;
    const Point2D centre{record.x, record.y};
    // The record names the centre while the text keeps a corner, so this has to wait until the
    // font is set and the box has its final size.
    MoveCentreTo(&centre);
}

std::int32_t TEXT_CONTAINER::ExportDesktopText(VNF_TEXT_OBJECT& record)
{
    const FontRecord& font = *GetFont();
    record.text.text = WideToAnsi(textObject.GetText());

    DesktopFont& target = record.font;
    // Starts from an empty font, so nothing from the record's earlier use stays behind.
    target = DesktopFont{};
    target.height = font.height;
    target.width = font.width;
    target.escapement = font.escapement;
    // Both angle fields get the same value, so a reader of either one finds the turn.
    target.orientation = font.escapement;
    target.weight = font.weight;
    target.italic = font.italic;
    target.underline = font.underline;
    target.strikeOut = font.strikeOut;
    target.charSet = font.charSet;
    target.outPrecision = font.outPrecision;
    target.quality = font.quality;
    target.pitchAndFamily = font.pitchAndFamily;
    target.faceName.Set(WideToAnsi(FaceName(font)));

    // Red takes the lowest byte, the layout the import masks: red 10, green 20, blue 30 give
    // 1971210.
    record.colour = static_cast<std::int32_t>(font.red + font.green * 256 + font.blue * 65536);
    record.reference.text = reference;
    Point2D centre;
    GetCentre(centre);
    record.x = centre.x;
    record.y = centre.y;
    // Whole degrees only: an escapement of 455 is written as 45, while the font above keeps the
    // tenths.
    record.angle = static_cast<double>(font.escapement / 10);
    // Without a screen the record's height is left as the caller gave it.
    if (WORLDSCREEN* screen = Screen()) {
        WorldSize size;
        screen->FontHeightToWorld(size, textObject.GetText(), font);
        record.height = std::abs(size.h);
    }
    record.kind = VNF_TEXT_OBJECT::kFreeText;
    return 1;
}

void TEXT_CONTAINER::ImportDesktopEntity(const VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    const auto* text = entity.PayloadAs<VNF_OBJECT_TG_TEXT_OBJECT>();
    if (!text || entity.EntityType() != DesktopEntityType::kText)
        return;
    textObject.SetText(AnsiToWide(text->text));
    // Truncated to tenths; a damaged rotation beyond any angle is taken as 0.
    const double tenths = text->rotation * 10.0;
    // A rotation of 12.34 degrees becomes 123. The range is tested before the cast, which is
    // undefined for values that do not fit; a NaN fails the comparison and gives 0 too.
    GetFont()->escapement = std::abs(tenths) < 2147483647.0 ? static_cast<std::int32_t>(tenths) : 0;
    // Last, because the middle depends on the new string and angle.
    MoveBoxMiddleTo({text->x, text->y});
}
