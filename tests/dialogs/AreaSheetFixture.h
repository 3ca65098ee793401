// A real document on a fresh device for the area-definition sheet and the
// launchers, with the program's dialogs installed, an area editor that only
// takes its definition, and the modal dialogs answered by scripted steps.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/AreaDefineTable.h"
#include "dialogs/DialogLaunchers.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "editing/ObjectEditor.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "tests/data/DataFileTest.h"
#include "tests/document/StoreFixture.h"

inline std::u16string CaptionOf(HWND window)
{
    WCHAR text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

inline std::u16string ItemText(HWND dialog, int id)
{
    return CaptionOf(GetDlgItem(dialog, id));
}

// Answers each modal dialog (sheets, message boxes, the colour chooser)
// with the next step, as the user would; a dialog with no step left is
// ended unanswered.
class ModalSteps {
public:
    using Step = std::function<void(HWND dialog)>;

    ModalSteps()
    {
        previous_ = SetModalScript([this](HWND dialog) { Run(dialog); });
    }
    ~ModalSteps() { SetModalScript(std::move(previous_)); }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    ModalSteps& Then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    bool Done() const { return steps_.empty(); }

    // The caption of every dialog shown, in order.
    std::vector<std::u16string> captions;

private:
    void Run(HWND dialog)
    {
        captions.push_back(CaptionOf(dialog));
        if (steps_.empty()) {
            EndDialog(dialog, IDCANCEL);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
        // A step that leaves its dialog open fails instead of hanging.
        SetTimer(dialog, WatchdogTimer, WatchdogMs, &LeftOpen);
    }

    static constexpr UINT_PTR WatchdogTimer = 0x5AFE;
    static constexpr UINT WatchdogMs = 3000;
    static void LeftOpen(HWND dialog, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(dialog, id);
        ADD_FAILURE() << "a step left its dialog open";
        EndDialog(dialog, IDCANCEL);
    }

    std::deque<Step> steps_;
    ModalScript previous_;
};

// The sheet as the user works it.
namespace sheet {

inline HWND Current(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

inline HWND Show(HWND sheet, int index)
{
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return Current(sheet);
}

inline int TabCount(HWND sheet)
{
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    return static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
}

inline void Ok(HWND sheet) { SendMessageW(sheet, WM_COMMAND, IDOK, 0); }
inline void Cancel(HWND sheet) { SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0); }

inline void Click(HWND page, int id) { SendDlgItemMessageW(page, id, BM_CLICK, 0, 0); }

inline std::u16string RowText(HWND list, int row, int column)
{
    WCHAR text[64] = {};
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The rows as "code|text".
inline std::vector<std::u16string> Rows(HWND list)
{
    std::vector<std::u16string> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        rows.push_back(RowText(list, row, 0) + u"|" + RowText(list, row, 1));
    return rows;
}

inline int SelectedRow(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// A tap on the row's code.
inline void TapRow(HWND list, int row)
{
    LVITEM item{};
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

inline std::vector<std::u16string> ComboTexts(HWND combo)
{
    std::vector<std::u16string> texts;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[64] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// Chooses the entry of a drop-down list as a tap on it does.
inline void ChooseEntry(HWND page, int id, int index)
{
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_CLOSEUP), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

inline bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
inline bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

} // namespace sheet

// Takes the definition it is started with into its area and gives the
// area's outline as its edited object, as the area editor does.
class DefinedAreaEditor : public OBJECT_EDITOR {
public:
    DefinedAreaEditor() : OBJECT_EDITOR(EditorKind::Area) {}
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
    DRAWABLE_OBJECT* GetEditedObject() override
    {
        return BoundObject() ? &static_cast<AREA_CONTAINER*>(BoundObject()->GetObject())->Member() : nullptr;
    }
};

class AreaSheetTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        block.userInterface = &ui;
        block.worldScreen = &screen;
        ui.Attach(&block, nullptr, nullptr, nullptr);
        world = std::make_unique<WORLD>(false, CONTROL_SELECTOR::Make);
        block.world = world.get();
        world->Attach(&block);
        screen.pages[1] = MakePageFrame(256, 12.0);
        InstallDocumentDialogs(&ProgramDialogs());
        Controller().Factory().SetEntry(EditorKind::Area,
                                        {"AREA_EDIT", []() -> OBJECT_EDITOR* { return new DefinedAreaEditor; },
                                         [this](OBJECT_EDITOR& editor, void* data) {
                                             const auto& given = *static_cast<AreaDefinition*>(data);
                                             started.push_back(given);
                                             AreaOf(editor).SetDefinition(given);
                                         }});
    }
    void TearDown() override
    {
        InstallDocumentDialogs(nullptr);
        world.reset();
        DataFileTest::TearDown();
    }

    static AREA_CONTAINER& AreaOf(OBJECT_EDITOR& editor)
    {
        return *static_cast<AREA_CONTAINER*>(editor.BoundObject()->GetObject());
    }
    CONTROL_SELECTOR& Controller() { return *world->Members()->tools; }
    OBJECT_HOLDER& Holder() { return *world->Holder(); }
    WorldMembers& Members() { return *world->Members(); }
    SKETCH_SETTINGS& Settings() { return *Members().settings; }
    AREADEFINETABLE& Table() { return *Members().areaDefinitions; }

    // A closed 10 x 10 area of the code and name on the page.
    AREA_CONTAINER* AddArea(std::u16string_view code, std::u16string_view name, std::int32_t page = 1)
    {
        return AddRectangleArea(Holder(), page, 10.0, 10.0, code, name);
    }

    std::int32_t DefineArea() { return ui.RunSketchDialog(SketchDialog::DefineArea); }

    USERINTERFACE ui;
    RecordingScreen screen;
    ComponentBlock block;
    std::unique_ptr<WORLD> world;
    // The definitions new areas were started with.
    std::vector<AreaDefinition> started;
};
