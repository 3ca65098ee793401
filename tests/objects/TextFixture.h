// The shell and document context of the text tests: a renderer with a
// one-pixel-per-world-unit view and text metrics the tests choose, the
// default settings record, and the document's store.
#pragma once

#include <vector>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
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

struct TextWorld {
    TextWorld()
    {
        settings.SetDefaults();
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, nullptr, &component, &members);
    }

    // Objects leave the shell's list when destroyed: they go before it.
    USERINTERFACE ui;
    TextScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    OBJECT_HOLDER store;
};
