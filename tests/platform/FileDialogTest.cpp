/*
 * Runs the open and save file dialogs over a small folder tree and checks what they show, what
 * they ask and what they hand back. The dialog calls are modal, so a test stores its user's
 * actions first; a modal script then runs them from inside the call, and the results are checked
 * once it returns. Message boxes raised on the way go through the same script, which keeps their
 * texts and presses the queued answers. Keys and taps are injected and then pumped through the
 * dialog, so each step has taken effect before the next begins.
 */
#include <deque>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "tests/support/TempDevice.h"

namespace {

// The drawing view's filters: open, then save.
constexpr WCHAR OpenFilter[] = u"All Supported Vorn files (*.vnf,*.vn3,*.vn2,*.pvn)\0*.vnf;*.vn3;*.vn2;*.pvn\0"
                               u"Vorn Files (*.vnf)\0*.vnf\0"
                               u"Vorn IV v.3.x Files (*.vn3)\0*.vn3\0"
                               u"Vorn IV v.2.x Files (*.vn2)\0*.vn2\0"
                               u"Pocket Vorn Files (*.pvn)\0*.pvn\0";
// Each type is a label and a pattern, both ending in a zero, and the literal's own final zero
// closes the list. Filter indexes count these pairs from 1, so 1 is *.vn3 and 2 is *.vn2, while
// the chooser's items count from 0.
constexpr WCHAR SaveFilter[] = u"Vorn IV v.3.1 (*.vn3)\0*.vn3\0Vorn IV v.2.9 (*.vn2)\0*.vn2\0";

std::u16string TextOf(HWND window)
{
    // The cleared buffer makes a window without text read as an empty string.
    WCHAR text[MAX_PATH] = {};
    GetWindowTextW(window, text, MAX_PATH);
    return text;
}

std::u16string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

std::u16string Cell(HWND list, int row, int column)
{
    WCHAR text[MAX_PATH] = {};
    // The fields go by position: no mask, then row, column, two empty state fields, the buffer and
    // its size. Column 0 holds the name, 1 the date and 2 the size.
    LVITEM item{0, row, column, 0, 0, text, MAX_PATH, 0, 0};
    SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Rows are returned in the order shown, so comparing the result also checks the sorting.
std::vector<std::u16string> Names(HWND dialog)
{
    HWND list = GetDlgItem(dialog, lst1);
    std::vector<std::u16string> names;
    for (int row = 0; row < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++row)
        names.push_back(Cell(list, row, 0));
    return names;
}

// The texts keep their leading blanks, which in the folder chooser show the depth.
std::vector<std::u16string> ComboItems(HWND dialog, int id)
{
    std::vector<std::u16string> items;
    for (int i = 0; i < SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0); ++i) {
        WCHAR text[MAX_PATH] = {};
        SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Lets the dialog take what is queued, as its loop would.
void Pump(HWND dialog)
{
    MSG message;
    // The dialog gets the first look at each message, because Enter, Esc and Tab mean something to
    // it as a whole; what it leaves is translated and dispatched as usual.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
}

// The key goes to whichever control has the focus, so callers set that first. Both halves are
// pumped before returning, so the key's effect can be checked right after.
void Press(HWND dialog, BYTE key)
{
    InjectKey(key, TRUE);
    InjectKey(key, FALSE);
    Pump(dialog);
}

void Focus(HWND dialog, int id)
{
    // With TRUE the first argument is a control's handle rather than a direction. Going through
    // the dialog lets it update its default button too, which a bare SetFocus would not.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

// Presses Down (or Up) on a chooser until it shows the item.
void Choose(HWND dialog, int id, int index)
{
    Focus(dialog, id);
    // The limit keeps a chooser that ignores the keys from looping forever. Items are passed one
    // at a time, so a type change is reported for each step on the way, not just for the last.
    for (int tries = 0; tries < 20; ++tries) {
        const LRESULT at = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
        if (at == index)
            return;
        Press(dialog, at < index ? VK_DOWN : VK_UP);
    }
    ADD_FAILURE() << "the chooser never showed item " << index;
}

void TapRow(HWND dialog, int row)
{
    HWND list = GetDlgItem(dialog, lst1);
    RECT client{};
    GetClientRect(list, &client);
    // Looks for the row by asking the list what lies at each height, so neither the header's nor a
    // row's height has to be known here. A row scrolled out of view is not found and fails the
    // test.
    for (int y = 0; y < client.bottom; ++y) {
        LVHITTESTINFO hit{POINT{10, y}, 0, -1, 0};
        if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == row) {
            // Two pixels below the row's first line, to be inside it rather than on its edge; the
            // stylus takes screen points, hence the conversion.
            POINT at{10, y + 2};
            ClientToScreen(list, &at);
            InjectStylus(WM_LBUTTONDOWN, at.x, at.y);
            InjectStylus(WM_LBUTTONUP, at.x, at.y);
            Pump(dialog);
            return;
        }
    }
    ADD_FAILURE() << "row " << row << " is not shown";
}

// The name as the user types it, then Enter.
void Enter(HWND dialog, const std::u16string& name)
{
    SetDlgItemTextW(dialog, edt1, name.c_str());
    // Enter has to reach the name field: with the focus in a list or chooser it could mean
    // something else.
    Focus(dialog, edt1);
    Press(dialog, VK_RETURN);
}

// What the hook saw.
struct HookRecord {
    HWND dialog = nullptr;
    LPARAM init = 0;
    std::vector<UINT> codes;
    // Set by the test before the dialog runs, unlike the other fields, which the hook fills in.
    bool refuseFileOk = false;
};
// A hook is a plain function and cannot capture the fixture, so it finds its record here. SaveHook
// uses the pointer unchecked: it must be set while a dialog with the hook runs.
HookRecord* hookRecord = nullptr;

// The drawing view's save hook: keeps the name's extension in step with the
// type; besides, it records what it sees and may refuse CDN_FILEOK.
UINT_PTR SaveHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    HookRecord& seen = *hookRecord;
    if (message == WM_INITDIALOG) {
        // The hook is given a child window of the file dialog, so the dialog itself is its parent.
        seen.dialog = GetParent(hook);
        seen.init = lParam;
    }
    if (message != WM_NOTIFY)
        return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
    // Recorded before anything is decided, so a refused CDN_FILEOK appears in the codes as well.
    seen.codes.push_back(notice->hdr.code);
    if (notice->hdr.code == CDN_FILEOK && seen.refuseFileOk) {
        // A refusal takes both steps: the message result carries the answer, and the nonzero
        // return says that there is one.
        SetWindowLongW(hook, DWL_MSGRESULT, 1);
        return 1;
    }
    if (notice->hdr.code != CDN_TYPECHANGE)
        return 0;
    HWND dialog = GetParent(hook);
    int control = 1152;
    WCHAR name[MAX_PATH] = {};
    GetDlgItemTextW(dialog, control, name, MAX_PATH);
    if (!name[0]) {
        // When the first control is empty the second one is read, and the result is written back
        // to the same control it came from.
        control = 1136;
        GetDlgItemTextW(dialog, control, name, MAX_PATH);
    }
    std::u16string text = name;
    // Only the last dot counts: "New Document.vn3" with index 2 becomes "New Document" and then
    // "New Document.vn2". A chooser text such as "Vorn IV v.3.1 (*.vn3)" loses its closing bracket
    // this way, and the chooser must not take that over. A name without a dot just gains the
    // extension.
    if (const std::size_t dot = text.rfind(u'.'); dot != std::u16string::npos)
        text.erase(dot);
    const DWORD index = notice->lpOFN->nFilterIndex;
    text += index == 1 ? u".vn3" : index == 2 ? u".vn2" : u".pvn";
    SetDlgItemTextW(dialog, control, text.c_str());
    return 0;
}

class FileDialogTest : public ::testing::Test {
public:
    TempDevice device;
    // The buffers live in the fixture because ofn points into them while the dialog runs.
    WCHAR file[MAX_PATH] = {};
    WCHAR title[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
    // Acts on the file dialog as the user does.
    std::function<void(HWND)> user;
    // The message boxes' texts, and the buttons pressed on them in turn (OK
    // when none is left).
    std::vector<std::u16string> prompts;
    std::deque<int> answers;
    // Counts file dialogs alone, so a test can tell that none was opened.
    int dialogs = 0;
    HookRecord hook;

    void SetUp() override
    {
        // The sizes are picked for the size column: 2048 bytes show as 2.0K and the 100 of the
        // next file as 100B.
        device.WriteFile("My Documents/Vorn/house.vn3", std::string(2048, 'h'));
        device.WriteFile("My Documents/Vorn/barn.vn2", std::string(100, 'b'));
        device.WriteFile("My Documents/Vorn/shed.pvn", "s");
        device.WriteFile("My Documents/Vorn/notes.txt", "n");
        device.WriteFile("My Documents/Vorn/Old/old.vn3", "o");
        device.WriteFile("Storage Card/Plans/a.vn3", "a");
        std::filesystem::create_directories(device.Host("My Documents/Other"));
        std::filesystem::create_directories(device.Host("Program Files"));
        hookRecord = &hook;
        ofn = OPENFILENAMEW{};
        ofn.lStructSize = sizeof(OPENFILENAMEW);
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        // The script is called for each modal dialog, also for a message box that opens while the
        // user's actions on the file dialog are still running. The message box's text control
        // tells the two apart.
        SetModalScript([this](HWND dialog) {
            if (!GetDlgItem(dialog, IDC_MESSAGEBOX_TEXT)) {
                ++dialogs;
                if (user)
                    user(dialog);
                return;
            }
            // The text is read before the click, as the click closes the box.
            prompts.push_back(ItemText(dialog, IDC_MESSAGEBOX_TEXT));
            const int answer = answers.empty() ? IDOK : answers.front();
            if (!answers.empty())
                answers.pop_front();
            SendDlgItemMessageW(dialog, answer, BM_CLICK, 0, 0);
        });
    }

    void TearDown() override
    {
        // The script holds a pointer to this fixture and has to go before the fixture does.
        SetModalScript(nullptr);
        hookRecord = nullptr;
        MSG message;
        // Messages left in the thread's queue would otherwise reach the next test's dialog.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    void SaveLikeTheView(DWORD index)
    {
        ofn.lpstrFilter = SaveFilter;
        ofn.nFilterIndex = index;
        lstrcpyW(file, u"New Document.vn3");
        ofn.lpstrInitialDir = u"\\My Documents\\Vorn";
        // OFN_EXPLORER has to go with OFN_ENABLEHOOK: the dialog refuses a hook without it.
        ofn.Flags = OFN_EXPLORER | OFN_CREATEPROMPT | OFN_ENABLEHOOK;
        ofn.lpfnHook = &SaveHook;
    }
};

TEST_F(FileDialogTest, OpenTakesTheTappedFileOfTheInitialFolder)
{
    ofn.lpstrFilter = OpenFilter;
    ofn.lpstrInitialDir = u"Vorn";
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = MAX_PATH;
    user = [](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), u"Open");
        RECT place{};
        GetWindowRect(dialog, &place);
        // The dialog begins right below the title bar.
        EXPECT_EQ(place.top, TITLE_BAR_HEIGHT);
        EXPECT_EQ(ItemText(dialog, cmb1), u"All Supported Vorn files (*.vnf,*.vn3,*.vn2,*.pvn)");
        // Two blanks stand for each level, and Vorn lies one below My Documents.
        EXPECT_EQ(ItemText(dialog, cmb2), u"  Vorn");
        // notes.txt matches none of the patterns, and the subfolder Old is not listed among the
        // files.
        EXPECT_EQ(Names(dialog), (std::vector<std::u16string>{u"barn.vn2", u"house.vn3", u"shed.pvn"}));
        HWND list = GetDlgItem(dialog, lst1);
        EXPECT_EQ(Cell(list, 0, 2), u"100B");
        EXPECT_EQ(Cell(list, 1, 2), u"2.0K");
        // The date depends on when the test runs, so only its form is checked.
        const std::string date = Utf16ToUtf8(Cell(list, 1, 1));
        EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{1,2}/\d{1,2}/\d{2})"))) << date;
        // A tap only selects the row and copies its name to the field; Enter then confirms it.
        TapRow(dialog, 1);
        EXPECT_EQ(ItemText(dialog, edt1), u"house.vn3");
        Press(dialog, VK_RETURN);
    };
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(std::u16string(file), u"\\My Documents\\Vorn\\house.vn3");
    EXPECT_EQ(std::u16string(title), u"house.vn3");
    // "\My Documents\Vorn\" has 19 characters, so the name starts at offset 19; "house." adds 6,
    // which puts the extension, after its dot, at 25.
    EXPECT_EQ(ofn.nFileOffset, 19);
    EXPECT_EQ(ofn.nFileExtension, 25);
    EXPECT_EQ(ofn.nFilterIndex, 1U);
    EXPECT_EQ(CommDlgExtendedError(), 0U);
    EXPECT_TRUE(prompts.empty());
}

// Where the dialog starts: the folder of the name given, else the initial
// folder (relative ones below "\My Documents"), else "\My Documents".
TEST_F(FileDialogTest, StartsInTheFolderAsked)
{
    struct Case {
        LPCWSTR file;
        LPCWSTR initialDir;
        LPCWSTR folder;
        LPCWSTR name;
    };
    // The second row shows that neither case nor a closing backslash matters. When the folder of
    // the given name is missing, as in \Gone, the name is kept and only the folder falls back.
    // \Program Files is not in the chooser's tree and appears as a full path, without indentation.
    const Case cases[] = {
        {u"", u"Vorn", u"  Vorn", u""},
        {u"plan.vn3", u"\\my documents\\vorn\\old\\", u"    Old", u"plan.vn3"},
        {u"", u"Missing", u"My Documents", u""},
        {u"", nullptr, u"My Documents", u""},
        {u"\\Storage Card\\Plans\\x.vn3", u"Vorn", u"  Plans", u"x.vn3"},
        {u"\\Gone\\x.vn3", u"Vorn", u"  Vorn", u"x.vn3"},
        {u"", u"\\Program Files", u"\\Program Files", u""},
    };
    for (const Case& c : cases) {
        lstrcpyW(file, c.file);
        ofn.lpstrInitialDir = c.initialDir;
        std::u16string folder, name;
        // The captured strings outlive the call, since the dialog runs and ends within
        // GetOpenFileNameW. They are compared afterwards, where a failure can name its case.
        user = [&](HWND dialog) {
            folder = ItemText(dialog, cmb2);
            name = ItemText(dialog, edt1);
            Press(dialog, VK_ESCAPE);
        };
        EXPECT_FALSE(GetOpenFileNameW(&ofn));
        EXPECT_EQ(folder, c.folder) << Utf16ToUtf8(c.file);
        EXPECT_EQ(name, c.name) << Utf16ToUtf8(c.file);
    }
}

// Names typed and confirmed with Enter, one after another while the dialog
// stays, and the message boxes they bring. Without a path to expect, the
// user leaves with Esc at the end: the dialog must still be open.
TEST_F(FileDialogTest, TypedNames)
{
    // path is the part after "\My Documents\Vorn\", or null when the dialog is to end without a
    // choice.
    struct Case {
        const char* what;
        bool save;
        DWORD flags;
        DWORD index;
        LPCWSTR defExt;
        std::vector<std::u16string> typed;
        std::deque<int> answers;
        std::vector<std::u16string> prompts;
        LPCWSTR path;
    };
    const std::u16string refused = u"a:b\nA name cannot hold any of these characters: \\ / : * ? \" < > |";
    const std::u16string create = u"new.vn3 does not exist.\nDo you want to create it?";
    const std::u16string replace = u"house.vn3 already exists.\nDo you want to replace it?";
    const std::u16string path = u"\\My Documents\\Vorn\\";
    // A filter limits the list, not what may be typed: barn.vn2 opens under the *.vnf type. The
    // replace question looks at the completed name: "house" becomes house.vn3, which exists, while
    // "barn" becomes barn.vn3, which does not, although barn.vn2 does. OFN_CREATEPROMPT asks
    // nothing when saving.
    const Case cases[] = {
        {"open an existing file", false, 0, 2, nullptr, {u"barn.vn2"}, {}, {}, u"barn.vn2"},
        {"open a missing file", false, 0, 1, nullptr, {u"new.vn3"}, {}, {}, u"new.vn3"},
        {"open what must exist", false, OFN_FILEMUSTEXIST, 1, nullptr, {u"new.vn3"}, {},
         {u"new.vn3\nThe file was not found. Check the name and try again."}, nullptr},
        {"open asking to create, no", false, OFN_CREATEPROMPT, 1, nullptr, {u"new.vn3"}, {IDNO}, {create}, nullptr},
        {"open asking to create, yes", false, OFN_CREATEPROMPT, 1, nullptr, {u"new.vn3"}, {IDYES}, {create},
         u"new.vn3"},
        {"open a folder, then a file in it", false, 0, 1, nullptr, {u"Old", u"old.vn3"}, {}, {}, u"Old\\old.vn3"},
        {"a refused name", false, 0, 1, nullptr, {u"a:b"}, {}, {refused}, nullptr},
        {"blanks around a name", false, 0, 1, nullptr, {u" ab "}, {}, {}, u"ab"},
        {"save adds the type's extension", true, 0, 2, nullptr, {u"plan"}, {}, {}, u"plan.vn2"},
        {"save keeps one typed", true, 0, 1, nullptr, {u"plan.txt"}, {}, {}, u"plan.txt"},
        {"save with the default extension", true, 0, 0, u"vn3", {u"plan"}, {}, {}, u"plan.vn3"},
        {"save over a file unasked", true, OFN_CREATEPROMPT, 1, nullptr, {u"house"}, {}, {}, u"house.vn3"},
        {"save asking to replace, no", true, OFN_OVERWRITEPROMPT, 1, nullptr, {u"house"}, {IDNO}, {replace}, nullptr},
        {"save asking to replace, yes", true, OFN_OVERWRITEPROMPT, 1, nullptr, {u"house"}, {IDYES}, {replace},
         u"house.vn3"},
        {"save a new name asks nothing", true, OFN_OVERWRITEPROMPT, 1, nullptr, {u"barn"}, {}, {}, u"barn.vn3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A known text in the buffer shows whether a cancelled dialog left it alone.
        lstrcpyW(file, u"first");
        ofn.lpstrInitialDir = u"Vorn";
        // The case with a default extension has no filter, so the extension can come from nowhere
        // else.
        ofn.lpstrFilter = c.defExt ? nullptr : c.save ? SaveFilter : OpenFilter;
        ofn.lpstrDefExt = c.defExt;
        ofn.nFilterIndex = c.index;
        ofn.Flags = c.flags;
        // A copy, because the script takes answers off the queue as it uses them.
        answers = c.answers;
        prompts.clear();
        user = [&](HWND dialog) {
            for (const std::u16string& name : c.typed)
                Enter(dialog, name);
            if (!c.path)
                Press(dialog, VK_ESCAPE);
        };
        const BOOL chosen = c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
        EXPECT_EQ(chosen, c.path ? TRUE : FALSE);
        EXPECT_EQ(std::u16string(file), c.path ? path + c.path : u"first");
        EXPECT_EQ(prompts, c.prompts);
        // An answer left over means that an expected message box never came.
        EXPECT_TRUE(answers.empty());
    }
}

// The type chooser filters the list and tells the hook, which rewrites the
// extension of the name.
TEST_F(FileDialogTest, TypeChangeReachesTheHook)
{
    SaveLikeTheView(1);
    user = [this](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), u"Save As");
        EXPECT_EQ(hook.dialog, dialog);
        // The hook is handed the caller's own structure, not a copy of it.
        EXPECT_EQ(hook.init, reinterpret_cast<LPARAM>(&ofn));
        EXPECT_EQ(ItemText(dialog, edt1), u"New Document.vn3");
        EXPECT_EQ(Names(dialog), std::vector<std::u16string>{u"house.vn3"});
        Choose(dialog, cmb1, 1);
        EXPECT_EQ(ItemText(dialog, edt1), u"New Document.vn2");
        EXPECT_EQ(Names(dialog), std::vector<std::u16string>{u"barn.vn2"});
        // With no name the hook works on the type chooser, which keeps its types.
        SetDlgItemTextW(dialog, edt1, u"");
        Choose(dialog, cmb1, 0);
        EXPECT_EQ(ItemText(dialog, edt1), u"");
        EXPECT_EQ(ItemText(dialog, cmb1), u"Vorn IV v.3.1 (*.vn3)");
        SetDlgItemTextW(dialog, edt1, u"Site.vn3");
        Choose(dialog, cmb1, 1);
        Focus(dialog, edt1);
        Press(dialog, VK_RETURN);
    };
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(std::u16string(file), u"\\My Documents\\Vorn\\Site.vn2");
    EXPECT_EQ(ofn.nFilterIndex, 2U);
    // Each of the three Choose calls moves by one item, so there are three type changes between
    // the start and the confirmation.
    EXPECT_EQ(hook.codes,
              (std::vector<UINT>{CDN_INITDONE, CDN_TYPECHANGE, CDN_TYPECHANGE, CDN_TYPECHANGE, CDN_FILEOK}));
}

// A hook that refuses the choice keeps the dialog open, and the caller's
// buffer as it was.
TEST_F(FileDialogTest, HookMayRefuseTheChoice)
{
    SaveLikeTheView(2);
    hook.refuseFileOk = true;
    user = [this](HWND dialog) {
        Enter(dialog, u"Site");
        EXPECT_EQ(hook.codes.back(), CDN_FILEOK);
        // Esc still finds the dialog open, and leaving this way counts as a plain cancel with no
        // error.
        Press(dialog, VK_ESCAPE);
    };
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0U);
    EXPECT_EQ(std::u16string(file), u"New Document.vn3");
}

TEST_F(FileDialogTest, SavesIntoTheFolderChosen)
{
    SaveLikeTheView(1);
    user = [](HWND dialog) {
        // The tree covers My Documents and the storage card; Program Files exists on the device
        // but is left out. Item 5 is Plans, three steps down from Vorn at item 2.
        const std::vector<std::u16string> folders{u"My Documents", u"  Other", u"  Vorn", u"    Old",
                                                  u"Storage Card", u"  Plans"};
        EXPECT_EQ(ComboItems(dialog, cmb2), folders);
        Choose(dialog, cmb2, 5);
        EXPECT_EQ(Names(dialog), std::vector<std::u16string>{u"a.vn3"});
        Enter(dialog, u"site");
    };
    ASSERT_TRUE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(std::u16string(file), u"\\Storage Card\\Plans\\site.vn3");
    // "\Storage Card\Plans\" has 20 characters.
    EXPECT_EQ(ofn.nFileOffset, 20);
}

TEST_F(FileDialogTest, CancelChangesNothing)
{
    SaveLikeTheView(1);
    user = [](HWND dialog) {
        // This also makes the hook rename the document to .vn2 inside the dialog; after Esc
        // neither the new type nor the new name may show in the caller's data.
        Choose(dialog, cmb1, 1);
        Press(dialog, VK_ESCAPE);
    };
    EXPECT_FALSE(GetSaveFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0U);
    EXPECT_EQ(ofn.nFilterIndex, 1U);
    EXPECT_EQ(std::u16string(file), u"New Document.vn3");
}

// A path that does not fit the caller's buffer ends the dialog with the
// error, and the characters it needs in the buffer's first.
TEST_F(FileDialogTest, TooSmallABufferFails)
{
    WCHAR small[10] = u"";
    ofn.lpstrFile = small;
    ofn.nMaxFile = 10;
    ofn.lpstrInitialDir = u"Vorn";
    // No Esc is needed, as the failure closes the dialog by itself. The second call below uses the
    // same action.
    user = [](HWND dialog) { Enter(dialog, u"house.vn3"); };
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // The path has 28 characters, 19 for the folder and 9 for house.vn3, and the ending zero makes
    // 29.
    EXPECT_EQ(small[0], 29);

    // The name alone must fit lpstrFileTitle too.
    WCHAR name[4] = u"";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = name;
    // The path now fits, so the error can only come from the title: house.vn3 needs 10 characters
    // with its zero, and there are 4.
    ofn.nMaxFileTitle = 4;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(FileDialogTest, RefusesWhatItCannotRun)
{
    struct Case {
        const char* what;
        DWORD size;
        DWORD flags;
        LPOFNHOOKPROC hook;
        DWORD maxFile;
        DWORD error;
    };
    // Each row has one thing wrong. An older hook is one enabled without OFN_EXPLORER.
    const Case cases[] = {
        {"a smaller structure", sizeof(OPENFILENAMEW) - 1, 0, nullptr, MAX_PATH, CDERR_STRUCTSIZE},
        {"no room for the path", sizeof(OPENFILENAMEW), 0, nullptr, 0, CDERR_INITIALIZATION},
        {"an older hook", sizeof(OPENFILENAMEW), OFN_ENABLEHOOK, &SaveHook, MAX_PATH, CDERR_INITIALIZATION},
        {"a hook missing", sizeof(OPENFILENAMEW), OFN_ENABLEHOOK | OFN_EXPLORER, nullptr, MAX_PATH, CDERR_NOHOOK},
    };
    for (const Case& c : cases) {
        // All four fields are set in each round, so nothing carries over from the case before.
        ofn.lStructSize = c.size;
        ofn.Flags = c.flags;
        ofn.lpfnHook = c.hook;
        ofn.nMaxFile = c.maxFile;
        EXPECT_FALSE(GetSaveFileNameW(&ofn)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // The refusals must come before a dialog opens; with no user action set, the script would
    // leave one standing and the call waiting.
    EXPECT_EQ(dialogs, 0);
}

} // namespace
