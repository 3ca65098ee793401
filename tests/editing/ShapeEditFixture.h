// A tool controller with the real shape editors over the real object store,
// a fake base tool, the notices answered from a script and a symbol browser
// whose user picks a named symbol. Keys go in through the input router, as
// the view hands them over; the stylus straight to the drawing cursor.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/DocumentMessages.h"
#include "editing/ControlSelector.h"
#include "editing/ShapeEditor.h"
#include "formats/DesktopBlock.h"
#include "objects/ObjectStub.h"
#include "objects/SelectionPoint.h"
#include "tests/document/StoreFixture.h"
#include "tests/editing/FakeResponder.h"

class SymbolPickingUi : public USERINTERFACE {
public:
    std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsDialog() override
    {
        auto chosen = std::make_unique<VNF_OBJECT_TG_BLOCK_OBJECT>();
        chosen->header.blockName.Set(symbolName);
        chosen->header.baseX = 1.5;
        return chosen;
    }

    std::string symbolName = "Door";
};

class ShapeEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSink_ = SetDocumentMessageSink([this](const DocumentMessage& m) {
            notices.push_back(std::u16string(m.caption) + u": " + std::u16string(m.text));
            if (answers.empty())
                return m.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        settings.SetDefaults();
        settings.defaultPageScale = 12.0;
        settings.defaultPageForm = 256;
        settings.stepSize = 1.0;
        // Points as they come, unless a test snaps them.
        settings.snapIncrementOn = 0;
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.controller = &tools;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, &tools, &component, &members);
        screen.pages[1] = MakePageFrame(256, 12.0);
        screen.ZoomToFrame();
        tools.Factory().SetEntry(EditorKind::Default,
            {"fake", [this] { return new FakeResponder("base", log, EditorKind::Default); }, {}});
        tools.Attach(&component, &members);
        tools.MoveLocation({0, 0}, LocationSource::Set);
    }
    void TearDown() override { SetDocumentMessageSink(std::move(previousSink_)); }

    // Typed as on the keypad: arrows are the direction keys, \r is Enter,
    // \x1b Esc and \x7f Delete.
    void Type(std::u16string_view keys)
    {
        for (const char16_t c : keys) {
            switch (c) {
            case u'→': ui.OnKey(WM_KEYDOWN, VK_RIGHT); break;
            case u'↑': ui.OnKey(WM_KEYDOWN, VK_UP); break;
            case u'←': ui.OnKey(WM_KEYDOWN, VK_LEFT); break;
            case u'↓': ui.OnKey(WM_KEYDOWN, VK_DOWN); break;
            case u'\x7f': ui.OnKey(WM_KEYDOWN, VK_DELETE); break;
            default: ui.OnChar(WM_CHAR, c); break;
            }
        }
    }
    // A stylus event as the input router hands it over.
    void Pen(std::int32_t code, Point2D at)
    {
        tools.Cursor().OnPointer(code, at);
        tools.UpdateEditors();
    }
    // Pen down at the first point, dragged over the others, up at the last.
    void Drag(std::initializer_list<Point2D> points)
    {
        const Point2D* p = points.begin();
        Pen(PointerCode::Down, *p);
        for (++p; p != points.end(); ++p)
            Pen(PointerCode::Moved, *p);
        Pen(PointerCode::Up, points.end()[-1]);
    }
    // A tool command of the menus.
    void Command(std::int32_t code)
    {
        tools.Receive(0, 0, code, 0);
        tools.UpdateEditors();
    }
    // The object selected as a tap selects it, with its editor opened.
    ShapeEditor* Select(SELECTABLE_OBJECT& object)
    {
        LLIST handles;
        handles.AddTail(object.GetHandles().First(), 0);
        tools.SelectObjects(handles);
        tools.UpdateEditors();
        return dynamic_cast<ShapeEditor*>(tools.Cursor().TopResponder());
    }
    // A new object of the type, made by the store, on page 1.
    template <class Object>
    Object& Make(std::int32_t type)
    {
        return *static_cast<Object*>(store.CreateObject(type, 1, nullptr)->GetObject());
    }
    // The objects of the type the store still holds.
    template <class Object>
    std::vector<Object*> Objects(std::int32_t type)
    {
        store.PurgeDeleted();
        LLIST list;
        store.ListObjects(list);
        std::vector<Object*> out;
        for (void* item = list.First(); item; item = list.Next()) {
            if (list.CurrentKey() == type)
                out.push_back(static_cast<Object*>(static_cast<SELECTABLE_OBJECT*>(item)));
        }
        return out;
    }
    ShapeEditor* Top() { return dynamic_cast<ShapeEditor*>(tools.Cursor().TopResponder()); }
    std::u16string Prompt()
    {
        std::u16string text;
        if (INPUT_RESPONDER* top = tools.Cursor().TopResponder())
            top->GetText(text);
        return text;
    }
    const Point2D& Cursor() { return *tools.GetLocation(); }

    std::vector<std::string> log;
    std::vector<std::u16string> notices;
    std::deque<MessageAnswer> answers;

    // The controller goes first, the shell last.
    SymbolPickingUi ui;
    RecordingScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    OBJECT_HOLDER store;
    CONTROL_SELECTOR tools;

private:
    DocumentMessageSink previousSink_;
};

inline bool operator==(const Point2D& a, const Point2D& b)
{
    return a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& out, const Point2D& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
