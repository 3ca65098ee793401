// A document around areas for tests: the shell, the document's store, the
// settings record, and a label that records its text.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "document/ObjectHolder.h"
#include "document/SketchSettings.h"
#include "objects/AreaContainer.h"
#include "objects/LabelLink.h"
#include "objects/LabelText.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "shell/BitmapSurface.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

class AreaTestScreen : public WORLDSCREEN {
public:
    AreaTestScreen() { SetSurface(&target_); }

    std::vector<std::vector<POINT>> polygons;
    std::vector<BrushStyle> brushes;
    std::vector<std::vector<POINT>> lines;
    std::vector<PenStyle> pens;

protected:
    bool DrawLine(const POINT ends[2], const PenStyle& pen) override
    {
        pens.push_back(pen);
        lines.push_back({ends[0], ends[1]});
        return true;
    }
    bool DrawPolyline(const std::vector<POINT>& points, const PenStyle& pen) override
    {
        pens.push_back(pen);
        lines.push_back(points);
        return true;
    }
    bool DrawRectangle(const ScreenRect&, const PenStyle&, const BrushStyle&) override { return true; }
    bool DrawEllipse(const ScreenRect&, const PenStyle&, const BrushStyle&) override { return true; }
    bool DrawPolygon(const std::vector<POINT>& points, const PenStyle&, const BrushStyle& brush) override
    {
        brushes.push_back(brush);
        polygons.push_back(points);
        return true;
    }
    bool MeasureTextWithFont(SIZE& out, const std::u16string& text, const FontRecord&) override
    {
        out = {static_cast<LONG>(text.size()) * 10, 10};
        return true;
    }
    bool GetFont(FontRecord&) override { return false; }

private:
    BitmapSurface target_{240, 320, RGB(255, 255, 255)};
};

class AreaTestLabel : public FONT_OBJECT, public LabelLink, public LabelText {
public:
    AreaTestLabel() { SetTypeCode(ObjectType::Label); }

    void SetOwner(OBJ_TEXTINFO*, std::int32_t ordinal) override { ordinal_ = ordinal; }
    void SetKind(std::int32_t kind) override { kind_ = kind; }
    void AssignLabel(const LabelLink& other) override
    {
        const auto& label = dynamic_cast<const AreaTestLabel&>(other);
        kind_ = label.kind_;
        text = label.text;
    }
    LLIST Save() override
    {
        LLIST records = PackLabelHead(ordinal_, kind_);
        records.Concat(FONT_OBJECT::Save());
        records.Concat(PackText(text, anchor, {}));
        return records;
    }
    std::int32_t Load(LLIST records) override
    {
        FONT_OBJECT::Load(records);
        UnpackLabelHead(records, ordinal_, kind_);
        UnpackText(records, text, anchor);
        return 0;
    }
    void ApplyDefaultStyle() override {}
    void Draw() override {}
    void ExtendBounds(WorldRect&) override {}
    void GetBounds(WorldRect& rect) override { rect = {anchor.y + 1.0, anchor.x, anchor.y, anchor.x + 1.0}; }

    void SetMeasureText(double value) override
    {
        text = u"#";
        measure = value;
    }
    void SetLabelText(const std::u16string& value) override { text = value; }
    void PlaceAlongSegment(Point2D p, Point2D q) override { anchor = {(p.x + q.x) / 2, (p.y + q.y) / 2}; }
    void PlaceAlongArc(const ArcRecord& arc) override { PlaceAlongSegment(arc.start, arc.end); }
    void CentreInRect(const WorldRect& r) override { anchor = {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    void SetOwnerColour(bool, std::uint8_t, std::uint8_t, std::uint8_t) override {}
    Point2D GetAnchor() const override { return anchor; }
    void SetAnchor(Point2D value) override { anchor = value; }

    std::u16string text;
    double measure = 0.0;
    Point2D anchor;

private:
    std::int32_t ordinal_ = 0;
    std::int32_t kind_ = 0;
};

// The document's real store, making the recording label for labels.
class AreaTestStore : public OBJECT_HOLDER {
protected:
    SELECTABLE_OBJECT* MakeObject(std::int32_t typeCode) override
    {
        if (typeCode == ObjectType::Label)
            return new AreaTestLabel;
        return OBJECT_HOLDER::MakeObject(typeCode);
    }
};

struct AreaWorld {
    AreaWorld()
    {
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, nullptr, &component, &members);
        settings.decimalPlaces = 2;
        settings.fillFactor = 0.88f;
        // A letter page at scale 10 fills the view.
        screen.pages[1] = {10, 110, 0, 0, 85};
        screen.ZoomToFrame();
    }

    AREA_CONTAINER& NewArea()
    {
        return *static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, 1, nullptr)->GetObject());
    }

    USERINTERFACE ui;
    AreaTestScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    AreaTestStore store;
};
