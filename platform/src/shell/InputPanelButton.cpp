// The button is the shell's, not the program's: it takes the room at the
// bar's right end that the bar's own buttons leave free, its keyboard above
// and the arrow of its menu below.
#include "InputPanelButton.h"

#include "InputPanelMenu.h"
#include "WorkArea.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/src/window/WindowState.h"

namespace shell {

namespace {

using controls::Scaled;

// At 96 dpi.
constexpr int ButtonWidth = 14;
// Also the line between the two parts: PartRect gives everything below it to the arrow.
constexpr int KeyboardHeight = 16;
constexpr COLORREF FaceColour = RGB(212, 208, 200);
constexpr COLORREF ShadowColour = RGB(128, 128, 128);
constexpr COLORREF SunkenColour = RGB(255, 255, 255);
constexpr COLORREF InkColour = RGB(0, 0, 0);
// Posted to the button: the options dialog runs once the menu's tap is over.
constexpr UINT OpenOptionsMessage = WM_USER + 1;

enum class Part { None, Keyboard, Arrow };

// Which part is drawn sunken. For the keyboard it also marks a tap in progress, which PenUp needs
// before it toggles the panel.
struct ButtonState {
    Part pressed = Part::None;
};

// The window whose menu bar holds the button.
HWND FrameOf(HWND button) { return GetParent(GetParent(button)); }

// Anything but Keyboard yields the arrow's rectangle, so callers must not pass None; Paint tests
// for it first.
RECT PartRect(HWND button, Part part)
{
    RECT client{};
    GetClientRect(button, &client);
    const int split = Scaled(KeyboardHeight);
    return part == Part::Keyboard ? RECT{client.left, client.top, client.right, split}
                                  : RECT{client.left, split, client.right, client.bottom};
}

Part PartAt(HWND button, LPARAM position)
{
    // The casts to short keep the sign. Under capture the pen may be left of or above the button,
    // and 0xFFFB must read as -5, not 65531.
    const POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(position))),
                   static_cast<short>(HIWORD(static_cast<std::uintptr_t>(position)))};
    for (Part part : {Part::Keyboard, Part::Arrow}) {
        const RECT r = PartRect(button, part);
        // The right and bottom edges are outside, so the parts do not overlap: at 96 dpi y = 15 is
        // the keyboard and y = 16 the arrow.
        if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom)
            return part;
    }
    return Part::None;
}

// Repaints at once instead of waiting for the queue, so the new look is on the screen before
// OpenMenu enters the menu's own loop.
void Press(HWND button, ButtonState& state, Part part)
{
    state.pressed = part;
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
}

// A small keyboard: its outline, two rows of keys and the space bar, at
// (x, y) in 96-dpi units from the part's corner.
void DrawKeyboard(HDC dc, const RECT& part)
{
    // Scales both edges rather than the width, so a shape's right edge rounds the same way as a
    // neighbour that starts there.
    const auto at = [&](int x, int y, int w, int h) {
        const RECT r{part.left + Scaled(x), part.top + Scaled(y), part.left + Scaled(x + w), part.top + Scaled(y + h)};
        controls::InColour(dc, InkColour, [&] { Rectangle(dc, r.left, r.top, r.right, r.bottom); });
    };
    controls::Frame(dc, RECT{part.left + Scaled(1), part.top + Scaled(5), part.left + Scaled(13), part.top + Scaled(14)},
                    InkColour, Scaled(1));
    // Columns 3, 5, 7 and 9 give four keys a row, with one unit between keys and between the rows.
    for (int row : {7, 9})
        for (int column = 3; column <= 9; column += 2)
            at(column, row, 1, 1);
    at(4, 11, 6, 1);
}

// The arrow of the menu, pointing up.
void DrawArrow(HDC dc, const RECT& part)
{
    // At 96 dpi on a button 14 wide, whose arrow part starts at y = 16, middle is 7 and base 21;
    // the corners are (4, 21), (11, 21) and (7, 18).
    const int middle = (part.left + part.right) / 2;
    const int base = part.top + Scaled(5);
    const POINT corners[] = {{middle - Scaled(3), base}, {middle + Scaled(3) + 1, base}, {middle, base - Scaled(3)}};
    controls::InColour(dc, InkColour, [&] { Polygon(dc, corners, 3); });
}

void Paint(HWND button, const ButtonState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(button, &client);
    // The order matters: the face covers the whole client area, the sunken part goes over it, and
    // the two pictures come last so that neither fill hides them.
    controls::InColour(dc, FaceColour, [&] { Rectangle(dc, client.left, client.top, client.right, client.bottom); });
    if (state.pressed != Part::None) {
        const RECT sunken = PartRect(button, state.pressed);
        controls::InColour(dc, SunkenColour, [&] { Rectangle(dc, sunken.left, sunken.top, sunken.right, sunken.bottom); });
        controls::Frame(dc, sunken, ShadowColour);
    }
    DrawKeyboard(dc, PartRect(button, Part::Keyboard));
    DrawArrow(dc, PartRect(button, Part::Arrow));
    EndPaint(button, &paint);
}

// The windows that keep the panel's state across activations hear of it.
void TellPanelChange() { window::TellSettingChange(SPI_SETSIPINFO); }

// Asks for the panel's present state on each call instead of keeping its own, so a change made
// elsewhere cannot leave the button out of step.
void TogglePanel()
{
    SipShowIM(PanelShown() ? SIPF_OFF : SIPF_ON);
    TellPanelChange();
}

// Keeps the arrow sunken while the menu is open, then acts on the choice. A chosen method is
// already current by then and just needs announcing; the options are posted, so this call returns
// before their dialog opens.
void OpenMenu(HWND button, ButtonState& state)
{
    Press(button, state, Part::Arrow);
    RECT place{};
    RECT bar{};
    GetWindowRect(button, &place);
    GetWindowRect(GetParent(button), &bar);
    // The menu's bottom right corner goes to the button's right edge and the bar's top edge, so it
    // opens above the bar without covering it.
    const PanelMenuChoice choice = TrackInputPanelMenu(FrameOf(button), POINT{place.right, bar.top});
    // Messages handled while the menu is open can destroy the button; neither the window nor its
    // state may be used after that.
    if (!IsWindow(button))
        return;
    Press(button, state, Part::None);
    if (choice == PanelMenuChoice::Method)
        TellPanelChange();
    else if (choice == PanelMenuChoice::Options)
        PostMessageW(button, OpenOptionsMessage, 0, 0);
}

void PenDown(HWND button, ButtonState& state, LPARAM position)
{
    // A modal dialog over the frame keeps the bar from taking taps.
    if (!IsWindowEnabled(FrameOf(button)))
        return;
    switch (PartAt(button, position)) {
    case Part::Keyboard:
        // With the capture held, the pen's release arrives here even when it happens outside the
        // button.
        SetCapture(button);
        Press(button, state, Part::Keyboard);
        break;
    case Part::Arrow: OpenMenu(button, state); break;
    case Part::None: break;
    }
}

// Completes a keyboard tap. The panel toggles if the pen lifts over the keyboard part; sliding off
// before lifting cancels the tap.
void PenUp(HWND button, ButtonState& state, LPARAM position)
{
    if (state.pressed != Part::Keyboard)
        return;
    // Giving up the capture can bring WM_CAPTURECHANGED, which clears the pressed part. The toggle
    // below therefore goes by the pen's position, not by the state.
    ReleaseCapture();
    Press(button, state, Part::None);
    if (PartAt(button, position) == Part::Keyboard)
        TogglePanel();
}

LRESULT Message(HWND button, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: PenDown(button, state, lParam); return 0;
    case WM_LBUTTONUP: PenUp(button, state, lParam); return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the tap is dropped without a toggle. A pressed arrow
        // is left alone, since OpenMenu restores it when the menu closes.
        if (state.pressed == Part::Keyboard)
            Press(button, state, Part::None);
        return 0;
    case OpenOptionsMessage:
        // Tested again because the message was posted: a modal dialog may have disabled the frame
        // since the menu closed.
        if (IsWindowEnabled(FrameOf(button)))
            SipUserOptions(FrameOf(button));
        return 0;
    case WM_PAINT: Paint(button, state); return 0;
    // Reports the background as erased, since Paint fills the whole client area itself; erasing
    // first would flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(button, message, wParam, lParam);
    }
}

LRESULT InputPanelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    return controls::WithState<ButtonState>(button, message, wParam, lParam, &Message);
}

// The button's rectangle in the bar's client coordinates, one pixel in from the top, right and
// bottom if the bar has a border. On a bordered client area of 240 by 26 at 96 dpi it spans 225 to
// 239 across and 1 to 25 down.
RECT PlaceOn(HWND bar)
{
    RECT client{};
    GetClientRect(bar, &client);
    const int border = (GetWindowLongW(bar, GWL_STYLE) & WS_BORDER) ? 1 : 0;
    return RECT{client.right - border - Scaled(ButtonWidth), client.top + border, client.right - border,
                client.bottom - border};
}

} // namespace

HWND MakeInputPanelButton(HWND bar)
{
    controls::RegisterControlClass(INPUT_PANEL_BUTTON_CLASS, &InputPanelButtonProc);
    const RECT place = PlaceOn(bar);
    return CreateWindowExW(0, INPUT_PANEL_BUTTON_CLASS, u"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, bar, nullptr, nullptr, nullptr);
}

// Works out the place afresh from the bar's present client area, so the bar must already have its
// new size.
void FitInputPanelButton(HWND button)
{
    const RECT place = PlaceOn(GetParent(button));
    MoveWindow(button, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

} // namespace shell
