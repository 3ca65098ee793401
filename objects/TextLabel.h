// A label: a text that belongs to another drawing object, its owner, and
// shows one of the owner's measures or its name. Before it draws, it asks
// its owner to bring its text and place up to date; the owner sets them
// with the operations here.
#pragma once

#include <cstdint>
#include <string>

#include "objects/LabelLink.h"
#include "objects/TextContainer.h"

class OBJ_TEXTINFO;

class TEXT_INFO : public TEXT_CONTAINER, public LabelLink {
public:
    TEXT_INFO();
    ~TEXT_INFO() override;

    void Attach(ComponentBlock* component, WorldMembers* world) override;
    // Record 20 (ordinal and kind) first, so that the owner finds each
    // label's records, then the text's records.
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;
    // Chooses the suffix for the unit; the label's own unit code stays.
    std::int32_t SetUnit(std::int32_t unit) override;
    // Only on the current page: refreshed by the owner, then drawn, in the
    // owner's colour when asked.
    void Draw() override;
    // As a free text's, with the kind of an object's label.
    std::int32_t ExportDesktopText(VNF_TEXT_OBJECT& record) override;

    // Ordinal, kind, suffix, owner colour and the text's values; not the owner.
    virtual void AssignLabel(const TEXT_INFO& other);

    // The owner's side. A null owner cuts the label loose: it then draws
    // its stored text unchanged.
    void SetOwner(OBJ_TEXTINFO* owner, std::int32_t ordinal) override;
    void SetKind(std::int32_t kind) override { kind_ = kind; }
    void AssignLabel(const LabelLink& other) override;
    void GetOwner(OBJ_TEXTINFO*& owner, std::int32_t& ordinal) const;
    std::int32_t GetKind() const { return kind_; }
    const char16_t* GetSuffix() const { return suffix_.c_str(); }
    void SetLabelText(const char16_t* text);
    // The measure as the settings format it, then the suffix.
    void SetMeasureText(double value);
    void SetOwnerColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool use);
    bool UsesOwnerColour() const { return useOwnerColour_; }
    void TakeOwnerPage();
    void SetEscapement(std::int32_t escapement) { GetFont()->escapement = escapement; }

    // Moves the label so that the middle of its text box lies on the point.
    void CentreOn(Point2D p);
    void CentreInRect(const WorldRect& r);
    // Turns the label parallel to the segment, never reading right to left
    // or downwards, and hangs it under the segment's midpoint.
    void PlaceAlongSegment(Point2D p, Point2D q);
    // The same along the arc's chord, under the arc's midpoint.
    void PlaceAlongArc(ArcRecord arc);

private:
    void PlaceAlong(Point2D p, Point2D q, Point2D middle);

    OBJ_TEXTINFO* owner_ = nullptr;
    std::int32_t ordinal_ = 0;
    std::int32_t kind_ = 0;
    std::u16string suffix_;
    bool useOwnerColour_ = false;
    std::uint8_t ownerColour_[3] = {0, 0, 0};
};
