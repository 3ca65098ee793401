/*
 * Drives three dialogs over a small world of drawn areas and checks what they show and what they
 * return. Each test first installs a script with SetModalScript, then calls Create or Open, which
 * runs the dialog modally while the script plays the user. The script copies captions, rows and
 * positions into locals of the test and then usually closes the dialog. The expectations on those
 * locals come after the call returns, because the windows are gone by then and the script has
 * filled them in.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/SketchSettings.h"
#include "dialogs/AreaCalculations2.h"
#include "dialogs/AreaChoose.h"
#include "dialogs/AreaReOpenWnd.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "tests/dialogs/AreaSheetFixture.h"
#include "tests/dialogs/CalculationTreeText.h"
#include "tests/document/WorldFixture.h"

VEL_MODULE(u"Velumar.exe", u"3.1.412.0", ModuleKind::Program)

namespace {

// Takes screen coordinates, so a point measured inside a window must go through ClientToScreen
// first, as TapRow does.
void Tap(int x, int y)
{
    InjectStylus(WM_LBUTTONDOWN, x, y);
    InjectStylus(WM_LBUTTONUP, x, y);
}

void PressKey(BYTE key)
{
    InjectKey(key, TRUE);
    InjectKey(key, FALSE);
}

// The document of the dialogs: a world on a fresh device whose numbers show
// two decimals in feet.
class AreaDialogsTest : public WorldTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the world must exist before its settings can be reached
        // through Members().
        WorldTest::SetUp();
        MakeAttachedWorld();
        SKETCH_SETTINGS& settings = *world->Members()->settings;
        settings.decimalPlaces = 2;
        settings.stripTrailingZeros = 0;
        settings.currentUnit = 0;
    }
    void TearDown() override
    {
        // The scripts capture locals of the test body by reference, and those are dead by now, so
        // the script is replaced before the world goes.
        SetModalScript({});
        WorldTest::TearDown();
    }

    // Looks the holder up through world on each call, so it still fits after a test has replaced
    // the world.
    OBJECT_HOLDER& Store() { return *world->Holder(); }
};

// ---------------------------------------------------------------------------
// Calculations.

TEST_F(AreaDialogsTest, TheCalculationsViewFillsTheWorkAreaWithTheTreeAndDoneOrCancelCloseIt)
{
    AREA_CONTAINER* living = AddRectangleArea(Store(), 1, 20, 30, u"GLA1", u"Living");
    AddRectangleArea(Store(), 1, 10, 20, u"GLA2", u"Upstairs");
    SubtractFrom(*AddRectangleArea(Store(), 1, 10, 10, u"GAR", u"Garage"), *living);
    // The tree shows the model's lines, each under its own, expanded as
    // they say.
    const std::vector<std::u16string> expected = RenderLines(CalculationLines(
        BuildCalculationInformation(Store(), world->Members()->areaDefinitions->Table()), *world->Members()->settings));
    // Pins the size of the expected tree, so that an empty model matching an equally empty view
    // cannot pass.
    ASSERT_EQ(expected.size(), 22u);
    // Done in the title bar, the Cancel key.
    const std::vector<std::function<void()>> closings = {[] { Tap(224, 13); }, [] { PressKey(VK_ESCAPE); }};
    // The tap at y = 13 falls above the view, whose rectangle starts at y = 26, so it reaches the
    // title strip and not the page.
    for (const auto& close : closings) {
        AreaCalculations2 view(&block);
        std::u16string caption;
        RECT place{};
        std::vector<std::u16string> shown;
        bool panelUp = true;
        // The input panel is raised beforehand so that finding it down inside the script shows
        // that opening the view lowered it. panelUp starts as true, so a script that did not run
        // fails too.
        SipShowIM(SIPF_ON);
        SetModalScript([&](HWND dialog) {
            caption = CaptionOf(dialog);
            GetWindowRect(dialog, &place);
            SIPINFO panel{};
            panel.cbSize = sizeof panel;
            SipGetInfo(&panel);
            panelUp = (panel.fdwFlags & SIPF_ON) != 0;
            shown = RenderTree(GetDlgItem(dialog, AreaCalculations2::Tree));
            // Closing comes last, since the readings above need the live window.
            close();
        });
        EXPECT_TRUE(view.Create(nullptr, nullptr));
        EXPECT_EQ(caption, u"Calculations");
        EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom), std::make_tuple(0, 26, 240, 294));
        EXPECT_FALSE(panelUp);
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(world->IsModified());
    }
}

// A quit message waiting when the view opens is taken by its first pump: it
// must reach the program's loop all the same.
TEST_F(AreaDialogsTest, AQuitMessageWaitingWhenTheViewOpensIsKept)
{
    AreaCalculations2 view(&block);
    PostQuitMessage(3);
    // This script does nothing to close the view, so the waiting quit message has to end it.
    SetModalScript([](HWND) {});
    EXPECT_TRUE(view.Create(nullptr, nullptr));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code 3 must survive the trip; a message rebuilt with the default code would give 0.
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(AreaDialogsTest, WithoutADocumentTheViewShowsAnEmptyPage)
{
    // A block of its own replaces the fixture's, so neither the world nor its two-decimal setting
    // applies: the total reads 0.0 and not 0.00.
    ComponentBlock noDocument;
    AreaCalculations2 view(&noDocument);
    std::vector<std::u16string> shown;
    SetModalScript([&](HWND dialog) {
        shown = RenderTree(GetDlgItem(dialog, AreaCalculations2::Tree));
        EndDialog(dialog, IDOK);
    });
    EXPECT_TRUE(view.Create(nullptr, nullptr));
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Calculations = 0.0ft²"});
}

// ---------------------------------------------------------------------------
// Choose Area.

// Taps the list's row, found by hit-testing down the list.
void TapRow(HWND list, int row)
{
    RECT client{};
    GetClientRect(list, &client);
    // Walking down from the top, the first hit is the row's upper edge, so the tap goes two pixels
    // lower to land inside the row.
    for (int y = 0; y < client.bottom; ++y) {
        LVHITTESTINFO hit{{client.right / 2, y}, 0, -1, 0};
        if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == row) {
            POINT at{client.right / 2, y + 2};
            ClientToScreen(list, &at);
            Tap(at.x, at.y);
            return;
        }
    }
    // A non-fatal failure lets the script go on to send its button, so the dialog still ends.
    ADD_FAILURE() << "no row " << row;
}

TEST_F(AreaDialogsTest, ChooseAreaListsThePagesAreasAndReturnsTheRowChosenOnlyWithOk)
{
    // Four areas, of which two belong in the list: the polyline encloses nothing to choose and the
    // cellar is on page 2, while the garage on page 0 counts for page 1 as well.
    AREA_CONTAINER* living = AddRectangleArea(Store(), 1, 20, 30, u"GLA1", u"Living");
    AddRectangleArea(Store(), 1, 10, 10, u"OTH", u"Fence", 1.0, Outline::Polyline);
    AREA_CONTAINER* everywhere = AddRectangleArea(Store(), 0, 10, 10, u"GAR", u"Garage");
    Store().AppendPage();
    AddRectangleArea(Store(), 2, 10, 10, u"BSMT", u"Cellar");
    Store().SetCurrentPage(1);

    struct Case {
        int tappedRow; // -1: none
        int button;
        AREA_CONTAINER* chosen;
    };
    // Without a tap, OK returns the living area, so the first row starts out chosen. Button 1001
    // accepts like IDOK, and 1002 gives up like IDCANCEL, even after a tap on row 1.
    const std::vector<Case> cases = {
        {-1, IDOK, living},       {1, IDOK, everywhere}, {0, 1001, living},
        {1, IDCANCEL, nullptr},   {-1, 1002, nullptr},
    };
    for (const Case& c : cases) {
        AreaChoose chooser(&block);
        std::u16string caption;
        std::vector<std::u16string> rows;
        int listWidth = 0, codeWidth = 0, nameWidth = 0;
        LRESULT extended = 0;
        SetModalScript([&](HWND dialog) {
            caption = CaptionOf(dialog);
            HWND list = GetDlgItem(dialog, AreaChoose::List);
            RECT client{};
            GetClientRect(list, &client);
            listWidth = client.right;
            codeWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
            nameWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
            extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
            rows = sheet::Rows(list);
            if (c.tappedRow >= 0) {
                TapRow(list, c.tappedRow);
                // The tap is queued input while the button below is sent directly, so the queue is
                // emptied first; otherwise the button would act on the earlier row.
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        EXPECT_TRUE(chooser.Create(nullptr, nullptr));
        EXPECT_EQ(caption, u"Choose Area");
        EXPECT_EQ(rows, (std::vector<std::u16string>{u"GLA1|Living", u"GAR|Garage"}));
        EXPECT_EQ(codeWidth, listWidth / 4);
        // Multiplying before dividing matters for the rounding: a width of 238 gives 714 / 4 =
        // 178, where 3 * (238 / 4) would give 177.
        EXPECT_EQ(nameWidth, 3 * listWidth / 4);
        EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
        EXPECT_EQ(chooser.GetResult(), c.chosen != nullptr) << c.tappedRow << " " << c.button;
        EXPECT_EQ(chooser.GetChosenArea(), c.chosen) << c.tappedRow << " " << c.button;
    }
}

TEST_F(AreaDialogsTest, ChooseAreaWithoutAChoiceToMakeShowsNoList)
{
    struct Shown {
        std::u16string caption, text;
    };
    // No area of the current page: only the notice. One: chosen at once.
    const std::vector<std::function<AREA_CONTAINER*(OBJECT_HOLDER&)>> pages = {
        [](OBJECT_HOLDER& store) {
            AddRectangleArea(store, 1, 10, 10, u"OTH", u"Fence", 1.0, Outline::Polyline);
            store.AppendPage();
            AddRectangleArea(store, 2, 10, 10, u"GAR", u"Garage");
            return nullptr;
        },
        [](OBJECT_HOLDER& store) {
            // Page 2 is current, so the garage on page 1 is passed over and one area is left. Its
            // open outline still counts, unlike the polyline above.
            store.AppendPage();
            store.SetCurrentPage(2);
            AddRectangleArea(store, 1, 10, 10, u"GAR", u"Garage");
            return AddRectangleArea(store, 2, 20, 30, u"GLA1", u"Living", 1.0, Outline::Open);
        },
    };
    for (const auto& draw : pages) {
        // Each case starts from a new world, so that areas and pages of the previous one do not
        // add to its count.
        world.reset();
        MakeAttachedWorld();
        AREA_CONTAINER* only = draw(Store());
        AreaChoose chooser(&block);
        // A list records how many windows appeared, so both no window and exactly one can be
        // checked.
        std::vector<Shown> shown;
        SetModalScript([&](HWND dialog) {
            shown.push_back({CaptionOf(dialog), CaptionOf(GetDlgItem(dialog, IDC_MESSAGEBOX_TEXT))});
            EndDialog(dialog, IDOK);
        });
        EXPECT_EQ(chooser.Open(nullptr), only ? 1 : -1);
        if (only) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, u"Error");
            EXPECT_EQ(shown[0].text, u"No areas are drawn.");
        }
        EXPECT_EQ(chooser.GetResult(), only != nullptr);
        EXPECT_EQ(chooser.GetChosenArea(), only);
    }
}

// ---------------------------------------------------------------------------
// Edit Area.

TEST_F(AreaDialogsTest, EditAreaAsksAndReturnsTheAnswer)
{
    struct Case {
        std::function<void(HWND)> answer;
        std::int32_t result;
    };
    // The returned function copies id, because it runs long after this call's parameter has gone.
    const auto click = [](int id) { return [id](HWND dialog) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }; };
    const std::vector<Case> cases = {
        {click(AreaReOpenWnd::Reopen), 6},
        {click(AreaReOpenWnd::Delete), 7},
        {click(IDCANCEL), 2},
        {[](HWND) { PressKey(VK_RETURN); }, 6}, // Reopen is the default
        {[](HWND) { PressKey(VK_ESCAPE); }, 2},
    };
    for (const Case& c : cases) {
        AreaReOpenWnd dialog;
        // The result is already 2 before the dialog opens, the same value that cancelling gives.
        EXPECT_EQ(dialog.result, 2);
        std::vector<std::u16string> texts;
        SetModalScript([&](HWND window) {
            texts = {CaptionOf(window), CaptionOf(GetDlgItem(window, AreaReOpenWnd::Reopen)),
                     CaptionOf(GetDlgItem(window, AreaReOpenWnd::Delete)), CaptionOf(GetDlgItem(window, IDCANCEL))};
            // The question is searched for by its text among the children; a missing or doubled
            // one changes the length of texts and fails the comparison.
            for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (CaptionOf(child) == u"Do you want to reopen or delete?")
                    texts.push_back(CaptionOf(child));
            c.answer(window);
        });
        EXPECT_TRUE(dialog.Create(nullptr, nullptr));
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"Edit Area", u"Reopen", u"Delete", u"Cancel",
                                                      u"Do you want to reopen or delete?"}));
        EXPECT_EQ(dialog.result, c.result);
    }
}

} // namespace
