// A tool controller with the real area editor over the real object store,
// a fake base tool, the questions answered from a script and the sounds
// noted. Keys and characters go in through the input router, as the view
// hands them over.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/DocumentMessages.h"
#include "editing/ArcSolveData.h"
#include "editing/AreaEdit.h"
#include "editing/TurnRecord.h"
#include "editing/ControlSelector.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "tests/document/StoreFixture.h"
#include "tests/editing/FakeResponder.h"

// An input router whose editor dialogs answer as scripted and note what
// they were shown.
class ScriptedUi : public USERINTERFACE {
public:
    // The incoming record is kept before it is overwritten. It is overwritten even when ok is
    // false, so a caller must go by the result and not by the record.
    std::int32_t RunTurnDialog(HWND, TurnRecord& record) override
    {
        shownTurn = record;
        record = answerTurn;
        return ok ? 1 : 0;
    }
    std::int32_t RunArcSolveDialog(HWND, ArcSolveData& data, DistoDevice* meter) override
    {
        shownArc = data;
        // Just the presence of a meter is noted, so no test depends on a device.
        meterGiven = meter != nullptr;
        data = answerArc;
        return ok ? 1 : 0;
    }
    std::int32_t RunEditAreaDialog(HWND) override { return editArea; }
    std::int32_t EditTextInLibrary(std::u16string& text, FontRecord& font) override
    {
        shownText = text;
        shownFont = font;
        // The member is emptied before the call, so the function runs once and a library opened
        // from inside it does not start it again. It runs before ok and the answers are read and
        // may therefore still change them.
        if (duringText)
            std::exchange(duringText, nullptr)();
        // Unlike the two dialogs above, a cancelled library leaves the text and font as they came
        // in.
        if (!ok)
            return 0;
        text = answerText;
        font = answerFont;
        return 1;
    }

    bool ok = true;
    TurnRecord shownTurn, answerTurn;
    ArcSolveData shownArc, answerArc;
    bool meterGiven = false;
    std::int32_t editArea = IDCANCEL;
    std::u16string shownText, answerText;
    FontRecord shownFont, answerFont;
    // Runs inside the Text Library, as its message loop would.
    std::function<void()> duringText;
};

// Wires the real controller, store and settings together for each test and replaces the message
// sink and sound hook. Settings may be changed in the test body, but answers must be queued before
// the keys that raise the question.
class AreaEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSink_ = SetDocumentMessageSink([this](const DocumentMessage& m) {
            questions.push_back(std::u16string(m.caption) + u": " + std::u16string(m.text));
            // With no answer queued, a Yes/No question gets No and other messages get Ok, so an
            // unexpected question is noted without deleting anything.
            if (answers.empty())
                return m.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        previousSound_ = SetSoundHook([this](std::u16string_view sound, DWORD) { sounds.emplace_back(sound); });
        settings.defaultPageScale = 12.0;
        settings.defaultPageForm = 256;
        settings.decimalPlaces = 2;
        settings.stepSize = 1.0;
        settings.annotateCalculatedAreas = 1;
        // Both blocks are filled before they are handed out below, as the router, store and
        // controller reach one another through these pointers.
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.controller = &tools;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, &tools, &component, &members);
        // Page 1 needs its frame before the view can be zoomed to it.
        screen.pages[1] = MakePageFrame(256, 12.0);
        screen.ZoomToFrame();
        // The entry is set before Attach, so the base tool is this one from the start. It counts
        // as one editor: a depth of 1 means that no area editor is open.
        tools.Factory().SetEntry(EditorKind::Default, {"fake", [this] {
            base = new FakeResponder("base", log, EditorKind::Default);
            return base;
        }, {}});
        tools.Attach(&component, &members);
        tools.MoveLocation({0, 0}, LocationSource::Set);
    }
    void TearDown() override
    {
        // Both callbacks capture this fixture, so leaving them installed would have later messages
        // and sounds call into a destroyed object.
        SetDocumentMessageSink(std::move(previousSink_));
        SetSoundHook(std::move(previousSound_));
    }

    AREA_EDIT* StartArea(const char16_t* code = u"GLA1")
    {
        // The definition is a local object, so its address is good only for the duration of the
        // StartArea call. A null result passes through the cast unchanged.
        AreaDefinition definition{};
        SetDefinitionText(definition.code, code);
        SetDefinitionText(definition.name, u"Living");
        definition.factor = 1.0;
        definition.positive = 1;
        definition.useDefaultStyles = 1;
        return static_cast<AREA_EDIT*>(tools.StartArea(&definition));
    }
    // Typed as on the keypad: arrows are the direction keys (↙ the one to
    // the south-west), \r is Enter, \b Backspace, \x1b Esc, \x7f Delete and
    // \x1a Insert.
    void Type(std::u16string_view keys)
    {
        // Direction, Delete and Insert keys go in as key messages, the rest as characters. For
        // 10→\r that is the characters 1 and 0, VK_RIGHT, then Enter as a character.
        for (const char16_t c : keys) {
            switch (c) {
            case u'→': ui.OnKey(WM_KEYDOWN, VK_RIGHT); break;
            case u'↑': ui.OnKey(WM_KEYDOWN, VK_UP); break;
            case u'←': ui.OnKey(WM_KEYDOWN, VK_LEFT); break;
            case u'↓': ui.OnKey(WM_KEYDOWN, VK_DOWN); break;
            case u'↙': ui.OnKey(WM_KEYDOWN, VK_END); break;
            case u'\x7f': ui.OnKey(WM_KEYDOWN, VK_DELETE); break;
            case u'\x1a': ui.OnKey(WM_KEYDOWN, VK_INSERT); break;
            default: ui.OnChar(WM_CHAR, c); break;
            }
        }
    }
    // A stylus event as the input router hands it over.
    void Pen(std::int32_t code, Point2D at)
    {
        tools.Cursor().OnPointer(code, at);
        // An event can leave editors waiting to be closed or opened; this carries it out, so a
        // test sees the settled state after each event.
        tools.UpdateEditors();
    }
    void Tap(Point2D at)
    {
        Pen(PointerCode::Down, at);
        Pen(PointerCode::Up, at);
    }
    // Deleted areas are not listed. The pointers refer to objects in the store and must not be
    // used after a purge.
    std::vector<AREA_CONTAINER*> Areas()
    {
        LLIST list;
        store.ListAreas(list);
        std::vector<AREA_CONTAINER*> out;
        for (void* item = list.First(); item; item = list.Next())
            out.push_back(static_cast<AREA_CONTAINER*>(item));
        return out;
    }
    // There is one vertex for each segment, so a closed rectangle gives four points and does not
    // repeat the first.
    std::vector<Point2D> Vertices(const AREA_SHAPE_OBJECT& shape)
    {
        std::vector<Point2D> out;
        for (std::int32_t k = 0; k < shape.SegmentCount(); ++k)
            out.push_back(*shape.GetSegmentAt(k)->Vertex());
        return out;
    }
    // This refers to the live location, so a value kept for later comparison has to be copied.
    const Point2D& Cursor() { return *tools.GetLocation(); }

    // Declared before the controller and so destroyed after it, since the base tool holds on to
    // the log.
    std::vector<std::string> log;
    FakeResponder* base = nullptr;
    std::vector<std::u16string> questions;
    std::deque<MessageAnswer> answers;
    std::vector<std::u16string> sounds;

    // The controller goes first, the shell last.
    ScriptedUi ui;
    RecordingScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    ProbeStore store;
    CONTROL_SELECTOR tools;

private:
    DocumentMessageSink previousSink_;
    SoundHook previousSound_;
};

inline bool operator==(const Point2D& a, const Point2D& b)
{
    // The comparison is exact: 0.1 + 0.2 would not equal 0.3. Computed coordinates are compared
    // with EXPECT_NEAR instead.
    return a.x == b.x && a.y == b.y;
}

// Lets the test library print points as coordinates when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const Point2D& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
