// Every dialog the program shows lies where the stylus reaches each of its
// controls: within the work area, above the menu bar, at both of the
// handheld's resolutions. The dialogs run in the program's own frame in this
// process, as the program opens them (its commands, its launchers), each
// page of a sheet shown in turn.
#include "tests/program/FrameFixture.h"

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/BluetoothWarningWnd.h"
#include "dialogs/DialogLaunchers.h"
#include "dialogs/DialogText.h"
#include "dialogs/EditFont.h"
#include "dialogs/EditorDialogs.h"
#include "dialogs/LaterDialogs.h"
#include "dialogs/MessageCheckBoxWnd.h"
#include "dialogs/StartupFormat.h"
#include "dialogs/TextItemEditWindow.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ArcSolveData.h"
#include "editing/TurnRecord.h"
#include "objects/AreaContainer.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/strings.h"
#include "sketch/Sketch.h"
#include "tests/document/StoreFixture.h"

namespace {

constexpr WORD AboutCommand = 40002;
constexpr WORD OpenCommand = 40004;
constexpr WORD SaveAsCommand = 40006;
constexpr WORD MeterButton = 41123;
constexpr WORD PreviousPageCommand = 45148;

std::u16string ClassOf(HWND window)
{
    WCHAR name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r)
{
    std::ostringstream text;
    text << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    return text.str();
}

// Below the title bar, above the menu bar.
RECT WorkArea()
{
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    const int dpi = GetScreenDpi();
    return RECT{0, TITLE_BAR_HEIGHT * dpi / 96, screen.right, screen.bottom - MENU_BAR_HEIGHT * dpi / 96};
}

// The dialog's window and each visible control in it, at any depth, within
// the work area; a control also within the window that holds it, where a
// tap on it reaches it.
void ExpectReachable(HWND dialog, const std::string& what)
{
    const RECT work = WorkArea();
    RECT place{};
    GetWindowRect(dialog, &place);
    EXPECT_TRUE(Inside(place, work)) << what << ": the dialog at " << Describe(place) << ", the work area "
                                     << Describe(work);
    const std::function<void(HWND, const RECT&)> walk = [&](HWND parent, const RECT& holder) {
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            if (!IsWindowVisible(child) || r.right <= r.left || r.bottom <= r.top)
                continue;
            const std::string control = Utf16ToUtf8(ClassOf(child)) + " " + std::to_string(GetDlgCtrlID(child)) + " \"" +
                                        Utf16ToUtf8(WindowText(child)) + "\" at " + Describe(r);
            EXPECT_TRUE(Inside(r, work)) << what << ": " << control << ", the work area " << Describe(work);
            EXPECT_TRUE(Inside(r, holder)) << what << ": " << control << ", its window " << Describe(holder);
            walk(child, r);
        }
    };
    walk(dialog, place);
}

bool IsSheet(HWND dialog) { return SendMessageW(dialog, PSM_GETTABCONTROL, 0, 0) != 0; }

// Each page of a sheet shown in turn and looked at; then Cancel.
void LookAtEveryPage(HWND sheet, const std::string& what)
{
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    const int pages = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int page = 0; page < pages; ++page) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
        ExpectReachable(sheet, what + ", page " + std::to_string(page + 1));
    }
}

class DialogsOnScreenTest : public FrameFixture {
protected:
    void TearDown() override
    {
        InstallDocumentDialogs(nullptr);
        FrameFixture::TearDown();
        SetScreenDpi(96);
    }

    ComponentBlock* Block() { return frame_->View().GetDocument()->Components(); }
    HWND Main() { return frame_->Window(); }
    HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

    // Every modal dialog shown while the action runs is looked at and
    // cancelled; the captions seen.
    std::vector<std::u16string> Show(const std::string& what, const std::function<void()>& action)
    {
        std::vector<std::u16string> seen;
        SetModalScript([&](HWND dialog) {
            seen.push_back(WindowText(dialog));
            const std::string named = what + " (" + Utf16ToUtf8(seen.back()) + ")";
            if (IsSheet(dialog))
                LookAtEveryPage(dialog, named);
            else
                ExpectReachable(dialog, named);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            if (IsWindow(dialog))
                EndDialog(dialog, IDCANCEL);
        });
        action();
        SetModalScript({});
        return seen;
    }

    // A closed area in the sketch, for the dialogs that choose or style one.
    AREA_CONTAINER& AddArea()
    {
        OBJECT_HOLDER& store = *Block()->world->Holder();
        return *AddRectangleArea(store, 1, 20, 10, u"GLA1");
    }
};

TEST_F(DialogsOnScreenTest, EveryControlOfEveryDialogLiesInTheWorkAreaAtBothResolutions)
{
    MarkRunBefore();
    struct Case {
        const char* what;
        std::vector<int> templates; // the dialog templates it shows
        std::function<void()> open;
    };
    SKETCH_SETTINGS settings;
    settings.SetDefaults();
    FontRecord font{};
    ArcSolveData arc;
    TurnRecord turn;
    std::vector<std::u16string> names{u"Den"};
    std::u16string text = u"Den";
    LLIST selection;
    const std::vector<Case> cases = {
        {"About", {104}, [&] { SendMessageW(Main(), WM_COMMAND, AboutCommand, 0); }},
        {"the meter's warning", {143}, [&] { SendMessageW(Main(), WM_COMMAND, MeterButton, 0); }},
        {"the first start's file format", {145}, [&] { StartupFormat(&settings).Create(Instance(), Main()); }},
        {"the older version's warning", {146}, [&] {
             MessageCheckBoxWnd(u"",
                                u"Warning:  Saving to a lower file version may affect some of the attributes "
                                u"associated with newer features.",
                                u"Do not show this dialog again")
                 .Create(Instance(), Main());
         }},
        {"a question", {}, [&] { SendMessageW(Main(), WM_COMMAND, PreviousPageCommand, 0); }},
        {"File > Open", {}, [&] { SendMessageW(Main(), WM_COMMAND, OpenCommand, 0); }},
        {"File > Save As", {}, [&] { SendMessageW(Main(), WM_COMMAND, SaveAsCommand, 0); }},
        {"Page", {114}, [&] { RunChoosePage(Instance(), Main(), Block()); }},
        {"Page Properties", {132}, [&] { RunPageProperties(Instance(), Main(), Block()); }},
        {"Define Area", {129, 130, 131, 134},
         [&] { RunSketchDialog(Instance(), Main(), Block(), SketchDialog::DefineArea); }},
        {"an area's properties", {}, [&] { EditAreaDefinition(Instance(), Main(), Block(), AddArea()); }},
        {"the colour chooser", {125}, [&] { VRN4WinColorsWindow(RgbBytes{0, 0, 0}).Create(Instance(), Main()); }},
        {"Choose Area", {109}, [&] {
             AddArea();
             RunChooseArea(Instance(), Main(), Block());
         }},
        {"Edit Area", {141}, [&] { ProgramDialogs().RunEditAreaDialog(Instance(), Main()); }},
        {"Calculations", {142}, [&] { RunCalculations(Instance(), Main(), Block()); }},
        {"Preferences", {115, 116, 117, 122, 137, 144},
         [&] { RunPreferencesSheet(Instance(), Main(), Block()); }},
        // A line has the line style and the dimensions, a text the font.
        {"Settings & Defaults", {111, 112, 113}, [&] {
             OBJECT_HOLDER& store = *Block()->world->Holder();
             auto* line = static_cast<LINE_CONTAINER*>(store.CreateObject(ObjectType::Line, 1, nullptr)->GetObject());
             line->SetPoints({0, 0}, {10, 0});
             selection.AddTail(line, 0);
             selection.AddTail(store.CreateObject(ObjectType::Text, 1, nullptr)->GetObject(), 0);
             RunSelectionSheet(Instance(), Main(), Block(), &selection);
             selection.Clear();
         }},
        {"Text Library", {118}, [&] { RunTextLibrary(Instance(), Main(), Block()); }},
        {"the text library's font", {112}, [&] { FontWindow(&font, Block(), 0, u"Font").Create(Instance(), Main()); }},
        {"a list of names", {135}, [&] { RunNameListEditor(Instance(), Main(), names, u"Den"); }},
        {"one text", {136}, [&] { TextItemEditWindow(&text).Create(Instance(), Main()); }},
        {"Symbols", {138}, [&] { RunSymbols(Instance(), Main(), Block()); }},
        {"Arc Properties", {121}, [&] { RunArcSolveDialog(Instance(), Main(), arc, nullptr); }},
        {"Turn", {128}, [&] { RunTurnDialog(Instance(), Main(), turn, settings); }},
    };

    // Each of the program's dialog templates is shown by a case.
    std::set<int> shown;
    for (const Case& c : cases)
        shown.insert(c.templates.begin(), c.templates.end());
    for (int id = 1; id < 0x10000; ++id) {
        const bool isDialog = FindResourceW(Instance(), MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_DIALOG) != nullptr;
        EXPECT_TRUE(!isDialog || shown.contains(id)) << "no case shows dialog " << id;
    }

    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        // The meter off, so that its button warns first; the Define Area
        // sheet with its Display page.
        ChangeSettings([](SKETCH_SETTINGS& s) {
            s.distoInput = 0;
            s.perDeviceAreaDisplay = 1;
        });
        ASSERT_TRUE(SetScreenDpi(dpi));
        InstallDocumentDialogs(&ProgramDialogs());
        StartFrame();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(Show(c.what, c.open).empty()) << "nothing was shown";
        }
        CloseFrame();
    }
}

} // namespace
