// The up-down ("msctls_updown32"): two arrows that step a position within a
// range, optionally showing it in a buddy window.
#include <algorithm>
#include <cwchar>

#include "ControlSupport.h"
#include "platform/strings.h"

namespace controls {

namespace {

// Turns clicks on two arrows into steps of a whole number held between two bounds. WithState
// passes Message the window's UpDownState; a press goes through ArrowAt to Step, which asks the
// parent by UDN_DELTAPOS, stores the new position, writes it to the buddy and then sends the
// parent a scroll message. With UDS_SETBUDDYINT the buddy's text is a second copy of the position
// that the user can edit, so Step and UDM_GETPOS read it back before relying on the stored one.
// The bounds may run in either direction.
struct UpDownState {
    int lower = 0;
    int upper = 100;
    int position = 0;
    HWND buddy = nullptr;
    int pressed = 0; // +1 the up (right) arrow, -1 the down (left) one
};

bool Horizontal(HWND control) { return (StyleOf(control) & UDS_HORZ) != 0; }

// std::clamp needs its low bound first, so the bounds are sorted here. With lower 100 and upper 0,
// a value of 120 becomes 100.
int Clamped(const UpDownState& state, int value)
{
    return std::clamp(value, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

void ShowInBuddy(HWND control, const UpDownState& state)
{
    if (state.buddy && (StyleOf(control) & UDS_SETBUDDYINT)) {
        const std::u16string text = FormatText(u"%d", state.position);
        SetWindowTextW(state.buddy, text.c_str());
    }
}

// The buddy's text as an integer; false when it is none.
bool ReadBuddy(HWND buddy, int& value)
{
    const std::u16string text = TextOf(buddy);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    // Catches both an empty text and a sign with nothing after it.
    if (at == text.size())
        return false;
    long result = 0;
    for (; at < text.size(); ++at) {
        // Group separators are skipped wherever they stand, so "1,250" reads as 1250.
        if (text[at] == u',')
            continue;
        // The size is tested before the next digit goes in: result is at most 100000 here, so it
        // can reach 1000009 and no more, which fits a long.
        if (text[at] < u'0' || text[at] > u'9' || result > 100000)
            return false;
        result = result * 10 + (text[at] - u'0');
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

void Step(HWND control, UpDownState& state, int arrow)
{
    // A number typed into the buddy is where the step starts from.
    int typed = 0;
    // A typed number outside the range is pulled to the nearer bound before the step is added.
    if (state.buddy && (StyleOf(control) & UDS_SETBUDDYINT) && ReadBuddy(state.buddy, typed))
        state.position = Clamped(state, typed);
    // The up arrow moves towards upper, whichever bound is larger: with lower 100 and upper 0 it
    // steps by -1.
    const int delta = state.lower <= state.upper ? arrow : -arrow;
    NMUPDOWN change{{control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), UDN_DELTAPOS}, state.position, delta};
    HWND parent = GetParent(control);
    // A nonzero answer from the parent refuses the step. The position then stays where it was, or
    // at the number just read from the buddy.
    if (parent && SendMessageW(parent, WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change)))
        return;
    const int low = std::min(state.lower, state.upper);
    const int high = std::max(state.lower, state.upper);
    // The delta is read back from the notification because the parent may have changed it while
    // handling it.
    int next = state.position + change.iDelta;
    // In a range of 0 to 100, a step up from 100 gives 101: UDS_WRAP turns that into 0, and
    // without it the position stays at 100.
    if (next < low || next > high)
        next = (StyleOf(control) & UDS_WRAP) ? (next < low ? high : low) : Clamped(state, next);
    state.position = next;
    ShowInBuddy(control, state);
    // The buddy is updated first, so a parent that reads it while handling this message finds the
    // new number. The position travels in 16 bits, -1 as 65535.
    if (parent)
        SendMessageW(parent, Horizontal(control) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)), reinterpret_cast<LPARAM>(control));
}

// Places the up-down against the buddy's side and narrows the buddy by its width.
void Align(HWND control, HWND buddy)
{
    const DWORD style = StyleOf(control);
    // Both windows are placed in one parent's coordinates below, so they must be siblings.
    if (!buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || GetParent(buddy) != GetParent(control))
        return;
    RECT own{}, place{};
    GetWindowRect(control, &own);
    GetWindowRect(buddy, &place);
    POINT corner{place.left, place.top};
    // GetWindowRect answers in screen coordinates while MoveWindow takes the parent's client
    // coordinates. The sizes are differences and need no conversion.
    ScreenToClient(GetParent(buddy), &corner);
    const int width = own.right - own.left;
    const int buddyWidth = place.right - place.left;
    const int height = place.bottom - place.top;
    if (style & UDS_ALIGNRIGHT) {
        // The pair together keeps the buddy's old outline: a buddy at x 10, 60 wide, with an
        // up-down 14 wide becomes 46 wide, and the up-down goes to x 56.
        MoveWindow(buddy, corner.x, corner.y, buddyWidth - width, height, TRUE);
        MoveWindow(control, corner.x + buddyWidth - width, corner.y, width, height, TRUE);
    } else {
        MoveWindow(control, corner.x, corner.y, width, height, TRUE);
        MoveWindow(buddy, corner.x + width, corner.y, buddyWidth - width, height, TRUE);
    }
}

// The up (right) arrow is the upper (right) half.
int ArrowAt(HWND control, LPARAM point)
{
    RECT client{};
    GetClientRect(control, &client);
    // The casts through short keep the sign, so a point left of or above the client area stays
    // negative.
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(point)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(point)));
    // The split is the same halving that Paint uses, so a click lands on the arrow drawn under it.
    // In a width of 15 the right half starts at x 7.
    if (Horizontal(control))
        return x >= (client.right - client.left) / 2 ? 1 : -1;
    return y < (client.bottom - client.top) / 2 ? 1 : -1;
}

void DrawArrow(HDC dc, const RECT& box, int arrow, bool horizontal, COLORREF colour)
{
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // A quarter of the shorter side, but at least 2 so that the triangle stays visible in a tiny
    // box. A box of 16 by 20 gives 4.
    const int r = std::max(2, std::min(box.right - box.left, box.bottom - box.top) / 4);
    POINT points[3];
    if (horizontal) {
        const int tip = cx + arrow * r;
        points[0] = {tip, cy};
        points[1] = {cx - arrow * r, cy - r};
        points[2] = {cx - arrow * r, cy + r};
    } else {
        // Client y grows downwards, so the up arrow (+1) has its tip at the smaller y. For a box
        // of 16 by 20 the tip is (8, 6) and the base runs from (4, 14) to (12, 14).
        const int tip = cy - arrow * r;
        points[0] = {cx, tip};
        points[1] = {cx - r, cy + arrow * r};
        points[2] = {cx + r, cy + arrow * r};
    }
    InColour(dc, colour, [&] { Polygon(dc, points, 3); });
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    const UpDownState* state = StateOf<UpDownState>(control);
    RECT client{};
    GetClientRect(control, &client);
    const bool horizontal = Horizontal(control);
    // Both start as the whole client area; moving the one shared edge below leaves two halves with
    // no gap between them.
    RECT halves[2] = {client, client}; // the up (right) arrow first
    if (horizontal) {
        halves[0].left = halves[1].right = (client.left + client.right) / 2;
    } else {
        halves[0].bottom = halves[1].top = (client.top + client.bottom) / 2;
    }
    const COLORREF ink = IsWindowEnabled(control) ? RGB(0, 0, 0) : RGB(128, 128, 128);
    for (int i = 0; i < 2; ++i) {
        const int arrow = i == 0 ? 1 : -1;
        const bool down = state && state->pressed == arrow;
        HBRUSH face = CreateSolidBrush(down ? RGB(128, 128, 128) : RGB(212, 208, 200));
        FillRect(dc, &halves[i], face);
        // The brush was made for this half alone and is freed once the fill is done.
        DeleteObject(face);
        Frame(dc, halves[i], RGB(0, 0, 0));
        DrawArrow(dc, halves[i], arrow, horizontal, down ? RGB(255, 255, 255) : ink);
    }
    EndPaint(control, &paint);
}

LRESULT SetBuddy(HWND control, UpDownState& state, HWND buddy)
{
    HWND old = state.buddy;
    state.buddy = buddy;
    Align(control, buddy);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT Message(HWND control, UpDownState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (StyleOf(control) & UDS_AUTOBUDDY)
            SetBuddy(control, state, GetWindow(control, GW_HWNDPREV));
        return 0;
    case UDM_SETRANGE:
        // The low word holds upper and the high word lower, each a signed 16-bit number, so the
        // casts must go through short.
        state.upper = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        state.lower = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        state.position = Clamped(state, state.position);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(state.upper), static_cast<WORD>(state.lower));
    case UDM_SETPOS: {
        const int old = state.position;
        state.position = Clamped(state, static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        ShowInBuddy(control, state);
        // The previous position comes back as an unsigned word, so a caller has to cast it to
        // short to see a negative one.
        return static_cast<WORD>(old);
    }
    case UDM_GETPOS: {
        if (state.buddy && (StyleOf(control) & UDS_SETBUDDYINT)) {
            int typed = 0;
            // A high word of 1 tells the caller that the buddy holds no number; the low word is
            // then the last stored position.
            if (!ReadBuddy(state.buddy, typed))
                return MAKELONG(static_cast<WORD>(state.position), 1);
            state.position = Clamped(state, typed);
        }
        return MAKELONG(static_cast<WORD>(state.position), 0);
    }
    case UDM_SETBUDDY: return SetBuddy(control, state, reinterpret_cast<HWND>(wParam));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(state.buddy);
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(control))
            return 0;
        if (state.buddy && (StyleOf(control) & UDS_SETBUDDYINT)) {
            int typed = 0;
            if (ReadBuddy(state.buddy, typed))
                state.position = Clamped(state, typed);
        }
        state.pressed = ArrowAt(control, lParam);
        // With the capture held, the button's release arrives here even when the pointer has left
        // the control, and the arrow can be drawn raised again.
        SetCapture(control);
        InvalidateRect(control, nullptr, FALSE);
        Step(control, state, state.pressed);
        return 0;
    case WM_LBUTTONUP:
        // A release without a press taken here must not give up a capture that this control did
        // not set.
        if (state.pressed) {
            state.pressed = 0;
            ReleaseCapture();
            InvalidateRect(control, nullptr, FALSE);
        }
        return 0;
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_PAINT: Paint(control); return 0;
    // Claims the background as erased: Paint fills both halves, and an erase before it would only
    // flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

LRESULT UpDownProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<UpDownState>(control, message, wParam, lParam, &Message);
}

} // namespace controls
