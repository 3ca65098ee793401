// A document around areas for tests: the shell, the real store, the
// settings record, and a screen that records the styles it draws with.
#pragma once

#include <string>
#include <vector>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "objects/AreaContainer.h"
#include "objects/LabelLink.h"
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

struct AreaWorld {
    AreaWorld()
    {
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, nullptr, &component, &members);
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
    OBJECT_HOLDER store;
};
