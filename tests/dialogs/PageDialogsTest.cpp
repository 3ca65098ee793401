// "Set the page" and "Page Properties" on a real document, opened through
// the launchers as the View and Edit menus open them.
#include "tests/dialogs/AreaSheetFixture.h"

#include <functional>
#include <map>
#include <tuple>

#include "dialogs/ChoosePageWindow.h"
#include "dialogs/PagePropWnd.h"
#include "tests/dialogs/HelpRequests.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/sip.h"
#include "platform/strings.h"

namespace {

using Page = ChoosePageWindow;
using Props = PagePropWnd;

// Besides collecting the texts, this checks the item data: entry i must carry the page number i +
// 1, so entry 0 stands for page 1.
std::vector<std::u16string> ListTexts(HWND list)
{
    std::vector<std::u16string> texts;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is given no buffer size, so the array itself must be long enough for the
        // longest entry and its terminating zero; "Page 9" needs seven characters.
        WCHAR text[32] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
        EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), i + 1);
    }
    return texts;
}

std::vector<std::u16string> PageTexts(int count)
{
    std::vector<std::u16string> texts;
    // The number is made from a single digit, so count must not exceed 9; page 10 would come out
    // as a colon.
    for (int page = 1; page <= count; ++page)
        texts.push_back(u"Page " + std::u16string(1, static_cast<char16_t>(u'0' + page)));
    return texts;
}

// The call returns when the dialog has handled the click. If the click opens a message box, that
// is after the box was answered, so a test can read the outcome on its next line.
void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

// The message box's own text.
std::u16string MessageOf(HWND box) { return ItemText(box, IDC_MESSAGEBOX_TEXT); }

RECT PlaceOf(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}

bool PanelUp()
{
    // SipGetInfo needs cbSize filled in before the call.
    SIPINFO info{};
    info.cbSize = sizeof info;
    SipGetInfo(&info);
    return (info.fdwFlags & SIPF_ON) != 0;
}

constexpr RECT WorkArea{0, 26, 240, 294};

} // namespace

// Runs the two page dialogs on a real document. SetPage and PageProperties return when the dialog
// has closed, so a test first queues the user's actions in ModalSteps, then calls one of them, and
// afterwards compares the document through Holder, the view's frames in screen and the modified
// mark in world.
class PageDialogsTest : public AreaSheetTest {
protected:
    // Pages 1 to count, an area named after its page on each, the page
    // current.
    void MakePages(std::int32_t count, std::int32_t current)
    {
        // Starts at 2 because the document already has its first page. The areas' names take one
        // digit, so count must stay below 10.
        for (std::int32_t page = 2; page <= count; ++page)
            Holder().AppendPage();
        for (std::int32_t page = 1; page <= count; ++page)
            AddArea(u"GLA1", u"P" + std::u16string(1, static_cast<char16_t>(u'0' + page)), page);
        // The current page is set once the pages and areas exist, and the modified mark is cleared
        // last, so that IsModified later reports what the dialog did and not this preparation.
        Holder().SetCurrentPage(current);
        world->ClearModified();
    }

    // Area name to page.
    std::map<std::u16string, std::int32_t> AreaPages()
    {
        // Areas of the same name would share one entry, the last one listed winning, so a test
        // needs a different name for each area, as MakePages gives them.
        std::map<std::u16string, std::int32_t> pages;
        LLIST areas;
        Holder().ListAreas(areas);
        for (void* item = areas.First(); item; item = areas.Next()) {
            auto* area = static_cast<AREA_CONTAINER*>(item);
            pages[DefinitionText(area->Member().GetDefinition()->name)] = area->GetPage();
        }
        return pages;
    }

    std::int32_t SetPage() { return ui.RunSketchDialog(SketchDialog::Page); }
    std::int32_t PageProperties() { return ui.RunPagePropertiesDialog(); }

    // Loads a new record from the registry, so it shows what was really saved rather than what the
    // settings in memory hold.
    static SKETCH_SETTINGS Saved()
    {
        SKETCH_SETTINGS saved;
        saved.LoadFromRegistry();
        return saved;
    }
};

// Each button asks first and, with Yes, changes the document at once; the
// list follows. No changes nothing.
TEST_F(PageDialogsTest, SetThePageAddsInsertsAndDeletesPages)
{
    struct Case {
        const char* what;
        std::int32_t pages, current;
        int button, answer;
        std::int32_t pagesAfter, currentAfter;
        std::map<std::u16string, std::int32_t> areasAfter;
    };
    // An added page goes to the end and becomes current. A page inserted on 2 takes the number 2
    // and stays current, while P2 moves to 3 and P3 to 4. Deleting the last page makes the one
    // before it current; deleting the first moves the others down, P2 to 1 and P3 to 2. Deleting
    // the only page leaves one page, but without its area.
    const std::vector<Case> cases = {
        {"add", 2, 1, Page::AddButton, IDYES, 3, 3, {{u"P1", 1}, {u"P2", 2}}},
        {"insert on 2 of 3", 3, 2, Page::InsertButton, IDYES, 4, 2, {{u"P1", 1}, {u"P2", 3}, {u"P3", 4}}},
        {"delete the last of 3", 3, 3, Page::DeleteButton, IDYES, 2, 2, {{u"P1", 1}, {u"P2", 2}}},
        {"delete the first of 3", 3, 1, Page::DeleteButton, IDYES, 2, 1, {{u"P2", 1}, {u"P3", 2}}},
        {"delete the only page", 1, 1, Page::DeleteButton, IDYES, 1, 1, {}},
        {"no", 3, 2, Page::DeleteButton, IDNO, 3, 2, {{u"P1", 1}, {u"P2", 2}, {u"P3", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->NewDocument();
        MakePages(c.pages, c.current);
        std::vector<std::u16string> before, after;
        int selectedBefore = -1, selectedAfter = -1;
        std::u16string question, questionCaption;
        ModalSteps steps;
        // The steps run in the order in which the windows open. The click on c.button opens the
        // question, whose step below runs inside that click; only then does this step go on, so
        // the second reading of the list sees the pages after the answer.
        steps.Then([&](HWND dialog) {
            HWND list = GetDlgItem(dialog, Page::PageList);
            before = ListTexts(list);
            selectedBefore = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
            Click(dialog, c.button);
            after = ListTexts(list);
            selectedAfter = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
            Click(dialog, IDOK);
        });
        steps.Then([&](HWND box) {
            question = MessageOf(box);
            questionCaption = CaptionOf(box);
            Click(box, c.answer);
        });
        SetPage();
        EXPECT_EQ(steps.captions, (std::vector<std::u16string>{u"Set the page", u"Are you sure?"}));
        EXPECT_EQ(question, u"Changes will take effect immediately.");
        EXPECT_EQ(before, PageTexts(c.pages));
        EXPECT_EQ(selectedBefore, c.current - 1);
        EXPECT_EQ(after, PageTexts(c.pagesAfter));
        EXPECT_EQ(selectedAfter, c.currentAfter - 1);
        EXPECT_EQ(Holder().GetPageCount(), c.pagesAfter);
        EXPECT_EQ(Holder().GetCurrentPage(), c.currentAfter);
        // The view keeps a frame for each page and has to gain or lose one together with the
        // document.
        EXPECT_EQ(static_cast<std::int32_t>(screen.pages.size()), c.pagesAfter);
        EXPECT_EQ(AreaPages(), c.areasAfter);
        EXPECT_EQ(world->IsModified(), c.answer == IDYES);
    }
}

// A tap on a page makes it current at once; Cancel keeps what was done,
// and the dialog starts on the whole work area.
TEST_F(PageDialogsTest, SetThePageSwitchesPagesAtOnceAndCancelKeepsThem)
{
    MakePages(3, 1);
    RECT place{};
    ModalSteps steps;
    steps.Then([&](HWND dialog) {
        place = PlaceOf(dialog);
        HWND list = GetDlgItem(dialog, Page::PageList);
        // LB_SETCURSEL does not raise LBN_SELCHANGE, so the test sends the notification that a tap
        // would cause. Index 2 is page 3, and the document must have switched while the dialog is
        // still open.
        SendMessageW(list, LB_SETCURSEL, 2, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(Page::PageList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(Holder().GetCurrentPage(), 3);
        Click(dialog, IDCANCEL);
    });
    SetPage();
    EXPECT_TRUE(SameRect(place, WorkArea));
    EXPECT_EQ(Holder().GetCurrentPage(), 3);
    EXPECT_FALSE(world->IsModified()) << "choosing a page changes no page";

    // Here the dialog runs without its launcher, so that it can be asked for its result after OK.
    // The first step is used up, so steps goes on with the one added now.
    ChoosePageWindow direct(&block);
    steps.Then([](HWND dialog) { Click(dialog, IDOK); });
    direct.Create(nullptr, nullptr);
    EXPECT_TRUE(direct.GetResult());
}

// F1 in either dialog opens the help on its main contents; the dialog
// stays, and closing it then changes nothing.
TEST_F(PageDialogsTest, F1OpensTheHelpOnItsMainContents)
{
    MakePages(2, 1);
    const std::vector<std::pair<std::u16string, std::function<void()>>> dialogs = {
        {u"Set the page", [this] { SetPage(); }},
        {u"Page Properties", [this] { PageProperties(); }},
    };
    for (const auto& [caption, run] : dialogs) {
        SCOPED_TRACE(Utf16ToUtf8(caption));
        // A new one for each dialog, so that exactly one command line is expected. It has to exist
        // before the dialog runs, because its constructor writes the help file's path to the
        // registry.
        HelpRequests help;
        bool stayed = false;
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            HelpRequests::PressF1(dialog);
            stayed = IsWindowVisible(dialog) != FALSE;
            Click(dialog, IDCANCEL);
        });
        run();
        EXPECT_EQ(steps.captions, std::vector<std::u16string>{caption});
        EXPECT_EQ(help.Opened(), std::vector<std::u16string>{HelpRequests::MainContents()});
        EXPECT_TRUE(stayed);
        EXPECT_EQ(Holder().GetPageCount(), 2);
        EXPECT_FALSE(world->IsModified());
    }
}

// OK tells the tool controller that the page changed, so that the editors
// of objects on another page close; Cancel does not.
TEST_F(PageDialogsTest, OkTellsTheEditorsThatThePageChanged)
{
    // Counts the controller's questions whether its object left the page.
    class PageWatcher : public DefinedAreaEditor {
    public:
        explicit PageWatcher(int& asked) : asked(asked) {}
        std::int32_t CloseIfOffPage() override
        {
            ++asked;
            return 0;
        }

    private:
        // Refers to the test's own counter, so the test can reset it between rounds while the same
        // watcher stays in place.
        int& asked;
    };
    MakePages(2, 1);
    int asked = 0;
    auto* watcher = new PageWatcher(asked);
    watcher->Activate(&block, &Members());
    Controller().Cursor().PushResponder(watcher);
    for (const int button : {IDCANCEL, IDOK}) {
        ModalSteps steps;
        steps.Then([&](HWND dialog) { Click(dialog, button); });
        // Reset just before the dialog runs, so that questions asked while the watcher was set up,
        // or in the round before, are not counted.
        asked = 0;
        SetPage();
        EXPECT_EQ(asked, button == IDOK ? 1 : 0);
    }
}

class PagePropertiesTest : public PageDialogsTest {
protected:
    void SetUp() override
    {
        PageDialogsTest::SetUp();
        // Only the key's existence matters here: it is opened, or created when it is not there,
        // and closed again without a value being written.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        // Centring is off unless a test switches it on, so OK does not also move the drawing where
        // only scale and form are meant to change.
        Settings().autoCenter = 0;
    }

    // The radio checked, 0 for none.
    static int CheckedScale(HWND dialog)
    {
        // Relies on the radios' ids running on from FirstScale to CustomScale; a radio with an id
        // outside that range would not be found.
        for (int id = Props::FirstScale; id <= Props::CustomScale; ++id)
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
                return id;
        return 0;
    }

    // Types the custom scale as the user does.
    static void TypeScale(HWND dialog, const std::u16string& text)
    {
        // The radio comes first, because the scale field is enabled only while the custom scale is
        // chosen.
        Click(dialog, Props::CustomScale);
        SetDlgItemTextW(dialog, Props::ScaleEdit, text.c_str());
    }

    static void ChooseForm(HWND dialog, std::int32_t formId)
    {
        HWND list = GetDlgItem(dialog, Props::FormList);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        // Finds the entry by the form id in its item data, not by its position or text. If no
        // entry has the id, nothing is chosen and the document keeps its form, which the caller's
        // checks then show.
        for (int i = 0; i < count; ++i)
            if (SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == formId)
                sheet::ChooseEntry(dialog, Props::FormList, i);
    }
};

// The radios show the current page's scale in the sketch's units, the
// forms the catalogue's titled forms, the box the stored choice.
TEST_F(PagePropertiesTest, TheControlsShowTheFormTheScaleAndTheDefaultChoice)
{
    struct Case {
        std::int32_t unit;
        double scale;
        int checked;
        std::u16string custom; // the custom field when it is enabled
    };
    // Units 1 and 3 have the metric radios, so the same id means another scale there: 1122 is 1:75
    // in metric and 1:15 otherwise. A scale of 12 has its radio in unit 0 but none in unit 1,
    // where it goes to the custom field. 75.9 still checks 1:75, so the fraction is dropped;
    // rounding would give 76, which has no radio.
    const std::vector<Case> cases = {
        {0, 12, 1121, u""},      {0, 0.125, Props::EighthScale, u""}, {0, 25, Props::CustomScale, u"25"},
        {2, 100, 1131, u""},     {1, 75, 1122, u""},                  {3, 75.9, 1122, u""},
        {1, 12, Props::CustomScale, u"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Settings().currentUnit = c.unit;
        // Off for unit 1 and on for the others, so that both states of the box are seen.
        Settings().pageSetAsDefault = c.unit == 1 ? 0 : 1;
        screen.pages[1] = MakePageFrame(256, c.scale);
        // The panel is raised first; otherwise the check that it is down would pass without the
        // dialog doing anything.
        SipShowIM(SIPF_ON);
        struct Shown {
            int checked = 0;
            bool editEnabled = false, eighthEnabled = false, defaultChecked = false, panelUp = true;
            std::u16string custom, firstCaption, thirdCaption, selectedForm;
            std::vector<std::u16string> forms;
            RECT place{};
        } shown;
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            shown.checked = CheckedScale(dialog);
            shown.editEnabled = sheet::Enabled(dialog, Props::ScaleEdit);
            shown.eighthEnabled = sheet::Enabled(dialog, Props::EighthScale);
            shown.defaultChecked = sheet::Checked(dialog, Props::SetAsDefault);
            shown.custom = ItemText(dialog, Props::ScaleEdit);
            shown.firstCaption = ItemText(dialog, Props::FirstScale);
            shown.thirdCaption = ItemText(dialog, 1122);
            shown.forms = sheet::ComboTexts(GetDlgItem(dialog, Props::FormList));
            HWND list = GetDlgItem(dialog, Props::FormList);
            const auto selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
            // With nothing selected CB_GETCURSEL gives -1, which as a size_t lies far beyond the
            // list, so at() throws instead of reading outside it.
            shown.selectedForm = shown.forms.at(static_cast<std::size_t>(selected));
            shown.place = PlaceOf(dialog);
            // The custom field had the focus for a moment: the panel goes
            // down again once the dialog runs.
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            shown.panelUp = PanelUp();
            Click(dialog, IDCANCEL);
        });
        PageProperties();
        const bool metric = c.unit == 1 || c.unit == 3;
        EXPECT_EQ(shown.checked, c.checked);
        EXPECT_EQ(shown.editEnabled, !c.custom.empty());
        if (!c.custom.empty()) {
            EXPECT_EQ(shown.custom, c.custom);
        }
        EXPECT_EQ(shown.eighthEnabled, !metric);
        EXPECT_EQ(shown.firstCaption, metric ? u"1:50" : u"1:10");
        EXPECT_EQ(shown.thirdCaption, metric ? u"1:75" : u"1:15");
        EXPECT_EQ(shown.defaultChecked, c.unit != 1);
        ASSERT_EQ(shown.forms.size(), 11u);
        EXPECT_EQ(shown.forms.front(), u"Standard Legal - Vrn8100");
        EXPECT_EQ(shown.forms[6], u"Universal Standard Page - Frm1000");
        EXPECT_EQ(shown.forms.back(), u"A4 Size Sketch Only - Vrn2002");
        EXPECT_EQ(shown.selectedForm, u"Standard Legal - Vrn8100");
        EXPECT_TRUE(SameRect(shown.place, WorkArea));
        EXPECT_FALSE(shown.panelUp) << "the dialog starts with the input panel down";
        EXPECT_DOUBLE_EQ(screen.pages[1].scale, c.scale) << "Cancel changes nothing";
        EXPECT_FALSE(world->IsModified());
    }
}

// OK: the current page takes the scale, every page its frame on the form
// chosen at its own scale; the defaults are kept when asked, and the
// choice to keep them is saved either way.
TEST_F(PagePropertiesTest, OkAppliesTheScaleAndTheFormToThePagesAndTheDefaults)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> user;
        bool keepDefault;
        double scale;          // of the current page (2) afterwards
        std::int32_t form;     // of the document afterwards
        bool modified;
    };
    // Page 2 starts at 1:30 on form 256, so the last row expects these values back and an
    // unmodified document, even though it keeps them as defaults: saving defaults is no change to
    // the document.
    const std::vector<Case> cases = {
        {"1:20 kept as default", [](HWND d) { Click(d, 1123); }, true, 20, 256, true},
        {"1:20 only here", [](HWND d) { Click(d, 1123); }, false, 20, 256, true},
        {"a custom scale", [](HWND d) { TypeScale(d, u"35"); }, false, 35, 256, true},
        {"another form", [](HWND d) { ChooseForm(d, 258); }, false, 30, 258, true},
        {"nothing changed", [](HWND) {}, true, 30, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document takes its pages' scale and form from the settings.
        Settings().defaultPageScale = 12;
        Settings().defaultPageForm = 256;
        world->NewDocument();
        Settings().currentUnit = 0;
        // Set to the opposite of what the user will choose, so that the value found afterwards
        // must come from OK.
        Settings().pageSetAsDefault = c.keepDefault ? 0 : 1;
        MakePages(3, 2);
        // With page 1 at the default 12, the three pages now have different scales, and one
        // applied to the wrong page would show.
        screen.pages[2] = MakePageFrame(256, 30);
        screen.pages[3] = MakePageFrame(256, 40);
        Holder().SetCurrentPage(2);
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            CheckDlgButton(dialog, Props::SetAsDefault, c.keepDefault ? BST_CHECKED : BST_UNCHECKED);
            c.user(dialog);
            Click(dialog, IDOK);
        });
        PageProperties();
        EXPECT_EQ(steps.captions, std::vector<std::u16string>{u"Page Properties"});
        const PVN_FormInfo& form = GetFormStore().GetForm(c.form);
        // Only the current page takes the new scale; pages 1 and 3 stay at 12 and 40. Their frames
        // are still remade for the chosen form, so width and height are checked on each page as
        // the form's size times that page's own scale.
        const std::map<std::int32_t, double> scales = {{1, 12}, {2, c.scale}, {3, 40}};
        for (const auto& [page, scale] : scales) {
            const PageFrame& frame = screen.pages[page];
            EXPECT_DOUBLE_EQ(frame.scale, scale) << page;
            EXPECT_DOUBLE_EQ(frame.right, form.width * scale) << page;
            EXPECT_DOUBLE_EQ(frame.top, form.height * scale) << page;
            EXPECT_EQ(frame.left, 0.0);
            EXPECT_EQ(frame.bottom, 0.0);
        }
        double frameScale = 0;
        screen.GetFrameScale(frameScale);
        EXPECT_DOUBLE_EQ(frameScale, c.scale) << "the view shows the current page's new frame";
        EXPECT_EQ(Holder().GetPaperForm(), c.form);
        std::int32_t screenForm = 0;
        screen.GetPaperForm(screenForm);
        EXPECT_EQ(screenForm, c.form);
        EXPECT_EQ(world->IsModified(), c.modified);

        const SKETCH_SETTINGS saved = Saved();
        EXPECT_EQ(saved.pageSetAsDefault, c.keepDefault ? 1 : 0);
        EXPECT_EQ(Settings().pageSetAsDefault, c.keepDefault ? 1 : 0);
        // "1:20 kept as default" saves 20, while "1:20 only here" leaves the 12 set before the
        // run. The choice itself is saved in both cases.
        EXPECT_DOUBLE_EQ(saved.defaultPageScale, c.keepDefault ? c.scale : 12);
        EXPECT_EQ(saved.defaultPageForm, c.keepDefault ? c.form : 256);
        double pageScale = 0;
        screen.GetPageScale(pageScale);
        EXPECT_DOUBLE_EQ(pageScale, c.keepDefault ? c.scale : 12) << "new pages' scale";
    }
}

// With centring on, OK moves the drawing to the middle of the page's new
// frame; with it off the drawing stays where it was.
TEST_F(PagePropertiesTest, OkCentresTheDrawingOnTheNewFrameWhenCentringIsOn)
{
    for (const bool centring : {true, false}) {
        SCOPED_TRACE(centring);
        world->NewDocument();
        MakePages(1, 1);
        Settings().autoCenter = centring ? 1 : 0;
        // Starts at 1:12 so that the change to 1:20 gives a larger frame with another centre; the
        // bounds are taken before the dialog runs, as they are the expected place when centring is
        // off.
        screen.pages[1] = MakePageFrame(256, 12);
        WorldRect before;
        Holder().GetBounds(before);
        ModalSteps steps;
        steps.Then([](HWND dialog) {
            Click(dialog, 1123); // 1:20
            Click(dialog, IDOK);
        });
        PageProperties();
        WorldRect after;
        Holder().GetBounds(after);
        Point2D centre;
        screen.GetFrameCenter(centre);
        const Point2D expected = centring ? centre
                                          : Point2D{(before.left + before.right) / 2, (before.top + before.bottom) / 2};
        EXPECT_DOUBLE_EQ((after.left + after.right) / 2, expected.x);
        EXPECT_DOUBLE_EQ((after.top + after.bottom) / 2, expected.y);
        // Makes sure that the centre used above belongs to the new frame: half the form's width
        // times 20. A frame left at 1:12 would fail here even if the drawing sat in its middle.
        EXPECT_DOUBLE_EQ(centre.x, GetFormStore().GetForm(256).width * 20 / 2) << "the frame at 1:20";
    }
}

// A custom scale that is no number above 0, or above the limit, is
// refused: the dialog stays, and the pages keep their frames.
TEST_F(PagePropertiesTest, ACustomScaleOfZeroOrLessOrAboveTheLimitIsRefused)
{
    const std::u16string noSize = u"The scale must be a number greater than 0.";
    const std::u16string tooLarge = u"The scale must be a number no greater than 100000.";
    // Text that is no number gets the same message as 0 or a negative scale. 1e300 and the
    // 22-digit number exceed a 64-bit integer and must still be recognised as too large, not
    // wrapped into a value that passes.
    const struct {
        std::u16string typed;
        std::u16string message;
    } cases[] = {
        {u"0", noSize},         {u"-5", noSize},       {u"abc", noSize},
        {u"0.0", noSize},       {u"100001", tooLarge}, {u"1e300", tooLarge},
        {u"1234567890123456789012", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.typed));
        screen.pages[1] = MakePageFrame(256, 12);
        std::u16string message, caption;
        bool stillOpen = false;
        bool focusOnScale = false;
        ModalSteps steps;
        // OK opens the message box, and the step below answers it before that click returns. What
        // follows therefore sees the dialog after the refusal, with the focus on the scale field
        // for another try; Cancel then ends the run.
        steps.Then([&](HWND dialog) {
            TypeScale(dialog, c.typed);
            Click(dialog, IDOK);
            stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            focusOnScale = GetFocus() == GetDlgItem(dialog, Props::ScaleEdit);
            Click(dialog, IDCANCEL);
        });
        steps.Then([&](HWND box) {
            message = MessageOf(box);
            caption = CaptionOf(box);
            Click(box, IDOK);
        });
        PageProperties();
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(caption, u"Page Properties");
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(focusOnScale);
        EXPECT_DOUBLE_EQ(screen.pages[1].scale, 12);
        EXPECT_FALSE(world->IsModified());
    }
}

// The limit itself is taken, and so is a larger scale the page has already
// (a drawing fitted to it): OK then changes nothing.
TEST_F(PagePropertiesTest, TheLimitAndThePagesOwnLargerScaleAreTaken)
{
    // 100000 is the largest scale that can be typed. 500000 is above it but already belongs to the
    // page, so OK takes it as long as it is left alone.
    const struct {
        double before;
        std::u16string typed; // empty: the scale left as it is
    } cases[] = {{12, u"100000"}, {500000, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        screen.pages[1] = MakePageFrame(256, c.before);
        ModalSteps steps;
        steps.Then([&](HWND dialog) {
            if (!c.typed.empty())
                TypeScale(dialog, c.typed);
            Click(dialog, IDOK);
        });
        PageProperties();
        // A refusal would add the message box's caption to the list, so a single caption proves
        // that the scale was taken at once.
        EXPECT_EQ(steps.captions, std::vector<std::u16string>{u"Page Properties"}) << "no message";
        EXPECT_DOUBLE_EQ(screen.pages[1].scale, c.typed.empty() ? c.before : 100000);
    }
}
