// A document around the real object store for tests: the shell, the
// settings, a tool controller that records what it is handed, and a store
// whose factory adds a small probe object for the kinds whose classes the
// tests do not need.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/AreaDefinition.h"
#include "data/PageForms.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "shell/ToolController.h"
#include "shell/UserInterface.h"
#include "tests/shell/RecordingScreen.h"

// A tool controller that records what it is handed and asked; its editor
// depth and drawing location are set by the test. Base is the document's
// interface, or the program's controller where editors are given it.
template <class Base>
class RecordingControllerOf : public Base {
public:
    void Attach(ComponentBlock* components, WorldMembers* members) override
    {
        attachedTo = components;
        attachedMembers = members;
    }
    INT_STATE_MULTIFONTTEXT* GetStatusText() override { return statusText; }
    std::int32_t GetEditorDepth() override { return editorDepth; }
    void StackCommand(std::int32_t action) override { stackCommands.push_back(action); }
    std::int32_t ShowBusyNotice() override
    {
        ++busyNotices;
        return 0;
    }
    void CenterLocation() override { ++centred; }
    const Point2D* GetLocation() override { return &location; }
    std::int32_t MoveLocation(const Point2D& to, std::int32_t source) override
    {
        location = to;
        moveSources.push_back(source);
        return 0;
    }
    void SelectObjects(LLIST handles) override
    {
        std::vector<SELECTION_POINT*> list;
        for (void* item = handles.First(); item; item = handles.Next())
            list.push_back(static_cast<SELECTION_POINT*>(item));
        selections.push_back(list);
    }
    void RequestCloseEditors() override { ++closeRequests; }
    void UpdateEditors() override { ++updates; }

    int updates = 0;

    std::vector<std::vector<SELECTION_POINT*>> selections;
    int closeRequests = 0;
    ComponentBlock* attachedTo = nullptr;
    WorldMembers* attachedMembers = nullptr;
    INT_STATE_MULTIFONTTEXT* statusText = nullptr;
    std::int32_t editorDepth = 1;
    std::vector<std::int32_t> stackCommands;
    int busyNotices = 0;
    int centred = 0;
    Point2D location;
    std::vector<std::int32_t> moveSources;
};

// A point object (a rectangle by its type code) with one handle. It is hit
// within the search radius of its point, or at a fixed distance when one is
// set.
class Probe : public SELECTABLE_OBJECT {
public:
    explicit Probe(std::int32_t type) { SetTypeCode(type); }

    void Attach(ComponentBlock* component, WorldMembers* world) override
    {
        SELECTABLE_OBJECT::Attach(component, world);
        DeleteHandles();
        handle = CreateHandle(&at, 1);
    }
    std::int32_t Detach() override
    {
        ++detaches;
        SELECTABLE_OBJECT::Detach();
        if (!releases)
            return 0;
        // As an area gives up the symbol attached to it.
        releases->AddKey(this);
        releases->MarkDeletedFor(this);
        releases->RemoveKey(this);
        releases = nullptr;
        return 1;
    }
    SELECTION_POINT* HitTest(const Point2D* point, double* best) override
    {
        const double d = fixedDistance >= 0.0 ? fixedDistance : Distance(at, *point);
        if (d > *best)
            return nullptr;
        *best = d;
        return handle;
    }
    bool HitTestHandles(const Point2D* point, LLIST& out, double* best) override
    {
        if (Distance(at, *point) > *best)
            return false;
        out.CopyFrom(GetHandles());
        return true;
    }
    void ApplyDefaultStyle() override {}
    void Draw() override {}
    void ExtendBounds(WorldRect& rect) override
    {
        rect.top = std::max(rect.top, at.y);
        rect.bottom = std::min(rect.bottom, at.y);
        rect.left = std::min(rect.left, at.x);
        rect.right = std::max(rect.right, at.x);
    }
    void GetBounds(WorldRect& rect) override { rect = {at.y, at.x, at.y, at.x}; }

    Point2D at;
    double fixedDistance = -1.0;
    SELECTION_POINT* handle = nullptr;
    int detaches = 0;
    OBJECTSTUB* releases = nullptr;
};

class ProbeStore : public OBJECT_HOLDER {
protected:
    SELECTABLE_OBJECT* MakeObject(std::int32_t typeCode) override
    {
        if (typeCode == ObjectType::Rectangle)
            return new Probe(typeCode);
        return OBJECT_HOLDER::MakeObject(typeCode);
    }
};

using RecordingController = RecordingControllerOf<ToolController>;

template <class Store, class Controller = RecordingController>
struct BasicStoreWorld {
    BasicStoreWorld()
    {
        settings.defaultPageScale = 12.0;
        settings.defaultPageForm = 256;
        settings.decimalPlaces = 2;
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.controller = &controller;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, &controller, &component, &members);
        screen.pages[1] = MakePageFrame(256, 12.0);
    }

    Probe* AddProbe(Point2D at, std::int32_t page = 1)
    {
        OBJECTSTUB* stub = store.CreateObject(ObjectType::Rectangle, page, nullptr);
        auto* probe = static_cast<Probe*>(stub->GetObject());
        probe->at = at;
        return probe;
    }

    // The store goes first: its objects leave the shell's lists.
    USERINTERFACE ui;
    RecordingScreen screen;
    SKETCH_SETTINGS settings;
    Controller controller;
    ComponentBlock component;
    WorldMembers members;
    Store store;
};

using StoreWorld = BasicStoreWorld<ProbeStore>;

enum class Outline { Closed, Open, Polyline };

// An area of the code, name and factor made by the store's own factory: the
// corners drawn side by side with the pen following, as the area editor
// does, crossings allowed; a closed outline is finished.
inline AREA_CONTAINER* AddOutlineArea(OBJECT_HOLDER& store, std::int32_t page, const std::vector<Point2D>& corners,
    std::u16string_view code, std::u16string_view name = u"", double factor = 1.0, Outline outline = Outline::Closed)
{
    auto* area = static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, page, nullptr)->GetObject());
    AreaDefinition definition{};
    SetDefinitionText(definition.code, code);
    SetDefinitionText(definition.name, name);
    definition.factor = factor;
    definition.positive = 1;
    AREA_SHAPE_OBJECT& shape = area->Member();
    shape.SetDefinition(definition);
    if (outline == Outline::Polyline)
        shape.SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    for (Point2D c : corners) {
        shape.SetStartPoint(c.x, c.y);
        shape.AddLine(c.x, c.y, false);
    }
    if (outline == Outline::Closed)
        shape.FinishOutline(false);
    else if (outline == Outline::Polyline)
        shape.FinishPolyline(false);
    return area;
}

// A width x height area at the origin of the page.
inline AREA_CONTAINER* AddRectangleArea(OBJECT_HOLDER& store, std::int32_t page, double width, double height,
    std::u16string_view code, std::u16string_view name = u"", double factor = 1.0, Outline outline = Outline::Closed)
{
    return AddOutlineArea(store, page, {{0, 0}, {width, 0}, {width, height}, {0, height}}, code, name, factor,
        outline);
}

// Counted inside the other area, which subtracts its size.
inline void SubtractFrom(AREA_CONTAINER& inner, AREA_CONTAINER& outer)
{
    AreaDefinition definition = *inner.Member().GetDefinition();
    definition.autoSubtract = 1;
    inner.SetDefinition(definition);
    inner.SetParentArea(&outer);
}
