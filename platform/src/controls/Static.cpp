// The "STATIC" control: a text (wrapped unless SS_LEFTNOWORDWRAP), a frame
// or a system sign.
#include "ControlSupport.h"

namespace controls {

namespace {

// Draws a text, a sign or a frame from what the window itself holds: style and text are read
// afresh at each paint, and the font is the one thing kept here. The state is attached at
// WM_NCCREATE and detached at WM_NCDESTROY. Messages that change the look store the new value
// first and then invalidate, which leads back to Paint.
struct StaticState {
    HFONT font = nullptr;
};

// Types without a case of their own, SS_LEFTNOWORDWRAP among them, are set to the left.
UINT Alignment(DWORD type)
{
    switch (type) {
    case SS_CENTER: return DT_CENTER;
    case SS_RIGHT: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

// The system's signs: a coloured disc with a white letter.
void DrawSign(HDC dc, const RECT& client, std::u16string_view sign)
{
    // The shorter side keeps the disc round: a control of 32 by 20 gets a disc of 20 at its top
    // left.
    const int side = std::min(client.right - client.left, client.bottom - client.top);
    const COLORREF colour = sign == u"x" ? RGB(192, 0, 0) : sign == u"!" ? RGB(224, 160, 0) : RGB(0, 64, 192);
    InColour(dc, colour, [&] { Ellipse(dc, client.left, client.top, client.left + side, client.top + side); });
    RECT box{client.left, client.top, client.left + side, client.top + side};
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, sign.data(), static_cast<int>(sign.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    const StaticState* state = StateOf<StaticState>(control);
    // Without a font of its own the text is drawn in the one the device context starts with.
    if (state && state->font)
        SelectObject(dc, state->font);
    RECT client{};
    GetClientRect(control, &client);
    Fill(dc, client, ColourFromParent(control, dc, WM_CTLCOLORSTATIC));
    const DWORD style = StyleOf(control);
    const DWORD type = style & SS_TYPEMASK;
    const std::u16string text = TextOf(control);
    if (type == SS_ICON) {
        DrawSign(dc, client, text);
    } else if (!text.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TextColour(control, dc));
        const std::vector<std::u16string> lines = type == SS_LEFTNOWORDWRAP
                                                      ? std::vector<std::u16string>{text}
                                                      : WrapLines(dc, text, client.right - client.left);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT line = client;
        // Only a single line is centred: with a height of 40 and a font height of 16 it starts 12
        // pixels down. Wrapped text starts at the top.
        if ((style & SS_CENTERIMAGE) && lines.size() == 1)
            line.top += (client.bottom - client.top - metrics.tmHeight) / 2;
        for (const std::u16string& each : lines) {
            line.bottom = line.top + metrics.tmHeight;
            DrawTextW(dc, each.c_str(), static_cast<int>(each.size()), &line, Alignment(type) | DT_SINGLELINE);
            line.top = line.bottom;
        }
    }
    // Drawn last, or the background and the text could cover the frame.
    if (style & WS_BORDER)
        Frame(dc, client, RGB(0, 0, 0));
    EndPaint(control, &paint);
}

} // namespace

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: Attach<StaticState>(control); return TRUE;
    case WM_NCDESTROY: Detach<StaticState>(control); return 0;
    case WM_PAINT: Paint(control); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        // The default procedure stores the text, so it must run before the repaint that reads it.
        const LRESULT result = DefWindowProcW(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        // Only the handle is kept and it is not deleted here, so the font must outlive its use by
        // the control.
        if (StaticState* state = StateOf<StaticState>(control))
            state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_GETFONT: {
        const StaticState* state = StateOf<StaticState>(control);
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    case WM_ENABLE: InvalidateRect(control, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONUP:
        if (StyleOf(control) & SS_NOTIFY)
            Notify(control, STN_CLICKED);
        return 0;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace controls
