// Cursors: the system's cursors by number, the current one and the display
// count.
#include <array>
#include <atomic>

#include "WindowState.h"

namespace {

constexpr WORD FirstCursor = 32512;
constexpr WORD LastCursor = 32515;

// One object per system cursor; their addresses are the handles.
std::array<char, LastCursor - FirstCursor + 1> systemCursors;

std::atomic<HCURSOR> current{nullptr};
std::atomic<int> displayCount{0};

} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (id < FirstCursor || id > LastCursor)
        return nullptr;
    return reinterpret_cast<HCURSOR>(&systemCursors[id - FirstCursor]);
}

HCURSOR SetCursor(HCURSOR cursor) { return current.exchange(cursor); }

HCURSOR GetCursor() { return current.load(); }

int ShowCursor(BOOL show) { return show ? ++displayCount : --displayCount; }
