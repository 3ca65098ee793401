// The control classes' registration and their shared drawing help.
#include "ControlSupport.h"
#include "ListBox.h"
#include "platform/shell.h"
#include "platform/strings.h"

namespace controls {

// The message is sent, not posted, so the parent's handler has finished by the time this returns.
// Callers therefore update their own state first, because the parent may query the control from
// inside the handler.
void Notify(HWND control, WORD code)
{
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                 reinterpret_cast<LPARAM>(control));
}

// The returned brush stays the property of the parent or of the system, so callers fill with it
// and don't delete it.
HBRUSH ColourFromParent(HWND control, HDC dc, UINT message)
{
    // The default colours go in before the parent is asked. Set afterwards, they would overwrite
    // whatever the parent chose in its handler.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    HWND parent = GetParent(control);
    const LRESULT brush = parent ? SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc),
                                                reinterpret_cast<LPARAM>(control))
                                 : 0;
    return brush ? reinterpret_cast<HBRUSH>(brush) : reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// With a null handle or the null brush the pixels already there stay, which lets a parent's own
// drawing show through.
void Fill(HDC dc, const RECT& rect, HBRUSH brush)
{
    if (brush && brush != reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))
        FillRect(dc, &rect, brush);
}

// Each pass draws one ring a pixel further in: for a 10 by 10 rectangle and width 2, the second
// ring spans 1 to 9. FillRect leaves out the right and bottom edges, hence the 1 taken off to
// reach the last column and row.
void Frame(HDC dc, const RECT& rect, COLORREF colour, int width)
{
    HBRUSH brush = CreateSolidBrush(colour);
    for (int i = 0; i < width; ++i) {
        const RECT r{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
        const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                               {r.left, r.bottom - 1, r.right, r.bottom},
                               {r.left, r.top, r.left + 1, r.bottom},
                               {r.right - 1, r.top, r.right, r.bottom}};
        for (const RECT& side : sides)
            FillRect(dc, &side, brush);
    }
    DeleteObject(brush);
}

namespace {

// Measures in the font selected into the context at the moment, so the caller selects the drawing
// font before wrapping.
int Width(HDC dc, std::u16string_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Greedy: a word joins the line while the result still fits. If seven characters fit, "one two
// three" grows to "one two", then "three" overflows, so "one two" is stored and "three" starts the
// next line.
void WrapParagraph(HDC dc, std::u16string_view text, int width, std::vector<std::u16string>& lines)
{
    std::u16string line;
    std::size_t at = 0;
    // The test is <= so that an empty paragraph still passes through once and yields one empty
    // line. After the last word, `at` becomes size + 1, which ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find(u' ', at);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view word = text.substr(at, end - at);
        std::u16string longer = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        // The check for an empty line lets an overlong word stand alone instead of pushing a blank
        // line ahead of it.
        if (!line.empty() && Width(dc, longer) > width) {
            lines.push_back(line);
            line = std::u16string(word);
        } else {
            line = std::move(longer);
        }
        at = end + 1;
    }
    lines.push_back(line);
}

} // namespace

// Splits at line feeds and drops a carriage return before each, so "a\r\n\r\nb" gives "a", an
// empty line and "b". Empty text gives one empty line, and a trailing line feed adds one at the
// end.
std::vector<std::u16string> WrapLines(HDC dc, std::u16string_view text, int width)
{
    std::vector<std::u16string> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', at);
        std::u16string_view paragraph = text.substr(at, end == std::u16string_view::npos ? text.size() - at : end - at);
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.remove_suffix(1);
        WrapParagraph(dc, paragraph, width, lines);
        if (end == std::u16string_view::npos)
            break;
        at = end + 1;
    }
    return lines;
}

std::u16string TextOf(HWND control)
{
    // The extra unit holds the terminator GetWindowTextW writes; the resize then cuts the string
    // to the count copied, which leaves the terminator out.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)); }

// Reads the colour back from the context, so it belongs after ColourFromParent. A disabled control
// is grey whatever the parent chose.
COLORREF TextColour(HWND control, HDC dc)
{
    return IsWindowEnabled(control) ? GetTextColor(dc) : RGB(128, 128, 128);
}

void RegisterControlClass(LPCWSTR name, WNDPROC procedure, LPCWSTR cursor)
{
    WNDCLASSW existing{};
    // A name already registered keeps its first registration, so InitControls can run repeatedly.
    if (GetClassInfoW(nullptr, name, &existing))
        return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    // StateOf and Attach use offset 0 of these extra bytes; without them there is no place for the
    // state pointer.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hCursor = LoadCursorW(nullptr, cursor ? cursor : IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

} // namespace controls

void InitControls()
{
    controls::RegisterControlClass(WC_STATIC, &controls::StaticProc);
    controls::RegisterControlClass(WC_BUTTON, &controls::ButtonProc);
    controls::RegisterControlClass(WC_EDIT, &controls::EditProc, IDC_IBEAM);
    controls::RegisterControlClass(UPDOWN_CLASS, &controls::UpDownProc);
    controls::RegisterControlClass(WC_TABCONTROL, &controls::TabControlProc);
    controls::RegisterControlClass(WC_LISTVIEW, &controls::ListViewProc);
    controls::RegisterControlClass(WC_SCROLLBAR, &controls::ScrollBarProc);
    controls::RegisterControlClass(TRACKBAR_CLASS, &controls::TrackbarProc);
    controls::RegisterControlClass(WC_LISTBOX, &controls::ListBoxProc);
    controls::RegisterControlClass(controls::ComboListClass, &controls::ComboListProc);
    controls::RegisterControlClass(WC_COMBOBOX, &controls::ComboBoxProc);
    controls::RegisterControlClass(TOOLBARCLASSNAME, &controls::ToolbarProc);
    controls::RegisterControlClass(WC_CAPEDIT, &controls::CapEditProc, IDC_IBEAM);
    controls::RegisterControlClass(WC_SIPPREF, &controls::SipPrefProc);
    controls::RegisterControlClass(WC_TREEVIEW, &controls::TreeViewProc);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    // A null pointer or a structure smaller than expected registers nothing; a larger one is
    // accepted. Every class is registered, whichever ones the caller's flags name.
    if (!init || init->dwSize < sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    InitControls();
    return TRUE;
}

void InitCommonControls() { InitControls(); }
