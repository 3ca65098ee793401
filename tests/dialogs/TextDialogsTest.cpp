// The Text Library over the document's text library (read from a file made
// for each test), and the list of texts with its one-text dialog.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "dialogs/EditFont.h"
#include "dialogs/TextEditWindow.h"
#include "dialogs/TextItemEditWindow.h"
#include "dialogs/TextLibraryWindow.h"
#include "document/World.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/sip.h"
#include "platform/strings.h"
#include "tests/data/DataFileTest.h"
#include "tests/platform/MessagePump.h"

// Drives real dialogs through their modal loops and compares what their controls show with what
// the library, its file or the caller's variables hold afterwards. A test installs a script, then
// calls Create. The script receives the dialog's window, works its controls with messages or
// injected stylus input, copies what it sees into the test's locals and closes the dialog, and
// most checks follow once Create has returned. The script therefore has to be in place before
// Create, and the locals it captures have to outlive that call.
VEL_MODULE(u"Velumar.exe", u"3.1.412.0", ModuleKind::Program)

namespace {

// The buffer has one unit more than the reported length for the terminator, and the count actually
// copied then trims it. For "Den" that is a buffer of 4 cut back to 3; a window without text gives
// an empty string.
std::u16string TextOf(HWND window)
{
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Sends characters as typed input, so that the edit control's own length limit and handling of
// keystrokes apply; SetWindowTextW would bypass the limit.
void Type(HWND edit, std::u16string_view text)
{
    for (char16_t unit : text)
        SendMessageW(edit, WM_CHAR, unit, 0);
}

// One message box as the user would have seen it. The defaulted comparison lets a whole vector of
// boxes be checked at once, order included.
struct Box {
    std::u16string caption;
    std::u16string text;
    bool operator==(const Box&) const = default;
};

// Answers every modal dialog: the one the test runs through its user, the
// message boxes with the given answer, noted.
class ModalUser {
public:
    // The caption decides who answers: a dialog with the given caption goes to the user function,
    // which has to close it itself, and a dialog with another caption is noted as a message box
    // and closed with the answer. The two can nest, since a button clicked inside the user
    // function may open a message box before that function returns.
    ModalUser(std::u16string caption, std::function<void(HWND)> user, int answer = IDOK)
    {
        // The script keeps a pointer to this object, which is why copying is deleted and why the
        // object has to stay alive until Create has returned.
        SetModalScript([this, caption = std::move(caption), user = std::move(user), answer](HWND dialog) {
            if (TextOf(dialog) == caption) {
                user(dialog);
                return;
            }
            // The texts are read before EndDialog, while the box's windows still exist.
            boxes.push_back({TextOf(dialog), TextOf(GetDlgItem(dialog, IDC_MESSAGEBOX_TEXT))});
            EndDialog(dialog, answer);
        });
    }
    // Takes the script away together with the object it points to, so that a later dialog cannot
    // reach a destroyed ModalUser.
    ~ModalUser() { SetModalScript({}); }
    ModalUser(const ModalUser&) = delete;
    ModalUser& operator=(const ModalUser&) = delete;

    // In the order in which the boxes appeared; read by the tests after Create.
    std::vector<Box> boxes;
};

// ---------------------------------------------------------------------------
// The Text Library.

struct Entry {
    // A library entry reduced to what the tests compare, used alike for the memory, the file and
    // the rows on screen.
    std::u16string text;
    bool favourite;
    bool operator==(const Entry&) const = default;
};

// Lets a failed comparison print readable entries, such as "Garage [x]" for a favourite. Each
// UTF-16 unit is narrowed to a char, which suits the ASCII texts used here.
std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << std::string(entry.text.begin(), entry.text.end()) << (entry.favourite ? " [x]" : " [ ]");
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<Entry> EntriesOf(const std::list<TextEntry>& entries)
{
    std::vector<Entry> out;
    for (const TextEntry& entry : entries)
        out.push_back({entry.text, entry.kind == TextEntry::Favourite});
    return out;
}

HWND ListOf(HWND dialog)
{
    return GetDlgItem(dialog, TextLibraryWindow::LibraryList);
}

// Reads the rows back from the control itself, not from the library behind it, so a list that was
// not refilled after a change shows up as a difference.
std::vector<Entry> Shown(HWND list)
{
    std::vector<Entry> shown;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[64] = {};
        LVITEM item{};
        item.pszText = text;
        // The capacity of the buffer in characters, terminator included; a longer text would
        // arrive cut short.
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i),
                                                          LVIS_STATEIMAGEMASK));
        // A list view with check boxes keeps the box in the state image index, held from bit 12
        // upwards: 1 is unticked and 2 is ticked, so a ticked row gives 0x2000 under the mask.
        shown.push_back({text, (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)});
    }
    return shown;
}

// Starting at -1 makes the search include row 0. The result is -1 when no row is selected, which
// callers have to check before indexing.
int Selected(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// A screen point on the row: on its box, on its text, or below the last row.
enum class Spot { Box, Text, BelowRows };

// Finds the point by asking the control through hit tests, so it needs no knowledge of row heights
// or of the box's size. The row is ignored for BelowRows.
POINT PointOn(HWND list, int row, Spot spot)
{
    const UINT wanted = spot == Spot::Box ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
    RECT client{};
    GetClientRect(list, &client);
    if (spot == Spot::BelowRows) {
        POINT point{client.right / 2, client.bottom - 4};
        LVHITTESTINFO hit{point, 0, -1, 0};
        // Makes sure that the rows really end above this point; with a list full to the bottom the
        // tap would land on a row and test something else.
        EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
        ClientToScreen(list, &point);
        return point;
    }
    // Goes from the top down and from left to right in steps of 2 pixels, so the first match lies
    // at the upper left of the wanted area.
    for (int y = client.top; y < client.bottom; y += 2)
        for (int x = client.left; x < client.right; x += 2) {
            LVHITTESTINFO hit{{x, y}, 0, -1, 0};
            SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.iItem == row && (hit.flags & wanted)) {
                // Moves from the edge of the area into it. The box gets a small step of 4 to stay
                // on it, the text a wider one of 20.
                POINT point{x + (spot == Spot::Box ? 4 : 20), y + 4};
                ClientToScreen(list, &point);
                return point;
            }
        }
    // The function returns a value, so a fatal assertion cannot be used here; the failure is
    // recorded and the test goes on.
    ADD_FAILURE() << "no point found";
    return {};
}

// Presses and releases at the same screen point, then pumps the messages so that the list has
// dealt with the tap before the caller reads the result.
void Tap(HWND list, int row, Spot spot)
{
    const POINT point = PointOn(list, row, spot);
    InjectStylus(WM_LBUTTONDOWN, point.x, point.y);
    InjectStylus(WM_LBUTTONUP, point.x, point.y);
    PumpMessages();
}

// The mask limits the change to the selection bit, so the row's check box keeps its state.
void SelectRow(HWND list, int row)
{
    LVITEM item{};
    item.state = item.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

class TextLibraryTest : public DataFileTest {
protected:
    // The base fixture comes first and the library file is written before the world is made. The
    // block then points at the world, which the fixture owns.
    void SetUp() override
    {
        DataFileTest::SetUp();
        WriteLibraryFile();
        world = std::make_unique<WORLD>(false, WORLD::ControllerMaker{});
        block.world = world.get();
    }
    // Undoes the set-up in reverse: the world goes before the base fixture is torn down.
    void TearDown() override
    {
        SetModalScript({});
        world.reset();
        DataFileTest::TearDown();
    }

    // The library every case starts from, the document's read from it anew.
    void WriteLibraryFile() const
    {
        std::list<TextEntry> file;
        for (const Entry& entry : StartingLibrary())
            file.push_back({entry.favourite ? TextEntry::Favourite : TextEntry::Plain, entry.text});
        WriteFile(u"TextLib.dat", WriteTextLibrary(file));
    }
    // Needed between the cases of one test, because they share one world and the dialog saves its
    // changes at once; without it a case would start from the library the previous one left.
    void StartAgain()
    {
        WriteLibraryFile();
        Library().Load(false);
    }
    // Already in sorted order, so a case's expected list differs only by its own change. Garage is
    // there twice, plain in row 2 and favourite in row 3, to tell actions on a text from actions
    // on a single entry.
    static std::vector<Entry> StartingLibrary()
    {
        return {{u"Bath", false}, {u"Bedroom", true}, {u"Garage", false}, {u"Garage", true}, {u"Kitchen", true}};
    }

    // Refers into the world, so it is valid only until TearDown.
    TEXTLIB& Library() { return *world->Members()->textLibrary; }

    // What the library's file holds now.
    std::vector<Entry> Saved() const
    {
        // Reads the file anew instead of asking the library in memory, which is what proves that a
        // change was written.
        std::list<TextEntry> entries;
        EXPECT_EQ(ReadTextLibrary(ReadFile(u"TextLib.dat"), entries), DataFileStatus::Read);
        return EntriesOf(entries);
    }

    std::unique_ptr<WORLD> world;
    ComponentBlock block;
};

// The text dialogs and the font dialog take the work area; the input panel is up while a text
// field has the focus, down otherwise.
TEST_F(TextLibraryTest, TheTextDialogsFillTheWorkAreaWithThePanelUpForTheirField)
{
    constexpr RECT WorkArea{0, 26, 240, 294};
    // The record and the one-text dialog are given pointers to these locals, so they are declared
    // ahead of the dialogs and outlive them.
    std::vector<std::u16string> names{u"Den"};
    TextListRecord record{&names, u"Den"};
    std::u16string one = u"Den";
    FontRecord font{};
    struct Case {
        const char16_t* caption;
        std::function<std::unique_ptr<DefaultWindowClass>()> make;
        bool panelUp;
    };
    // Holds makers, not dialogs, so that each dialog is constructed only in its own turn, after
    // the input panel has been put in its starting state.
    const std::vector<Case> cases = {
        {u"Text Library", [&] { return std::make_unique<TextLibraryWindow>(&block, u""); }, true},
        {u"Text Edit", [&] { return std::make_unique<TextEditWindow>(&record); }, false},
        {u"Text Item", [&] { return std::make_unique<TextItemEditWindow>(&one); }, true},
        // The Properties button's font dialog.
        {u"Font", [&] { return std::make_unique<FontWindow>(&font, &block, 0, u"Font"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.caption));
        // Starts the panel in the opposite state, so a dialog that leaves it alone fails.
        SipShowIM(c.panelUp ? SIPF_OFF : SIPF_ON);
        std::unique_ptr<DefaultWindowClass> dialog = c.make();
        RECT place{};
        // Also starts out wrong: if the script did not run, the check below would fail instead of
        // passing by chance.
        bool panelUp = !c.panelUp;
        ModalUser user(c.caption, [&](HWND shown) {
            GetWindowRect(shown, &place);
            SIPINFO info{};
            info.cbSize = sizeof info;
            SipGetInfo(&info);
            panelUp = (info.fdwFlags & SIPF_ON) != 0;
            SendMessageW(shown, WM_COMMAND, IDCANCEL, 0);
        });
        dialog->Create(nullptr, nullptr);
        EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom),
                  std::tie(WorkArea.left, WorkArea.top, WorkArea.right, WorkArea.bottom));
        EXPECT_EQ(panelUp, c.panelUp);
    }
}

TEST_F(TextLibraryTest, OpensWithTheLibraryItsFavouritesAndTheTextToEdit)
{
    struct Case {
        int dpi;
        std::u16string text;
    };
    for (const Case& c : {Case{96, u"Porch"}, Case{192, u""}}) {
        StartAgain();
        // Set before the dialog is constructed, so that its whole life is spent at the case's
        // resolution.
        ASSERT_TRUE(SetScreenDpi(c.dpi));
        TextLibraryWindow library(&block, c.text);
        std::vector<Entry> shown;
        // The second column starts at -1 so that the 0 expected later has to come from the
        // control.
        int columnWidth = 0, clientWidth = 0, secondColumn = -1;
        std::u16string field, header;
        HWND focus = nullptr, expectedFocus = nullptr;
        ModalUser user(u"Text Library", [&](HWND dialog) {
            HWND list = ListOf(dialog);
            // The opening state is recorded first, since the Add further down changes both the
            // rows and the field.
            shown = Shown(list);
            RECT client{};
            GetClientRect(list, &client);
            clientWidth = client.right;
            columnWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
            field = TextOf(GetDlgItem(dialog, TextLibraryWindow::TextField));
            focus = GetFocus();
            expectedFocus = GetDlgItem(dialog, TextLibraryWindow::TextField);
            // A refill (here by Add) keeps the one column.
            SetWindowTextW(expectedFocus, u"Attic");
            SendDlgItemMessageW(dialog, TextLibraryWindow::AddButton, BM_CLICK, 0, 0);
            secondColumn = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
            EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), columnWidth);
            // Lets pending painting finish before the window is captured.
            PumpMessages();
            HBITMAP shot = CaptureWindow(dialog);
            SaveBitmapAsPng(shot, c.dpi == 96 ? "textlibrary.png" : "textlibrary192.png");
            DeleteObject(shot);
            EndDialog(dialog, IDCANCEL);
        });
        library.Create(nullptr, nullptr);
        // Back to 96 before the checks, so the next case and later tests do not inherit the
        // resolution.
        SetScreenDpi(96);
        EXPECT_EQ(shown, StartingLibrary());
        EXPECT_EQ(field, c.text);
        EXPECT_EQ(focus, expectedFocus);
        // The rows' scroll bar fits beside the column.
        EXPECT_EQ(columnWidth, clientWidth - SCROLLBAR_THICKNESS * c.dpi / 96);
        // A column that does not exist reports width 0; a refill that inserted its column again
        // would give a second one with a width.
        EXPECT_EQ(secondColumn, 0);
        EXPECT_TRUE(user.boxes.empty());
    }
}

// Add, Edit and Delete change the library, which is sorted and saved at
// once; the refilled list selects the text added or changed.
TEST_F(TextLibraryTest, AddEditAndDeleteSaveTheLibraryAtOnce)
{
    struct Case {
        const char* name;
        int selectRow; // -1: none
        std::u16string typed;
        int button;
        int answer; // to the message box
        std::vector<Box> boxes;
        std::vector<Entry> library;
        std::u16string selected;
    };
    const std::vector<Entry> unchanged = StartingLibrary();
    const Box duplicate{u"Unable to insert.", u"Cannot insert duplicate text."};
    // The less obvious rules: Add compares texts exactly, so "bath" is accepted beside "Bath" and
    // sorts last, lower case coming after upper case. Edit changes every entry with the selected
    // text: row 2 turns both Garages into Carport, each keeping its mark. Edit may also create a
    // duplicate, Bath becoming a plain Kitchen ahead of the favourite one. Delete is narrower: row
    // 3 loses the favourite Garage while the plain one stays. Without a selection Delete still
    // asks, whereas Edit does nothing.
    const std::vector<Case> cases = {
        {"add", -1, u"Attic", TextLibraryWindow::AddButton, IDOK, {},
         {{u"Attic", false}, {u"Bath", false}, {u"Bedroom", true}, {u"Garage", false}, {u"Garage", true},
          {u"Kitchen", true}},
         u"Attic"},
        {"add a duplicate", 0, u"Garage", TextLibraryWindow::AddButton, IDOK, {duplicate}, unchanged, u"Bath"},
        {"add in other case", -1, u"bath", TextLibraryWindow::AddButton, IDOK, {},
         {{u"Bath", false}, {u"Bedroom", true}, {u"Garage", false}, {u"Garage", true}, {u"Kitchen", true},
          {u"bath", false}},
         u"bath"},
        {"add nothing", -1, u"", TextLibraryWindow::AddButton, IDOK,
         {{u"Unable to insert.", u"Cannot insert empty text."}}, unchanged, u""},
        {"edit every equal entry", 2, u"Carport", TextLibraryWindow::EditButton, IDOK, {},
         {{u"Bath", false}, {u"Bedroom", true}, {u"Carport", false}, {u"Carport", true}, {u"Kitchen", true}},
         u"Carport"},
        {"edit into a duplicate", 0, u"Kitchen", TextLibraryWindow::EditButton, IDOK, {},
         {{u"Bedroom", true}, {u"Garage", false}, {u"Garage", true}, {u"Kitchen", false}, {u"Kitchen", true}},
         u"Kitchen"},
        {"edit to nothing", 0, u"", TextLibraryWindow::EditButton, IDOK,
         {{u"Unable to edit.", u"Cannot replace with empty text."}}, unchanged, u"Bath"},
        {"edit without selection", -1, u"Den", TextLibraryWindow::EditButton, IDOK, {}, unchanged, u""},
        {"delete", 3, u"", TextLibraryWindow::DeleteButton, IDYES,
         {{u"Confirm.", u"Are you sure you want to delete?"}},
         {{u"Bath", false}, {u"Bedroom", true}, {u"Garage", false}, {u"Kitchen", true}}, u""},
        {"delete refused", 3, u"", TextLibraryWindow::DeleteButton, IDNO,
         {{u"Confirm.", u"Are you sure you want to delete?"}}, unchanged, u"Garage"},
        {"delete without selection", -1, u"", TextLibraryWindow::DeleteButton, IDYES,
         {{u"Confirm.", u"Are you sure you want to delete?"}}, unchanged, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        TextLibraryWindow library(&block, u"");
        std::vector<Entry> shown;
        std::u16string selected;
        ModalUser user(
            u"Text Library",
            [&](HWND dialog) {
                HWND list = ListOf(dialog);
                if (c.selectRow >= 0)
                    SelectRow(list, c.selectRow);
                // Comes after the selection because selecting a row puts that row's text into the
                // field, which would overwrite the typed one.
                SetDlgItemTextW(dialog, TextLibraryWindow::TextField, c.typed.c_str());
                // The click is sent, not posted, so the change and any message box it raises are
                // over when the rows are read.
                SendDlgItemMessageW(dialog, c.button, BM_CLICK, 0, 0);
                shown = Shown(list);
                const int row = Selected(list);
                selected = row < 0 ? u"" : shown[static_cast<std::size_t>(row)].text;
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            },
            c.answer);
        library.Create(nullptr, nullptr);
        EXPECT_EQ(user.boxes, c.boxes);
        EXPECT_EQ(shown, c.library);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(EntriesOf(Library().Entries()), c.library);
        EXPECT_EQ(Saved(), c.library) << "saved at once, though cancelled";
        // Cancel concerns only the dialog's result; the changes to the library stay.
        EXPECT_FALSE(library.GetResult());
    }
}

// A tap on a box, or on a row beside it, toggles the box, marks every entry
// of that text and saves; a tap on the row also takes its text.
TEST_F(TextLibraryTest, TappedBoxesMarkFavouritesAndAreSavedAtOnce)
{
    struct Case {
        const char* name;
        int row;
        Spot spot;
        std::vector<Entry> library;
        std::u16string field;
    };
    // The field starts as "-", which is no entry's text, so a "-" afterwards shows that the tap
    // took no text. Ticking row 2 marks the favourite Garage's twin too, giving two ticked
    // Garages; tapping the text of row 4 unticks Kitchen and puts it in the field.
    const std::vector<Case> cases = {
        {"box", 0, Spot::Box,
         {{u"Bath", true}, {u"Bedroom", true}, {u"Garage", false}, {u"Garage", true}, {u"Kitchen", true}}, u"-"},
        {"row", 4, Spot::Text,
         {{u"Bath", false}, {u"Bedroom", true}, {u"Garage", false}, {u"Garage", true}, {u"Kitchen", false}},
         u"Kitchen"},
        {"every entry of the text", 2, Spot::Box,
         {{u"Bath", false}, {u"Bedroom", true}, {u"Garage", true}, {u"Garage", true}, {u"Kitchen", true}}, u"-"},
        {"below the rows", -1, Spot::BelowRows,
         {{u"Bath", false}, {u"Bedroom", true}, {u"Garage", false}, {u"Garage", true}, {u"Kitchen", true}}, u"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        TextLibraryWindow library(&block, u"-");
        std::vector<Entry> shown;
        std::u16string field;
        ModalUser user(u"Text Library", [&](HWND dialog) {
            // Handles what is still pending from opening the dialog, so that the hit tests and the
            // tap meet a settled list.
            PumpMessages();
            Tap(ListOf(dialog), c.row, c.spot);
            shown = Shown(ListOf(dialog));
            field = TextOf(GetDlgItem(dialog, TextLibraryWindow::TextField));
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        library.Create(nullptr, nullptr);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(shown, c.library);
        EXPECT_EQ(Saved(), c.library);
    }
}

// A library read out of text order is sorted by a ticked box: the list is
// refilled in the new order, the row selected before stays selected, and
// Delete removes the entries of the row chosen afterwards.
TEST_F(TextLibraryTest, ATickedBoxRefillsTheListSoThatDeleteTakesTheChosenRow)
{
    // Ticking Zeta in row 0 sorts the library to Apple, Mango, Zeta. Row 0 then shows Apple, so a
    // Delete that still went by the old order would remove Zeta instead.
    WriteFile(u"TextLib.dat", WriteTextLibrary({{TextEntry::Plain, u"Zeta"},
                                                {TextEntry::Plain, u"Mango"},
                                                {TextEntry::Plain, u"Apple"}}));
    Library().Load(false);
    TextLibraryWindow library(&block, u"");
    std::vector<Entry> ticked, deleted;
    std::u16string selected, field;
    ModalUser user(
        u"Text Library",
        [&](HWND dialog) {
            HWND list = ListOf(dialog);
            SelectRow(list, 1);
            Tap(list, 0, Spot::Box);
            ticked = Shown(list);
            // With no row selected the index would be -1, a huge value once converted, and at()
            // throws instead of reading outside the vector.
            selected = ticked.at(static_cast<std::size_t>(Selected(list))).text;
            // Mango comes from selecting row 1; the tap on Zeta's box must not replace it.
            field = TextOf(GetDlgItem(dialog, TextLibraryWindow::TextField));
            SelectRow(list, 0);
            SendDlgItemMessageW(dialog, TextLibraryWindow::DeleteButton, BM_CLICK, 0, 0);
            deleted = Shown(list);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        },
        IDYES);
    library.Create(nullptr, nullptr);
    EXPECT_EQ(ticked, (std::vector<Entry>{{u"Apple", false}, {u"Mango", false}, {u"Zeta", true}}));
    EXPECT_EQ(selected, u"Mango");
    EXPECT_EQ(field, u"Mango");
    EXPECT_EQ(deleted, (std::vector<Entry>{{u"Mango", false}, {u"Zeta", true}}));
    EXPECT_EQ(Saved(), deleted);
}

TEST_F(TextLibraryTest, OkGivesTheFieldsTextAndCancelLeavesTheStartingOne)
{
    FontRecord style{};
    style.height = -33;
    style.escapement = 900;
    style.SetFaceName(u"Tahoma");
    // Set before the dialogs are constructed, since each takes its starting font from the settings
    // at construction.
    world->Members()->settings->textFont.height = -12;
    for (const int button : {IDOK, IDCANCEL}) {
        TextLibraryWindow library(&block, u"Hall");
        EXPECT_EQ(library.font.height, -12) << "the document's text style";
        // Replaces the font with a clearly different one, to show that neither way of closing
        // resets it.
        library.font = style;
        ModalUser user(u"Text Library", [&](HWND dialog) {
            SetDlgItemTextW(dialog, TextLibraryWindow::TextField, u"Living Room");
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
        library.Create(nullptr, nullptr);
        std::u16string text;
        library.GetText(text);
        EXPECT_EQ(library.GetResult(), button == IDOK);
        EXPECT_EQ(text, button == IDOK ? u"Living Room" : u"Hall");
        EXPECT_TRUE(library.font == style);
    }
}

// ---------------------------------------------------------------------------
// The list of texts and its one-text dialog.

class TextListTest : public ::testing::Test {
protected:
    // These tests install their scripts directly, without ModalUser, and the scripts capture
    // locals by reference; clearing the script keeps it from being called after those are gone.
    void TearDown() override { SetModalScript({}); }
};

TEST_F(TextListTest, AddEditAndDeleteWorkOnACopyThatOkHandsBack)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> list;
        int selectRow; // -1: none
        int button;
        // The "Text Item" dialog: what it shows, what the user leaves in it, and how it closes.
        std::u16string itemShown;
        std::u16string itemTyped;
        int itemButton;
        std::vector<std::u16string> after;
        int selectedAfter;
    };
    const std::vector<std::u16string> three = {u"Den", u"Loft", u"Study"};
    // Add opens the item dialog with the selected text, or with the record's current text "Porch"
    // when nothing is selected, but with an empty field when the list is empty. The new text goes
    // to the end, unsorted, and may repeat another. An itemShown of "-" means that the item dialog
    // must not open. After Delete the selection keeps its index where it can: 0 stays 0, the last
    // of three moves from 2 to 1, and an emptied list gives -1.
    const std::vector<Case> cases = {
        {"add the selected", three, 1, TextEditWindow::AddButton, u"Loft", u"Attic", IDOK,
         {u"Den", u"Loft", u"Study", u"Attic"}, 3},
        {"add at the current text", three, -1, TextEditWindow::AddButton, u"Porch", u"Loft", IDOK,
         {u"Den", u"Loft", u"Study", u"Loft"}, 3},
        {"add to an empty list", {}, -1, TextEditWindow::AddButton, u"", u"Hall", IDOK, {u"Hall"}, 0},
        {"add nothing", three, 0, TextEditWindow::AddButton, u"Den", u"", IDOK, three, 0},
        {"add cancelled", three, 0, TextEditWindow::AddButton, u"Den", u"Attic", IDCANCEL, three, 0},
        {"edit", three, 0, TextEditWindow::EditButton, u"Den", u"Hall", IDOK, {u"Hall", u"Loft", u"Study"}, 0},
        {"edit without selection", three, -1, TextEditWindow::EditButton, u"-", u"", IDOK, three, -1},
        {"delete the first", three, 0, TextEditWindow::DeleteButton, u"-", u"", IDOK, {u"Loft", u"Study"}, 0},
        {"delete the last", three, 2, TextEditWindow::DeleteButton, u"-", u"", IDOK, {u"Den", u"Loft"}, 1},
        {"delete the only one", {u"Den"}, 0, TextEditWindow::DeleteButton, u"-", u"", IDOK, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is closed both ways, since only the closing button decides whether the
        // caller's list changes.
        for (const int close : {IDOK, IDCANCEL}) {
            std::vector<std::u16string> names = c.list;
            TextListRecord record{&names, u"Porch"};
            TextEditWindow editor(&record);
            std::u16string itemShown = u"-";
            std::vector<std::u16string> shown;
            // LB_GETCURSEL gives -1 for no selection, so -2 marks a script that never got this
            // far.
            int selected = -2;
            // One script serves both dialogs. The item dialog opens during the button click below,
            // so the script is entered a second time before its first run has finished, and the
            // caption tells the two apart.
            SetModalScript([&](HWND dialog) {
                if (TextOf(dialog) == u"Text Item") {
                    HWND edit = GetDlgItem(dialog, TextItemEditWindow::TextEdit);
                    itemShown = TextOf(edit);
                    SetWindowTextW(edit, c.itemTyped.c_str());
                    SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(c.itemButton), 0);
                    return;
                }
                HWND list = GetDlgItem(dialog, TextEditWindow::TextList);
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, TextEditWindow::HiddenEdit)));
                if (c.selectRow >= 0) {
                    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.selectRow), 0);
                    // LB_SETCURSEL does not notify the parent, so the message a user's choice
                    // would cause is sent by hand.
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(TextEditWindow::TextList, LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(list));
                }
                SendDlgItemMessageW(dialog, c.button, BM_CLICK, 0, 0);
                const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
                for (int i = 0; i < count; ++i) {
                    // LB_GETTEXT takes no length, so the buffer has to be large enough beforehand;
                    // the texts here are far shorter than 32.
                    WCHAR text[32] = {};
                    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                    shown.push_back(text);
                }
                selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
                SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(close), 0);
            });
            editor.Create(nullptr, nullptr);
            EXPECT_EQ(itemShown, c.itemShown);
            EXPECT_EQ(shown, c.after);
            EXPECT_EQ(selected, c.selectedAfter);
            EXPECT_EQ(editor.GetResult(), close == IDOK);
            // After OK the caller's vector holds the edited list; after Cancel it is as it was,
            // although the dialog showed the changes.
            EXPECT_EQ(names, close == IDOK ? c.after : c.list);
        }
    }
}

// As long a name as an area keeps, 19 characters.
TEST_F(TextListTest, TheTextItemTakesAtMostAnAreaNameCapitalisedAtTheStart)
{
    for (const int button : {IDOK, IDCANCEL}) {
        std::u16string text = u"Den";
        TextItemEditWindow item(&text);
        DWORD selection = 0;
        HWND focus = nullptr, edit = nullptr;
        std::u16string caption;
        SetModalScript([&](HWND dialog) {
            caption = TextOf(dialog);
            edit = GetDlgItem(dialog, TextItemEditWindow::TextEdit);
            focus = GetFocus();
            // Read before typing, which replaces the selection. The result packs the start into
            // the low word and the end into the high word, here 0 and 3 for "Den".
            selection = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
            // These are 23 characters; the field stops at 19, which leaves "Master bedroom upst",
            // with the first letter raised to a capital.
            Type(edit, u"master bedroom upstairs");
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
        item.Create(nullptr, nullptr);
        EXPECT_EQ(caption, u"Text Item");
        EXPECT_EQ(focus, edit);
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), 3) << "the whole text selected";
        EXPECT_EQ(*item.ResultFlag(), button == IDOK);
        // The dialog refers to the caller's own string, not to a copy, so that string has to
        // outlive the dialog.
        EXPECT_EQ(item.TextRef(), &text);
        EXPECT_EQ(text, button == IDOK ? u"Master bedroom upst" : u"Den");
    }
}

} // namespace
