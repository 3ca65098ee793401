#include "soak/Planner.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/dialog.h"
#include "soak/Screen.h"

namespace {

// The menus' and the bar's commands, but Exit and About, and those the soak
// drives itself (Open, Save As, Import).
constexpr auto Commands = std::to_array<WORD>({
    40003, 40005,                                                         // File: New, Save
    40009, 40010, 40011, 40012, 40013, 40014, 40015, 40017,               // Edit
    40026, 40027, 40019, 40020, 40021, 40022, 40023, 40024, 40025, 40044, // Draw
    40028, 40045,                                                         //
    40030, 40031, 40032, 40033, 40034, 40035, 40036, 40037, 40038, 40039, // View
    40040, 40041, 40042,                                                  //
    41117, 41118, 41119, 41120, 41121, 41122, 41123, 41124, 41125, 41126, // the bar
});

// Keys of the drawing: digits and the decimal point of typed lengths, the
// direction keys, the editing keys and the letter commands.
constexpr std::array<BYTE, 17> EditingKeys{VK_RETURN, VK_BACK,  VK_ESCAPE, VK_DELETE, VK_INSERT, VK_LEFT,
                                           VK_RIGHT,  VK_UP,    VK_DOWN,   VK_TAB,    VK_SPACE,  VK_HOME,
                                           VK_END,    VK_PRIOR, VK_NEXT,   VK_ADD,    VK_SUBTRACT};

// The letter keys but Q: with the keypad's Ctrl latched by a tap it is Exit,
// and the soak ends the program itself.
constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPRSTUVWXYZ";

// The sketch is kept to a dozen pages, as a user's is: every save writes an
// image of each page, and a save of many more takes longer than the
// watchdog's limit in the sanitizer build.
constexpr int ManyPages = 12;

constexpr std::array<int, 4> Answers{IDOK, IDCANCEL, IDYES, IDNO};
constexpr std::array<const char*, 3> Formats{"vn3", "vn2", "pvn"};

std::string Text(long value) { return std::to_string(value); }

} // namespace

Action Planner::Next(const Snapshot& shot, const std::vector<std::string>& files)
{
    if (const ProbeWindow* front = FrontWindow(shot))
        return IsPopupMenu(*front) ? InPopupMenu(*front) : InFront(shot, *front);
    inDialog_.clear();
    return InFrame(shot, files);
}

// A popup is named after its highlighted item; the soak ends the program
// itself, so Exit is escaped rather than chosen.
Action Planner::InPopupMenu(const ProbeWindow& popup)
{
    static constexpr std::array<BYTE, 4> keys{VK_DOWN, VK_UP, VK_RETURN, VK_ESCAPE};
    static constexpr std::array<unsigned, 4> weights{45, 10, 35, 10};
    BYTE key = keys[chooser_.Weighted(weights)];
    if (key == VK_RETURN && popup.text == "Exit")
        key = VK_ESCAPE;
    return Action{act::Key, {Text(key)}};
}

// A dialog is answered, its controls tapped or typed into; after a dozen
// actions it is answered with one of its buttons, as a user ends it.
Action Planner::InFront(const Snapshot& shot, const ProbeWindow& front)
{
    const int taken = ++inDialog_[front.handle];
    std::vector<const ProbeWindow*> buttons;
    std::vector<const ProbeWindow*> controls;
    // A window without controls (a drop-down list) is tapped itself.
    const std::vector<const ProbeWindow*> inside = ControlsOf(shot, front);
    if (inside.empty())
        controls.push_back(&front);
    for (const ProbeWindow* control : inside) {
        controls.push_back(control);
        if (control->className == "BUTTON" && control->id > 0)
            buttons.push_back(control);
    }
    enum { Answer, TapControl, TypeKey, Digit };
    const std::array<unsigned, 4> weights{taken > 12 ? 100u : 20u, controls.empty() ? 0u : 45u, 20u, 15u};
    switch (chooser_.Weighted(weights)) {
    case Answer: {
        // One of its buttons, or OK and Cancel as Enter and Esc would.
        const long id = buttons.empty() || chooser_.Percent(40)
                            ? Answers[static_cast<std::size_t>(chooser_.Between(0, 1))]
                            : buttons[static_cast<std::size_t>(chooser_.Between(
                                          0, static_cast<long>(buttons.size()) - 1))]->id;
        return Action{act::Answer, {front.text, Text(id)}};
    }
    case TapControl: {
        const ProbeWindow& control =
            *controls[static_cast<std::size_t>(chooser_.Between(0, static_cast<long>(controls.size()) - 1))];
        const long x = chooser_.Between(control.rect.left, control.rect.right - 1);
        const long y = chooser_.Between(control.rect.top, control.rect.bottom - 1);
        return Action{act::Tap, {Text(x), Text(y)}};
    }
    case TypeKey: return Action{act::Key, {Text(EditingKeys[static_cast<std::size_t>(chooser_.Between(0, 16))])}};
    default: return Action{act::Key, {Text('0' + chooser_.Between(0, 9))}};
    }
}

Action Planner::InFrame(const Snapshot& shot, const std::vector<std::string>& files)
{
    const RECT view = ViewRect(shot);
    const RECT keypad = KeypadRect(shot);
    const RECT bar = BarRect(shot);
    enum { Draw, Side, Key, Letter, Command, Bar, Area, Keypad, Page, File, Check, Meter, Units, HostRead, HostNew,
           HostLoad };
    const bool hasView = view.right > view.left;
    const bool hasBar = bar.right > bar.left;
    const bool hasKeypad = keypad.right > keypad.left;
    const bool manyPages = PagesInTitle(Title(shot)) >= ManyPages;
    const std::array<unsigned, 16> weights{hasView ? 22u : 0u, 16, 12, 6, 7, hasBar ? 3u : 0u, 8, hasKeypad ? 6u : 0u,
                                           3, 5, 3, 3, 1, 4, 1, files.empty() ? 0u : 1u};
    switch (chooser_.Weighted(weights)) {
    case Draw: return Drawing(view);
    case Side: return TypedSide();
    case Key: return Action{act::Key, {Text(EditingKeys[static_cast<std::size_t>(chooser_.Between(0, 16))])}};
    case Letter: return Action{act::Key, {Text(Letters[static_cast<std::size_t>(chooser_.Between(0, Letters.size() - 1))])}};
    case Command: return Action{act::Command, {Text(Commands[static_cast<std::size_t>(chooser_.Between(0, Commands.size() - 1))])}};
    case Area:
        return Action{act::Area, {Number(0, 6), chooser_.Percent(35) ? "1" : "0", Number(4, 60), Number(4, 60)}};
    case Bar: return Action{act::Tap, {Number(bar.left, bar.right - 1), Number(bar.top, bar.bottom - 1)}};
    case Keypad:
        return Action{act::Tap,
                      {Number(keypad.left, keypad.right - 1), Number(keypad.top, keypad.bottom - 1)}};
    case Page: {
        // Add, insert or delete a page, or go to one of the first pages.
        static constexpr std::array<long, 4> buttons{1031, 1032, 1033, 0};
        constexpr long Delete = 1033;
        long button = buttons[static_cast<std::size_t>(chooser_.Between(0, 3))];
        if (manyPages && button != 0)
            button = Delete;
        return Action{act::Page, {Text(button), Number(0, 3)}};
    }
    case File: return FileAction(files, manyPages);
    case Check: return Action{act::Check, {Formats[static_cast<std::size_t>(chooser_.Between(0, 2))], Text(++checks_)}};
    case Meter: return Action{act::Meter, {Number(1000, 200000)}};
    case Units: return Action{act::Units, {Number(0, 3)}};
    case HostRead: return Action{act::HostRead, {}};
    case HostNew: return Action{act::HostNew, {Text(Answers[static_cast<std::size_t>(chooser_.Between(1, 3))])}};
    default:
        return Action{act::HostLoad, {Pick(files), Text(Answers[static_cast<std::size_t>(chooser_.Between(1, 3))])}};
    }
}

// Taps, drags and press-and-hold within the view.
Action Planner::Drawing(const RECT& view)
{
    const auto x = [&] { return Number(view.left, view.right - 1); };
    const auto y = [&] { return Number(view.top, view.bottom - 1); };
    static constexpr std::array<unsigned, 3> weights{60, 30, 10};
    switch (chooser_.Weighted(weights)) {
    case 0: return Action{act::Tap, {x(), y()}};
    case 1: return Action{act::Drag, {x(), y(), x(), y()}};
    default: return Action{act::Hold, {x(), y(), Number(600, 1500)}};
    }
}

// A length typed and ended by a direction key, or a turn, and Enter.
Action Planner::TypedSide()
{
    static constexpr std::array<const char*, 6> directions{">", "<", "^", "v", "L90\r", "R45\r"};
    std::string keys = chooser_.Percent(15) ? "\r" : "";
    keys += Number(1, 80);
    if (chooser_.Percent(20))
        keys += "." + Number(0, 9);
    keys += directions[static_cast<std::size_t>(chooser_.Between(0, 5))];
    keys += "\r";
    return Action{act::Type, {keys}};
}

Action Planner::FileAction(const std::vector<std::string>& files, bool manyPages)
{
    static constexpr std::array<unsigned, 3> weights{4, 3, 2};
    const std::size_t kind = files.empty() ? 0 : chooser_.Weighted(weights);
    if (kind == 0) {
        const std::string format = Formats[static_cast<std::size_t>(chooser_.Between(0, 2))];
        return Action{act::SaveAs, {"u" + Text(++files_) + "." + format, format == "vn2" ? "1" : "0"}};
    }
    return Action{kind == 1 || manyPages ? act::Open : act::Import, {Pick(files)}};
}

std::string Planner::Pick(const std::vector<std::string>& names)
{
    if (names.empty())
        return "none.vn3";
    return names[static_cast<std::size_t>(chooser_.Between(0, static_cast<long>(names.size()) - 1))];
}
