#include "soak/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include "dialogs/ADC_Name.h"
#include "dialogs/MessageCheckBoxWnd.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "soak/Planner.h"
#include "soak/Screen.h"

namespace {

constexpr WORD DefineAreaCommand = 40026;
constexpr WORD PreferencesCommand = 40009;
constexpr WORD SetPageCommand = 40041;
constexpr int PageList = 1030;
constexpr int DrawPage = 0;
constexpr int CurrentUnitList = 1053;
constexpr WORD OpenCommand = 40004;
constexpr WORD SaveAsCommand = 40006;
constexpr WORD ImportCommand = 40043;
const std::u16string Folder = u"\\My Documents\\Vorn\\";

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text); }

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

} // namespace

Player::Player(ProgramDriver& driver, HWND main, Host& host, FakeMeter& meter, Watchdog& watchdog, Note note)
    : driver_(driver), main_(main), host_(host), meter_(meter), watchdog_(watchdog), note_(std::move(note))
{
}

std::optional<std::string> Player::Skipped(const std::string& why)
{
    ++figures_.skipped;
    note_("check left out: " + why);
    return std::nullopt;
}

std::optional<std::string> Player::Play(const Action& action)
{
    ++figures_.actions;
    const std::string& kind = action.kind;
    if (kind == act::Tap)
        driver_.Tap(main_, static_cast<int>(action.Number(0)), static_cast<int>(action.Number(1)));
    else if (kind == act::Drag)
        Drag(action);
    else if (kind == act::Hold)
        Hold(action);
    else if (kind == act::Key)
        driver_.Key(main_, static_cast<BYTE>(action.Number(0)));
    else if (kind == act::Type)
        driver_.Type(main_, action.Text(0));
    else if (kind == act::Command)
        driver_.Command(main_, static_cast<WORD>(action.Number(0)));
    else if (kind == act::Answer)
        AnswerFront(action.Text(0), static_cast<int>(action.Number(1)));
    else if (kind == act::Area)
        DefineAndDrawArea(action);
    else if (kind == act::SaveAs) {
        if (SaveAs(action.Text(0), static_cast<int>(action.Number(1))))
            NoteFile(action.Text(0));
    } else if (kind == act::Open)
        Open(action.Text(0), OpenCommand);
    else if (kind == act::Import)
        Open(action.Text(0), ImportCommand);
    else if (kind == act::Page)
        ChangePages(action.Number(0), action.Number(1));
    else if (kind == act::Units)
        SwitchUnits(action.Number(0));
    else if (kind == act::Meter) {
        char line[32];
        std::snprintf(line, sizeof line, "31..00+%08ld \r\n", action.Number(0));
        meter_.Push(line);
    } else if (kind == act::HostRead) {
        host_.Areas();
        host_.Pages();
    } else if (kind == act::HostNew)
        host_.NewSketch(static_cast<int>(action.Number(0)));
    else if (kind == act::HostLoad)
        host_.LoadSketch(Folder + Wide(action.Text(0)), static_cast<int>(action.Number(1)));
    else if (kind == act::Check)
        return CheckRoundTrip(action.Text(0), action.Text(1));
    else
        return "the log names an action the soak does not know: " + Describe(action);
    return std::nullopt;
}

void Player::Drag(const Action& action)
{
    const int x1 = static_cast<int>(action.Number(0));
    const int y1 = static_cast<int>(action.Number(1));
    const int x2 = static_cast<int>(action.Number(2));
    const int y2 = static_cast<int>(action.Number(3));
    driver_.Stylus(main_, WM_LBUTTONDOWN, x1, y1);
    for (int step = 1; step <= 4; ++step)
        driver_.Stylus(main_, WM_MOUSEMOVE, x1 + (x2 - x1) * step / 4, y1 + (y2 - y1) * step / 4);
    driver_.Stylus(main_, WM_LBUTTONUP, x2, y2);
}

// Pressed, held while the program serves its timers, released.
void Player::Hold(const Action& action)
{
    const int x = static_cast<int>(action.Number(0));
    const int y = static_cast<int>(action.Number(1));
    driver_.Stylus(main_, WM_LBUTTONDOWN, x, y);
    driver_.Settle(main_);
    driver_.WaitUntil([] { return false; }, std::chrono::milliseconds(action.Number(2)));
    driver_.Stylus(main_, WM_LBUTTONUP, x, y);
}

void Player::AnswerFront(const std::string& caption, int button)
{
    const Snapshot shot = driver_.TakeSnapshot(main_);
    for (const ProbeWindow& w : shot.windows)
        if (w.parent == 0 && w.visible && w.text == caption && w.className != "POCKETPC2002") {
            driver_.Answer(HandleOf(w), button);
            return;
        }
}

HWND Player::Front()
{
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* front = FrontWindow(shot);
    return front ? HandleOf(*front) : nullptr;
}

bool Player::TapButton(HWND window, long id, bool onMark)
{
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* button = ControlOf(shot, window, "BUTTON", id);
    if (!button)
        return false;
    const POINT at = Centre(button->rect);
    driver_.Tap(main_, onMark ? button->rect.left + 5 : at.x, at.y);
    return true;
}

// Define Area with the code of the row, into its first floor when it has
// floors, subtracted from the area it lies in when asked, and its four
// sides typed from the cursor.
void Player::DefineAndDrawArea(const Action& action)
{
    driver_.Command(main_, DefineAreaCommand);
    HWND sheet = Front();
    if (!sheet || driver_.ItemText(main_, sheet, IDOK) == "<none>")
        return;
    for (long row = 0; row < action.Number(0); ++row)
        driver_.Key(main_, VK_DOWN);
    TapButton(sheet, IDOK);
    // The floors' sheet stands over the codes' one.
    if (HWND nested = Front(); nested && nested != sheet) {
        TapButton(nested, IDOK);
        sheet = nested;
    }
    if (action.Number(1) != 0)
        TapButton(sheet, ADC_Name::AutoSubtract, true);
    TapButton(sheet, IDOK);
    if (Front())
        return;
    const std::string width = action.Text(2);
    const std::string height = action.Text(3);
    driver_.Type(main_, "\r" + width + ">\r" + height + "^\r" + width + "<\r" + height + "v\r");
}

// View > Page: the button pressed and its question answered Yes, or the
// row of the page list tapped (each row is 13 pixels); OK.
void Player::ChangePages(long button, long row)
{
    driver_.Command(main_, SetPageCommand);
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* dialog = shot.FindDialog("Set the page", PageList);
    if (!dialog)
        return;
    if (button != 0) {
        driver_.Answer(HandleOf(*dialog), static_cast<int>(button));
        if (HWND question = Front(); question && question != HandleOf(*dialog))
            driver_.Answer(question, IDYES);
    } else if (const ProbeWindow* list = shot.FindItem(HandleOf(*dialog), PageList)) {
        driver_.Tap(main_, list->rect.left + 10, list->rect.top + 6 + 13 * static_cast<int>(row));
    }
    driver_.Answer(HandleOf(*dialog), IDOK);
}

// Preferences, its Draw page, the sketch's unit of the row; OK. The list is
// off while the sketch has areas, and a user cannot reach it then.
void Player::SwitchUnits(long row)
{
    driver_.Command(main_, PreferencesCommand);
    HWND sheet = Front();
    if (!sheet)
        return;
    SendMessageW(sheet, PSM_SETCURSEL, DrawPage, 0);
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* list = ControlOf(shot, sheet, "COMBOBOX", CurrentUnitList);
    if (list && !list->enabled) {
        note_("units left alone: the sketch has areas");
    } else if (list) {
        PostMessageW(sheet, WM_NEXTDLGCTL, static_cast<WPARAM>(list->handle), TRUE);
        driver_.Key(main_, VK_HOME);
        for (long i = 0; i < row; ++i)
            driver_.Key(main_, VK_DOWN);
    } else {
        note_("units left alone: Preferences showed no unit list");
    }
    driver_.Answer(sheet, IDOK);
}

bool Player::SaveAs(const std::string& name, int type)
{
    return ThroughFileDialog(SaveAsCommand, "Save As", name, type);
}

bool Player::Open(const std::string& name, WORD command)
{
    return ThroughFileDialog(command, "Open", name, std::nullopt);
}

bool Player::ThroughFileDialog(WORD command, std::string_view caption, const std::string& name,
                               std::optional<int> type)
{
    driver_.Command(main_, command);
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* found = shot.FindDialog(caption, edt1);
    if (!found)
        return false;
    HWND dialog = HandleOf(*found);
    // A Ctrl that a tap latched on the keypad would make each letter a
    // command: it is let go first, as the user would.
    driver_.Key(dialog, VK_CONTROL);
    // The type first: choosing it gives the name its extension.
    if (type)
        driver_.ChooseEntry(main_, dialog, cmb1, *type);
    driver_.EnterName(main_, dialog, name);
    driver_.Answer(dialog, IDOK);
    driver_.Settle(main_);
    return true;
}

std::string Player::Written(const std::string& name) const
{
    const std::string stem = name.substr(0, name.rfind('.'));
    for (const char* extension : {".vn3", ".vn2", ".pvn"})
        if (std::filesystem::exists(driver_.device_.Host("My Documents/Vorn/" + stem + extension)))
            return stem + extension;
    return {};
}

void Player::NoteFile(const std::string& name)
{
    const std::string written = Written(name);
    if (!written.empty() && std::find(files_.begin(), files_.end(), written) == files_.end())
        files_.push_back(written);
}

// The front window, if any, as a failure of what was done.
std::optional<std::string> Player::QuietFront(const std::string& what)
{
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* front = FrontWindow(shot);
    if (!front)
        return std::nullopt;
    const ProbeWindow* name = shot.FindItem(HandleOf(*front), edt1);
    return what + " showed \"" + front->text + "\" (" + front->className + "): " +
           (name ? "its name field holding \"" + name->text + "\"" : MessageText(shot, *front));
}

std::optional<std::string> Player::SaveChecked(const std::string& name, int type, std::string& written)
{
    if (!SaveAs(name, type))
        return std::nullopt;
    // Saving to the older version warns first; nothing else is to be said.
    for (int step = 0; step < 3; ++step) {
        const Snapshot shot = driver_.TakeSnapshot(main_);
        const ProbeWindow* warning = shot.FindDialog("", MessageCheckBoxWnd::MessageText);
        if (!warning)
            break;
        driver_.Answer(HandleOf(*warning), IDOK);
        driver_.Settle(main_);
    }
    if (std::optional<std::string> shown = QuietFront("saving " + name))
        return shown;
    written = Written(name);
    if (written.empty()) {
        std::string there;
        for (const auto& entry : std::filesystem::directory_iterator(driver_.device_.Host("My Documents/Vorn")))
            there += " " + entry.path().filename().string();
        return "saving " + name + " wrote no file; the title says \"" + Title(driver_.TakeSnapshot(main_)) +
               "\", the folder holds" + there;
    }
    NoteFile(name);
    ++figures_.saves;
    return std::nullopt;
}

SketchSummary Player::Summary(const std::string& file)
{
    const Watchdog::Aside aside(watchdog_);
    return ReadSketchSummary(Folder + Wide(file));
}

std::optional<std::string> Player::PagesShown(const SketchSummary& file)
{
    const int shown = PagesInTitle(Title(driver_.TakeSnapshot(main_)));
    if (shown == file.pages)
        return std::nullopt;
    return "the title counts " + std::to_string(shown) + " pages, the file holds " + std::to_string(file.pages);
}

// The calculations view the program shows on its page against the same view
// over the file just saved, opened here: the program shows what it saved.
std::optional<std::string> Player::ViewShows(const std::string& file, const SketchSummary& summary)
{
    const int page = PageInTitle(Title(driver_.TakeSnapshot(main_)));
    driver_.Command(main_, calculations::ViewCommand);
    // The command may wait for the program's own work before the view opens.
    const bool opened = driver_.WaitForDialog(main_, "Calculations", calculations::Tree) != nullptr;
    const Snapshot shot = driver_.TakeSnapshot(main_);
    const ProbeWindow* view = shot.FindByText("Calculations");
    const ProbeWindow* tree = shot.Find("SysTreeView32", calculations::Tree);
    if (!opened || !view || !tree) {
        if (std::optional<std::string> shown = QuietFront("View > Calculations"))
            return shown;
        return "View > Calculations showed no view and nothing else";
    }
    driver_.Answer(HandleOf(*view), IDOK);
    driver_.Settle(main_);
    std::optional<calculations::Picture> expected;
    {
        const Watchdog::Aside aside(watchdog_);
        expected = CalculationsViewOf(Folder + Wide(file), page);
    }
    if (!expected)
        return "the calculations view of " + file + " could not be made";
    if (expected->width != tree->rect.right - tree->rect.left || expected->height != tree->rect.bottom - tree->rect.top)
        return "the calculations view's tree measures " + std::to_string(tree->rect.right - tree->rect.left) + " x " +
               std::to_string(tree->rect.bottom - tree->rect.top) + " in the program, " +
               std::to_string(expected->width) + " x " + std::to_string(expected->height) + " over " + file;
    const int differing = calculations::Differences(shot, *tree, *expected);
    if (differing == 0)
        return std::nullopt;
    std::string lines;
    if (page >= 1 && static_cast<std::size_t>(page) <= summary.calculations.size())
        for (const std::u16string& line : summary.calculations[static_cast<std::size_t>(page) - 1])
            lines += "\n  " + Utf16ToUtf8(line);
    return "the calculations view of page " + std::to_string(page) + " differs in " + std::to_string(differing) +
           " pixels from the view of " + file + ", which holds:" + lines;
}

// A round trip through the format, checked against a desktop save made
// just before, which keeps everything the program holds:
//   1. the host's SketchData is read;
//   2. Save As ref<n>.vn3 is read back with the project's reader: it must
//      show no message, its closed outlines must end on their first
//      corners and measure what they keep, and it must hold what the host
//      received (codes, names, sizes, perimeters); the program's
//      calculations view must show what the same view shows over the file
//      (pixel for pixel), and its title the file's page count;
//   3. Save As t<n> in the format under test, then File Open of that file:
//      the program must say nothing about a file it wrote itself;
//   4. Save As back<n>.vn3 read back must hold what ref<n> held: the same
//      pages, the same areas with the same codes, names, sizes, perimeters,
//      net sizes and sub-areas, and the same lines of the calculations
//      view on every page; the host, the title and the view must agree
//      with it again.
// Every format keeps coordinates as 8-byte doubles: figures must agree to
// the rounding of measuring them again (SameFigure), texts exactly.
std::optional<std::string> Player::CheckRoundTrip(const std::string& format, const std::string& number)
{
    // A user's pause first: what the program does on its timers (the
    // Define Area that 'd' asks for comes 200 ms later) is done by then.
    driver_.WaitUntil([] { return false; }, std::chrono::milliseconds(400));
    {
        const Snapshot shot = driver_.TakeSnapshot(main_);
        if (const ProbeWindow* front = FrontWindow(shot))
            return Skipped("\"" + front->text + "\" (" + front->className + ") is in front");
    }
    const std::optional<std::vector<HostArea>> received = host_.Areas();
    std::string reference;
    if (std::optional<std::string> failed = SaveChecked("ref" + number + ".vn3", 0, reference))
        return failed;
    if (reference.empty())
        return Skipped("no Save As dialog came");
    const SketchSummary before = Summary(reference);
    if (!before.refusal.empty())
        return "the program's own save " + before.refusal;
    if (!before.outlineFaults.empty())
        return "outlines in " + reference + ":" + Lines(before.outlineFaults);
    if (received) {
        if (const std::vector<std::string> found = Differences(*received, before); !found.empty())
            return "SketchData against " + reference + ":" + Lines(found);
    }
    if (std::optional<std::string> wrong = PagesShown(before))
        return wrong;
    if (std::optional<std::string> wrong = ViewShows(reference, before))
        return wrong;

    std::string target;
    if (std::optional<std::string> failed =
            SaveChecked("t" + number + "." + format, format == "vn2" ? 1 : 0, target))
        return failed;
    if (target.empty())
        return Skipped("no Save As dialog came for the format");
    if (!Open(target, OpenCommand))
        return Skipped("no Open dialog came");
    if (std::optional<std::string> shown = QuietFront("opening " + target + ", which the program wrote,"))
        return shown;
    ++figures_.reopens;
    const std::optional<std::vector<HostArea>> again = host_.Areas();
    std::string back;
    if (std::optional<std::string> failed = SaveChecked("back" + number + ".vn3", 0, back))
        return failed;
    if (back.empty())
        return Skipped("no Save As dialog came after the reopen");
    const SketchSummary after = Summary(back);
    const UnitKept unit = format == "pvn" ? UnitKept::WithAreas : UnitKept::Always;
    if (const std::vector<std::string> found = Differences(before, after, unit); !found.empty())
        return "a round trip through " + target + " changed the sketch:" + Lines(found);
    if (again) {
        if (const std::vector<std::string> found = Differences(*again, after); !found.empty())
            return "SketchData after opening " + target + ":" + Lines(found);
    }
    if (std::optional<std::string> wrong = PagesShown(after))
        return wrong;
    if (std::optional<std::string> wrong = ViewShows(back, after))
        return wrong;
    ++figures_.checks;
    return std::nullopt;
}
