/*
 * Runs a strip inside a bar window: entry and prompt text on the strip itself, and at its right
 * end a label and two owner-drawn buttons with distance texts. Create opens the windows and then
 * ties a drawer and a surface to each. SetPobTexts stores the distances and places the children
 * from right to left; PaintStrip composes the strip's text and shows or hides them. A tap on a
 * button is turned into key messages for the frame. The yellow brush is shared by the window class
 * and the child painting.
 */
#include "shell/ToolbarWindow.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "data/Help.h"
#include "platform/gdi.h"
#include "platform/controls.h"
#include "platform/shell.h"

namespace {

constexpr std::int32_t AbbreviateFrom = 7;
constexpr std::size_t AbbreviatedDistance = 5;

HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)); }

const FontRecord* RunFont(const MULTIFONT_UNICODE2D& text, MULTIFONT_UNICODE2D::RunMap::const_iterator run)
{
    // A run holds an index into the text's font table. An index outside the table gives null
    // instead of a read past its end.
    const auto index = static_cast<std::size_t>(run->second);
    return index < text.fonts.size() ? &text.fonts[index] : nullptr;
}

// Appends a blank in the text's first font; a text without runs grows its
// characters only.
void AppendBlankInFirstFont(MULTIFONT_UNICODE2D& text)
{
    const FontRecord* first = text.runs.empty() ? nullptr : RunFont(text, text.runs.begin());
    // A copy: appending may move the font table.
    const FontRecord font = first ? *first : FontRecord{};
    text.AppendText(first ? &font : nullptr, u" ");
}

// Appends the first count runs of the source, the second one cut to its
// first limitOfSecond characters.
void AppendRuns(MULTIFONT_UNICODE2D& out, const MULTIFONT_UNICODE2D& source, std::size_t count = SIZE_MAX,
                std::size_t limitOfSecond = std::u16string::npos)
{
    // Counts the runs handled so far, so the value 1 below means the second run.
    std::size_t taken = 0;
    for (auto run = source.runs.begin(); run != source.runs.end() && taken < count; ++run, ++taken) {
        const auto next = std::next(run);
        // A run reaches from its own start to the start of the next, or to the end of the text for
        // the last one. Both positions are clamped to the text's size, since substr throws when
        // the start lies beyond it.
        const auto start = std::min(static_cast<std::size_t>(run->first), source.text.size());
        const auto end = next == source.runs.end() ? source.text.size()
                                                   : std::min(static_cast<std::size_t>(next->first), source.text.size());
        std::u16string piece = source.text.substr(start, end - start);
        if (taken == 1)
            piece = piece.substr(0, limitOfSecond);
        out.AppendText(RunFont(source, run), piece);
    }
}

// A distance text as measured for its button: a long one is its direction
// letter run and the first characters of the distance; a text of a single
// run stays whole.
MULTIFONT_UNICODE2D MeasuredForm(const MULTIFONT_UNICODE2D& text)
{
    if (text.Length() < AbbreviateFrom)
        return text;
    // With the runs "a" and "123.456" the text has 8 characters, so it is measured as "a123.4". At
    // 6 characters or fewer it would be measured whole. Only the measure is shortened: PaintButton
    // still draws the full text.
    MULTIFONT_UNICODE2D shortened;
    AppendRuns(shortened, text, 2, AbbreviatedDistance);
    return shortened;
}

// The first character of a distance text is a code for its direction; a letter other than these
// four gives 0.
WPARAM KeyOfDirection(char16_t letter)
{
    switch (letter) {
    case u'a':
        return VK_LEFT;
    case u'b':
        return VK_RIGHT;
    case u'c':
        return VK_UP;
    case u'd':
        return VK_DOWN;
    default:
        return 0;
    }
}

// Sent by the label to the strip it stands on, which paints the label and
// answers 1.
constexpr UINT PaintLabelMessage = WM_APP + 0x5B1;

// The procedure of the label's own class, which the label's replacement
// hands every message but painting to.
WNDPROC LabelClassProcedure()
{
    // A null instance finds the class that the system registered. The result is null when the
    // class is not found, and LabelProcedure then uses the default window procedure.
    WNDCLASSW label{};
    return GetClassInfoW(nullptr, WC_STATIC, &label) ? label.lpfnWndProc : nullptr;
}

} // namespace

ToolbarWindow::ToolbarWindow() : MSWindowsDefaultClass(ClassName, WindowName)
{
    HDC screen = ::GetDC(nullptr);
    // At 192 dots per inch the strip becomes 16 + 12 = 28 pixels high; at other densities the
    // height keeps its initial value.
    if (screen && GetDeviceCaps(screen, LOGPIXELSX) == 192)
        stripHeight = 16 + 16 * 3 / 4;
    ::ReleaseDC(nullptr, screen);
    // Made here because RegisterWindowClass passes it on as the background of the class.
    yellowBrush = CreateSolidBrush(Yellow);
}

ToolbarWindow::~ToolbarWindow()
{
    // Windows that outlive the object fall back to the default procedures.
    if (labelWindow && IsWindow(labelWindow) && previousLabelProcedure)
        SetWindowLongW(labelWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousLabelProcedure));
    // The class paints with the brush: it goes only with the class, so that
    // windows still alive never erase with a deleted brush.
    if (classRegistered && !UnregisterClassW(ClassName, instance))
        return;
    DeleteObject(yellowBrush);
}

bool ToolbarWindow::RegisterWindowClass(HINSTANCE module)
{
    // The destructor reads this flag to decide whether the class has to go before the brush does.
    classRegistered = RegisterSharedClass(module, CS_HREDRAW | CS_VREDRAW, nullptr, yellowBrush);
    return classRegistered;
}

bool ToolbarWindow::UnregisterWindowClass(HINSTANCE)
{
    // Unregistering fails while windows of the class exist. The flag then stays set, and the
    // destructor tries again before it deletes the brush.
    if (UnregisterClassW(ClassName, instance))
        classRegistered = false;
    instance = nullptr;
    return true;
}

bool ToolbarWindow::Create(HINSTANCE module, HWND parent)
{
    // The common controls' bar classes have to be registered before Open can create a window of
    // the toolbar class.
    const INITCOMMONCONTROLSEX bars{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&bars);
    const bool opened = MSWindowsDefaultClass::Create(module, parent);
    const std::pair<WCE_ABSTRACT_DRAW*, WindowSurface*> pairs[] = {
        {&stripDrawer, &stripSurface}, {&labelDrawer, &labelSurface}, {&horzDrawer, &horzSurface}, {&vertDrawer, &vertSurface}};
    // The handles are read only after the base class's Create, since the windows do not exist
    // earlier. The order must match the pairs above: strip, label, Horz, Vert.
    const HWND windows[] = {Window(), labelWindow, horzButton, vertButton};
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        pairs[i].first->SetSurface(pairs[i].second);
        pairs[i].second->SetWindow(windows[i]);
        pairs[i].second->SetInstance(module);
    }
    return opened;
}

HWND ToolbarWindow::MakeChild(const char16_t* className, const char16_t* name, DWORD style, int x, int width, int id)
{
    // Without WS_VISIBLE the child starts hidden, and UpdateChildren shows it once there is a text
    // for it. The strip must exist already, because it is the parent.
    return CreateWindowExW(0, className, name, WS_CHILD | style, x, 0, width, stripHeight, Window(), ControlId(id),
                           instance, nullptr);
}

std::int32_t ToolbarWindow::Open(HWND parent)
{
    // Created without a size; the Layout call below gives it one from the frame and the placement.
    // The strip does not exist at that point, so Layout moves the bar alone.
    barWindow = CreateWindowExW(0, TOOLBARCLASSNAME, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_NORESIZE, 0, 0, 0, 0,
                                parent, ControlId(BarId), instance, nullptr);
    if (!barWindow)
        return false;
    Layout(placement);
    RECT bar{};
    // Read after Layout, so that the strip starts with the bar's final inner size, without the
    // border.
    GetClientRect(barWindow, &bar);
    CreateWindowExW(0, ClassName, WindowName, WS_CHILD | WS_VISIBLE, bar.left, bar.top, bar.right - bar.left,
                    bar.bottom - bar.top, parent, ControlId(StripId), instance, nullptr);
    if (!Window())
        return false;
    // The strip is created under the frame and moved into the bar here. From then on its
    // coordinates count from the bar's client area, which is what Layout relies on when it moves
    // the strip.
    SetParent(Window(), barWindow);

    const int right = bar.right - bar.left;
    // Three places of 30 pixels at the right end, only until PlaceButton and PlaceLabel measure
    // the real texts.
    labelWindow = MakeChild(WC_STATIC, LabelText, SS_LEFT, right - 90, 30, LabelId);
    horzButton = MakeChild(WC_BUTTON, u"Horz", BS_OWNERDRAW, right - 60, 30, HorzId);
    vertButton = MakeChild(WC_BUTTON, u"Vert", BS_OWNERDRAW, right - 30, 30, VertId);
    // The old procedure is kept so that the destructor can put it back when the label outlives
    // this object.
    if (labelWindow)
        previousLabelProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongW(labelWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolbarWindow::LabelProcedure)));
    return true;
}

std::int32_t ToolbarWindow::Layout(std::int32_t newPlacement)
{
    const std::int32_t previous = placement;
    // Stored even when there is no frame yet, so that Open later lays the bar out with it. The
    // caller gets the former placement back in either case.
    placement = newPlacement;
    HWND parent = FramePart();
    if (!parent)
        return previous;
    RECT client{};
    GetClientRect(parent, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    switch (placement) {
    case Top:
        MoveWindow(barWindow, 0, 0, w, stripHeight, TRUE);
        break;
    case Bottom:
        // In a client area 320 high, a strip of 28 starts at 292 and ends exactly at the bottom
        // edge.
        MoveWindow(barWindow, 0, h - stripHeight, w, stripHeight, TRUE);
        break;
    case Left:
        MoveWindow(barWindow, 0, 0, stripHeight, h, TRUE);
        break;
    case Right:
        MoveWindow(barWindow, w - stripHeight, 0, stripHeight, h, TRUE);
        break;
    default:
        // A placement other than the four sides fills the whole client area.
        MoveWindow(barWindow, 0, 0, w, h, TRUE);
        break;
    }
    if (Window()) {
        RECT bar{};
        GetClientRect(barWindow, &bar);
        // The strip does not follow the bar by itself, so it is fitted to the bar's new client
        // area here.
        MoveWindow(Window(), bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
    }
    return previous;
}

void ToolbarWindow::Show(bool show)
{
    for (HWND part : {Window(), barWindow}) {
        if (!part)
            continue;
        EnableWindow(part, show);
        ShowWindow(part, show ? SW_SHOW : SW_HIDE);
    }
}

// Places a button so that it ends at right, then moves right to the button's left edge for the
// next item. An empty text, or one that cannot be measured, gives a width of 0 and so takes no
// room.
void ToolbarWindow::PlaceButton(HWND button, WCE_ABSTRACT_DRAW& drawer, MULTIFONT_UNICODE2D& text, int& right)
{
    SIZE size{0, 0};
    if (text.Length() > 0) {
        MULTIFONT_UNICODE2D measured = MeasuredForm(text);
        if (!drawer.MeasureMultiFontText(size, measured))
            size = SIZE{0, 0};
    }
    // Moved without a repaint; UpdateChildren invalidates the children when the strip is painted.
    MoveWindow(button, right - size.cx, 0, size.cx, size.cy, FALSE);
    right -= size.cx;
}

void ToolbarWindow::PlaceLabel(int right)
{
    // The label belongs to the distances: without any it shrinks to nothing, as UpdateChildren
    // also hides it.
    SIZE size{0, 0};
    if (horzText.Length() > 0 || vertText.Length() > 0) {
        FontRecord font;
        labelDrawer.GetFont(font);
        if (!labelDrawer.MeasureTextWithFont(size, LabelText, font))
            size = SIZE{0, 0};
    }
    MoveWindow(labelWindow, right - size.cx, 0, size.cx, size.cy, FALSE);
}

void ToolbarWindow::SetPobTexts(const MULTIFONT_UNICODE2D& horz, const MULTIFONT_UNICODE2D& vert)
{
    if (vertText.NotEquals(vert))
        vertText = vert;
    if (horzText.NotEquals(horz))
        horzText = horz;
    // The texts are kept even without a window; only the placing needs the strip's width.
    if (!Window())
        return;
    RECT strip{};
    GetClientRect(Window(), &strip);
    int right = strip.right;
    // Each item's place depends on the widths to its right: all are laid out.
    PlaceButton(vertButton, vertDrawer, vertText, right);
    PlaceButton(horzButton, horzDrawer, horzText, right);
    PlaceLabel(right);
}

MULTIFONT_UNICODE2D ToolbarWindow::ComposeText(WCE_ABSTRACT_DRAW& drawer) const
{
    MULTIFONT_UNICODE2D composed;
    // An entry "12" and a prompt "Next" give "12 Next ", each part followed by a blank in its
    // first font. The prompt alone gives " Next ", and with both empty the result stays empty and
    // PaintStrip draws no text.
    if (entryText.Length() > 0) {
        composed = entryText;
        AppendBlankInFirstFont(composed);
    }
    if (promptText.Length() > 0) {
        // Without an entry, a blank of the entry's font height stands in its place; the rest of
        // that font is the drawer's own.
        if (entryText.Length() == 0) {
            FontRecord font;
            drawer.GetFont(font);
            font.height = entryFontHeight;
            composed.AppendText(&font, u" ");
        }
        // Appended run by run, so that each part of the prompt keeps its own font.
        AppendRuns(composed, promptText);
        AppendBlankInFirstFont(composed);
    }
    return composed;
}

void ToolbarWindow::UpdateChildren()
{
    const bool horz = horzText.Length() > 0;
    const bool vert = vertText.Length() > 0;
    ShowWindow(labelWindow, horz || vert ? SW_SHOW : SW_HIDE);
    ShowWindow(horzButton, horz ? SW_SHOW : SW_HIDE);
    ShowWindow(vertButton, vert ? SW_SHOW : SW_HIDE);
    // Invalidated on each paint of the strip, so that the children are drawn again with their
    // present texts. FALSE leaves out the erasing, as the owner-drawn buttons and the label fill
    // their own background.
    for (HWND child : {labelWindow, horzButton, vertButton})
        InvalidateRect(child, nullptr, FALSE);
}

void ToolbarWindow::PaintStrip()
{
    stripSurface.BeginPaint();
    // The drawer can attach only after BeginPaint has given the surface its context, and it lets
    // go before EndPaint releases it. PaintButton and PaintLabel keep the same order.
    stripDrawer.AttachDC();
    MULTIFONT_UNICODE2D composed = ComposeText(stripDrawer);
    UpdateChildren();
    if (composed.Length() > 0)
        stripDrawer.DrawMultiFontText(composed);
    stripDrawer.DetachDC();
    stripSurface.EndPaint();
    // Nothing to paint with (no instance yet): the request is still answered.
    ValidateRect(Window(), nullptr);
}

void ToolbarWindow::FillYellow(WindowSurface& surface)
{
    HDC dc = surface.GetDC();
    if (!dc)
        return;
    HGDIOBJ previous = SelectObject(dc, yellowBrush);
    PatBlt(dc, 0, 0, surface.GetWidth(), surface.GetHeight(), PATCOPY);
    // The old brush goes back because a brush still selected into a device context must not be
    // deleted, and the destructor deletes this one.
    SelectObject(dc, previous);
}

void ToolbarWindow::PaintButton(WCE_ABSTRACT_DRAW& drawer, WindowSurface& surface, MULTIFONT_UNICODE2D& text)
{
    surface.BeginPaint();
    drawer.AttachDC();
    FillYellow(surface);
    drawer.DrawMultiFontText(text);
    drawer.DetachDC();
    surface.EndPaint();
}

void ToolbarWindow::PaintLabel()
{
    labelSurface.BeginPaint();
    labelDrawer.AttachDC();
    FillYellow(labelSurface);
    FontRecord font;
    labelDrawer.GetFont(font);
    UNICODE2D text;
    text.text = LabelText;
    labelDrawer.DrawText(text, font);
    labelDrawer.DetachDC();
    labelSurface.EndPaint();
}

// Replaces the label's procedure and, being static, has no object at hand. It therefore asks the
// strip by message to paint. If the strip does not answer 1, the painting falls through to the
// procedure of the label's own class.
LRESULT ToolbarWindow::LabelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && SendMessageW(GetParent(label), PaintLabelMessage, 0, 0) == 1) {
        // Ends the paint request even if the strip had nothing to draw with; otherwise the system
        // would keep sending WM_PAINT.
        ValidateRect(label, nullptr);
        return 0;
    }
    static const WNDPROC classProcedure = LabelClassProcedure();
    return classProcedure ? CallWindowProcW(classProcedure, label, message, wParam, lParam)
                          : DefWindowProcW(label, message, wParam, lParam);
}

// Types a button's distance into the frame as if it came from the keyboard. For "a12.5" the frame
// receives the characters 1, 2, the point and 5, then the left arrow key, then Enter.
void ToolbarWindow::TapButton(const MULTIFONT_UNICODE2D& text)
{
    // "@" marks a distance that cannot be typed back; an empty one has none.
    if (text.Length() == 0 || text.text[0] == u'@')
        return;
    HWND frame = FramePart();
    const WPARAM key = KeyOfDirection(text.text[0]);
    // SendMessageW returns only when the frame has handled the message, so the digits are in
    // before the direction key and Enter act on them.
    for (char16_t c : text.text.substr(1))
        SendMessageW(frame, WM_CHAR, c, 0);
    SendMessageW(frame, WM_KEYDOWN, key, 0);
    SendMessageW(frame, WM_CHAR, 13, 0);
    // The tapped button may hold the focus, so it is given back for further typing.
    SetFocus(frame);
}

void ToolbarWindow::OnCreate(HWND hwnd)
{
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // ShowCursor raises a display counter by one and returns it, and the cursor is visible from 0
    // upwards. A counter of -2 takes two calls to get there.
    while (ShowCursor(TRUE) < 0) {
    }
    // The shell keeps its state for this window in activateInfo between calls, so the later
    // WM_ACTIVATE and WM_SETTINGCHANGE must pass the same structure.
    SHHandleWMActivate(hwnd, 0, 0, &activateInfo, 0);
    SHHandleWMSettingChange(hwnd, 0, 0, &activateInfo);
}

LRESULT ToolbarWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate(hwnd);
        return 0;
    case WM_ACTIVATE:
        SHHandleWMActivate(hwnd, wParam, lParam, &activateInfo, 0);
        return 0;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(hwnd, wParam, lParam, &activateInfo);
        return 0;
    case WM_PAINT:
        PaintStrip();
        return 0;
    case PaintLabelMessage:
        PaintLabel();
        // LabelProcedure takes exactly this value as the sign that the label has been painted.
        return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlID == static_cast<UINT>(HorzId)) {
            PaintButton(horzDrawer, horzSurface, horzText);
            return TRUE;
        }
        if (item && item->CtlID == static_cast<UINT>(VertId)) {
            PaintButton(vertDrawer, vertSurface, vertText);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND: {
        // The low word of wParam holds the control's id.
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == HorzId)
            TapButton(horzText);
        else if (id == VertId)
            TapButton(vertText);
        return 0;
    }
    case WM_SETFOCUS:
        // The strip passes the focus on, so that typed keys reach the frame; without a frame it
        // keeps the focus.
        if (HWND frame = FramePart())
            SetFocus(frame);
        return 0;
    case WM_SETCURSOR:
        // Answered here while the wait cursor is up, because the default handling could replace it
        // with another cursor.
        if (GetCursor() == LoadCursorW(nullptr, IDC_WAIT))
            return 0;
        break;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
