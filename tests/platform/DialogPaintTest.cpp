/*
 * Shows dialogs and judges them by their pixels. Each test pumps the queue until it is empty, so
 * that pending painting is done, then takes a Capture and probes it at places that PlaceOf works
 * out from the items' windows. The modeless dialogs are destroyed by the tests themselves. The
 * message box is examined inside the modal script, because MessageBoxW returns only after the box
 * has ended.
 */
#include "DialogFixture.h"
#include "WindowCapture.h"
#include "platform/device.h"
#include "platform/gdi.h"

namespace {

// Only the top left corner is converted to client coordinates; the size is added back to it. With
// the client origin at screen (4, 4), an item at (14, 26) to (54, 40) becomes (10, 22) to (50,
// 36).
RECT PlaceOf(HWND dialog, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT corner{r.left, r.top};
    ScreenToClient(dialog, &corner);
    return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
}

void PumpAll()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

using DialogPaintTest = DialogFixture;

TEST_F(DialogPaintTest, ASimpleDialogIsDrawnWithItsCaptionAndItems)
{
    DLGTEMPLATE dialog = TestTemplate();
    // The template itself lacks WS_VISIBLE, and a modeless dialog without it would stay hidden.
    dialog.style |= WS_VISIBLE;
    HWND window = CreateDialogIndirectParamW(nullptr, &dialog, nullptr, &Procedure, 0);
    ASSERT_NE(window, nullptr);
    PumpAll();
    RECT client;
    GetClientRect(window, &client);
    // 150 x 100 dialog units and the caption band.
    EXPECT_EQ(client.right, 225);
    // The sizes fit base units of 6 by 13 pixels: 150 * 6 / 4 is 225, and 100 * 13 / 8 is 162.5,
    // cut to 162.
    EXPECT_EQ(client.bottom, 162 + CAPTION_HEIGHT);

    const RECT check = PlaceOf(window, RememberCheck);
    const RECT box{check.left + 2, check.top + 4, check.left + 9, check.bottom - 4}; // inside the mark's square
    // Counted before the box is checked, so that the later count over the same square shows what
    // the tick alone added.
    const int uncheckedDark = Capture(window).DarkIn(box);
    CheckDlgButton(window, RememberCheck, BST_CHECKED);
    PumpAll();
    Capture shown(window);
    shown.Save(DevicePathToHost(u"\\dialog.png").c_str());

    EXPECT_EQ(shown.At(client.right - 3, 3), RGB(0, 0, 128));                             // caption band
    // The bound is the whole area, 118 columns by CAPTION_HEIGHT - 4 rows. The band counts as
    // dark, so a smaller count means that some lighter pixels were drawn.
    EXPECT_LT(shown.DarkIn(RECT{2, 2, 120, CAPTION_HEIGHT - 2}), (CAPTION_HEIGHT - 4) * 118)
        << "the caption's text is white on the band";
    EXPECT_EQ(shown.At(client.right - 3, client.bottom - 3), RGB(255, 255, 255)); // the dialog's background
    const RECT ok = PlaceOf(window, IDOK);
    EXPECT_EQ(shown.At(ok.left + 1, ok.top + 1), RGB(0, 0, 0)); // the default button's double frame
    const RECT cancel = PlaceOf(window, IDCANCEL);
    EXPECT_EQ(shown.At(cancel.left, cancel.top), RGB(0, 0, 0));
    EXPECT_EQ(shown.At(cancel.left + 1, cancel.top + 1), RGB(255, 255, 255)); // a single frame
    EXPECT_GT(shown.DarkIn(cancel), 40) << "the frame and the text";
    const RECT name = PlaceOf(window, NameEdit);
    // The inset of 2 leaves the edit's border out of the count.
    EXPECT_GT(shown.DarkIn(RECT{name.left + 2, name.top + 2, name.right - 2, name.bottom - 2}), 10) << "Ann";
    EXPECT_GT(shown.DarkIn(box), uncheckedDark + 3) << "the tick";
    DestroyWindow(window);
}

TEST_F(DialogPaintTest, AMessageBoxShowsItsSignItsWrappedTextAndItsButtons)
{
    int lines = 0;
    SetModalScript([&](HWND box) {
        PumpAll();
        Capture shown(box);
        shown.Save(DevicePathToHost(u"\\messagebox.png").c_str());
        const RECT sign = PlaceOf(box, IDC_MESSAGEBOX_ICON);
        EXPECT_EQ(shown.At((sign.left + sign.right) / 2, sign.top + 2), RGB(0, 64, 192)); // the question's disc
        const RECT text = PlaceOf(box, IDC_MESSAGEBOX_TEXT);
        // A line of text begins at a row with dark pixels below a row with none. Dark rows 3 to 9
        // and 16 to 22 would count as two lines.
        for (int y = text.top; y < text.bottom; y += 1)
            if (shown.DarkIn(RECT{text.left, y, text.right, y + 1}) > 0 &&
                shown.DarkIn(RECT{text.left, y - 1, text.right, y}) == 0)
                ++lines;
        const RECT yes = PlaceOf(box, IDYES);
        const RECT no = PlaceOf(box, IDNO);
        EXPECT_EQ(yes.top, no.top);
        // The bottom of a rectangle is exclusive, so a button starting exactly at text.bottom
        // passes.
        EXPECT_GT(yes.top, text.bottom - 1);
        EndDialog(box, IDNO);
    });
    EXPECT_EQ(MessageBoxW(nullptr,
                          u"Velumar was not designed to run in landscape mode.  The application will remain "
                          u"minimized until the screen size is returned to normal.",
                          u"Screen height too small", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_GE(lines, 3); // wrapped to the box's width
}

TEST_F(DialogPaintTest, AStaticKeepsWhatItsParentDrewForItWithANullBrush)
{
    // The parent draws a line sample into the static's context.
    seen.handler = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        // Other statics, such as the Name label, fall through to the default handling.
        if (message != WM_CTLCOLORSTATIC || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != 107)
            return std::nullopt;
        HDC dc = reinterpret_cast<HDC>(wParam);
        HPEN pen = CreatePen(static_cast<int>(PS_SOLID), 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        // In the static's own coordinates, which is why the test probes 5 pixels below its top and
        // 10 from its left, a point on this line.
        const POINT line[2] = {{0, 5}, {40, 5}};
        Polyline(dc, line, 2);
        // The pen must leave the context before it is deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
        // With the null brush the background is not filled, so the line drawn above survives.
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    };
    DLGTEMPLATE dialog = TestTemplate();
    dialog.style |= WS_VISIBLE;
    dialog.items.push_back({.className = WC_STATIC, .id = 107, .x = 110, .y = 20, .cx = 30, .cy = 8});
    HWND window = CreateDialogIndirectParamW(nullptr, &dialog, nullptr, &Procedure, 0);
    PumpAll();
    const RECT sample = PlaceOf(window, 107);
    EXPECT_EQ(Capture(window).At(sample.left + 10, sample.top + 5), RGB(255, 0, 0));
    DestroyWindow(window);
}
