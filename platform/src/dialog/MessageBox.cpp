// Message boxes: a dialog made for the text and the buttons asked for.
#include <algorithm>
#include <vector>

#include "DialogState.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/src/window/WindowState.h"

namespace {

// Builds a message box as a dialog template in memory, runs it modally and returns the id of the
// button that ended it. BoxTemplate measures the text and lays out sign, text and buttons;
// BoxProcedure sets the focus and handles the commands. Both get the buttons from the same type
// bits through ButtonsOf, and the type reaches the procedure as the creation parameter.
// CanShowMessageBoxes is a separate query about the calling thread's windows and any modal script.
struct Button {
    int id;
    LPCWSTR text;
};

// The order is both the left-to-right order on screen and the one the default button is counted
// in. An unlisted type falls back to OK, so the list is never empty, which the index clamps below
// rely on.
std::vector<Button> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
    }
}

LPCWSTR SignOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return u"x";
    case MB_ICONQUESTION: return u"?";
    case MB_ICONEXCLAMATION: return u"!";
    case MB_ICONASTERISK: return u"i";
    default: return nullptr;
    }
}

// Layout in dialog units.
constexpr short BoxWidth = 150;
constexpr short Margin = 6;
constexpr short SignSide = 14;
constexpr short ButtonWidth = 40;
constexpr short ButtonHeight = 14;
constexpr short ButtonGap = 5;

// How many lines the text takes in the dialog's font at the given width.
int LineCount(LPCWSTR text, int widthUnits, WORD pointSize)
{
    LOGFONTW font{};
    // A negative height asks for the character height without internal leading. At 96 dpi, 9
    // points become -12.
    font.lfHeight = -static_cast<LONG>(pointSize * GetScreenDpi() / 72);
    HFONT handle = CreateFontIndirectW(&font);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    // A horizontal dialog unit is a quarter of the average character width, taken here as 6 pixels
    // at 96 dpi: 138 units become 207 pixels.
    const int width = widthUnits * 6 * GetScreenDpi() / 96 / 4;
    const auto lines = static_cast<int>(controls::WrapLines(dc, text ? text : u"", width).size());
    // The font is selected out before it is deleted, since a font still in a device context must
    // not be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(handle);
    return std::max(lines, 1);
}

DLGTEMPLATE BoxTemplate(LPCWSTR text, LPCWSTR caption, UINT type)
{
    DLGTEMPLATE box;
    box.caption = caption ? caption : u"Error";
    box.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | ((type & MB_SETFOREGROUND) ? DS_SETFOREGROUND : 0);
    box.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    LPCWSTR sign = SignOf(type);
    // With a sign the text starts at 26 and is 118 units wide; without one it starts at 6 and is
    // 138 wide.
    const short textLeft = sign ? Margin + SignSide + Margin : Margin;
    const short textWidth = BoxWidth - textLeft - Margin;
    // A line of text is 8 units high; the font's line is a little over that.
    const auto textHeight = static_cast<short>(LineCount(text, textWidth, box.pointSize) * 9);
    // One line of text ends at 15 but the sign at 20, so the taller of the two decides where the
    // buttons go.
    const short textBottom = std::max<short>(Margin + textHeight, sign ? Margin + SignSide : 0);
    if (sign)
        box.items.push_back({WC_STATIC, sign, IDC_MESSAGEBOX_ICON, SS_ICON, Margin, Margin, SignSide, SignSide});
    box.items.push_back(
        {WC_STATIC, text ? text : u"", IDC_MESSAGEBOX_TEXT, SS_LEFT | SS_NOPREFIX, textLeft, Margin, textWidth, textHeight});
    const std::vector<Button> buttons = ButtonsOf(type);
    const auto count = static_cast<short>(buttons.size());
    const auto rowWidth = static_cast<short>(count * ButtonWidth + (count - 1) * ButtonGap);
    // MB_DEFBUTTON2 is 0x100 and gives index 1. The clamp turns a request for a third button in a
    // two-button box into the second.
    const int defaultIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), count - 1);
    // Two buttons and their gap take 85 units, so the row starts at 32.
    auto x = static_cast<short>((BoxWidth - rowWidth) / 2);
    const auto y = static_cast<short>(textBottom + Margin);
    for (int i = 0; i < count; ++i) {
        const DWORD style = (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        box.items.push_back({WC_BUTTON, buttons[static_cast<std::size_t>(i)].text, buttons[static_cast<std::size_t>(i)].id,
                             style, x, y, ButtonWidth, ButtonHeight});
        x = static_cast<short>(x + ButtonWidth + ButtonGap);
    }
    box.cx = BoxWidth;
    box.cy = static_cast<short>(y + ButtonHeight + Margin);
    return box;
}

bool Offers(UINT type, int id)
{
    const std::vector<Button> buttons = ButtonsOf(type);
    return std::any_of(buttons.begin(), buttons.end(), [id](const Button& b) { return b.id == id; });
}

INT_PTR BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Kept for WM_COMMAND, which has to know which buttons this box offers.
        SetWindowLongW(box, DWL_USER, lParam);
        const auto type = static_cast<UINT>(lParam);
        const std::vector<Button> buttons = ButtonsOf(type);
        const int defaultIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8),
                                               static_cast<int>(buttons.size()) - 1);
        const int id = buttons[static_cast<std::size_t>(defaultIndex)].id;
        SendMessageW(box, DM_SETDEFID, static_cast<WPARAM>(id), 0);
        SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, id)), TRUE);
        // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control
        // itself.
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const auto type = static_cast<UINT>(GetWindowLongW(box, DWL_USER));
    int id = LOWORD(wParam);
    // Esc: Cancel when offered, OK for a lone OK button, else nothing.
    if (id == IDCANCEL && !Offers(type, IDCANCEL))
        id = (type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
    // An id of 0 is an Esc with no meaning here. Other ids must belong to an offered button to end
    // the box.
    if (id && Offers(type, id))
        EndDialog(box, id);
    return TRUE;
}

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const DLGTEMPLATE box = BoxTemplate(text, caption, type);
    // The template is a local, which is enough because the call returns only after the modal loop
    // ends.
    return static_cast<int>(DialogBoxIndirectParamW(nullptr, &box, owner, &BoxProcedure, static_cast<LPARAM>(type)));
}

BOOL CanShowMessageBoxes()
{
    if (dialog::HasModalScript())
        return TRUE;
    window::WindowManager& manager = window::WindowManager::Instance();
    const DWORD thread = window::CurrentThread();
    window::Lock lock(manager.mutex);
    for (const auto& [id, each] : manager.windows)
        if (each->thread == thread && each->alive && !each->parent)
            return TRUE;
    return FALSE;
}
