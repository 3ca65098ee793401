// The shell and document context of the text tests: a renderer with a
// one-pixel-per-world-unit view and text metrics the tests choose, the
// default settings record, and a store that makes text labels.
#pragma once

#include <vector>

#include "document/SketchSettings.h"
#include "objects/ObjectStoreServices.h"
#include "objects/ObjectStub.h"
#include "objects/TextLabel.h"
#include "shell/UserInterface.h"
#include "tests/shell/RecordingScreen.h"

// Every character is charWidth pixels wide; a text is as high as its
// character height in pixels.
class TextScreen : public RecordingScreen {
public:
    TextScreen() : RecordingScreen(240, 268) { FitPage(268); }

    // The view holds the page whose height is given, so that one pixel is
    // height / 268 world units.
    void FitPage(double height)
    {
        pages[1] = {10, height, 0, 0, height * 240 / 268};
        ZoomToFrame();
        PreparePage();
    }

    bool MeasureTextWithFont(SIZE& out, const std::u16string& text, const FontRecord& font) override
    {
        out = {static_cast<LONG>(text.size()) * charWidth, font.height < 0 ? -font.height : font.height};
        measuredHeights.push_back(font.height);
        return true;
    }

    struct DrawnText {
        std::u16string text;
        POINT at;
        FontRecord font;
    };
    bool DrawText(const UNICODE2D& text, const FontRecord& font) override
    {
        drawn.push_back({text.text, {text.x, text.y}, font});
        return true;
    }

    LONG charWidth = 10;
    std::vector<std::int32_t> measuredHeights;
    std::vector<DrawnText> drawn;
};

class TextStore : public ObjectStoreServices {
public:
    ~TextStore() override
    {
        for (OBJECTSTUB* stub : stubs) {
            delete stub->GetObject();
            delete stub;
        }
    }

    std::int32_t GetCurrentPage() const override { return currentPage; }
    OBJECTSTUB* CreateObject(std::int32_t typeCode, std::int32_t page, const std::int32_t*) override
    {
        if (typeCode != ObjectType::Label)
            return nullptr;
        auto* label = new TEXT_INFO;
        auto* stub = new OBJECTSTUB;
        stub->SetObject(label);
        stubs.push_back(stub);
        label->Attach(component, members);
        label->SetPage(page);
        return stub;
    }
    LLIST SaveToRecords() override { return {}; }
    std::int32_t LoadFromRecords(LLIST) override { return 0; }
    void PurgeDeleted() override
    {
        for (OBJECTSTUB* stub : stubs) {
            if (stub->IsValid() && stub->IsDeleted()) {
                SELECTABLE_OBJECT* object = stub->GetObject();
                object->Detach();
                delete object;
                stub->Clear();
            }
        }
    }

    std::int32_t currentPage = 1;
    ComponentBlock* component = nullptr;
    WorldMembers* members = nullptr;
    std::vector<OBJECTSTUB*> stubs;
};

struct TextWorld {
    TextWorld()
    {
        settings.SetDefaults();
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        store.component = &component;
        store.members = &members;
        ui.Attach(&component, nullptr, nullptr, nullptr);
    }

    // Objects leave the shell's list when destroyed: they go before it.
    USERINTERFACE ui;
    TextScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    TextStore store;
};
