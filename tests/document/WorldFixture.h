// A document root on a fresh device, attached to a recording shell, with
// its messages answered by the test and its tool controllers counted.
#pragma once

#include <memory>
#include <vector>

#include "data/DocumentMessages.h"
#include "document/World.h"
#include "shell/IntStateMultiFontText.h"
#include "styles/Unicode2D.h"
#include "tests/data/DataFileTest.h"
#include "tests/document/StoreFixture.h"

// An input router whose dialogs only note that they were run.
class DialogRecordingUi : public USERINTERFACE {
public:
    std::int32_t RunSettingsDialog(LLIST* selection, std::int32_t kind) override
    {
        settingsDialogs.push_back(kind);
        // Only the pointer is noted, not the list behind it, so a test should do no more than
        // compare it after the call.
        selections.push_back(selection);
        return 0;
    }
    std::int32_t RunSketchDialog(std::int32_t kind) override
    {
        sketchDialogs.push_back(kind);
        return 0;
    }

    std::vector<std::int32_t> settingsDialogs;
    std::vector<LLIST*> selections;
    std::vector<std::int32_t> sketchDialogs;
};

// Hands out fixed prompt texts and a state.
class FixedPrompts : public INT_STATE_MULTIFONTTEXT {
public:
    std::int32_t GetState() override { return 7; }
    void GetPromptText(MULTIFONT_UNICODE2D& out) override { out.AppendText(nullptr, u"prompt"); }
    void GetEntryText(MULTIFONT_UNICODE2D& out) override { out.AppendText(nullptr, u"entry"); }
    void GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second) override
    {
        first.AppendText(nullptr, u"first");
        second.AppendText(nullptr, u"second");
    }
};

// Counts its own destruction, so that a test sees a controller replaced.
class CountedController : public RecordingController {
public:
    // The counter is held by reference and must outlive the controller, which writes to it while
    // being destroyed.
    explicit CountedController(int& destroyed) : destroyed_(destroyed) {}
    ~CountedController() override { ++destroyed_; }

private:
    int& destroyed_;
};

// Holds its own copies of the texts, so they can be compared after the call that showed them.
struct Message {
    std::u16string text;
    std::u16string caption;
    MessageButtons buttons;
    bool topmost;
};

class WorldTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // The sink is shared by the whole program and this one captures the fixture, so the
        // previous one is kept and put back in TearDown.
        previousSink_ = SetDocumentMessageSink([this](const DocumentMessage& m) {
            shown.push_back({std::u16string(m.text), std::u16string(m.caption), m.buttons, m.topmost});
            // Yes/no questions get the answer the test has set; other messages are closed with Ok.
            return m.buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
        });
        block.userInterface = &ui;
        block.worldScreen = &screen;
        ui.Attach(&block, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The world goes while the sink, the shell and the counter are still in place, as its
        // destruction may use them.
        world.reset();
        SetDocumentMessageSink(std::move(previousSink_));
        DataFileTest::TearDown();
    }

    WORLD& MakeWorld(bool showMessages = true)
    {
        // The new world is built before the old one is destroyed. The factory notes each
        // controller as a plain pointer; the vector deletes none, so earlier entries may point at
        // controllers already gone.
        world = std::make_unique<WORLD>(showMessages, [this] {
            controllers.push_back(new CountedController(destroyedControllers));
            return controllers.back();
        });
        block.world = world.get();
        return *world;
    }
    WORLD& MakeAttachedWorld()
    {
        // The block must already name the new world when it is attached, which MakeWorld sees to.
        MakeWorld().Attach(&block);
        return *world;
    }
    // The latest controller, also after a new document. At least one must have been made, as the
    // vector may not be empty here.
    RecordingController& Controller() { return *controllers.back(); }

    DialogRecordingUi ui;
    RecordingScreen screen;
    ComponentBlock block;
    std::vector<CountedController*> controllers;
    int destroyedControllers = 0;
    std::vector<Message> shown;
    MessageAnswer answer = MessageAnswer::Yes;
    std::unique_ptr<WORLD> world;

private:
    DocumentMessageSink previousSink_;
};
