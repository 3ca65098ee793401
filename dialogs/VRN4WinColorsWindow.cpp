/*
 * Shows a fixed palette as a grid of coloured buttons and hands back the colour picked. One index
 * ties everything together: entry i of the palette, brush i and the button with id FirstButton + i
 * belong to each other, so their order must stay the same. A click changes only the pending
 * selection and moves the dashed frame that Paint draws around the selected button. The public
 * colour is overwritten on OK alone, together with accepted; Cancel leaves both as they were.
 */
#include "dialogs/VRN4WinColorsWindow.h"

#include "data/Help.h"
#include "dialogs/PocketDialog.h"
#include "platform/dialog.h"

namespace {

// The chooser's own OK and Cancel ids besides the standard ones.
constexpr int OtherOk = 1001;
constexpr int OtherCancel = 1002;

} // namespace

const std::array<COLORREF, VRN4WinColorsWindow::ColourCount> VRN4WinColorsWindow::Palette = {
    RGB(0, 0, 0),     RGB(192, 192, 192), RGB(0, 0, 128),   RGB(0, 0, 255),
    RGB(128, 0, 0),   RGB(255, 0, 0),     RGB(128, 0, 128), RGB(255, 0, 255),
    RGB(0, 128, 0),   RGB(0, 255, 0),     RGB(0, 128, 128), RGB(0, 255, 255),
    RGB(128, 128, 0), RGB(255, 255, 0),   RGB(128, 128, 128), RGB(255, 255, 255),
};

VRN4WinColorsWindow::VRN4WinColorsWindow(RgbBytes colour, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), colour(colour), selectedColour(Palette[0])
{
    // The brushes live as long as the object, because the system goes on using a brush after
    // ButtonBrush has returned it.
    for (std::size_t i = 0; i < brushes.size(); ++i)
        brushes[i] = CreateSolidBrush(Palette[i]);
}

VRN4WinColorsWindow::~VRN4WinColorsWindow()
{
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
}

std::int32_t VRN4WinColorsWindow::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

LRESULT VRN4WinColorsWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the focus is on the selected button already
    case WM_PAINT:
        Paint(hwnd);
        return TRUE;
    // For this message the dialog procedure returns the brush itself as its result; 0 leaves the
    // button's default colours.
    case WM_CTLCOLORBTN:
        return ButtonBrush(reinterpret_cast<HWND>(lParam));
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam));
    default:
        return FALSE;
    }
}

void VRN4WinColorsWindow::Initialise(HWND hwnd)
{
    StartPocketDialog(hwnd, SHIDIF_SIPDOWN);
    const COLORREF incoming = RGB(colour.red, colour.green, colour.blue);
    // Only an exact match is preselected. For any other colour the first entry, black, stays
    // selected, and OK without a click returns black.
    for (std::int32_t i = 0; i < ColourCount; ++i)
        if (Palette[static_cast<std::size_t>(i)] == incoming) {
            selectedIndex = i;
            selectedColour = incoming;
            break;
        }
    MarkSelection(hwnd, true);
}

void VRN4WinColorsWindow::MarkSelection(HWND hwnd, bool focus)
{
    HWND button = GetDlgItem(hwnd, FirstButton + selectedIndex);
    if (focus && button)
        SetFocus(button);
    // Without a button the frame stays empty at 0, 0.
    RECT frame{};
    if (button && GetWindowRect(button, &frame)) {
        // Exact for a dialog with borders, too.
        POINT topLeft{frame.left, frame.top};
        POINT bottomRight{frame.right, frame.bottom};
        ScreenToClient(hwnd, &topLeft);
        ScreenToClient(hwnd, &bottomRight);
        frame = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    selectionFrame = frame;
    // The whole window is erased and repainted, since the old frame has to vanish as well as the
    // new one appear.
    InvalidateRect(hwnd, nullptr, TRUE);
}

void VRN4WinColorsWindow::Paint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc)
        return;
    HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(dc, pen);
    // Rectangle leaves out its right and bottom coordinates: for a button from 10 to 30 the
    // vertical lines fall at 9 and 31.
    Rectangle(dc, selectionFrame.left - 1, selectionFrame.top - 1, selectionFrame.right + 2,
              selectionFrame.bottom + 2);
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(pen);
    EndPaint(hwnd, &paint);
}

LRESULT VRN4WinColorsWindow::ButtonBrush(HWND button) const
{
    const int id = GetDlgCtrlID(button);
    if (id < FirstButton || id >= FirstButton + ColourCount)
        return 0;
    return reinterpret_cast<LRESULT>(brushes[static_cast<std::size_t>(id - FirstButton)]);
}

LRESULT VRN4WinColorsWindow::Command(HWND hwnd, int id)
{
    if (id == IDOK || id == OtherOk) {
        accepted = true;
        colour = {GetRValue(selectedColour), GetGValue(selectedColour), GetBValue(selectedColour)};
        EndDialog(hwnd, id);
        return TRUE;
    }
    if (id == IDCANCEL || id == OtherCancel) {
        EndDialog(hwnd, id);
        return TRUE;
    }
    if (id < FirstButton || id >= FirstButton + ColourCount)
        return FALSE;
    // Button 1090 gives index 5, the entry RGB(255, 0, 0).
    selectedIndex = id - FirstButton;
    selectedColour = Palette[static_cast<std::size_t>(selectedIndex)];
    MarkSelection(hwnd, false);
    return TRUE;
}
