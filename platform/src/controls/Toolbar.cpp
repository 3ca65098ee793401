// The toolbar ("ToolbarWindow32"): a row of image and text buttons that
// report taps to the parent.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ControlSupport.h"
#include "platform/resources.h"
#include "platform/strings.h"

namespace controls {

namespace {

// Keeps buttons and their images in a ToolbarState that lives from WM_NCCREATE to WM_NCDESTROY.
// TB_ messages that alter buttons end in Changed, which lays the row out and asks for a repaint;
// painting and hit tests then just read the stored rectangles. A tap runs through Hold, Follow and
// Release, which share the held index and its inside flag, and only Release reports to the parent.
// Image numbers run on across the strips in the order these were added.
constexpr int ImageWidth = 16;
constexpr int DefaultButtonWidth = 24; // an image and its margins
constexpr int Padding = 8;             // around a button's content
constexpr int Gap = 4;                 // between an image and a text
// Used when a separator gives no positive width in its image field.
constexpr int SeparatorWidth = 6;
constexpr COLORREF FaceColour = RGB(212, 208, 200);
constexpr COLORREF ShadowColour = RGB(128, 128, 128);
constexpr COLORREF SunkenColour = RGB(255, 255, 255);

// The images of one TB_ADDBITMAP, ready to be drawn over any background:
// the mask is white where the bitmap is transparent and black elsewhere;
// the picture and its grey form (for disabled buttons) are black where it
// is transparent.
struct ImageStrip {
    // The strip's first number in the toolbar's common count: after a strip of 5 images, the next
    // has first = 5.
    int first = 0;
    int count = 0;
    // In pixels of the source bitmap; it is scaled only when drawn.
    int height = 0;
    // The three handles are plain values here. Copying a strip does not copy the bitmaps, and
    // ToolbarState's destructor frees them.
    HBITMAP mask = nullptr;
    HBITMAP picture = nullptr;
    HBITMAP grey = nullptr;
};

struct Button {
    // A negative number means no image. For a separator this is its width instead.
    int image = I_IMAGENONE;
    int command = 0;
    BYTE state = 0;
    BYTE style = 0;
    DWORD_PTR data = 0;
    std::u16string text;
    // This and naturalWidth are stored results of Measure, which must run again whenever the text
    // or the image changes.
    int textWidth = 0;
    int naturalWidth = 0; // of its content and margins
    RECT place{};
};

struct ToolbarState {
    ToolbarState()
    {
        LOGFONTW face{};
        // A negative height asks for the height of the characters rather than of the whole line
        // cell.
        face.lfHeight = -Scaled(11);
        face.lfWeight = 400;
        lstrcpyW(face.lfFaceName, u"Tahoma");
        font = CreateFontIndirectW(&face);
    }
    ~ToolbarState()
    {
        for (const ImageStrip& strip : strips)
            for (HBITMAP bitmap : {strip.mask, strip.picture, strip.grey})
                DeleteObject(bitmap);
        DeleteObject(font);
    }
    // A copy would hold the same GDI handles, and both destructors would delete them.
    ToolbarState(const ToolbarState&) = delete;
    ToolbarState& operator=(const ToolbarState&) = delete;

    std::vector<Button> buttons;
    std::vector<ImageStrip> strips;
    // Also the number that the first image of the next strip will get.
    int imageCount = 0;
    HFONT font = nullptr;
    // An index into buttons, or -1 while none is held.
    int held = -1; // the button under a held stylus
    // Turns false when the stylus slides off the held button, which is then drawn raised but stays
    // held.
    bool heldInside = false;
};

bool Shown(const Button& button) { return !(button.state & TBSTATE_HIDDEN); }
bool IsSeparator(const Button& button) { return (button.style & TBSTYLE_SEP) != 0; }
bool Enabled(const Button& button) { return (button.state & TBSTATE_ENABLED) != 0; }

// The first match wins when commands repeat, and separators and hidden buttons are searched too.
int IndexOf(const ToolbarState& state, WPARAM command)
{
    for (std::size_t i = 0; i < state.buttons.size(); ++i)
        if (state.buttons[i].command == static_cast<int>(command))
            return static_cast<int>(i);
    return -1;
}

HBITMAP NewPixels(int width, int height, DWORD** bits)
{
    BITMAPINFO info{};
    // The negative height stores the top row first, and 32 bits per pixel leave no padding between
    // rows, so pixel (x, y) lies at y * width + x as MakeStrip expects.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    *bits = static_cast<DWORD*>(memory);
    return bitmap;
}

DWORD DibPixel(COLORREF colour)
{
    // A COLORREF has red in its lowest byte and a DIB pixel has blue there, so the two are
    // swapped: 0xC8D0D4 becomes 0xD4D0C8.
    return (DWORD{GetRValue(colour)} << 16) | (DWORD{GetGValue(colour)} << 8) | GetBValue(colour);
}

// Splits the source into mask, picture and grey form; the colour of its top
// left pixel is transparent. An image beyond the source's width is empty.
ImageStrip MakeStrip(HBITMAP source, int first, int count)
{
    BITMAP description{};
    // An empty strip, known by its null picture, is the sign of failure that AddBitmap looks for.
    if (!source || !GetObjectW(source, sizeof description, &description) || description.bmWidth <= 0)
        return {};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, source);
    ImageStrip strip{first, count, std::abs(description.bmHeight)};
    const int width = count * ImageWidth;
    DWORD* mask = nullptr;
    DWORD* picture = nullptr;
    DWORD* grey = nullptr;
    strip.mask = NewPixels(width, strip.height, &mask);
    strip.picture = NewPixels(width, strip.height, &picture);
    strip.grey = NewPixels(width, strip.height, &grey);
    if (old && strip.mask && strip.picture && strip.grey) {
        // Must be read before the loop, which compares each pixel with it.
        const COLORREF key = GetPixel(dc, 0, 0);
        for (int y = 0; y < strip.height; ++y)
            for (int x = 0; x < width; ++x) {
                // Columns past the source's edge take the transparent colour, so with a source 32
                // wide and a count of 3 the third image is blank.
                const COLORREF colour = x < description.bmWidth ? GetPixel(dc, x, y) : key;
                const bool clear = colour == key;
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x);
                mask[at] = clear ? 0xFFFFFF : 0;
                picture[at] = clear ? 0 : DibPixel(colour);
                // The grey form keeps only the shape: all opaque pixels get the one shadow colour.
                grey[at] = clear ? 0 : DibPixel(ShadowColour);
            }
        // The source must leave the context before AddBitmap can delete it.
        SelectObject(dc, old);
    } else {
        // Some bitmaps may exist even though another failed; they are freed here because the
        // emptied strip forgets their handles.
        for (HBITMAP bitmap : {strip.mask, strip.picture, strip.grey})
            DeleteObject(bitmap);
        strip = {};
    }
    DeleteDC(dc);
    return strip;
}

LRESULT AddBitmap(ToolbarState& state, int count, const TBADDBITMAP* add)
{
    if (!add || count <= 0)
        return -1;
    // With an hInst, nID is a resource number to load; without one it is itself a bitmap handle.
    HBITMAP source = add->hInst ? LoadBitmapW(add->hInst, MAKEINTRESOURCEW(static_cast<WORD>(add->nID)))
                                : reinterpret_cast<HBITMAP>(add->nID);
    const ImageStrip strip = MakeStrip(source, state.imageCount, count);
    // Only a bitmap loaded here is deleted. One handed in as a handle stays with the caller, and
    // the strip holds its own pixels.
    if (add->hInst)
        DeleteObject(source);
    if (!strip.picture)
        return -1;
    // From here on the state owns the strip's bitmaps.
    state.strips.push_back(strip);
    // Grows by the count asked for, even if the bitmap was narrower, so that later image numbers
    // match the caller's own count.
    state.imageCount += count;
    return strip.first;
}

int TextWidth(const ToolbarState& state, const std::u16string& text)
{
    if (text.empty())
        return 0;
    // Measured with the font that Paint selects, so that the stored width matches the drawn text.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, state.font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

void Measure(const ToolbarState& state, Button& button)
{
    const int image = button.image >= 0 ? Scaled(ImageWidth) : 0;
    button.textWidth = TextWidth(state, button.text);
    // At a scale of 1, an image and a text of 30 give 16 + 30 + 4 + 8 = 58. The gap counts only
    // when both are present.
    button.naturalWidth = image + button.textWidth + (image && button.textWidth ? Scaled(Gap) : 0) + Scaled(Padding);
}

// Places the shown buttons left to right over the bar's height; buttons
// that do not size themselves share the widest one's width.
void Layout(HWND control, ToolbarState& state)
{
    RECT client{};
    GetClientRect(control, &client);
    const int border = (StyleOf(control) & WS_BORDER) ? 1 : 0;
    // The shared width never falls below the default, even if no button needs that much.
    int uniform = Scaled(DefaultButtonWidth);
    // Hidden buttons, separators and self-sizing buttons have no say in the shared width.
    for (const Button& button : state.buttons)
        if (Shown(button) && !IsSeparator(button) && !(button.style & TBSTYLE_AUTOSIZE))
            uniform = std::max(uniform, button.naturalWidth);
    int x = client.left + border;
    for (Button& button : state.buttons) {
        int width = 0;
        // A hidden button keeps its index and gets an empty rectangle, so the next one starts at
        // the same x.
        if (!Shown(button))
            width = 0;
        else if (IsSeparator(button))
            width = Scaled(button.image > 0 ? button.image : SeparatorWidth);
        else
            width = (button.style & TBSTYLE_AUTOSIZE) ? button.naturalWidth : uniform;
        button.place = RECT{x, client.top + border, x + width, client.bottom - border};
        x += width;
    }
}

// For changes that can affect widths or visibility. The layout comes first so that the places are
// up to date when the repaint arrives.
void Changed(HWND control, ToolbarState& state)
{
    Layout(control, state);
    InvalidateRect(control, nullptr, FALSE);
}

void DrawImage(HDC dc, const ToolbarState& state, int image, int x, int y, bool enabled)
{
    // Each strip covers the numbers from first up to, but not including, first + count. A number
    // outside all strips draws nothing.
    auto strip = std::find_if(state.strips.begin(), state.strips.end(), [image](const ImageStrip& s) {
        return image >= s.first && image < s.first + s.count;
    });
    if (strip == state.strips.end())
        return;
    HDC source = CreateCompatibleDC(dc);
    // Counted within the strip and in unscaled pixels: image 6 in a strip starting at 5 is found
    // at x = 16.
    const int sourceX = (image - strip->first) * ImageWidth;
    const int width = Scaled(ImageWidth);
    const int height = Scaled(strip->height);
    HGDIOBJ old = SelectObject(source, strip->mask);
    // Two steps make the transparency, and their order matters. SRCAND with the mask keeps the
    // background where the mask is white and blackens it under the image; SRCPAINT then adds the
    // picture, whose black transparent parts change nothing.
    StretchBlt(dc, x, y, width, height, source, sourceX, 0, ImageWidth, strip->height, SRCAND);
    SelectObject(source, enabled ? strip->picture : strip->grey);
    StretchBlt(dc, x, y, width, height, source, sourceX, 0, ImageWidth, strip->height, SRCPAINT);
    // The strip's bitmap has to leave this context, because a bitmap can be selected into only one
    // at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

// Gives 0 for a number in no strip; DrawButton still keeps the image's width free in that case.
int ImageHeight(const ToolbarState& state, int image)
{
    for (const ImageStrip& strip : state.strips)
        if (image >= strip.first && image < strip.first + strip.count)
            return Scaled(strip.height);
    return 0;
}

// A sunken button has a shadow frame and a light face; its content moves
// one pixel right and down.
void DrawButton(HDC dc, const ToolbarState& state, const Button& button, bool sunken)
{
    // A copy, so the shift of a sunken button does not move the place used for hit tests.
    RECT box = button.place;
    if (sunken) {
        InColour(dc, SunkenColour, [&] { Rectangle(dc, box.left, box.top, box.right, box.bottom); });
        Frame(dc, box, ShadowColour);
        box = RECT{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
    }
    const bool enabled = Enabled(button);
    const int textWidth = button.textWidth;
    const bool hasImage = button.image >= 0;
    // The content without its margins, centred in the button: a natural width of 58 leaves 50,
    // which starts 4 pixels in when the button is also 58 wide. In a wider shared width the
    // margins grow evenly.
    const int contentWidth = button.naturalWidth - Scaled(Padding);
    int x = box.left + (box.right - box.left - contentWidth) / 2;
    if (hasImage) {
        const int height = ImageHeight(state, button.image);
        DrawImage(dc, state, button.image, x, box.top + (box.bottom - box.top - height) / 2, enabled);
        x += Scaled(ImageWidth) + (textWidth ? Scaled(Gap) : 0);
    }
    if (textWidth) {
        SetTextColor(dc, enabled ? RGB(0, 0, 0) : ShadowColour);
        RECT text{x, box.top, box.right, box.bottom};
        DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void Paint(HWND control, const ToolbarState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(control, &client);
    InColour(dc, FaceColour, [&] { Rectangle(dc, client.left, client.top, client.right, client.bottom); });
    if (StyleOf(control) & WS_BORDER)
        Frame(dc, client, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const Button& button = state.buttons[i];
        // Separators take up room but have nothing to draw.
        if (!Shown(button) || IsSeparator(button))
            continue;
        const bool held = state.held == static_cast<int>(i) && state.heldInside;
        // Three things make a button look sunken: a stylus held on it, the pressed bit and the
        // checked bit.
        DrawButton(dc, state, button, held || (button.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)));
    }
    // Puts the former font back so that the state's font is not left selected in the context.
    SelectObject(dc, oldFont);
    EndPaint(control, &paint);
}

LRESULT AddButtons(HWND control, ToolbarState& state, std::size_t count, const TBBUTTON* buttons)
{
    if (!buttons)
        return FALSE;
    for (std::size_t i = 0; i < count; ++i) {
        const TBBUTTON& given = buttons[i];
        Button button{given.iBitmap, given.idCommand, given.fsState, given.fsStyle, given.dwData, {}, 0, 0, {}};
        // A small number in iString is not a pointer and must not be read as text, so such a
        // button stays without a label. A real string is copied.
        if (given.iString && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(given.iString)))
            button.text = reinterpret_cast<LPCWSTR>(given.iString);
        // A separator's image field is a width and would be measured wrongly as an image.
        if (!IsSeparator(button))
            Measure(state, button);
        state.buttons.push_back(std::move(button));
    }
    // One layout after the whole batch, since each new button can widen the others.
    Changed(control, state);
    return TRUE;
}

LRESULT GetButton(const ToolbarState& state, WPARAM index, TBBUTTON* out)
{
    if (!out || index >= state.buttons.size())
        return FALSE;
    // The iString handed out points into the button's own text. It holds only until that text
    // changes or the button list grows.
    const Button& button = state.buttons[index];
    *out = TBBUTTON{button.image, button.command, button.state, button.style, button.data,
                    button.text.empty() ? 0 : reinterpret_cast<INT_PTR>(button.text.c_str())};
    return TRUE;
}

LRESULT GetInfo(const ToolbarState& state, WPARAM command, TBBUTTONINFOW* info)
{
    const int index = IndexOf(state, command);
    // The size is checked before the mask or any other field of the caller's structure is used.
    if (!info || info->cbSize < sizeof(TBBUTTONINFOW) || index < 0)
        return -1;
    const Button& button = state.buttons[static_cast<std::size_t>(index)];
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = button.command;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = button.image;
    if (info->dwMask & TBIF_STATE)
        info->fsState = button.state;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = button.style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = button.data;
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        // Leaves room for the terminator, so a longer text is cut to cchText - 1 units.
        const std::size_t length = std::min(button.text.size(), static_cast<std::size_t>(info->cchText - 1));
        std::copy_n(button.text.begin(), length, info->pszText);
        info->pszText[length] = u'\0';
    }
    return index;
}

LRESULT SetInfo(HWND control, ToolbarState& state, WPARAM command, const TBBUTTONINFOW* info)
{
    // The button is found by its present command, before the structure may give it a new one.
    const int index = IndexOf(state, command);
    if (!info || info->cbSize < sizeof(TBBUTTONINFOW) || index < 0)
        return FALSE;
    Button& button = state.buttons[static_cast<std::size_t>(index)];
    if (info->dwMask & TBIF_COMMAND)
        button.command = info->idCommand;
    if (info->dwMask & TBIF_IMAGE)
        button.image = info->iImage;
    if (info->dwMask & TBIF_STATE)
        button.state = info->fsState;
    if (info->dwMask & TBIF_STYLE)
        button.style = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        button.data = info->lParam;
    // A null pszText with TBIF_TEXT clears the label.
    if (info->dwMask & TBIF_TEXT)
        button.text = info->pszText ? info->pszText : u"";
    // Only these two fields enter into the stored widths. The state and style take effect in the
    // layout, which Changed always runs.
    if (info->dwMask & (TBIF_IMAGE | TBIF_TEXT))
        Measure(state, button);
    Changed(control, state);
    return TRUE;
}

LRESULT SetState(HWND control, ToolbarState& state, WPARAM command, BYTE value)
{
    const int index = IndexOf(state, command);
    if (index < 0)
        return FALSE;
    // Replaces the whole state byte, so bits absent from value are cleared. ChangeState is the way
    // to alter one bit.
    state.buttons[static_cast<std::size_t>(index)].state = value;
    Changed(control, state);
    return TRUE;
}

LRESULT ChangeState(HWND control, ToolbarState& state, WPARAM command, BYTE bit, bool on)
{
    const int index = IndexOf(state, command);
    if (index < 0)
        return FALSE;
    const BYTE old = state.buttons[static_cast<std::size_t>(index)].state;
    // The other bits survive: setting bit 0x01 in 0x04 gives 0x05, and clearing it gives 0x04
    // again.
    return SetState(control, state, command, static_cast<BYTE>(on ? old | bit : old & ~bit));
}

// An unknown command answers FALSE, the same as a bit that is not set.
LRESULT HasState(const ToolbarState& state, WPARAM command, BYTE bit)
{
    const int index = IndexOf(state, command);
    return index >= 0 && (state.buttons[static_cast<std::size_t>(index)].state & bit) ? TRUE : FALSE;
}

bool Inside(const RECT& r, POINT point)
{
    // The right and bottom edges are outside, so a point on the border between two buttons belongs
    // to one of them only.
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

// Disabled buttons are found too; it is Hold that refuses them.
int HitTest(const ToolbarState& state, POINT point)
{
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const Button& button = state.buttons[i];
        if (Shown(button) && !IsSeparator(button) && Inside(button.place, point))
            return static_cast<int>(i);
    }
    return -1;
}

WORD Low(LPARAM lParam) { return LOWORD(static_cast<std::uintptr_t>(lParam)); }

POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

void Hold(HWND control, ToolbarState& state, POINT point)
{
    const int hit = HitTest(state, point);
    // The hit must be tested for -1 before it is used as an index.
    if (!IsWindowEnabled(control) || hit < 0 || !Enabled(state.buttons[static_cast<std::size_t>(hit)]))
        return;
    state.held = hit;
    state.heldInside = true;
    // With the capture, moves and the release arrive here even when the stylus leaves the toolbar,
    // which Follow and Release depend on.
    SetCapture(control);
    InvalidateRect(control, nullptr, FALSE);
}

void Follow(HWND control, ToolbarState& state, POINT point)
{
    if (state.held < 0)
        return;
    const bool inside = Inside(state.buttons[static_cast<std::size_t>(state.held)].place, point);
    // Repaints only when the stylus crosses the button's edge, not on each move.
    if (inside != state.heldInside) {
        state.heldInside = inside;
        InvalidateRect(control, nullptr, FALSE);
    }
}

// The parent hears of the tap last: it may destroy the toolbar.
void Release(HWND control, ToolbarState& state, POINT point)
{
    if (state.held < 0)
        return;
    Button& button = state.buttons[static_cast<std::size_t>(state.held)];
    // Sliding off before letting go cancels the tap, and so does a button that was disabled while
    // held.
    const bool tapped = Inside(button.place, point) && Enabled(button);
    const int command = button.command;
    // Toggled before the parent is told, so a parent that asks for the checked state in its
    // handler gets the new one.
    if (tapped && (button.style & TBSTYLE_CHECK))
        button.state ^= TBSTATE_CHECKED;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; the handler would
    // otherwise take this for a lost press.
    state.held = -1;
    ReleaseCapture();
    InvalidateRect(control, nullptr, FALSE);
    if (tapped)
        SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
}

LRESULT Message(HWND control, ToolbarState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_ADDBITMAP: return AddBitmap(state, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONS: return AddButtons(control, state, wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_GETBUTTON: return GetButton(state, wParam, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(state.buttons.size());
    case TB_COMMANDTOINDEX: return IndexOf(state, wParam);
    case TB_GETBUTTONINFO: return GetInfo(state, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
    case TB_SETBUTTONINFO: return SetInfo(control, state, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    case TB_SETSTATE: return SetState(control, state, wParam, static_cast<BYTE>(Low(lParam)));
    case TB_GETSTATE: {
        const int index = IndexOf(state, wParam);
        // An unknown command gives -1, which cannot be confused with a state byte.
        return index < 0 ? -1 : state.buttons[static_cast<std::size_t>(index)].state;
    }
    case TB_ENABLEBUTTON: return ChangeState(control, state, wParam, TBSTATE_ENABLED, Low(lParam) != 0);
    case TB_CHECKBUTTON: return ChangeState(control, state, wParam, TBSTATE_CHECKED, Low(lParam) != 0);
    case TB_PRESSBUTTON: return ChangeState(control, state, wParam, TBSTATE_PRESSED, Low(lParam) != 0);
    case TB_ISBUTTONENABLED: return HasState(state, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return HasState(state, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return HasState(state, wParam, TBSTATE_PRESSED);
    case TB_GETITEMRECT:
        if (!lParam || wParam >= state.buttons.size())
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = state.buttons[wParam].place;
        return TRUE;
    // TB_HITTEST answers with the button's index, or -1 for a separator, an empty spot or a
    // missing point.
    case TB_HITTEST: return lParam ? HitTest(state, *reinterpret_cast<const POINT*>(lParam)) : -1;
    case WM_LBUTTONDOWN: Hold(control, state, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: Follow(control, state, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: Release(control, state, PointOf(lParam)); return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture: the press is dropped and the parent hears nothing.
        if (state.held >= 0) {
            state.held = -1;
            InvalidateRect(control, nullptr, FALSE);
        }
        return 0;
    case WM_SIZE: Layout(control, state); return 0;
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_PAINT: Paint(control, state); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

LRESULT ToolbarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: Attach<ToolbarState>(control); return TRUE;
    case WM_NCDESTROY: Detach<ToolbarState>(control); return 0;
    default:
        // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state;
        // these go to the default procedure.
        if (ToolbarState* state = StateOf<ToolbarState>(control))
            return Message(control, *state, message, wParam, lParam);
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace controls
