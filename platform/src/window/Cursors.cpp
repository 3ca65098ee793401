// Cursors: the system's cursors by number, the current one, the display
// count and the stylus position.
#include <array>
#include <atomic>
#include <cstdint>

#include "WindowState.h"

namespace {

constexpr WORD FirstCursor = 32512;
constexpr WORD LastCursor = 32515;

// One object per system cursor; their addresses are the handles.
std::array<char, LastCursor - FirstCursor + 1> systemCursors;

std::atomic<HCURSOR> current{nullptr};
std::atomic<int> displayCount{0};
// x in the low and y in the high half, so that both are read together.
std::atomic<std::uint64_t> position{0};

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

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    const std::uint64_t packed = position.load();
    point->x = static_cast<LONG>(static_cast<std::int32_t>(packed & 0xFFFFFFFFu));
    point->y = static_cast<LONG>(static_cast<std::int32_t>(packed >> 32));
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    position.store(static_cast<std::uint32_t>(x) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32));
    return TRUE;
}
