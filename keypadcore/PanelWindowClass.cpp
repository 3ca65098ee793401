/*
 * Runs an on-screen keypad in a child window: stylus messages change the state of keys, and those
 * changes become virtual-key or character events on the callback. SelectLayout prepares the pen,
 * brush, hit table and key pictures for a layout; painting and hit testing then work from
 * currentLayout, which is null before a layout is chosen and after the window's destruction. Keys
 * are kept in panel units, with ToScreen and ToPanel converting at the screen's side. During a
 * press OnMouse keeps pressedKey and wasDown, PressKey and ReleaseKey change and repaint the key,
 * and KeyUp settles what is sent. A timer picks up changed options.
 */
#include "keypadcore/PanelWindowClass.h"

#include <cstdlib>

#include "keypadcore/LayoutRegistry.h"
#include "platform/files.h"
#include "platform/sync.h"

namespace {

using Entities::Key;

constexpr std::int32_t DesignDensity = 96;
constexpr std::int32_t VkControl = 17;

// Rounds to the nearest pixel, halves away from zero, by working on the magnitude: 5 at density
// 144 is (720 + 48) / 96 = 8, and -5 gives -8.
std::int32_t ScaleUp(std::int32_t value, std::int32_t density)
{
    const std::int32_t magnitude = (std::abs(value) * density + DesignDensity / 2) / DesignDensity;
    return value < 0 ? -magnitude : magnitude;
}

std::int32_t ScaleDown(std::int32_t value, std::int32_t density)
{
    // A density not read yet is 0 and would divide by zero; the value then passes unchanged.
    if (density <= 0)
        return value;
    const std::int32_t magnitude = (std::abs(value) * DesignDensity + density / 2) / density;
    return value < 0 ? -magnitude : magnitude;
}

// Right and bottom lie one past the key's last unit, as RECTs are used by the invalidation and
// painting calls.
RECT KeyRect(const Key& key) { return RECT{key.x, key.y, key.x + key.width, key.y + key.height}; }

bool Within(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Fills a rectangle of a memory context with a colour, edges included.
void FillSolid(HDC dc, HPEN nullPen, int width, int height, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ previousPen = SelectObject(dc, nullPen);
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    // With a null pen, Rectangle fills one pixel less in width and height, so the extra 1 is what
    // gets the last column and row painted.
    Rectangle(dc, 0, 0, width + 1, height + 1);
    // The brush has to be out of the context before it is deleted.
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(brush);
}

// Codes whose key-up also lets go of Control, see SendKeyUp. A key without a virtual-key code is
// judged by its character: the text "5" arrives as 53, inside 48 to 57.
bool ReleasesControl(std::int32_t code) { return code == 13 || (code >= 48 && code <= 57) || code == 110; }

} // namespace

PanelWindowClass::PanelWindowClass() : PanelWindowClass(nullptr) {}

PanelWindowClass::PanelWindowClass(std::unique_ptr<KeyBitmapSource> pictures)
    : MSWindowsDefaultClass(ClassName, WindowName), layouts(BuildKeyboardLayouts()), bitmapSource(std::move(pictures))
{
    // The generated artwork is built from the layouts, so it is made here, once they exist. At
    // least one layout is required, since layouts.front() is the fallback here and in
    // SelectLayout.
    if (!bitmapSource)
        bitmapSource = std::make_unique<GeneratedKeyBitmaps>(layouts);
    if (ReadLayoutName().empty())
        WriteLayoutName(layouts.front()->name);
}

PanelWindowClass::~PanelWindowClass()
{
    if (Window())
        Destroy();
    // SelectLayout also works without a window, and then no OnDestroy has freed the pictures, pen
    // and brush. After OnDestroy the maps are empty and the handles null, so nothing is deleted
    // twice.
    DeleteBitmaps();
    if (pen)
        DeleteObject(pen);
    if (panelBrush)
        DeleteObject(panelBrush);
}

std::int32_t PanelWindowClass::Open(HWND inputPanelWindow)
{
    // Made without a size; PlaceWindow gives the position and size when a layout is selected. For
    // a child window the menu argument carries the control's identifier.
    return CreateWindowExW(0, ClassName, WindowName, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0, inputPanelWindow,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(ControlId)), instance,
                           nullptr) != nullptr;
}

bool PanelWindowClass::Destroy()
{
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    // The result speaks for the window alone.
    const bool destroyed = DefaultWindowClass::Destroy();
    UnregisterWindowClass(instance);
    return destroyed;
}

bool PanelWindowClass::RegisterWindowClass(HINSTANCE moduleInstance)
{
    // The class may be left registered by an earlier panel of this process.
    return RegisterSharedClass(moduleInstance, 0, nullptr, nullptr);
}

bool PanelWindowClass::UnregisterWindowClass(HINSTANCE)
{
    return UnregisterSharedClass();
}

// True for layouts drawn for 96 dots per inch on a screen of another density. The vertical density
// decides for both axes, and before the densities are read the answer is false.
bool PanelWindowClass::Scaling() const
{
    return currentLayout && currentLayout->style.designDensity == DesignDensity && verticalDensity > 0 &&
           verticalDensity != DesignDensity;
}

RECT PanelWindowClass::ToScreen(const RECT& panel) const
{
    if (!Scaling())
        return panel;
    const std::int32_t left = ScaleUp(panel.left, horizontalDensity);
    const std::int32_t top = ScaleUp(panel.top, verticalDensity);
    // The size is scaled apart from the origin, so equal keys stay equal wherever they lie. At
    // density 144 a key at 5 with width 5 goes from 8 to 8 + 8 = 16, while scaling its right edge,
    // 10, would give 15.
    return RECT{left, top, left + ScaleUp(panel.right - panel.left, horizontalDensity),
                top + ScaleUp(panel.bottom - panel.top, verticalDensity)};
}

RECT PanelWindowClass::ToPanel(const RECT& screen) const
{
    if (!Scaling())
        return screen;
    return RECT{ScaleDown(screen.left, horizontalDensity), ScaleDown(screen.top, verticalDensity),
                ScaleDown(screen.right, horizontalDensity), ScaleDown(screen.bottom, verticalDensity)};
}

POINT PanelWindowClass::ToPanel(POINT screen) const
{
    if (!Scaling())
        return screen;
    return POINT{ScaleDown(screen.x, horizontalDensity), ScaleDown(screen.y, verticalDensity)};
}

void PanelWindowClass::SelectLayout(const std::u16string& name)
{
    // Makes the repeated calls from OnTimer cheap, and keeps them from cutting short a press in
    // progress.
    if (currentLayout && currentLayout->name == name)
        return;
    if (horizontalDensity == 0 && verticalDensity == 0) {
        HDC screen = GetDC(nullptr);
        horizontalDensity = GetDeviceCaps(screen, LOGPIXELSX);
        verticalDensity = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    repaintingKey = nullptr;
    // Must come before currentLayout changes: letting the old key go repaints it and may send its
    // key-up, both of which use the layout it belongs to.
    AbandonPress();
    // An unknown name falls back to the first layout. Writing back the name really taken keeps the
    // next timer tick from finding a difference again.
    currentLayout = layouts.front().get();
    for (const std::unique_ptr<KeyboardLayout>& layout : layouts)
        if (layout->name == name) {
            currentLayout = layout.get();
            break;
        }
    WriteLayoutName(currentLayout->name);

    if (pen)
        DeleteObject(pen);
    if (panelBrush)
        DeleteObject(panelBrush);
    pen = CreatePen(PS_NULL, 0, 0);
    panelBrush = CreateSolidBrush(currentLayout->style.panelColor);

    hitTable.Build(*currentLayout);
    // The old pictures go before the new ones are loaded, as the maps are the only record of the
    // handles to delete.
    DeleteBitmaps();
    LoadBitmaps();
    if (Window()) {
        PlaceWindow();
        InvalidateRect(Window(), nullptr, FALSE);
    }
}

// A press cut short by a change of layout: a held key goes up (an immediate
// key sends its key-up, so that no key stays down in the program), a latched
// one stays latched, and the stylus is let go.
void PanelWindowClass::AbandonPress()
{
    // A latching key that was up before the press also goes up here, with nothing sent: its
    // key-down would have gone out in KeyUp, which is not reached.
    if (pressedKey && !(pressedKey->behaviour == Entities::BehaviourLatching && wasDown))
        ReleaseKey(pressedKey);
    pressedKey = nullptr;
    wasDown = false;
    if (Window() && GetCapture() == Window())
        ReleaseCapture();
}

void PanelWindowClass::PlaceWindow()
{
    RECT client{};
    GetClientRect(GetParent(Window()), &client);
    const KeyboardStyle& style = currentLayout->style;
    // A layout drawn for neither 96 nor the screen's own density fills the whole client area of
    // the parent. Others sit at the bottom left in their scaled size: 200 units at density 144 are
    // 300 pixels, so in a client area 400 high the top is at 100.
    if (style.designDensity != DesignDensity && style.designDensity != verticalDensity) {
        MoveWindow(Window(), client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
        return;
    }
    const RECT size = ToScreen(RECT{0, 0, style.width, style.height});
    MoveWindow(Window(), client.left, client.bottom - size.bottom, size.right, size.bottom, TRUE);
}

void PanelWindowClass::LoadBitmaps()
{
    // A key whose picture is missing gets no entry, and DrawKey passes over it. DeleteBitmaps
    // deletes each handle stored here, so a source must hand over a bitmap of its own for every
    // call.
    for (const Key* key : currentLayout->Keys()) {
        if (HBITMAP normal = bitmapSource->LoadKeyBitmap(key->normalBitmapId))
            normalBitmaps[key] = normal;
        if (HBITMAP pressed = bitmapSource->LoadKeyBitmap(key->pressedBitmapId))
            pressedBitmaps[key] = pressed;
    }
}

void PanelWindowClass::DeleteBitmaps()
{
    for (auto* bitmaps : {&normalBitmaps, &pressedBitmaps}) {
        for (const auto& [key, bitmap] : *bitmaps)
            DeleteObject(bitmap);
        bitmaps->clear();
    }
}

void PanelWindowClass::ApplyHostLatch(std::int32_t command)
{
    if (!currentLayout || (command != 0 && command != 1 && command != 2))
        return;
    for (Key* key : currentLayout->Keys()) {
        if (key->special.specialKind != Entities::SpecialHostLatch)
            continue;
        // PressKey and ReleaseKey do nothing for a key already in the wanted state, so a repeated
        // command causes no repaint. They send events for immediate keys alone.
        if (command == 1)
            PressKey(key);
        else
            ReleaseKey(key);
    }
}

LRESULT PanelWindowClass::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        // A window destroyed with its parent leaves the panel free to make
        // another.
        SetWindow(nullptr);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased; OnPaint covers the update area from a memory surface,
        // which avoids flicker.
        return 1;
    case WM_TIMER:
        OnTimer();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        OnMouse(message, lParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void PanelWindowClass::OnCreate()
{
    SelectLayout(ReadLayoutName());
    // A named, manual-reset event: whichever process comes first creates it, later ones open the
    // same one, and waiting on it does not clear it.
    optionsEvent = CreateEventW(nullptr, TRUE, FALSE, OptionsChangedEventName);
    timer = SetTimer(Window(), OptionsTimer, OptionsPollMs, nullptr);
}

// The event is left set: a keypad that reset it would hide the change from
// the keypads of other processes that have not looked yet. So once it is
// set, each tick compares the stored options with what is shown and takes
// only a difference.
void PanelWindowClass::OnTimer()
{
    // A wait of zero only asks for the state, so the window's thread is not held up.
    if (!optionsEvent || !currentLayout || WaitForSingleObject(optionsEvent, 0) != WAIT_OBJECT_0)
        return;
    SelectLayout(ReadLayoutName());
    LayoutColorBytes colors{};
    if (!currentLayout->style.recolourable || !ReadLayoutColors(currentLayout->name, colors))
        return;
    // Read after SelectLayout, so that the comparison is with the layout now shown. Colours are
    // applied while painting, so a change needs a repaint but no new pictures.
    const COLORREF foreground = currentLayout->style.foreground;
    const COLORREF background = currentLayout->style.background;
    currentLayout->SetColors(colors);
    if (currentLayout->style.foreground != foreground || currentLayout->style.background != background)
        InvalidateRect(Window(), nullptr, FALSE);
}

void PanelWindowClass::OnDestroy()
{
    if (timer)
        KillTimer(Window(), timer);
    timer = 0;
    if (optionsEvent)
        CloseHandle(optionsEvent);
    optionsEvent = nullptr;
    // The layouts outlive the window. What is dropped here is the state tied to it: handles, and
    // pointers to keys that a new window must not take over.
    hitTable.Clear();
    DeleteBitmaps();
    if (pen)
        DeleteObject(pen);
    if (panelBrush)
        DeleteObject(panelBrush);
    pen = nullptr;
    panelBrush = nullptr;
    // The layout is chosen again, with its pictures, when a window is made anew.
    currentLayout = nullptr;
    pressedKey = nullptr;
    repaintingKey = nullptr;
}

BOOL PanelWindowClass::FillBackground(HDC dc)
{
    RECT client{};
    GetClientRect(Window(), &client);
    // Stock objects stand in until a layout has supplied its own pen and brush.
    HGDIOBJ previousPen = pen ? SelectObject(dc, pen) : SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ previousBrush =
        panelBrush ? SelectObject(dc, panelBrush) : SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, client.left, client.top, client.right + 1, client.bottom + 1);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    return TRUE;
}

void PanelWindowClass::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Window(), &paint);
    RECT client{};
    GetClientRect(Window(), &client);
    const RECT update = paint.rcPaint;
    const RECT panelUpdate = ToPanel(update);

    HDC memory = CreateCompatibleDC(dc);
    // Made from the window's context, because a fresh memory context holds a monochrome bitmap and
    // a surface compatible with it would have no colours.
    HBITMAP surface = CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top);
    HGDIOBJ previousSurface = SelectObject(memory, surface);
    // The present pixels are taken along so that, on an unscaled panel, a key without a picture
    // leaves them as they were when it alone is repainted.
    BitBlt(memory, update.left, update.top, update.right - update.left, update.bottom - update.top, dc, update.left,
           update.top, SRCCOPY);

    // The short way is taken only if the key covers the whole update area. A wider area, through
    // another invalidation or through rounding, draws everything: at density 144 a right edge of
    // 10 becomes 16 on screen and comes back as 11.
    if (repaintingKey && Within(panelUpdate, KeyRect(*repaintingKey))) {
        DrawKey(memory, *repaintingKey);
        repaintingKey = nullptr;
    } else {
        FillBackground(memory);
        if (currentLayout)
            for (const Key* key : currentLayout->Keys())
                DrawKey(memory, *key);
    }

    // Keys are drawn in panel units at their design size and stretched once, on the way to the
    // screen.
    if (Scaling())
        StretchBlt(dc, update.left, update.top, update.right - update.left, update.bottom - update.top, memory,
                   panelUpdate.left, panelUpdate.top, panelUpdate.right - panelUpdate.left,
                   panelUpdate.bottom - panelUpdate.top, SRCCOPY);
    else
        BitBlt(dc, update.left, update.top, update.right - update.left, update.bottom - update.top, memory,
               update.left, update.top, SRCCOPY);

    SelectObject(memory, previousSurface);
    DeleteObject(surface);
    DeleteDC(memory);
    EndPaint(Window(), &paint);
}

void PanelWindowClass::DrawKey(HDC dc, const Key& key)
{
    // Callers set key.down before repainting, so the state alone picks the picture.
    const auto& bitmaps = key.down ? pressedBitmaps : normalBitmaps;
    const auto found = bitmaps.find(&key);
    if (found == bitmaps.end())
        return;
    if (currentLayout->style.recolourable) {
        DrawTinted(dc, key, found->second);
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, found->second);
    BitBlt(dc, key.x, key.y, key.width, key.height, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

// White parts of the grey-scale picture take the foreground colour, black
// parts the background: (foreground AND picture) OR (background AND NOT picture).
void PanelWindowClass::DrawTinted(HDC dc, const Key& key, HBITMAP bitmap)
{
    const int width = key.width;
    const int height = key.height;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previousSource = SelectObject(source, bitmap);
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previousMask = SelectObject(maskDc, mask);
    HDC workDc = CreateCompatibleDC(dc);
    HBITMAP work = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previousWork = SelectObject(workDc, work);

    // Works on a copy, since the mask is inverted below and the key's stored picture must stay
    // intact. With a foreground channel of 200 and a background of 40, white gives (200 AND 255)
    // OR (40 AND 0) = 200, and black gives 0 OR 40 = 40.
    BitBlt(maskDc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    FillSolid(workDc, pen, width, height, currentLayout->style.foreground);
    BitBlt(workDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
    BitBlt(dc, key.x, key.y, width, height, workDc, 0, 0, SRCCOPY);
    FillSolid(workDc, pen, width, height, currentLayout->style.background);
    // Inverted only after the foreground half has used the mask. The background half is then ORed
    // over the first, so their order cannot be swapped without exchanging the copy modes too.
    PatBlt(maskDc, 0, 0, width, height, DSTINVERT);
    BitBlt(workDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
    BitBlt(dc, key.x, key.y, width, height, workDc, 0, 0, SRCPAINT);

    SelectObject(workDc, previousWork);
    SelectObject(maskDc, previousMask);
    SelectObject(source, previousSource);
    DeleteObject(work);
    DeleteObject(mask);
    DeleteDC(workDc);
    DeleteDC(maskDc);
    DeleteDC(source);
}

void PanelWindowClass::RepaintKey(Key* key)
{
    // UpdateWindow paints before it returns, so OnPaint sees this key. Clearing it afterwards
    // matters when no paint came, as with a hidden window: a later paint must not take it for its
    // own.
    repaintingKey = key;
    const RECT area = ToScreen(KeyRect(*key));
    InvalidateRect(Window(), &area, FALSE);
    UpdateWindow(Window());
    repaintingKey = nullptr;
}

void PanelWindowClass::OnMouse(UINT message, LPARAM lParam)
{
    if (!currentLayout)
        return;
    const auto bits = static_cast<std::uint32_t>(lParam);
    // The coordinates are read unsigned. A stylus dragged left of the window, at -5, reads as
    // 65531, far beyond the layout's width, and so hits no key.
    const POINT point = ToPanel(POINT{static_cast<LONG>(bits & 0xFFFF), static_cast<LONG>((bits >> 16) & 0xFFFF)});
    Key* hit = nullptr;
    if (point.x >= 0 && point.x < currentLayout->style.width && point.y >= 0 && point.y < currentLayout->style.height)
        hit = hitTable.Lookup(point.x, point.y);

    switch (message) {
    case WM_LBUTTONDOWN:
        if (!hit)
            return;
        // Capture brings moves and the release here even when the stylus has left the window.
        SetCapture(Window());
        pressedKey = hit;
        // Must be noted before PressKey sets the key down; KeyUp uses it to tell a first tap on a
        // latching key from the second.
        wasDown = hit->down;
        PressKey(hit);
        return;
    case WM_MOUSEMOVE:
        if (!pressedKey)
            return;
        // Sliding off lets the key up and sliding back presses it again while pressedKey is kept;
        // no other key takes over the press. Moves within the key change nothing.
        if (hit == pressedKey)
            PressKey(pressedKey);
        else
            ReleaseKey(pressedKey);
        return;
    case WM_LBUTTONUP:
        if (GetCapture() == Window())
            ReleaseCapture();
        if (!pressedKey)
            return;
        if (hit == pressedKey)
            PressKey(pressedKey);
        else
            ReleaseKey(pressedKey);
        KeyUp(pressedKey);
        return;
    default:
        return;
    }
}

void PanelWindowClass::PressKey(Key* key)
{
    if (key->down)
        return;
    key->down = true;
    RepaintKey(key);
    // Other behaviours wait for KeyUp, so that sliding off can still cancel them.
    if (key->behaviour == Entities::BehaviourImmediate)
        SendKeyDown(*key);
}

void PanelWindowClass::ReleaseKey(Key* key)
{
    if (!key->down)
        return;
    key->down = false;
    RepaintKey(key);
    if (key->behaviour == Entities::BehaviourImmediate)
        SendKeyUp(*key);
}

// Ends a press according to the key's behaviour. A click key sends its down and up together here,
// an immediate key has sent its down already and sends its up through ReleaseKey, and a latching
// key sends one half per tap. Sliding off a click key thus sends nothing.
void PanelWindowClass::KeyUp(Key* key)
{
    if (key->down) {
        if (key->behaviour == Entities::BehaviourClick || key->behaviour == Entities::BehaviourImmediate) {
            ReleaseKey(key);
            if (key->behaviour == Entities::BehaviourClick) {
                SendKeyDown(*key);
                SendKeyUp(*key);
            }
        } else if (key->behaviour == Entities::BehaviourLatching) {
            // A key other than the pressed one comes from SendKeyUp, which lets Control go. On the
            // pressed key, wasDown marks the second tap, which unlatches; the first leaves it down
            // with only a key-down sent.
            if (key != pressedKey || wasDown) {
                ReleaseKey(key);
                SendKeyUp(*key);
            } else {
                PressKey(key);
                SendKeyDown(*key);
            }
        }
    } else if (key->behaviour == Entities::BehaviourLatching && wasDown) {
        // Slid off a latched key: it stays latched and nothing is sent.
        PressKey(key);
    }
    // Cleared last, because the branches above compare against both.
    pressedKey = nullptr;
    wasDown = false;
}

void PanelWindowClass::SendKeyDown(const Key& key)
{
    if (!callback)
        return;
    // Text takes precedence over the virtual-key code, and text longer than one character sends
    // nothing.
    if (key.text.empty()) {
        if (key.virtualKeyCode != 0)
            callback->SendVirtualKey(static_cast<BYTE>(key.virtualKeyCode), 0);
        return;
    }
    if (key.text.size() != 1)
        return;
    const UINT character = key.text[0];
    const UINT shift = 0;
    callback->SendCharEvents(key.virtualKeyCode != 0 ? static_cast<UINT>(key.virtualKeyCode) : character,
                             KeyStateDownFlag, 1, &shift, &character);
}

void PanelWindowClass::SendKeyUp(const Key& key)
{
    std::int32_t released = 0;
    // Here the virtual-key code comes first, unlike in SendKeyDown: a key with the text "5" and
    // code 53 goes down as a character event and up as a virtual key.
    if (key.virtualKeyCode != 0) {
        if (callback)
            callback->SendVirtualKey(static_cast<BYTE>(key.virtualKeyCode), KEYEVENTF_KEYUP);
        released = key.virtualKeyCode;
    } else if (key.text.size() == 1) {
        const UINT shift = 0;
        if (callback)
            callback->SendCharEvents(key.text[0], 0, 0, &shift, nullptr);
        released = key.text[0];
    } else {
        return;
    }
    if (!ReleasesControl(released) || !currentLayout)
        return;
    // Makes a latched Control last for one such key. The nested call ends there, as 17 is not
    // among the releasing codes. It runs without a callback too, so that the picture follows.
    for (Key* control : currentLayout->Keys())
        if (control->virtualKeyCode == VkControl) {
            KeyUp(control);
            return;
        }
}
