// A tool controller attached to a recording shell and the real object
// store, with fake editors in its factory table and its notices answered.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DocumentMessages.h"
#include "editing/ControlSelector.h"
#include "formats/DesktopBlock.h"
#include "tests/document/StoreFixture.h"
#include "tests/editing/FakeResponder.h"

// An input router whose dialogs only note that they were run.
class DialogNotingUi : public USERINTERFACE {
public:
    std::int32_t RunSketchDialog(std::int32_t kind) override
    {
        sketchDialogs.push_back(kind);
        if (during)
            std::exchange(during, nullptr)();
        return 0;
    }
    std::int32_t RunPagePropertiesDialog() override
    {
        ++pageDialogs;
        return 0;
    }
    std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsDialog() override
    {
        ++symbolDialogs;
        if (symbolName.empty())
            return nullptr;
        auto chosen = std::make_unique<VNF_OBJECT_TG_BLOCK_OBJECT>();
        chosen->header.blockName.Set(symbolName);
        return chosen;
    }

    std::vector<std::int32_t> sketchDialogs;
    int pageDialogs = 0;
    int symbolDialogs = 0;
    // The symbol the browser's user picks; empty: none.
    std::string symbolName;
    std::function<void()> during;
};

class ToolControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSink_ = SetDocumentMessageSink([this](const DocumentMessage& m) {
            notices.push_back(std::u16string(m.caption) + u": " + std::u16string(m.text));
            return MessageAnswer::Ok;
        });
        settings.defaultPageScale = 12.0;
        settings.defaultPageForm = 256;
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.controller = &tools;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, &tools, &component, &members);
        screen.pages[1] = MakePageFrame(256, 12.0);
        for (std::uint32_t kind = 0; kind < EditorFactory::KindCount; ++kind) {
            tools.Factory().SetEntry(kind, {"fake", [this, kind] {
                auto* editor = new FakeResponder("k" + std::to_string(kind), log, static_cast<std::int32_t>(kind));
                editor->destroyed = &destroyed;
                return editor;
            }, {}});
        }
        tools.Attach(&component, &members);
    }
    void TearDown() override { SetDocumentMessageSink(std::move(previousSink_)); }

    FakeResponder* Top() { return static_cast<FakeResponder*>(tools.Cursor().TopResponder()); }
    std::int32_t TopKind() { return Top() ? Top()->GetKind() : -1; }
    // An input event as the view delivers it: the controller is refreshed
    // after it.
    void InputEvent() { ui.OnChar(0, u'q'); }

    std::vector<std::string> log;
    int destroyed = 0;
    std::vector<std::u16string> notices;

    // The controller goes first, the shell last.
    DialogNotingUi ui;
    RecordingScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    ProbeStore store;
    CONTROL_SELECTOR tools;

private:
    DocumentMessageSink previousSink_;
};

inline const std::u16string BusyNotice =
    u"Notice: Another operation may be active.  Tap 'Esc' on the keyboard and try again.";
inline const std::u16string FreeFormNotice = u"Notice: Free Form is on. Tap the Free Form button to proceed.";
