/*
 * Keeps a label's text, turn and place in step with the object that owns it. Drawing starts here:
 * Draw calls the owner's UpdateLabel with the ordinal and kind, and the owner may answer through
 * the setters and placing methods, before the base class draws the result. Placing works on the
 * base's anchor and font escapement, so a label holds no position of its own beyond those. The
 * suffix picked by SetUnit reaches the text only at the next SetMeasureText.
 */
#include "objects/TextLabel.h"

#include <algorithm>
#include <numbers>

#include "data/SketchSettings.h"
#include "formats/DesktopText.h"
#include "geometry/Angles.h"
#include "geometry/ArcGeometry.h"
#include "geometry/MeasureText.h"
#include "geometry/PlaneGeometry.h"
#include "objects/RecordPack.h"
#include "objects/TextInfoObject.h"
#include "shell/WorldScreen.h"

TEXT_INFO::TEXT_INFO()
{
    BrushStyle grey;
    grey.SetColour(RGB(192, 192, 192));
    grey.filled = 1;
    SetMarkerFill(grey);
    SetMarkerHalfSize(3);
    SetTypeCode(ObjectType::Label);
}

TEXT_INFO::~TEXT_INFO()
{
    owner_ = nullptr;
    ordinal_ = 0;
}

void TEXT_INFO::Attach(ComponentBlock* component, WorldMembers* world)
{
    TEXT_CONTAINER::Attach(component, world);
    if (WORLDSCREEN* screen = Screen()) {
        BrushStyle brush;
        // Comes after the base Attach, which sets the handle styles and would otherwise replace
        // the green; without a screen the base's brush stays.
        SetHandleBrush(screen->MakeStockBrush(brush, StockBrush::Green));
    }
}

void TEXT_INFO::SetOwner(OBJ_TEXTINFO* owner, std::int32_t ordinal)
{
    owner_ = owner;
    ordinal_ = ordinal;
}

void TEXT_INFO::GetOwner(OBJ_TEXTINFO*& owner, std::int32_t& ordinal) const
{
    owner = owner_;
    ordinal = ordinal_;
}

void TEXT_INFO::AssignLabel(const TEXT_INFO& other)
{
    // The ordinal given by SetOwner is replaced by the source's, while owner_ stays, so Draw
    // passes the copied ordinal to this label's own owner.
    ordinal_ = other.ordinal_;
    kind_ = other.kind_;
    suffix_ = other.suffix_;
    useOwnerColour_ = other.useOwnerColour_;
    std::copy(std::begin(other.ownerColour_), std::end(other.ownerColour_), std::begin(ownerColour_));
    AssignText(other);
}

void TEXT_INFO::AssignLabel(const LabelLink& other)
{
    // A link that is not a TEXT_INFO leaves this label unchanged.
    if (const auto* label = dynamic_cast<const TEXT_INFO*>(&other))
        AssignLabel(*label);
}

void TEXT_INFO::SetLabelText(const char16_t* text)
{
    if (text)
        GetTextObject()->SetText(text);
}

void TEXT_INFO::SetMeasureText(double value)
{
    SKETCH_SETTINGS* settings = Members() ? Members()->settings : nullptr;
    const std::u16string text = settings ? settings->FormatMeasureText(value) : FormatMeasure(value, 1, false);
    GetTextObject()->SetText(text + suffix_);
}

void TEXT_INFO::SetOwnerColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool use)
{
    ownerColour_[0] = red;
    ownerColour_[1] = green;
    ownerColour_[2] = blue;
    useOwnerColour_ = use;
}

void TEXT_INFO::TakeOwnerPage()
{
    if (owner_)
        SetPage(owner_->GetPage());
}

std::int32_t TEXT_INFO::SetUnit(std::int32_t unit)
{
    if (unit == GetUnit())
        return 0;
    const SKETCH_SETTINGS* settings = Settings();
    // A current unit of 2 in the settings overrules the argument; otherwise units 1 to 3 have no
    // suffix and any other, such as 0, gets the foot mark.
    if (settings && settings->currentUnit == 2)
        suffix_.clear();
    else if (unit < 1 || unit > 3)
        suffix_ = u'\'';
    else
        suffix_.clear();
    return 0;
}

void TEXT_INFO::Draw()
{
    if (!IsOnCurrentPage())
        return;
    if (owner_)
        owner_->UpdateLabel(ordinal_, kind_);
    FontRecord* font = GetFont();
    // Copied after UpdateLabel, which may change the font, and before the owner's colour goes in.
    // Only the three colour bytes are put back, so the label's own colour is what gets saved.
    const FontRecord stored = *font;
    if (useOwnerColour_) {
        font->red = ownerColour_[0];
        font->green = ownerColour_[1];
        font->blue = ownerColour_[2];
    }
    TEXT_CONTAINER::Draw();
    font->red = stored.red;
    font->green = stored.green;
    font->blue = stored.blue;
}

LLIST TEXT_INFO::Save()
{
    LLIST records = PackLabelHead(ordinal_, kind_);
    LLIST text = TEXT_CONTAINER::Save();
    records.Concat(text);
    return records;
}

std::int32_t TEXT_INFO::Load(LLIST records)
{
    // Records without a label head leave the ordinal and kind as they were.
    if (FindRecord(records, RecordType::LabelHead))
        UnpackLabelHead(records, ordinal_, kind_);
    return TEXT_CONTAINER::Load(records);
}

std::int32_t TEXT_INFO::ExportDesktopText(VNF_TEXT_OBJECT& record)
{
    const std::int32_t result = TEXT_CONTAINER::ExportDesktopText(record);
    record.kind = VNF_TEXT_OBJECT::kLabel;
    return result;
}

void TEXT_INFO::CentreOn(Point2D p)
{
    MoveBoxMiddleTo(p);
}

void TEXT_INFO::CentreInRect(const WorldRect& r)
{
    // The mean of opposite edges does not depend on which is larger: top 8 and bottom 4 give 6, as
    // do 4 and 8.
    CentreOn({(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0});
}

void TEXT_INFO::PlaceAlongSegment(Point2D p, Point2D q)
{
    PlaceAlong(p, q, Midpoint(p, q));
}

void TEXT_INFO::PlaceAlongArc(ArcRecord arc)
{
    PlaceAlong(arc.start, arc.end, ArcMidpoint(arc));
}

void TEXT_INFO::PlaceAlong(Point2D p, Point2D q, Point2D middle)
{
    // Read left to right, or upwards: never from right to left or downwards.
    double reading = 0.0;
    switch (QuadrantCode(p, q)) {
    case 0: break;
    case 3:
    case 4:
    case 6:
    case 8: reading = DirectionAngle(q, p); break;
    default: reading = DirectionAngle(p, q); break;
    }
    FontRecord* font = GetFont();
    // Tenths of a degree with the fraction dropped: 30.27 degrees becomes 302. It must be set
    // before the box is moved, because the box's diagonal is turned by the escapement.
    font->escapement = static_cast<std::int32_t>(reading * 180.0 / std::numbers::pi * 10.0);

    MoveBoxMiddleTo(middle);
    // Without a renderer the size is (0, 0), and the shift below then leaves the anchor in place.
    const WorldSize size = MeasureIn(*GetDisplayFont());
    // Half the height towards the side below the reading direction: the
    // text hangs under the segment.
    GetTextObject()->SetPosition(PolarPoint(GetTextObject()->GetPosition(), reading - ANGLE_90, size.h / 2.0));
}
