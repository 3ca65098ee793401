// What the control classes share: their per-window state, notifications to
// the parent, colours asked of the parent, and text layout.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/src/gdi/Scaled.h"

namespace controls {

// The state a control keeps behind its window (in its extra bytes),
// made at WM_NCCREATE and freed at WM_NCDESTROY.
template <typename State>
State* StateOf(HWND control)
{
    return reinterpret_cast<State*>(GetWindowLongW(control, 0));
}

template <typename State>
void Attach(HWND control)
{
    SetWindowLongW(control, 0, reinterpret_cast<LONG_PTR>(new State));
}

template <typename State>
void Detach(HWND control)
{
    delete StateOf<State>(control);
    SetWindowLongW(control, 0, 0);
}

// A control's procedure around its state: made at WM_NCCREATE, freed at
// WM_NCDESTROY, and handed with every other message to `handle`.
template <typename State>
LRESULT WithState(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT (*handle)(HWND control, State& state, UINT message, WPARAM wParam, LPARAM lParam))
{
    if (message == WM_NCCREATE) {
        Attach<State>(control);
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        Detach<State>(control);
        return 0;
    }
    State* state = StateOf<State>(control);
    return state ? handle(control, *state, message, wParam, lParam) : DefWindowProcW(control, message, wParam, lParam);
}

// WM_COMMAND to the parent: the id in the low word, the code in the high.
void Notify(HWND control, WORD code);
// Sends the WM_CTLCOLOR message to the parent, which may draw into the
// context and choose its font and colours; returns its brush, or a white
// one (black text) when the parent gives none.
HBRUSH ColourFromParent(HWND control, HDC dc, UINT message);
// Fills with the brush unless it is the null brush.
void Fill(HDC dc, const RECT& rect, HBRUSH brush);
// A one-pixel frame inside the rectangle.
void Frame(HDC dc, const RECT& rect, COLORREF colour, int width = 1);
// Draws a shape filled and outlined in one colour.
template <typename Draw>
void InColour(HDC dc, COLORREF colour, Draw draw)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(static_cast<int>(PS_SOLID), 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    draw();
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}
// The text broken at blanks into lines no wider than width (a word wider
// than that stands on its own line); explicit line breaks are kept.
std::vector<std::u16string> WrapLines(HDC dc, std::u16string_view text, int width);
std::u16string TextOf(HWND control);
DWORD StyleOf(HWND control);
using gdi::Scaled;
COLORREF TextColour(HWND control, HDC dc);
// Registers a control class with room for its state pointer.
void RegisterControlClass(LPCWSTR name, WNDPROC procedure, LPCWSTR cursor = nullptr);

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolbarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CapEditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SipPrefProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace controls
