// A document around areas for tests: the shell, a store that keeps areas
// and labels, the settings record, and a label that records its text.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "document/SketchSettings.h"
#include "objects/AreaContainer.h"
#include "objects/AreaStoreServices.h"
#include "objects/LabelLink.h"
#include "objects/ObjectStoreServices.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "objects/TextLabel.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"
#include "tests/shell/RecordingScreen.h"

// Records the styles of what it draws besides the points.
class AreaTestScreen : public RecordingScreen {
public:
    std::vector<BrushStyle> brushes;
    std::vector<PenStyle> pens;

    bool DrawLine(const POINT ends[2], const PenStyle& pen) override
    {
        pens.push_back(pen);
        return RecordingScreen::DrawLine(ends, pen);
    }
    bool DrawPolyline(const std::vector<POINT>& points, const PenStyle& pen) override
    {
        pens.push_back(pen);
        return RecordingScreen::DrawPolyline(points, pen);
    }
    bool DrawPolygon(const std::vector<POINT>& points, const PenStyle& pen, const BrushStyle& brush) override
    {
        brushes.push_back(brush);
        return RecordingScreen::DrawPolygon(points, pen, brush);
    }
};

class AreaTestStore : public ObjectStoreServices, public AreaStoreServices {
public:
    ~AreaTestStore() override
    {
        for (OBJECTSTUB* stub : stubs) {
            delete stub->GetObject();
            delete stub;
        }
    }

    std::int32_t GetCurrentPage() const override { return 1; }
    OBJECTSTUB* CreateObject(std::int32_t typeCode, std::int32_t page, const std::int32_t*) override
    {
        SELECTABLE_OBJECT* object = nullptr;
        if (typeCode == ObjectType::Label)
            object = new TEXT_INFO;
        else if (typeCode == ObjectType::Area)
            object = new AREA_CONTAINER;
        else
            return nullptr;
        auto* stub = new OBJECTSTUB;
        stub->SetObject(object);
        stubs.push_back(stub);
        object->Attach(component, members);
        object->SetPage(page);
        if (auto* area = dynamic_cast<AREA_CONTAINER*>(object))
            area->Member().AreaIdRef() = ++lastId;
        return stub;
    }
    LLIST SaveToRecords() override { return {}; }
    std::int32_t LoadFromRecords(LLIST) override { return 0; }
    void PurgeDeleted() override {}

    void ListAreas(LLIST& out) override
    {
        out.Clear();
        for (OBJECTSTUB* stub : stubs) {
            auto* area = dynamic_cast<AREA_CONTAINER*>(stub->GetObject());
            if (area && !area->IsPolyline() && !stub->IsDeleted())
                out.AddTail(area, 0);
        }
    }
    AREA_SHAPE_OBJECT* FindAreaById(std::int32_t id) override
    {
        for (OBJECTSTUB* stub : stubs) {
            auto* area = dynamic_cast<AREA_CONTAINER*>(stub->GetObject());
            if (area && area->Member().AreaIdRef() == id)
                return &area->Member();
        }
        return nullptr;
    }
    AREA_SHAPE_OBJECT* GetParentArea(const AREA_SHAPE_OBJECT* area) override
    {
        const auto it = parents.find(area);
        return it == parents.end() ? nullptr : it->second;
    }
    void SetParentArea(AREA_SHAPE_OBJECT* area, AREA_SHAPE_OBJECT* parent) override { parents[area] = parent; }
    void ClearParentArea(const AREA_SHAPE_OBJECT* area) override { parents.erase(area); }
    OBJECTSTUB* FindWrapper(const SELECTABLE_OBJECT* object) override
    {
        for (OBJECTSTUB* stub : stubs) {
            if (stub->GetObject() == object)
                return stub;
        }
        return nullptr;
    }

    ComponentBlock* component = nullptr;
    WorldMembers* members = nullptr;
    std::vector<OBJECTSTUB*> stubs;
    std::map<const AREA_SHAPE_OBJECT*, AREA_SHAPE_OBJECT*> parents;
    std::int32_t lastId = 0;
};

struct AreaWorld {
    AreaWorld()
    {
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        store.component = &component;
        store.members = &members;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        settings.decimalPlaces = 4;
        settings.stripTrailingZeros = 1;
        settings.fillFactor = 0.88f;
        // A letter page at scale 10 fills the view.
        screen.pages[1] = {10, 110, 0, 0, 85};
        screen.ZoomToFrame();
    }

    AREA_CONTAINER& NewArea()
    {
        return *static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, 1, nullptr)->GetObject());
    }

    // The text of a label of the object.
    static std::u16string LabelText(const OBJ_TEXTINFO& owner, std::int32_t kind)
    {
        const auto* label = dynamic_cast<const TEXT_INFO*>(owner.FindLabel(kind));
        return label ? label->GetTextObject()->GetText() : u"(none)";
    }

    USERINTERFACE ui;
    AreaTestScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    AreaTestStore store;
};
