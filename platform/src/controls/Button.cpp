// The "BUTTON" control: push and default push buttons, check boxes (two and
// three states), radio buttons, group boxes and owner-drawn buttons.
#include "ControlSupport.h"
#include "platform/src/dialog/DialogState.h"

namespace controls {

namespace {

// One per control, attached at WM_NCCREATE and detached at WM_NCDESTROY. Code that can run outside
// that span must expect StateOf to give null.
struct ButtonState {
    // Set by WM_SETFONT and handed back by WM_GETFONT; nothing here deletes it.
    HFONT font = nullptr;
    UINT check = BST_UNCHECKED;
    // The pressed look. It can be off while tracking is on, when the stylus has slid off the
    // button.
    bool pushed = false;
    bool focused = false;
    // True from the press until the release or the loss of capture.
    bool tracking = false;
};

// The type is read from the style each time, so a change by BM_SETSTYLE takes effect at once.
DWORD TypeOf(HWND control) { return StyleOf(control) & BS_TYPEMASK; }

bool IsCheck(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

void Redraw(HWND control) { InvalidateRect(control, nullptr, TRUE); }

// Draws the control's text in the colour the caller has already set. Single-line text is centred
// vertically by DrawTextW itself; DT_VCENTER works only with DT_SINGLELINE, so multi-line text is
// placed line by line.
void DrawText(HWND control, HDC dc, RECT box, UINT format)
{
    const std::u16string text = TextOf(control);
    SetBkMode(dc, TRANSPARENT);
    if (!(StyleOf(control) & BS_MULTILINE)) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    // The lines as a block, centred on the box's height.
    const std::vector<std::u16string> lines = WrapLines(dc, text, box.right - box.left);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT line = box;
    // Half of the height left over goes above the block: a box 60 high with two lines of 16 starts
    // 14 down. With more lines than fit the offset is negative, and the block runs over equally at
    // top and bottom.
    line.top += (box.bottom - box.top - metrics.tmHeight * static_cast<int>(lines.size())) / 2;
    for (const std::u16string& each : lines) {
        line.bottom = line.top + metrics.tmHeight;
        DrawTextW(dc, each.c_str(), static_cast<int>(each.size()), &line, format | DT_SINGLELINE);
        line.top = line.bottom;
    }
}

void DrawPush(HWND control, HDC dc, const RECT& client, const ButtonState& state, HBRUSH brush)
{
    if (state.pushed) {
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc, RGB(255, 255, 255));
    } else {
        Fill(dc, client, brush);
        SetTextColor(dc, TextColour(control, dc));
    }
    // The default button is told apart by its frame of two instead of one.
    Frame(dc, client, RGB(0, 0, 0), TypeOf(control) == BS_DEFPUSHBUTTON ? 2 : 1);
    DrawText(control, dc, client, DT_CENTER);
}

// The box or circle of a check or radio button, and the text beside it.
void DrawMark(HWND control, HDC dc, const RECT& client, const ButtonState& state, HBRUSH brush)
{
    Fill(dc, client, brush);
    const int side = Scaled(11);
    // The mark is centred on the height: a side of 11 in a client 20 high starts at 4.
    const int top = client.top + (client.bottom - client.top - side) / 2;
    const RECT box{client.left, top, client.left + side, top + side};
    const COLORREF ink = TextColour(control, dc);
    HPEN pen = CreatePen(static_cast<int>(PS_SOLID), 1, ink);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    if (IsRadio(TypeOf(control))) {
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (state.check == BST_CHECKED) {
            HBRUSH dot = CreateSolidBrush(ink);
            SelectObject(dc, dot);
            // A side of 11 gives an inset of 3 and so a dot 5 across.
            const int inset = side / 4 + 1;
            Ellipse(dc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
            // The dot must leave the device context before it is deleted, since a selected brush
            // can't be deleted.
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            DeleteObject(dot);
        }
    } else {
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        if (state.check == BST_INDETERMINATE) {
            const RECT inner{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
            FillRect(dc, &inner, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        } else if (state.check == BST_CHECKED) {
            // With a side of 11 the tick runs from (2, 5) through (4, 8) to (9, 2) inside the box.
            // It is drawn again one pixel lower to make it thicker.
            const POINT tick[3] = {{box.left + 2, top + side / 2},
                                   {box.left + side / 2 - 1, box.bottom - 3},
                                   {box.right - 2, box.top + 2}};
            Polyline(dc, tick, 3);
            const POINT second[3] = {{tick[0].x, tick[0].y + 1}, {tick[1].x, tick[1].y + 1}, {tick[2].x, tick[2].y + 1}};
            Polyline(dc, second, 3);
        }
    }
    // The old objects go back first, so that the pen is no longer selected when it is deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SetTextColor(dc, ink);
    DrawText(control, dc, RECT{box.right + Scaled(4), client.top, client.right, client.bottom}, DT_LEFT);
}

void DrawGroup(HWND control, HDC dc, const RECT& client, HBRUSH brush)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The frame starts half a text line down, so its top edge runs through the middle of the
    // caption.
    Frame(dc, RECT{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom}, RGB(0, 0, 0));
    const std::u16string text = TextOf(control);
    if (text.empty())
        return;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const RECT label{client.left + Scaled(6), client.top, client.left + Scaled(10) + size.cx,
                     client.top + metrics.tmHeight};
    // Painting the background behind the caption breaks the frame's edge there. It has to come
    // after the frame and before the text.
    Fill(dc, label, brush);
    SetTextColor(dc, TextColour(control, dc));
    DrawText(control, dc, label, DT_CENTER);
}

// The parent paints the whole client area during this call. The item lives on the stack and the
// device context belongs to Paint, so neither may be kept by the parent.
void DrawOwner(HWND control, HDC dc, const RECT& client, const ButtonState& state)
{
    DRAWITEMSTRUCT item{ODT_BUTTON,
                        static_cast<UINT>(GetDlgCtrlID(control)),
                        0,
                        ODA_DRAWENTIRE,
                        (state.pushed ? ODS_SELECTED : 0u) | (state.focused ? ODS_FOCUS : 0u) |
                            (IsWindowEnabled(control) ? 0u : ODS_DISABLED),
                        control,
                        dc,
                        client,
                        0};
    SendMessageW(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    const ButtonState* state = StateOf<ButtonState>(control);
    if (!dc || !state) {
        // EndPaint is owed only when BeginPaint gave a device context.
        if (dc)
            EndPaint(control, &paint);
        return;
    }
    // The font is selected before any drawing, because the text measurements in DrawText and
    // DrawGroup depend on it.
    if (state->font)
        SelectObject(dc, state->font);
    RECT client{};
    GetClientRect(control, &client);
    const DWORD type = TypeOf(control);
    if (type == BS_OWNERDRAW) {
        DrawOwner(control, dc, client, *state);
    } else {
        HBRUSH brush = ColourFromParent(control, dc, IsPush(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        if (type == BS_GROUPBOX)
            DrawGroup(control, dc, client, brush);
        else if (IsCheck(type) || IsRadio(type))
            DrawMark(control, dc, client, *state, brush);
        else
            DrawPush(control, dc, client, *state, brush);
    }
    EndPaint(control, &paint);
}

// Shared by BM_SETCHECK and the automatic types. It ignores buttons without a mark and sends no
// notification, so a program can set the check without seeing a click.
void SetCheck(HWND control, UINT check)
{
    ButtonState* state = StateOf<ButtonState>(control);
    const DWORD type = TypeOf(control);
    if (!state || !(IsCheck(type) || IsRadio(type)))
        return;
    // A button with two states can't show the third, so the request becomes a plain check.
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (state->check != check) {
        state->check = check;
        Redraw(control);
    }
}

// An automatic radio button clears the others of its group.
void CheckInGroup(HWND control)
{
    SetCheck(control, BST_CHECKED);
    for (HWND other : dialog::GroupOf(GetParent(control), control))
        if (other != control && (SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
}

// The one way to a click, from the stylus, the space key or BM_CLICK. The check changes before
// BN_CLICKED is sent, so the parent's handler reads the new value. The handler may destroy the
// control, so nothing may use the state after Notify.
void Click(HWND control)
{
    const ButtonState* state = StateOf<ButtonState>(control);
    if (!state || !IsWindowEnabled(control) || TypeOf(control) == BS_GROUPBOX)
        return;
    switch (TypeOf(control)) {
    case BS_AUTOCHECKBOX: SetCheck(control, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles through unchecked 0, checked 1 and indeterminate 2: after 2, (2 + 1) % 3 is 0 again.
    case BS_AUTO3STATE: SetCheck(control, (state->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(control); break;
    default: break;
    }
    Notify(control, BN_CLICKED);
}

// Redraws only on a real change, so key repeat and stylus moves that alter nothing cost no
// painting.
void Push(HWND control, bool pushed)
{
    ButtonState* state = StateOf<ButtonState>(control);
    if (state && state->pushed != pushed) {
        state->pushed = pushed;
        Redraw(control);
    }
}

bool Inside(HWND control, LPARAM lParam)
{
    RECT client{};
    GetClientRect(control, &client);
    // The halves are signed: under capture the stylus can be left of or above the control, and
    // 0xFFFF must read as -1 rather than 65535.
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    // The right and bottom edges are outside, as usual for a RECT.
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// Tells the dialog what kind of button this is. The default and non-default codes let it move the
// default role between push buttons, and CheckInGroup finds radio buttons by theirs.
LRESULT DialogCode(HWND control)
{
    const DWORD type = TypeOf(control);
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    if (IsRadio(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (IsPush(type) || type == BS_OWNERDRAW)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

LRESULT Mouse(HWND control, UINT message, LPARAM lParam)
{
    ButtonState* state = StateOf<ButtonState>(control);
    if (!state || TypeOf(control) == BS_GROUPBOX)
        return 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        // With the capture, moves and the release arrive here even when they happen outside the
        // button.
        SetCapture(control);
        state->tracking = true;
        SetFocus(control);
        Push(control, true);
        break;
    case WM_MOUSEMOVE:
        if (state->tracking)
            Push(control, Inside(control, lParam));
        break;
    case WM_LBUTTONUP:
        if (!state->tracking)
            break;
        // Tracking ends before the capture is released. Otherwise WM_CAPTURECHANGED would take the
        // release for a cancelled press and clear pushed, and no click would follow.
        state->tracking = false;
        ReleaseCapture();
        // Still pushed means that the stylus was last seen inside. The look is restored before
        // Click, which may not return to a living control.
        if (state->pushed) {
            Push(control, false);
            Click(control);
        }
        break;
    default: break;
    }
    return 0;
}

} // namespace

LRESULT ButtonProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: Attach<ButtonState>(control); return TRUE;
    case WM_NCDESTROY: Detach<ButtonState>(control); return 0;
    case WM_PAINT: Paint(control); return 0;
    // Claims the background as erased, since Paint covers the client area itself; erasing as well
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return Mouse(control, message, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            Push(control, true);
        return 0;
    case WM_KEYUP:
        // Space clicks on release, and only if the press was seen here. A key that went down in
        // another control and comes up in this one does nothing.
        if (wParam == VK_SPACE && StateOf<ButtonState>(control) && StateOf<ButtonState>(control)->pushed) {
            Push(control, false);
            Click(control);
        }
        return 0;
    case BM_CLICK: Click(control); return 0;
    case BM_GETCHECK: {
        const ButtonState* state = StateOf<ButtonState>(control);
        return state ? state->check : 0;
    }
    case BM_SETCHECK: SetCheck(control, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE: {
        const ButtonState* state = StateOf<ButtonState>(control);
        // The check takes the low two bits, and the pushed and focus flags lie above them, so the
        // three combine without overlap.
        return state ? state->check | (state->pushed ? BST_PUSHED : 0u) | (state->focused ? BST_FOCUS : 0u) : 0;
    }
    case BM_SETSTATE: Push(control, wParam != 0); return 0;
    case BM_SETSTYLE:
        // Replaces just the type bits. Other button styles, such as BS_MULTILINE, keep their value
        // even if wParam carries them.
        SetWindowLongW(control, GWL_STYLE,
                       static_cast<LONG_PTR>((StyleOf(control) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam)
            Redraw(control);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (ButtonState* state = StateOf<ButtonState>(control))
            state->focused = message == WM_SETFOCUS;
        Redraw(control);
        return 0;
    case WM_CAPTURECHANGED:
        // The capture was taken away during a press: the button comes up without a click. After a
        // normal release tracking is already false and this does nothing.
        if (ButtonState* state = StateOf<ButtonState>(control); state && state->tracking) {
            state->tracking = false;
            Push(control, false);
        }
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling goes first, so that the redraw shows the new text or enabled state.
        const LRESULT result = DefWindowProcW(control, message, wParam, lParam);
        Redraw(control);
        return result;
    }
    case WM_SETFONT:
        if (ButtonState* state = StateOf<ButtonState>(control))
            state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            Redraw(control);
        return 0;
    case WM_GETFONT: {
        const ButtonState* state = StateOf<ButtonState>(control);
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    case WM_GETDLGCODE: return DialogCode(control);
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace controls
