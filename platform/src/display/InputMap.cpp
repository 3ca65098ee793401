/*
 * Turns SDL key codes into device virtual keys and SDL mouse events into stylus messages in screen
 * pixels. StylusOf filters the events and passes their positions through ToScreen, which divides
 * by the enlargement; ScaleFor works out such a factor from the screen and desktop sizes. Nothing
 * is remembered between calls, so a drag is recognised from the button state in the event itself.
 */
#include "InputMap.h"

#include <algorithm>

#include "platform/window.h"

namespace display {

namespace {

// Floor division, so that points left of or above the window stay off the
// screen instead of folding onto its first row or column.
int Unscale(int value, int scale) { return value >= 0 ? value / scale : -((-value + scale - 1) / scale); }

} // namespace

BYTE VirtualKeyOf(SDL_Keycode key)
{
    // Virtual keys for letters are the uppercase ASCII codes while SDL reports the lowercase ones,
    // so SDLK_c, two past SDLK_a, gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<BYTE>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<BYTE>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<BYTE>(VK_F1 + (key - SDLK_F1));
    // SDL numbers the keypad 1 to 9 and then 0, so zero can't join this range and has its own case
    // below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<BYTE>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
    }
}

POINT ToScreen(int windowX, int windowY, int scale)
{
    // Keeps Unscale from dividing by zero. At scale 2 the window point (5, -1) becomes (2, -1).
    scale = std::max(scale, 1);
    return POINT{Unscale(windowX, scale), Unscale(windowY, scale)};
}

std::optional<StylusInput> StylusOf(const SDL_Event& event, int scale)
{
    const auto at = [scale](UINT message, int x, int y) {
        const POINT point = ToScreen(x, y, scale);
        return StylusInput{message, point.x, point.y};
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The right button is to become the tap-and-hold gesture; until the
        // shell recognises it here, only the left button is the stylus.
        if (event.button.button != SDL_BUTTON_LEFT)
            return std::nullopt;
        return at(event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP, event.button.x, event.button.y);
    case SDL_MOUSEMOTION:
        // The state is a mask of all held buttons, so a drag goes on when another button is
        // pressed as well.
        if (!(event.motion.state & SDL_BUTTON_LMASK))
            return std::nullopt;
        return at(WM_MOUSEMOVE, event.motion.x, event.motion.y);
    default: return std::nullopt;
    }
}

int ScaleFor(SIZE screen, SIZE desktop)
{
    constexpr int ComfortableHeight = 640;
    if (screen.cx <= 0 || screen.cy <= 0)
        return 1;
    int scale = std::max(1, ComfortableHeight / screen.cy);
    // Integer division gives the whole enlargements that fit. A 240x320 screen wants 640 / 320 =
    // 2; a 1920x1040 desktop allows min(8, 3), so 2 stays, while 800x600 allows min(3, 1) and
    // gives 1. A screen larger than the desktop gives 0 here, which the last line lifts to 1.
    if (desktop.cx > 0 && desktop.cy > 0)
        scale = std::min(scale, std::min(desktop.cx / screen.cx, desktop.cy / screen.cy));
    return std::max(scale, 1);
}

} // namespace display
