// The free text of a sketch: a line of text at an anchor on a page, drawn
// in its font and colour and turned by the font's escapement, hit-tested
// and framed as a turned box, optionally shown as a small marker, stored as
// typed records and exchanged with the desktop text record. Labels and the
// typed-entry field are built on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "objects/FontObject.h"
#include "objects/SelectionPoint.h"
#include "shell/TextMeasureState.h"
#include "styles/Unicode2D.h"

class TEXT_CONTAINER;
class VNF_TEXT_OBJECT;
class VNF_OBJECT_TG_ENTITY_OBJECT;
struct WorldSize;
class WORLDSCREEN;

// The turn of a text for an escapement in tenths of a degree; the tenths
// are dropped.
double EscapementAngle(std::int32_t escapement);

// The one handle of a text: it sits on the text's centre, and moving it
// moves the text so that its centre follows.
class TEXT_SELECTION_POINT : public SELECTION_POINT {
public:
    explicit TEXT_SELECTION_POINT(TEXT_CONTAINER* text);

    Point2D* GetPoint(Point2D& out) const override;
    void SetPoint(const Point2D& point) override;

private:
    TEXT_CONTAINER* text_;
};

class TEXT_CONTAINER : public FONT_OBJECT {
public:
    TEXT_CONTAINER();
    ~TEXT_CONTAINER() override;

    // Starts at the middle of the view with its handle and frame styles.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    // Records 21 and 4, then the text box and text (records 5 and 3).
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;
    // Between feet (0) and metres (1) the anchor is converted.
    std::int32_t SetUnit(std::int32_t unit) override;
    void ApplyDefaultStyle() override;
    void Draw() override;
    void DrawHandles() override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    bool HasMarker() const override { return true; }
    bool IsMarkerShown() const override { return markerShown; }
    void ShowMarker() override { markerShown = true; }
    void HideMarker() override { markerShown = false; }
    // Inside the turned text box, also while the marker is shown.
    SELECTION_POINT* HitTest(const Point2D* point, double* bestDistance) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance) override;

    // Text, anchor, marker styles, font, page and unit; not the reference.
    virtual void AssignText(const TEXT_CONTAINER& other);
    // The diagonals of the text box: top-left to bottom-right and
    // bottom-left to top-right.
    virtual void GetTextEdges(SegmentRecord& d1, SegmentRecord& d2);
    // From the anchor to the bottom-right corner of the turned box.
    virtual void GetTextBox(SegmentRecord& out);
    // From a desktop TEXT entity: its middle lands on the entity's position.
    virtual void ImportDesktopEntity(const VNF_OBJECT_TG_ENTITY_OBJECT& entity);
    virtual void ImportDesktopText(const VNF_TEXT_OBJECT& record);
    virtual void ExportDesktopEntity(VNF_OBJECT_TG_ENTITY_OBJECT& /*entity*/) {}
    virtual std::int32_t ExportDesktopText(VNF_TEXT_OBJECT& record);

    dUNICODE2D* GetTextObject() { return &textObject; }
    const dUNICODE2D* GetTextObject() const { return &textObject; }
    void SetTextObject(dUNICODE2D text) { textObject.Assign(text); }
    void GetCentre(Point2D& out);
    void MoveCentreTo(const Point2D* point);
    // The font the text is drawn and measured in: never below the minimum
    // display size, scaled for metric sketches. Valid until the next call.
    const FontRecord* GetDisplayFont();
    // A colour the text is drawn in for a while in place of its own (the
    // red of a text being placed): shown only, never stored or copied.
    // None gives the text its own colour back.
    void ShowInColour(std::optional<COLORREF> colour) { shownColour = colour; }
    void AppendCharacter(char16_t c) { textObject.GetText().push_back(c); }
    void RemoveLastCharacter();

    const std::string& GetReference() const { return reference; }

protected:
    // The size of the text in world units in the font; (0, 0) without a
    // renderer or when the text does not show at the current zoom.
    WorldSize MeasureIn(const FontRecord& font) const;
    // From the anchor to the bottom-right corner of a box of that size,
    // turned by the escapement.
    SegmentRecord BoxDiagonal(const WorldSize& size) const;
    // Moves the anchor so that the middle of the box's diagonal lies on p.
    void MoveBoxMiddleTo(Point2D p);
    // The corners of the turned box in drawing order.
    std::array<Point2D, 4> Corners();
    void SetMarkerFill(const BrushStyle& brush) { markerBrush = brush; }
    void SetMarkerHalfSize(std::int32_t half) { markerHalfSize = half; }

private:
    // The world rectangle of the marker square at the current zoom.
    WorldRect MarkerRect(WORLDSCREEN& screen);

    // The last measure, kept while the text, the font and the renderer's
    // state stay as they were: a tap or a bound asks for it often.
    struct Measure {
        std::u16string text;
        FontRecord font;
        TextMeasureState state;
        double w = 0.0;
        double h = 0.0;
        bool valid = false;
    };

    dUNICODE2D textObject;
    PenStyle markerPen;
    BrushStyle markerBrush;
    bool markerShown = false;
    std::int32_t markerHalfSize = 2;
    PenStyle framePen;
    BrushStyle frameBrush;
    std::string reference = "0";
    FontRecord displayFont;
    std::optional<COLORREF> shownColour;
    mutable Measure measure_;
};
