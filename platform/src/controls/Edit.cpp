// The "EDIT" control, single line: typing, selection, a length limit and
// the change notifications.
#include <algorithm>

#include "ControlSupport.h"

namespace controls {

namespace {

// The default limit of a single-line edit.
constexpr std::size_t DefaultLimit = 30000;
constexpr std::size_t NoLimit = 0x7FFFFFFE;

// The text itself is not here: it is the window text, read through TextOf and written through
// Store. Positions count UTF-16 units and are clamped to the text's length where they are used.
// The font is borrowed from whoever sent WM_SETFONT.
struct EditState {
    HFONT font = nullptr;
    std::size_t anchor = 0; // the selection runs from anchor to caret
    std::size_t caret = 0;
    std::size_t limit = DefaultLimit;
    bool focused = false;
    int scroll = 0; // pixels of text scrolled out on the left
};

// The anchor may lie on either side of the caret: extending left from 5 to 2 leaves anchor 5 and
// caret 2, and the selection starts at 2.
std::size_t SelectionStart(const EditState& state) { return std::min(state.anchor, state.caret); }
std::size_t SelectionEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

void Redraw(HWND control) { InvalidateRect(control, nullptr, TRUE); }

// Called once the new text is stored, since the parent may read it while handling either
// notification.
void Changed(HWND control)
{
    Redraw(control);
    Notify(control, EN_UPDATE);
    Notify(control, EN_CHANGE);
}

// Stores the text without coming back through WM_SETTEXT's notifications.
void Store(HWND control, const std::u16string& text)
{
    DefWindowProcW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The mask has as many units as the text, so caret and selection positions fit both strings.
std::u16string Shown(HWND control, const std::u16string& text)
{
    return (StyleOf(control) & ES_PASSWORD) ? std::u16string(text.size(), u'*') : text;
}

// Replaces the selection; false when the limit leaves no room.
bool Replace(HWND control, EditState& state, std::u16string_view insert, bool cutToLimit)
{
    std::u16string text = TextOf(control);
    const std::size_t start = std::min(SelectionStart(state), text.size());
    const std::size_t end = std::min(SelectionEnd(state), text.size());
    // The selected text is about to go, so it doesn't count against the limit. With limit 10, ten
    // characters and three of them selected, 7 are kept and there is room for 3. The room is 0
    // when the text already exceeds the limit, which WM_SETTEXT doesn't check.
    const std::size_t kept = text.size() - (end - start);
    std::size_t room = state.limit > kept ? state.limit - kept : 0;
    if (insert.size() > room) {
        Notify(control, EN_MAXTEXT);
        // With room for 3, an insert of 5 is refused when typed but cut to its first 3 for
        // EM_REPLACESEL. Deletions insert nothing and so never get here.
        if (!cutToLimit || room == 0)
            return false;
        insert = insert.substr(0, room);
    }
    text.replace(start, end - start, insert);
    // The caret moves before the parent is notified, so EM_GETSEL answers correctly from its
    // handler. Store bypasses the WM_SETTEXT case, which would put the caret back to 0.
    state.anchor = state.caret = start + insert.size();
    Store(control, text);
    Changed(control);
    return true;
}

// Returns 0 for a character to be dropped. Only typed characters pass through here, not text set
// or replaced by message, and the case change covers just a to z, whose codes lie 32 apart.
char16_t Filtered(HWND control, char16_t c)
{
    const DWORD style = StyleOf(control);
    if ((style & ES_NUMBER) && (c < u'0' || c > u'9'))
        return 0;
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    return c;
}

void Character(HWND control, EditState& state, char16_t c)
{
    if (StyleOf(control) & ES_READONLY)
        return;
    // Tested ahead of the control characters below, as backspace is one of them. Without a
    // selection it selects the character before the caret, then removes it like any other
    // selection.
    if (c == VK_BACK) {
        if (state.anchor == state.caret) {
            if (state.caret == 0)
                return;
            state.anchor = state.caret - 1;
        }
        Replace(control, state, u"", false);
        return;
    }
    if (c < u' ')
        return;
    c = Filtered(control, c);
    if (c)
        Replace(control, state, std::u16string_view(&c, 1), false);
}

void Key(HWND control, EditState& state, WPARAM key)
{
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(control));
    // GetKeyState sets the top bit while the key is held, which makes the value negative.
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    std::size_t caret = std::min(state.caret, length);
    switch (key) {
    case VK_LEFT: caret = caret > 0 ? caret - 1 : 0; break;
    case VK_RIGHT: caret = std::min(caret + 1, length); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = length; break;
    case VK_DELETE:
        if (StyleOf(control) & ES_READONLY)
            return;
        if (state.anchor == state.caret) {
            if (state.caret >= length)
                return;
            // Selects the character after the caret for removal. In "abcd" with the caret at 1,
            // the anchor becomes 2, "b" goes and the caret stays at 1.
            state.anchor = state.caret + 1;
        }
        Replace(control, state, u"", false);
        return;
    default: return;
    }
    state.caret = caret;
    // With Shift the anchor stays behind and the selection grows or shrinks; otherwise it follows
    // the caret and the selection is dropped.
    if (!extend)
        state.anchor = caret;
    Redraw(control);
}

// For five characters, 0 and -1 select everything with the caret at the end, and 2 and 100 select
// from 2 to 5. A start beyond the end is kept as given, with the caret in front of the anchor.
void SetSelection(HWND control, EditState& state, WPARAM start, LPARAM end)
{
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(control));
    const auto signedStart = static_cast<std::intptr_t>(start);
    if (signedStart < 0) {
        state.anchor = state.caret; // no selection
    } else {
        state.anchor = std::min(static_cast<std::size_t>(signedStart), length);
        state.caret = end < 0 ? length : std::min(static_cast<std::size_t>(end), length);
    }
    Redraw(control);
}

int TextWidth(HDC dc, std::u16string_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    EditState* state = StateOf<EditState>(control);
    if (!dc || !state) {
        if (dc)
            EndPaint(control, &paint);
        return;
    }
    if (state->font)
        SelectObject(dc, state->font);
    RECT client{};
    GetClientRect(control, &client);
    // Asking the parent comes before TextColour and the text metrics, because its handler may
    // change both the colour and the font in this context.
    Fill(dc, client, ColourFromParent(control, dc, WM_CTLCOLOREDIT));
    const COLORREF ink = TextColour(control, dc);
    const std::u16string text = Shown(control, TextOf(control));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int margin = Scaled(2);
    const int width = client.right - client.left - 2 * margin;
    const std::size_t caret = std::min(state->caret, text.size());
    // Keeps the caret in view.
    const int caretX = TextWidth(dc, std::u16string_view(text).substr(0, caret));
    // Scrolls just far enough. With width 100 and the caret at 120, scroll becomes 20; if the
    // caret then moves to 10, scroll becomes 10.
    if (caretX - state->scroll > width)
        state->scroll = caretX - width;
    if (caretX < state->scroll)
        state->scroll = caretX;
    const int x = client.left + margin - state->scroll;
    const int y = client.top + (client.bottom - client.top - metrics.tmHeight) / 2;
    // Keeps scrolled text off the outermost pixel. The clip is lifted again before the border is
    // drawn, or the border would be cut away.
    IntersectClipRect(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    const std::size_t start = std::min(SelectionStart(*state), text.size());
    const std::size_t end = std::min(SelectionEnd(*state), text.size());
    // The selection is painted over the text already drawn, as a black band with white letters.
    // The caret bar appears only when nothing is selected, and without focus neither shows.
    if (state->focused && start < end) {
        const int left = x + TextWidth(dc, std::u16string_view(text).substr(0, start));
        const std::u16string_view selected = std::u16string_view(text).substr(start, end - start);
        const RECT band{left, y, left + TextWidth(dc, selected), y + metrics.tmHeight};
        FillRect(dc, &band, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc, RGB(255, 255, 255));
        ExtTextOutW(dc, left, y, 0, nullptr, selected.data(), static_cast<UINT>(selected.size()), nullptr);
    } else if (state->focused) {
        const RECT bar{x + caretX, y, x + caretX + 1, y + metrics.tmHeight};
        FillRect(dc, &bar, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SelectClipRgn(dc, nullptr);
    if (StyleOf(control) & WS_BORDER)
        Frame(dc, client, RGB(0, 0, 0));
    EndPaint(control, &paint);
}

// The character boundary nearest to a client x.
std::size_t CaretAt(HWND control, const EditState& state, int x)
{
    const std::u16string text = Shown(control, TextOf(control));
    HDC dc = GetDC(control);
    if (state.font)
        SelectObject(dc, state.font);
    // Undoes the offset Paint applies, turning the client x into a distance from the start of the
    // text.
    const int target = x - Scaled(2) + state.scroll;
    std::size_t best = 0;
    int bestDistance = std::abs(target);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const int distance = std::abs(TextWidth(dc, std::u16string_view(text).substr(0, i)) - target);
        // For boundaries at 0, 10 and 20 and a target of 14, the distances are 14, 4 and 6, so
        // position 1 wins. On a tie the earlier boundary stays.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    ReleaseDC(control, dc);
    return best;
}

LRESULT Focus(HWND control, EditState& state, bool gained)
{
    state.focused = gained;
    Redraw(control);
    Notify(control, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT Handle(HWND control, EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(control); return 0;
    // Claims the erase as done, leaving the background to Paint.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(control, message, wParam, lParam);
        // The old positions mean nothing in the new text, so they are reset before the parent
        // hears of the change.
        state.anchor = state.caret = 0;
        state.scroll = 0;
        Changed(control);
        return result;
    }
    case WM_CHAR: Character(control, state, static_cast<char16_t>(wParam)); return 0;
    case WM_KEYDOWN: Key(control, state, wParam); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(control);
        // The cast to short keeps the sign of the coordinate: -3 arrives in the low word as 65533.
        state.anchor = state.caret =
            CaretAt(control, state, static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        Redraw(control);
        return 0;
    case WM_SETFOCUS: return Focus(control, state, true);
    case WM_KILLFOCUS: return Focus(control, state, false);
    case EM_SETSEL: SetSelection(control, state, wParam, lParam); return 0;
    case EM_GETSEL: {
        // The pointers, either of which may be null, receive full 32-bit positions. The packed
        // result keeps only 16 bits of each, so position 70000 comes back there as 4464.
        const auto start = static_cast<DWORD>(SelectionStart(state));
        const auto end = static_cast<DWORD>(SelectionEnd(state));
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null text just deletes the selection. Read-only doesn't stop this message, as that
        // style is tested only for keys and typed characters.
        Replace(control, state, text ? std::u16string_view(text) : std::u16string_view(), true);
        return 0;
    }
    // Zero lifts the limit. Text already longer than a new limit is left as it is.
    case EM_LIMITTEXT: state.limit = wParam == 0 ? NoLimit : std::min<std::size_t>(wParam, NoLimit); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_SETREADONLY:
        SetWindowLongW(control, GWL_STYLE,
                       static_cast<LONG_PTR>(wParam ? StyleOf(control) | ES_READONLY : StyleOf(control) & ~ES_READONLY));
        Redraw(control);
        return TRUE;
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            Redraw(control);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // The ink depends on the enabled state, so the text is drawn again.
    case WM_ENABLE: Redraw(control); return 0;
    // Keeps a dialog from using arrows and characters for navigation, and tells it that the
    // control understands EM_SETSEL.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

// Handle gets only the messages between creation and destruction of the state, so its reference is
// always valid on entry.
LRESULT EditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<EditState>(control, message, wParam, lParam, &Handle);
}

} // namespace controls
