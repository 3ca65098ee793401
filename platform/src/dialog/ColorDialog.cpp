// ChooseColorW: a modal dialog of the platform's own controls, its colours
// on buttons painted with them.
#include <array>
#include <cstdint>

#include "DialogState.h"
#include "platform/gdi.h"
#include "platform/shell.h"

namespace dialog {

namespace {

// Shows a modal colour picker and writes the chosen colour back to the caller's CHOOSECOLORW when
// OK ends it. ChooseColorW validates the request with Check, then runs a ColourDialog on the
// stack; Template describes the controls, and Procedure finds the object again through DWL_USER. A
// click on a swatch goes through Show, which fills the three number fields and the sample, while
// typing in a field goes through Sample alone. The swatches get their colours when they ask the
// dialog for a brush, so the brushes must live as long as the window.
constexpr int CustomCount = 16;
constexpr int Columns = 8;
// Check refuses a request with flags outside this set, so a flag may be added here once the dialog
// honours it.
constexpr DWORD OfferedFlags = CC_RGBINIT | CC_SOLIDCOLOR | CC_ANYCOLOR;

constexpr std::array<COLORREF, COLOR_BASIC_COUNT> BasicColours = {
    RGB(0, 0, 0),       RGB(64, 64, 64),    RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(128, 0, 0),     RGB(255, 0, 0),     RGB(255, 128, 128),
    RGB(128, 128, 0),   RGB(255, 255, 0),   RGB(255, 255, 128), RGB(255, 128, 0),
    RGB(128, 64, 0),    RGB(0, 128, 0),     RGB(0, 255, 0),     RGB(128, 255, 128),
    RGB(0, 128, 128),   RGB(0, 255, 255),   RGB(128, 255, 255), RGB(0, 0, 128),
    RGB(0, 0, 255),     RGB(128, 128, 255), RGB(0, 128, 255),   RGB(128, 0, 128),
    RGB(255, 0, 255),   RGB(255, 128, 255), RGB(128, 0, 255),   RGB(255, 0, 128),
    RGB(0, 255, 128),   RGB(128, 255, 0),   RGB(0, 64, 64),     RGB(64, 0, 64),
};

// A colour button of the grid whose first row starts at top (dialog units).
DLGITEMTEMPLATE Swatch(int id, int index, short top)
{
    // Only the first swatch of a grid is a tab stop and starts a group: Tab reaches the grid once
    // and the arrow keys move within it. Index 10 is column 2 of row 1, so x is 4 + 2 * 19 = 42
    // and y is top + 15.
    return {.className = WC_BUTTON, .id = id, .style = BS_PUSHBUTTON | (index == 0 ? WS_TABSTOP | WS_GROUP : 0),
            .x = static_cast<short>(4 + (index % Columns) * 19), .y = static_cast<short>(top + (index / Columns) * 15),
            .cx = 16, .cy = 12};
}

DLGITEMTEMPLATE Label(LPCWSTR text, short x, short y, short cx)
{
    return {.className = WC_STATIC, .text = text, .style = SS_LEFT | SS_NOPREFIX, .x = x, .y = y, .cx = cx, .cy = 8};
}

DLGITEMTEMPLATE Field(int id, short y)
{
    // WS_GROUP on each field ends the group before it, which keeps the arrow keys of the custom
    // grid from running on into the fields.
    return {.className = WC_EDIT, .id = id, .style = WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER | ES_AUTOHSCROLL,
            .x = 30, .y = y, .cx = 30, .cy = 12};
}

// The order of the items is the tab order, so a control added here belongs where Tab should reach
// it. The 16 custom swatches take two rows, at y 86 and 101, and end at 113, just above the fields
// at 120.
DLGTEMPLATE Template()
{
    DLGTEMPLATE frame{.caption = u"Color", .style = WS_POPUP, .cx = 160, .cy = 162};
    frame.items.push_back(Label(u"Basic colors:", 4, 4, 100));
    for (int i = 0; i < COLOR_BASIC_COUNT; ++i)
        frame.items.push_back(Swatch(COLOR_BASIC_FIRST + i, i, 14));
    frame.items.push_back(Label(u"Custom colors:", 4, 76, 100));
    for (int i = 0; i < CustomCount; ++i)
        frame.items.push_back(Swatch(COLOR_CUSTOM_FIRST + i, i, 86));
    const std::pair<LPCWSTR, int> fields[] = {{u"Red:", COLOR_RED}, {u"Green:", COLOR_GREEN}, {u"Blue:", COLOR_BLUE}};
    short y = 120;
    for (const auto& [text, id] : fields) {
        // The label sits 2 units lower than its field so that its text lines up with the text
        // inside the border.
        frame.items.push_back(Label(text, 4, static_cast<short>(y + 2), 25));
        frame.items.push_back(Field(id, y));
        y = static_cast<short>(y + 15);
    }
    frame.items.push_back({.className = WC_STATIC, .id = COLOR_SAMPLE, .style = WS_BORDER, .x = 66, .y = 120,
                           .cx = 44, .cy = 42});
    frame.items.push_back({.className = WC_BUTTON, .text = u"OK", .id = IDOK,
                           .style = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, .x = 116, .y = 120, .cx = 40, .cy = 14});
    frame.items.push_back({.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL,
                           .style = BS_PUSHBUTTON | WS_TABSTOP, .x = 116, .y = 138, .cx = 40, .cy = 14});
    // The fields raise the input panel.
    frame.items.push_back({.className = WC_SIPPREF, .hidden = true});
    return frame;
}

// Owns the brushes and the state of one run of the dialog. The window keeps a bare pointer to this
// object and choice_ refers to the caller's structure, so both must outlast Run. The constructor
// reads 16 entries from lpCustColors, which Check has already found not to be null.
class ColourDialog {
public:
    // Without CC_RGBINIT the dialog starts at black; with it, the mask keeps the three colour
    // bytes and drops the top one.
    explicit ColourDialog(CHOOSECOLORW& choice)
        : choice_(choice), colour_((choice.Flags & CC_RGBINIT) ? choice.rgbResult & 0xFFFFFF : RGB(0, 0, 0))
    {
        for (int i = 0; i < COLOR_BASIC_COUNT; ++i)
            brushes_[static_cast<std::size_t>(i)] = CreateSolidBrush(BasicColours[static_cast<std::size_t>(i)]);
        for (int i = 0; i < CustomCount; ++i)
            brushes_[static_cast<std::size_t>(COLOR_BASIC_COUNT + i)] = CreateSolidBrush(choice.lpCustColors[i]);
    }
    ~ColourDialog()
    {
        for (HBRUSH brush : brushes_)
            DeleteObject(brush);
        if (sample_)
            DeleteObject(sample_);
    }
    // A copy would delete the same brushes a second time.
    ColourDialog(const ColourDialog&) = delete;
    ColourDialog& operator=(const ColourDialog&) = delete;

    // -1 when the dialog could not be made.
    INT_PTR Run()
    {
        const DLGTEMPLATE frame = Template();
        // The call returns once EndDialog has run, so the local frame and this object stay valid
        // for the window's whole life.
        return DialogBoxIndirectParamW(choice_.hInstance, &frame, choice_.hwndOwner, &Procedure,
                                       reinterpret_cast<LPARAM>(this));
    }

    COLORREF Colour() const { return colour_; }

private:
    static INT_PTR Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongW(window, DWL_USER, lParam);
            reinterpret_cast<ColourDialog*>(lParam)->Initialise(window);
            return TRUE;
        }
        // Messages that come before WM_INITDIALOG find no pointer and are left to the default
        // handling.
        auto* self = reinterpret_cast<ColourDialog*>(GetWindowLongW(window, DWL_USER));
        if (!self)
            return FALSE;
        switch (message) {
        case WM_COMMAND: return self->Command(LOWORD(wParam), HIWORD(wParam));
        case WM_CTLCOLORBTN:
        // A null brush reads as FALSE, and DefDlgProcW then supplies its own white one. That is
        // how the labels and the OK and Cancel buttons get their background.
        case WM_CTLCOLORSTATIC: return reinterpret_cast<INT_PTR>(self->BrushOf(reinterpret_cast<HWND>(lParam)));
        // Clearing the pointer makes the messages that still follow, WM_NCDESTROY among them, pass
        // this object by.
        case WM_DESTROY: SetWindowLongW(window, DWL_USER, 0); return FALSE;
        default: return FALSE;
        }
    }

    void Initialise(HWND window)
    {
        window_ = window;
        SHINITDLGINFO screen{SHIDIM_FLAGS, window_, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
        SHInitDialog(&screen);
        // Three digits still allow 999; FieldValue brings that down to 255.
        for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
            SendDlgItemMessageW(window_, id, EM_LIMITTEXT, 3, 0);
        Show(colour_);
    }

    // The colour's button brush, or the sample's; none for other controls.
    HBRUSH BrushOf(HWND control) const
    {
        const int id = GetDlgCtrlID(control);
        if (id == COLOR_SAMPLE)
            return sample_;
        if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + COLOR_BASIC_COUNT)
            return brushes_[static_cast<std::size_t>(id - COLOR_BASIC_FIRST)];
        // The custom brushes follow the basic ones in the array, so the first custom swatch uses
        // index COLOR_BASIC_COUNT.
        if (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + CustomCount)
            return brushes_[static_cast<std::size_t>(COLOR_BASIC_COUNT + id - COLOR_CUSTOM_FIRST)];
        return nullptr;
    }

    // The colour into the fields and the sample.
    void Show(COLORREF colour)
    {
        // Each SetDlgItemInt raises EN_CHANGE. Unguarded, going from red to blue would sample the
        // half-written 0, 0, 0 after the first field.
        showing_ = true;
        SetDlgItemInt(window_, COLOR_RED, GetRValue(colour), FALSE);
        SetDlgItemInt(window_, COLOR_GREEN, GetGValue(colour), FALSE);
        SetDlgItemInt(window_, COLOR_BLUE, GetBValue(colour), FALSE);
        showing_ = false;
        Sample(colour);
    }

    void Sample(COLORREF colour)
    {
        colour_ = colour;
        // The old brush goes before its handle is overwritten, or it would leak. The sample asks
        // for its brush again when it repaints, so the new one must be in place before the
        // invalidation.
        if (sample_)
            DeleteObject(sample_);
        sample_ = CreateSolidBrush(colour_);
        InvalidateRect(GetDlgItem(window_, COLOR_SAMPLE), nullptr, TRUE);
    }

    BYTE FieldValue(int id) const
    {
        BOOL read = FALSE;
        const UINT value = GetDlgItemInt(window_, id, &read, FALSE);
        // An empty field counts as 0. The limit is applied before the cast, which would otherwise
        // turn 256 into 0.
        return static_cast<BYTE>(!read ? 0 : value > 255 ? 255 : value);
    }

    COLORREF Fields() const { return RGB(FieldValue(COLOR_RED), FieldValue(COLOR_GREEN), FieldValue(COLOR_BLUE)); }

    INT_PTR Command(int id, int code)
    {
        if (id == IDOK || id == IDCANCEL) {
            if (id == IDOK)
                colour_ = Fields();
            EndDialog(window_, id);
            return TRUE;
        }
        if ((id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) && code == EN_CHANGE) {
            // Typing updates the sample but leaves the fields alone; writing them back would
            // disturb the text being edited.
            if (!showing_)
                Sample(Fields());
            return TRUE;
        }
        if (code != BN_CLICKED)
            return FALSE;
        if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + COLOR_BASIC_COUNT)
            Show(BasicColours[static_cast<std::size_t>(id - COLOR_BASIC_FIRST)]);
        else if (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + CustomCount)
            Show(choice_.lpCustColors[id - COLOR_CUSTOM_FIRST]);
        else
            return FALSE;
        return TRUE;
    }

    CHOOSECOLORW& choice_;
    HWND window_ = nullptr;
    COLORREF colour_;
    // Basic colours first, then custom ones; BrushOf relies on this order.
    std::array<HBRUSH, COLOR_BASIC_COUNT + CustomCount> brushes_{};
    HBRUSH sample_ = nullptr;
    bool showing_ = false;
};

// The size is tested before other members are read, since a shorter structure may not hold them.
DWORD Check(const CHOOSECOLORW* choice)
{
    if (!choice || choice->lStructSize < sizeof(CHOOSECOLORW))
        return CDERR_STRUCTSIZE;
    if (!choice->lpCustColors || (choice->Flags & ~OfferedFlags))
        return CDERR_INITIALIZATION;
    return 0;
}

} // namespace

} // namespace dialog

BOOL ChooseColorW(CHOOSECOLORW* choice)
{
    using namespace dialog;
    const DWORD refused = Check(choice);
    // This is also stored when it is 0, which clears an earlier error, so a caller can tell a
    // cancelled dialog (FALSE and 0) from a failed one.
    SetCommonDialogError(refused);
    if (refused)
        return FALSE;
    ColourDialog dialog(*choice);
    const INT_PTR result = dialog.Run();
    if (result == -1) {
        SetCommonDialogError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Cancelling leaves the caller's rgbResult untouched.
    if (result != IDOK)
        return FALSE;
    choice->rgbResult = dialog.Colour();
    return TRUE;
}
