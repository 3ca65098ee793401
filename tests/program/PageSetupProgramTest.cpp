// Pages and the keypad's options in the running program: View, Page adds a
// page and switches pages; Edit, Page Properties scales the page; the
// keypad's options, chosen in another process, redraw the program's keypad.
#include "tests/program/ProgramFixture.h"

#include <string>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "keypadcore/KeypadSelection.h"
#include "objects/AreaContainer.h"
#include "objects/AreaShape.h"
#include "platform/com.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/sip.h"
#include "sketch/Sketch.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD PagePropertiesCommand = 40017;
constexpr WORD SetPageCommand = 40041;
constexpr int PageList = 1030;
constexpr int AddPageButton = 1031;
constexpr int FiftyScale = 1126;
constexpr int CustomScale = 1134;

// Pixels of the drawing's ink (dark) within the view.
int InkIn(const Snapshot& shot, const RECT& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF pixel = shot.Pixel(x, y);
            count += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 300 ? 1 : 0;
        }
    return count;
}

} // namespace

class PageSetupProgramTest : public ProgramFixture {
protected:
    // Exit, leaving the changed sketch unsaved.
    void ExitWithoutSaving(HWND main, pid_t program)
    {
        Command(main, ExitCommand);
        HWND question = WaitForWindow(nullptr, u"Save?");
        ASSERT_NE(question, nullptr);
        Answer(question, IDNO);
        EXPECT_EQ(WaitForExit(program), 0);
    }

    HWND OpenSetThePage(HWND main)
    {
        Command(main, SetPageCommand);
        return WaitForWindow(nullptr, u"Set the page");
    }

    // A new sketch opens no Define Area of its own over what the test does.
    static void NoDefineAreaOnCreation()
    {
        SKETCH_SETTINGS settings;
        settings.LoadFromRegistry();
        settings.defineAreaOnCreation = 0;
        settings.SaveToRegistry();
    }

    // The button pressed and the question answered Yes.
    void PressAndConfirm(HWND dialog, int button)
    {
        Answer(dialog, button);
        HWND question = WaitForWindow(nullptr, u"Are you sure?");
        ASSERT_NE(question, nullptr);
        Answer(question, IDYES);
        ASSERT_TRUE(WaitUntilGone(question));
    }
};

// A page added is current at once; choosing page 1 in the list goes back.
TEST_F(PageSetupProgramTest, ViewPageAddsAPageAndSwitchesBetweenPages)
{
    pid_t program = 0;
    HWND main = StartOnSketch(u"Plan", program);
    ASSERT_NE(main, nullptr);
    const Snapshot first = TakeSnapshot(main);
    const ProbeWindow* view = first.Find("PVDrawWndCls");
    ASSERT_NE(view, nullptr);
    const RECT drawing = view->rect;

    HWND dialog = OpenSetThePage(main);
    ASSERT_NE(dialog, nullptr);
    PressAndConfirm(dialog, AddPageButton);
    Answer(dialog, IDOK);
    ASSERT_TRUE(WaitUntilGone(dialog));
    EXPECT_EQ(WaitForText(main, u"Vorn - Plan - Page 2:2"), u"Vorn - Plan - Page 2:2");
    const Snapshot second = TakeSnapshot(main);
    EXPECT_GT(InkIn(first, drawing), 100) << "the areas of page 1";
    EXPECT_LT(InkIn(second, drawing) * 4, InkIn(first, drawing)) << "the new page is empty";

    // A tap on page 1 in the list.
    dialog = OpenSetThePage(main);
    ASSERT_NE(dialog, nullptr);
    const Snapshot listed = TakeSnapshot(main);
    const ProbeWindow* list = listed.Find("LISTBOX", PageList);
    ASSERT_NE(list, nullptr);
    Tap(main, list->rect.left + 10, list->rect.top + 6);
    Answer(dialog, IDOK);
    ASSERT_TRUE(WaitUntilGone(dialog));
    EXPECT_EQ(WaitForText(main, u"Vorn - Plan - Page 1:2"), u"Vorn - Plan - Page 1:2");
    EXPECT_EQ(first.Differences(TakeSnapshot(main), drawing), 0) << "page 1 as it was";

    ExitWithoutSaving(main, program);
}

// A larger scale makes the page frame larger around the same drawing: the
// drawing shows smaller.
TEST_F(PageSetupProgramTest, PagePropertiesScaleMakesThePageLarger)
{
    pid_t program = 0;
    HWND main = StartOnSketch(u"Plan", program);
    ASSERT_NE(main, nullptr);
    const Snapshot before = TakeSnapshot(main);
    const ProbeWindow* view = before.Find("PVDrawWndCls");
    ASSERT_NE(view, nullptr);
    const RECT drawing = view->rect;

    Command(main, PagePropertiesCommand);
    HWND dialog = WaitForWindow(nullptr, u"Page Properties");
    ASSERT_NE(dialog, nullptr);
    Answer(dialog, FiftyScale);
    Answer(dialog, IDOK);
    ASSERT_TRUE(WaitUntilGone(dialog));
    const Snapshot after = TakeSnapshot(main);
    const int inkBefore = InkIn(before, drawing);
    const int inkAfter = InkIn(after, drawing);
    EXPECT_GT(inkBefore, 100);
    EXPECT_GT(inkAfter, 0);
    EXPECT_LT(inkAfter * 2, inkBefore) << "the drawing shows smaller on the larger page";

    ExitWithoutSaving(main, program);
}

// A scale typed after "1:" beyond what keeps the drawing's coordinates is
// refused with its message and the dialog stays; the page then scaled as
// the user chooses keeps every area's size.
TEST_F(PageSetupProgramTest, AHugeTypedScaleIsRefusedAndTheAreasKeepTheirSizes)
{
    pid_t program = 0;
    HWND main = StartOnSketch(u"Plan", program);
    ASSERT_NE(main, nullptr);

    Command(main, PagePropertiesCommand);
    HWND dialog = WaitForWindow(nullptr, u"Page Properties");
    ASSERT_NE(dialog, nullptr);
    Answer(dialog, CustomScale);
    Type(dialog, "1234567890123456789012");
    Answer(dialog, IDOK);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* text = shot.FindByText("The scale must be a number no greater than 100000.");
        box = text ? reinterpret_cast<HWND>(text->parent) : nullptr;
        return box != nullptr;
    }));
    Answer(box, IDOK);
    ASSERT_TRUE(WaitUntilGone(box));
    ASSERT_TRUE(IsWindow(dialog)) << "the dialog stays for another scale";
    Answer(dialog, FiftyScale);
    Answer(dialog, IDOK);
    ASSERT_TRUE(WaitUntilGone(dialog));
    ExitAnswering(main, program, IDYES);

    SKETCH saved(nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(saved.Open(u"\\My Documents\\Plan.vn3"), 1);
    LLIST areas;
    saved.Components()->world->Holder()->ListAreas(areas);
    ASSERT_EQ(areas.Count(), TwoAreas.size());
    const RectangleArea* expected = TwoAreas.data();
    for (void* area = areas.First(); area; area = areas.Next(), ++expected)
        EXPECT_NEAR(static_cast<AREA_CONTAINER*>(area)->Member().GetAreaSize(), expected->width * expected->height,
                    1e-6);
}

// The options dialog runs in this process, over a keypad of its own; the
// program's keypad, in its own process, takes the layout chosen.
TEST_F(PageSetupProgramTest, KeypadOptionsChosenElsewhereRedrawTheProgramsKeypad)
{
    MarkRunBefore();
    NoDefineAreaOnCreation();
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    const Snapshot black = TakeSnapshot(main);
    const ProbeWindow* keypad = black.Find("VornPanelWndCls");
    ASSERT_NE(keypad, nullptr);
    const int x = keypad->rect.left + 3;
    const int y = keypad->rect.top + 3;
    EXPECT_EQ(black.Pixel(x, y), RGB(0, 0, 0)) << "the Black Layout's key face";

    ASSERT_TRUE(SipSetCurrentIM(&CLSID_Panel));
    SetModalScript([](HWND options) {
        HWND combo = GetDlgItem(options, 201);
        const auto index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(u"Maroon Layout"));
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(options, WM_COMMAND, MAKEWPARAM(201, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        SendMessageW(options, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(SipUserOptions(nullptr));
    SetModalScript({});
    SipSetCurrentIM(&IID_NULL);
    CoFreeUnusedLibraries();

    Snapshot maroon;
    const bool redrawn = WaitUntil([&] {
        maroon = TakeSnapshot(main);
        return maroon.Pixel(x, y) == RGB(128, 0, 0);
    }, std::chrono::seconds(5));
    EXPECT_TRUE(redrawn) << "the Maroon Layout's key face";
    EXPECT_GT(black.Differences(maroon, keypad->rect), 1000);

    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

// The shell's input-panel button on the program's menu bar: its keyboard
// hides and shows the keypad; its menu's "Options..." runs the keypad's
// options dialog in the program, and the layout chosen there shows.
TEST_F(PageSetupProgramTest, TheInputPanelButtonHidesShowsAndOpensTheKeypadsOptions)
{
    MarkRunBefore();
    NoDefineAreaOnCreation();
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    const Snapshot black = TakeSnapshot(main);
    const ProbeWindow* keypad = black.Find("VornPanelWndCls");
    const ProbeWindow* button = black.Find("ShellInputPanelButton");
    ASSERT_TRUE(keypad && button);
    const int x = keypad->rect.left + 3;
    const int y = keypad->rect.top + 3;
    ASSERT_EQ(black.Pixel(x, y), RGB(0, 0, 0));
    const int middle = (button->rect.left + button->rect.right) / 2;

    for (const bool shown : {false, true}) {
        Tap(main, middle, button->rect.top + 8);
        const Snapshot tapped = TakeSnapshot(main);
        EXPECT_EQ(tapped.Find("SipWndClass")->visible, shown);
        EXPECT_EQ(tapped.Pixel(x, y) == RGB(0, 0, 0), shown) << "the keypad's key face";
    }

    // The menu's last item, "Options...", then the layout after Black.
    Tap(main, middle, button->rect.bottom - 3);
    ASSERT_NE(TakeSnapshot(main).Find("PopupMenu"), nullptr);
    Key(main, VK_UP);
    Key(main, VK_RETURN);
    HWND options = WaitForWindow(nullptr, u"Velumar Keypad: Options");
    ASSERT_NE(options, nullptr);
    Key(main, VK_DOWN);
    Answer(options, IDOK);
    ASSERT_TRUE(WaitUntilGone(options));
    const bool blue = WaitUntil([&] { return TakeSnapshot(main).Pixel(x, y) == RGB(0, 0, 160); },
                                std::chrono::seconds(5));
    EXPECT_TRUE(blue) << "the Blue Layout's key face";

    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}
