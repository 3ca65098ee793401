// A document root with the program's tool controller and base tool, whose
// other editors take the selected handles of their objects (so that moving
// a selection moves them) and note when their menu is asked for. The view
// is a window of its own that notes the commands it is sent; popup menus
// are answered by a script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "editing/DefaultFocus.h"
#include "editing/SelectionEditor.h"
#include "editing/TurnRecord.h"
#include "objects/AreaContainer.h"
#include "objects/LineContainer.h"
#include "platform/menu.h"
#include "tests/document/WorldFixture.h"

class HandleEditor : public SELECTION_EDITOR {
public:
    HandleEditor(std::int32_t kind, std::vector<std::string>& log) : SELECTION_EDITOR(kind), log_(log) {}

    void BindObject(OBJECTSTUB* stub) override
    {
        OBJECT_EDITOR::BindObject(stub);
        if (!stub)
            return;
        LLIST selected = stub->GetObject()->GetSelectedHandles();
        SetHandles(selected);
    }
    // An area's editor edits its outline.
    DRAWABLE_OBJECT* GetEditedObject() override
    {
        SELECTABLE_OBJECT* object = BoundObject() ? BoundObject()->GetObject() : nullptr;
        if (object && object->GetTypeCode() == ObjectType::Area)
            return &static_cast<AREA_CONTAINER*>(object)->Member();
        return object;
    }
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
    std::int32_t ShowContextMenu(const Point2D&) override
    {
        log_.push_back("menu of " + std::to_string(GetKind()));
        return 1;
    }

private:
    std::vector<std::string>& log_;
};

// An input router whose Turn dialog is answered by the test.
class BaseToolUi : public DialogRecordingUi {
public:
    std::int32_t RunTurnDialog(HWND /*owner*/, TurnRecord& record) override
    {
        shownTurns.push_back(record);
        return turn ? turn(record) : 0;
    }

    std::function<std::int32_t(TurnRecord&)> turn;
    std::vector<TurnRecord> shownTurns;
};

class BaseToolTest : public DataFileTest {
protected:
    static constexpr const char16_t* ViewClass = u"BaseToolView";

    void SetUp() override
    {
        DataFileTest::SetUp();
        current = this;
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = &BaseToolTest::ViewProcedure;
        viewClass.lpszClassName = ViewClass;
        ASSERT_NE(RegisterClassW(&viewClass), 0);
        view = CreateWindowExW(0, ViewClass, u"", WS_VISIBLE, 0, 0, 240, 240, nullptr, nullptr, nullptr, nullptr);
        block.userInterface = &ui;
        block.worldScreen = &screen;
        ui.Attach(&block, nullptr, view, nullptr);
        world = std::make_unique<WORLD>(false, [this] { return MakeController(); });
        block.world = world.get();
        world->Attach(&block);
        world->ClearModified();
    }
    void TearDown() override
    {
        SetPopupScript({});
        world.reset();
        DestroyWindow(view);
        UnregisterClassW(ViewClass, nullptr);
        current = nullptr;
        DataFileTest::TearDown();
    }

    CONTROL_SELECTOR* MakeController()
    {
        auto* controller = new CONTROL_SELECTOR;
        for (std::uint32_t kind = 1; kind < EditorFactory::KindCount; ++kind) {
            controller->Factory().SetEntry(kind, {"test", [this, kind] {
                return new HandleEditor(static_cast<std::int32_t>(kind), log);
            }, {}});
        }
        return controller;
    }

    CONTROL_SELECTOR& Tools() { return *world->Members()->tools; }
    LOCATION& Cursor() { return Tools().Cursor(); }
    DEFAULT_FOCUS& Base() { return *dynamic_cast<DEFAULT_FOCUS*>(Cursor().FindResponderByObject(nullptr)); }
    OBJECT_HOLDER& Store() { return *world->Holder(); }
    SKETCH_SETTINGS& Settings() { return *world->Members()->settings; }
    std::int32_t Depth() { return Tools().GetEditorDepth(); }

    // Pen input as the input router hands it on, the editors refreshed
    // after each event.
    void Pen(std::int32_t code, Point2D at)
    {
        Cursor().OnPointer(code, at);
        Tools().UpdateEditors();
    }
    void Drag(Point2D from, Point2D to)
    {
        Pen(PointerCode::Down, from);
        Pen(PointerCode::Moved, to);
        Pen(PointerCode::Up, to);
    }
    void Tap(Point2D at) { Drag(at, at); }
    void Key(char16_t character)
    {
        Base().HandleChar(character);
        Tools().UpdateEditors();
    }
    void Command(std::int32_t code)
    {
        Base().Receive(0, 0, code, 0);
        Tools().UpdateEditors();
    }
    void ContextMenuAt(Point2D at) { Cursor().OnContextMenu(at); }
    void SetCtrl(bool down)
    {
        InputState state = ui.GetState();
        state.ctrlDown = down ? 1 : 0;
        ui.SetCommandBarState(state);
    }

    LINE_CONTAINER* AddLine(Point2D a, Point2D b)
    {
        auto* line = static_cast<LINE_CONTAINER*>(Store().CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
        line->SetPoints(a, b);
        return line;
    }
    // A closed rectangle area with its lower left corner at the point.
    AREA_CONTAINER* AddArea(Point2D at, double width, double height)
    {
        AREA_CONTAINER* area = AddRectangleArea(Store(), 1, width, height, u"LIV");
        area->MoveBy(at.x, at.y);
        return area;
    }
    static bool Selected(SELECTABLE_OBJECT* object) { return object->GetSelectedHandles().Count() != 0; }
    static bool WhollySelected(SELECTABLE_OBJECT* object)
    {
        return object->GetSelectedHandles().Count() == object->GetHandles().Count();
    }

    // Popup menus: the texts of the next menu shown, which is then answered
    // by the item with the identifier (dismissed for 0).
    void AnswerMenuWith(UINT choice)
    {
        SetPopupScript([this, choice](HWND popup, HMENU menu) {
            shownItems.clear();
            int chosen = -1;
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                char16_t text[64] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                shownItems.emplace_back(text);
                if (GetMenuItemID(menu, i) == choice)
                    chosen = i;
            }
            ++menusShown;
            if (chosen < 0) {
                InjectKey(VK_ESCAPE, TRUE);
                InjectKey(VK_ESCAPE, FALSE);
                return;
            }
            RECT r{};
            GetMenuItemRect(popup, menu, static_cast<UINT>(chosen), &r);
            InjectStylus(WM_LBUTTONDOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            InjectStylus(WM_LBUTTONUP, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
    }
    // Dispatches what was posted, such as a command the platform sent.
    void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT)
            DispatchMessageW(&message);
    }

    std::vector<std::string> log;
    std::vector<std::u16string> shownItems;
    int menusShown = 0;
    // The commands the view received, in order.
    std::vector<WORD> viewCommands;

    BaseToolUi ui;
    RecordingScreen screen{240, 240};
    ComponentBlock block;
    HWND view = nullptr;
    std::unique_ptr<WORLD> world;

private:
    static inline BaseToolTest* current = nullptr;

    static LRESULT ViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && current)
            current->viewCommands.push_back(LOWORD(wParam));
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
