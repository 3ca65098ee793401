// Creating, selecting, reading and deleting GDI objects and device contexts.
#include <algorithm>
#include <cstring>
#include <utility>

#include "FontFace.h"
#include "GdiObjects.h"
#include "../window/WindowSurfaces.h"

using namespace gdi;

namespace {

// The registry gets the object as a bare pointer, and from then on DeleteObject is what frees it.
// The handle is that pointer converted to its GdiObject base, the form Find expects back.
template <typename T>
HGDIOBJ Create(std::unique_ptr<T> object)
{
    T* raw = object.release();
    Register(raw);
    return Handle(raw);
}

// With no buffer it answers how many bytes the whole description takes, so a caller can ask first
// and allocate after. With one it copies at most size bytes and returns the number copied: a size
// of 4 gives the first four bytes.
template <typename T>
int CopyOut(const T& value, int size, void* out)
{
    if (!out)
        return static_cast<int>(sizeof(T));
    // The comparison is made in int, so a negative size stays negative and ends in the return of 0
    // below; as an unsigned value it would pass for a huge buffer.
    const int bytes = std::min(size, static_cast<int>(sizeof(T)));
    if (bytes <= 0)
        return 0;
    std::memcpy(out, &value, static_cast<std::size_t>(bytes));
    return bytes;
}

// Swaps the selected object of one kind; the counts keep selected objects
// from being deleted.
template <typename T>
GdiObject* Swap(T*& slot, T* object)
{
    // The slot must already hold an object, since its count is lowered without a check. Selecting
    // the object that is already there lowers and raises the same count, which ends unchanged.
    T* previous = slot;
    --previous->selections;
    ++object->selections;
    slot = object;
    return previous;
}

// At this limit a 32-bit image takes 16384 * 16384 * 4 = 1073741824 bytes, which still fits a
// signed 32-bit int.
constexpr int MaxBitmapSide = 16384;

} // namespace

// Tries each kind in turn, a null from one lookup leading on to the next. Both font numbers give
// the same font, and a number that no branch takes gives null.
HGDIOBJ GetStockObject(int object)
{
    if (Pen* pen = StockPen(object))
        return Handle(pen);
    if (Brush* brush = StockBrush(object))
        return Handle(brush);
    if (object == SYSTEM_FONT || object == DEFAULT_GUI_FONT)
        return Handle(StockFont());
    return nullptr;
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    return reinterpret_cast<HPEN>(Create(std::make_unique<Pen>(*pen)));
}

// Only the x part of the width is used. A width of 0 is stored as given, so GetObjectW reports 0,
// while Pen::Width draws it as 1.
HPEN CreatePen(int style, int width, COLORREF colour)
{
    const LOGPEN pen{static_cast<UINT>(style), {width, 0}, colour};
    return CreatePenIndirect(&pen);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    return reinterpret_cast<HBRUSH>(Create(std::make_unique<Brush>(*brush)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font)
        return nullptr;
    return reinterpret_cast<HFONT>(Create(std::make_unique<Font>(*font)));
}

// Ordered is applied before the rectangle is stored, so the corners need not come in left-top,
// right-bottom order.
HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return reinterpret_cast<HRGN>(Create(std::make_unique<Region>(Ordered(left, top, right, bottom))));
}

BOOL DeleteObject(GdiObjectHandle handle)
{
    GdiObject* object = Find(handle.get());
    if (!object)
        return FALSE;
    // Stock objects are shared, so deleting one reports success and leaves it alive.
    if (object->stock)
        return TRUE;
    // A device context still points at the object. The caller has to select something else there
    // first and then delete again.
    if (object->selections > 0)
        return FALSE;
    // The handle leaves the registry before the memory goes, so a lookup cannot return a freed
    // object.
    Unregister(object);
    delete object;
    return TRUE;
}

// The kind decides which description is copied; regions, having none here, give 0. CopyOut handles
// the buffer size and the null buffer.
int GetObjectW(GdiObjectHandle handle, int size, void* out)
{
    GdiObject* object = Find(handle.get());
    if (!object)
        return 0;
    switch (object->kind) {
    case OBJ_PEN: return CopyOut(static_cast<Pen*>(object)->logPen, size, out);
    case OBJ_BRUSH: return CopyOut(static_cast<Brush*>(object)->logBrush, size, out);
    case OBJ_FONT: return CopyOut(static_cast<Font*>(object)->logFont, size, out);
    case OBJ_BITMAP: {
        auto* bitmap = static_cast<Bitmap*>(object);
        BITMAP description{};
        description.bmWidth = bitmap->width;
        description.bmHeight = bitmap->height;
        description.bmPlanes = 1;
        // A bitmap without section bits is described by its surface, four bytes a pixel and a null
        // bmBits. A section reports its own depth and stride and a pointer to its live bits, not
        // to a copy.
        if (bitmap->dibBits.empty()) {
            description.bmBitsPixel = 32;
            description.bmWidthBytes = bitmap->width * 4;
        } else {
            description.bmBitsPixel = static_cast<WORD>(bitmap->dibBitsPerPixel);
            description.bmWidthBytes = bitmap->DibStride();
            description.bmBits = bitmap->dibBits.data();
        }
        return CopyOut(description, size, out);
    }
    default: return 0;
    }
}

// Objects and device contexts are looked up separately, so a handle is tried as one and then as
// the other. Screen and window contexts both report OBJ_DC.
UINT GetObjectType(GdiObjectHandle handle)
{
    if (GdiObject* object = Find(handle.get()))
        return object->kind;
    if (DeviceContext* dc = FindDc(reinterpret_cast<HDC>(handle.get())))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

// A window supplies its own context. Without one, each call makes a new context on the shared
// screen bitmap, which ReleaseDC destroys.
HDC GetDC(HWND window)
{
    if (window)
        return ::window::WindowDc(window);
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Screen;
    dc->bitmap = ScreenBitmap();
    dc->dpi = ScreenDpi();
    return RegisterDc(std::move(dc));
}

// The window argument is ignored, as the context knows its own window. Memory contexts are refused
// with 0: they end through DeleteDC.
int ReleaseDC(HWND, HDC handle)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || dc->kind == DcKind::Memory)
        return 0;
    if (dc->kind == DcKind::Window)
        return ::window::ReleaseWindowDc(dc->window, handle) ? 1 : 0;
    DestroyDc(dc);
    return 1;
}

// A null handle means compatible with the screen, but a handle that is not live fails. The new
// context starts on the stock bitmap, so the slot that SelectObject swaps is not null.
HDC CreateCompatibleDC(HDC handle)
{
    const DeviceContext* reference = handle ? FindDc(handle) : nullptr;
    if (handle && !reference)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->bitmap = StockBitmap();
    dc->dpi = reference ? reference->dpi : ScreenDpi();
    return RegisterDc(std::move(dc));
}

BOOL DeleteDC(HDC handle)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    DestroyDc(dc);
    return TRUE;
}

// The reference context only has to be live; its depth plays no part. Zero sides are accepted
// here, unlike in CreateDIBSection.
HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height)
{
    if (!FindDc(handle) || width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide)
        return nullptr;
    return reinterpret_cast<HBITMAP>(Create(std::make_unique<Bitmap>(width, height)));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    // Cleared before the checks, so the caller sees null after each failure below.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int width = header.biWidth;
    // A negative height marks a top-down image: -320 gives 320 rows with dibBottomUp false.
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const int depth = header.biBitCount;
    if (width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide)
        return nullptr;
    if (depth != 16 && depth != 24 && depth != 32)
        return nullptr;
    bool is565 = false;
    // With BI_BITFIELDS three colour masks follow the header. Only layouts the section can hold
    // pass: 555 or 565 at 16 bits, 888 at 32. Plain BI_RGB at 16 bits leaves is565 false.
    if (header.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER), sizeof masks);
        const bool rgb555 = masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
        const bool rgb565 = masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
        const bool rgb888 = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
        if (!(depth == 16 && (rgb555 || rgb565)) && !(depth == 32 && rgb888))
            return nullptr;
        is565 = rgb565;
    } else if (header.biCompression != BI_RGB) {
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(width, height);
    bitmap->dibBitsPerPixel = depth;
    bitmap->dib565 = is565;
    bitmap->dibBottomUp = header.biHeight > 0;
    // DibStride works from the width and depth, so those are set before this line. The bits start
    // as zeros.
    bitmap->dibBits.assign(static_cast<std::size_t>(bitmap->DibStride()) * static_cast<std::size_t>(height), 0);
    // The caller draws through this pointer into the vector's own storage, so dibBits must not be
    // resized while the bitmap lives.
    if (bits)
        *bits = bitmap->dibBits.data();
    return reinterpret_cast<HBITMAP>(Create(std::move(bitmap)));
}

HGDIOBJ SelectObject(HDC handle, GdiObjectHandle objectHandle)
{
    DeviceContext* dc = FindDc(handle);
    GdiObject* object = Find(objectHandle.get());
    if (!dc || !object)
        return nullptr;
    switch (object->kind) {
    case OBJ_PEN: return Handle(Swap(dc->pen, static_cast<Pen*>(object)));
    case OBJ_BRUSH: return Handle(Swap(dc->brush, static_cast<Brush*>(object)));
    case OBJ_FONT: return Handle(Swap(dc->font, static_cast<Font*>(object)));
    case OBJ_BITMAP: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // Only memory contexts can change bitmap; screen and window contexts stay on their
        // surface.
        if (dc->kind != DcKind::Memory)
            return nullptr;
        // An ordinary bitmap belongs to one context at a time. The stock bitmap is exempt, because
        // new memory contexts start on it.
        if (bitmap->selectedInto && bitmap->selectedInto != dc && !bitmap->stock)
            return nullptr;
        // The old owner is cleared before the new one is set. In the other order, reselecting the
        // current bitmap would leave it without an owner.
        Bitmap* previous = dc->bitmap;
        if (previous->selectedInto == dc)
            previous->selectedInto = nullptr;
        Swap(dc->bitmap, bitmap);
        if (!bitmap->stock)
            bitmap->selectedInto = dc;
        return Handle(previous);
    }
    // A region is copied into the clip, not held, so its selection count does not change and it
    // can be deleted at once. The result is the region kind as a number, not a previous handle.
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(handle, reinterpret_cast<HRGN>(objectHandle.get()))));
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return nullptr;
    switch (kind) {
    case OBJ_PEN: return Handle(dc->pen);
    case OBJ_BRUSH: return Handle(dc->brush);
    case OBJ_FONT: return Handle(dc->font);
    case OBJ_BITMAP: return Handle(dc->bitmap);
    default: return nullptr;
    }
}

int GetDeviceCaps(HDC handle, int index)
{
    const DeviceContext* dc = FindDc(handle);
    if (!dc)
        return 0;
    // A resolution of 192 gives scale 2, so an upright screen reports 480 by 640 pixels and a
    // turned one 640 by 480.
    const int scale = dc->dpi / 96;
    const bool turned = ScreenLandscape();
    switch (index) {
    case HORZRES: return (turned ? 320 : 240) * scale;
    case VERTRES: return (turned ? 240 : 320) * scale;
    // The emulated screen is 2.5 by 3.33 inches.
    case HORZSIZE: return turned ? 85 : 64;
    case VERTSIZE: return turned ? 64 : 85;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->dpi;
    default: return 0;
    }
}

// Returns the previous mode. An unknown mode changes nothing and gives 0, which is neither of the
// two valid modes.
int SetBkMode(HDC handle, int mode)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->bkMode, mode);
}

int GetBkMode(HDC handle)
{
    const DeviceContext* dc = FindDc(handle);
    return dc ? dc->bkMode : 0;
}

COLORREF SetBkColor(HDC handle, COLORREF colour)
{
    DeviceContext* dc = FindDc(handle);
    // The top byte is dropped, so 0xFF112233 is stored as 0x112233 and a stored colour cannot be
    // mistaken for CLR_INVALID.
    return dc ? std::exchange(dc->bkColor, colour & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetBkColor(HDC handle)
{
    const DeviceContext* dc = FindDc(handle);
    return dc ? dc->bkColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC handle, COLORREF colour)
{
    DeviceContext* dc = FindDc(handle);
    return dc ? std::exchange(dc->textColor, colour & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetTextColor(HDC handle)
{
    const DeviceContext* dc = FindDc(handle);
    return dc ? dc->textColor : CLR_INVALID;
}

namespace {

// No clip at all means the whole bitmap and counts as a simple region; a clip with an empty
// rectangle means nothing can be drawn.
int RegionKind(const std::optional<RECT>& clip)
{
    if (!clip)
        return SIMPLEREGION;
    return clip->left < clip->right && clip->top < clip->bottom ? SIMPLEREGION : NULLREGION;
}

} // namespace

// Replaces the clip instead of narrowing it, and a null region removes it. An invalid region
// handle leaves the old clip in place.
int SelectClipRgn(HDC handle, HRGN regionHandle)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return ERROR;
    if (!regionHandle) {
        dc->clip.reset();
        return SIMPLEREGION;
    }
    const Region* region = FindAs<Region>(reinterpret_cast<HGDIOBJ>(regionHandle), OBJ_REGION);
    if (!region)
        return ERROR;
    dc->clip = region->rect;
    return RegionKind(dc->clip);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return ERROR;
    RECT rect = Ordered(left, top, right, bottom);
    // The clip can only shrink here: 0,0,100,100 cut with 50,50,200,80 leaves 50,50,100,80.
    // Rectangles that do not meet leave left >= right or top >= bottom, and further cuts keep it
    // empty.
    if (dc->clip) {
        rect.left = std::max(rect.left, dc->clip->left);
        rect.top = std::max(rect.top, dc->clip->top);
        rect.right = std::min(rect.right, dc->clip->right);
        rect.bottom = std::min(rect.bottom, dc->clip->bottom);
    }
    dc->clip = rect;
    return RegionKind(dc->clip);
}

int GetClipBox(HDC handle, RECT* out)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || !out)
        return ERROR;
    // The canvas cuts the clip to the bitmap, so the box covers pixels that exist even when the
    // stored clip reaches further.
    Canvas canvas(*dc);
    *out = canvas.Empty() ? RECT{0, 0, 0, 0} : canvas.bounds;
    return canvas.Empty() ? NULLREGION : SIMPLEREGION;
}
