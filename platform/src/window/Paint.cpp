// Painting: update regions, WM_PAINT's contexts, the windows' own surfaces
// and composing them into the screen.
#include <algorithm>

#include <cairo.h>

#include "../gdi/GdiObjects.h"
#include "WindowState.h"
#include "WindowSurfaces.h"
#include "platform/gdi.h"

using namespace window;

namespace {

// Rectangles are half-open, so equal edges hold no pixel. Crossed edges count as empty too, which
// is how Intersect reports no overlap: {0,0,10,10} with {20,0,30,10} gives left 20 and right 10.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Gives the bounding box, which can cover pixels in neither rectangle: {0,0,10,10} and
// {50,50,60,60} give {0,0,60,60}.
RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT Client(const Window& window) { return ClientRect(window); }

std::unique_ptr<gdi::Bitmap> WhiteBitmap(int width, int height)
{
    // Negative sizes become 0, so a window without a client area gets an empty bitmap.
    auto bitmap = std::make_unique<gdi::Bitmap>(std::max(width, 0), std::max(height, 0));
    gdi::DeviceContext dc;
    dc.bitmap = bitmap.get();
    gdi::Canvas canvas(dc);
    canvas.Fill(RECT{0, 0, bitmap->width, bitmap->height}, gdi::ToPixel(RGB(255, 255, 255)));
    return bitmap;
}

// Copies a bitmap's pixels to (x, y) of another, clipped to it.
void Copy(gdi::Bitmap& target, int x, int y, gdi::Bitmap& source)
{
    // The rows are read directly from memory below, so drawing that cairo still holds back has to
    // be written out first.
    cairo_surface_flush(source.surface);
    gdi::DeviceContext dc;
    dc.bitmap = &target;
    gdi::Canvas canvas(dc);
    // Clipping is done in target coordinates and then shifted back into the source. With x = -5
    // and a source 20 wide, left is 0 and right at most 15, so each row starts at source column 5.
    const int left = std::max(x, static_cast<int>(canvas.bounds.left));
    const int right = std::min(x + source.width, static_cast<int>(canvas.bounds.right));
    const int top = std::max(y, static_cast<int>(canvas.bounds.top));
    const int bottom = std::min(y + source.height, static_cast<int>(canvas.bounds.bottom));
    for (int row = top; row < bottom; ++row)
        std::copy(source.Row(row - y) + (left - x), source.Row(row - y) + (right - x), target.Row(row) + left);
}

// Creates the surface on first use, so a window nobody has drawn in has none and Compose skips it.
// The reference holds until ResizeSurface replaces the surface or DropSurface frees it. An
// existing surface is returned without checking its size.
gdi::Bitmap& Surface(Window& window)
{
    if (!window.surface) {
        const RECT client = ClientRect(window);
        window.surface = WhiteBitmap(client.right, client.bottom);
        window.surface->stock = true; // DeleteObject leaves it alone
        gdi::Register(window.surface.get());
    }
    return *window.surface;
}

// The window and its visible children, back to front, at (x, y); its
// scroll bars over them.
void Compose(const WindowManager& manager, Window& window, gdi::Bitmap& target, int x, int y)
{
    if (window.surface)
        Copy(target, x, y, *window.surface);
    // The children list runs front to back, so walking it in reverse lets nearer children
    // overwrite farther ones. A child's place is relative to its parent, hence the added offset. A
    // hidden child takes its whole subtree with it, since the recursion never enters it.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it)
        if (Window* child = manager.Find(*it); child && (child->style & WS_VISIBLE))
            Compose(manager, *child, target, x + child->place.left, y + child->place.top);
    PaintScrollBars(window, target, x, y);
}

} // namespace

namespace window {

// Contexts go before the surface because they point at its bitmap. A handle that FindDc no longer
// knows is skipped.
void DropSurface(Window& window)
{
    for (HDC handle : window.contexts)
        if (gdi::DeviceContext* dc = gdi::FindDc(handle))
            gdi::DestroyDc(dc);
    window.contexts.clear();
    if (window.surface) {
        NoteScreenChange(WindowManager::Instance());
        gdi::Unregister(window.surface.get());
        window.surface.reset();
    }
}

// Does nothing for a window without a surface, as Surface creates it later at the size then
// current. Otherwise the overlapping top-left part is kept: going from 100x100 to 150x80 keeps
// 100x80 pixels and leaves the new columns white.
void ResizeSurface(Window& window)
{
    const RECT client = ClientRect(window);
    if (!window.surface || (window.surface->width == client.right && window.surface->height == client.bottom))
        return;
    // Moving the pointer out leaves window.surface null, which is what makes Surface allocate a
    // new bitmap.
    std::unique_ptr<gdi::Bitmap> old = std::move(window.surface);
    gdi::Bitmap& surface = Surface(window);
    Copy(surface, 0, 0, *old);
    // Contexts already handed out stay valid across a resize: each is pointed at the new bitmap,
    // and its selection count moves along. This must happen before the old bitmap is destroyed on
    // return.
    for (HDC handle : window.contexts)
        if (gdi::DeviceContext* dc = gdi::FindDc(handle)) {
            --old->selections;
            dc->bitmap = &surface;
            ++surface.selections;
        }
    gdi::Unregister(old.get());
}

HDC WindowDc(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    if (!window || handle == manager.desktop)
        return nullptr;
    auto dc = std::make_unique<gdi::DeviceContext>();
    dc->kind = gdi::DcKind::Window;
    ResizeSurface(*window); // the style may have changed the client area
    dc->bitmap = &Surface(*window);
    dc->dpi = GetScreenDpi();
    dc->window = handle;
    const HDC result = gdi::RegisterDc(std::move(dc));
    // ResizeSurface and DropSurface reach open contexts through this list, and ReleaseWindowDc
    // accepts only handles found in it.
    window->contexts.push_back(result);
    return result;
}

bool ReleaseWindowDc(HWND handle, HDC dc)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    if (!window)
        return false;
    auto it = std::find(window->contexts.begin(), window->contexts.end(), dc);
    if (it == window->contexts.end())
        return false;
    window->contexts.erase(it);
    if (gdi::DeviceContext* context = gdi::FindDc(dc))
        gdi::DestroyDc(context);
    // Drawing through the context went to the window's surface, so the screen may need composing
    // again.
    NoteScreenChange(manager);
    return true;
}

} // namespace window

// A null rect means the whole client area, and a null handle means each living window except the
// desktop. A rectangle that misses the client area changes nothing but still returns TRUE.
BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const auto invalidate = [&](Window& window) {
        const RECT area = rect ? Intersect(*rect, Client(window)) : Client(window);
        if (Empty(area))
            return;
        window.update = window.update ? Union(*window.update, area) : area;
        // Once a caller has asked for erasing, a later call without it does not take that back.
        window.erase = window.erase || erase;
        UpdatePaintState(manager, window);
    };
    if (!handle) {
        for (auto& [id, window] : manager.windows)
            if (window->alive && ToHandle(id) != manager.desktop)
                invalidate(*window);
        return TRUE;
    }
    Window* window = manager.Find(handle);
    if (!window)
        return FALSE;
    invalidate(*window);
    return TRUE;
}

// The update area is a single rectangle, so a part is removed only if a rectangle remains. From
// {0,0,100,100}, validating {0,0,100,30} leaves {0,30,100,100}, while validating {40,40,60,60}
// changes nothing.
BOOL ValidateRect(HWND handle, const RECT* rect)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    if (!window)
        return FALSE;
    if (!window->update)
        return TRUE;
    RECT& update = *window->update;
    if (!rect || (rect->left <= update.left && rect->right >= update.right && rect->top <= update.top &&
                  rect->bottom >= update.bottom)) {
        window->update.reset();
    } else if (rect->left <= update.left && rect->right >= update.right) {
        // A band across the whole width: what is left above or below it.
        if (rect->top <= update.top)
            update.top = std::max(update.top, rect->bottom);
        else if (rect->bottom >= update.bottom)
            update.bottom = std::min(update.bottom, rect->top);
    } else if (rect->top <= update.top && rect->bottom >= update.bottom) {
        // A column over the full height trims the left or right side. The max and min keep the
        // edge where it is if the column lies wholly outside: with left at 20, a column from 0 to
        // 10 leaves it at 20.
        if (rect->left <= update.left)
            update.left = std::max(update.left, rect->right);
        else if (rect->right >= update.right)
            update.right = std::min(update.right, rect->left);
    }
    // InvalidateWhole can store an empty rectangle for a window without a client area; it is
    // dropped here.
    if (window->update && Empty(*window->update))
        window->update.reset();
    if (!window->update)
        window->erase = false;
    UpdatePaintState(manager, *window);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->update.value_or(RECT{0, 0, 0, 0});
    return window->update ? TRUE : FALSE;
}

// Returns TRUE without sending anything when there is nothing to paint or the window is not
// visible. The inner block releases the lock, so the WM_PAINT handler does not run under it.
BOOL UpdateWindow(HWND handle)
{
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        const Window* window = manager.Find(handle);
        if (!window)
            return FALSE;
        if (!window->update || !manager.Visible(*window))
            return TRUE;
    }
    SendMessageW(handle, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        Window* window = manager.Find(handle);
        if (!window)
            return nullptr;
        paint->rcPaint = window->update.value_or(RECT{0, 0, 0, 0});
        paint->fErase = window->erase ? TRUE : FALSE;
        // Cleared before any painting, so an invalidation made by the erase or paint handler
        // starts a new update area instead of being lost.
        window->update.reset();
        window->erase = false;
        UpdatePaintState(manager, *window);
    }
    paint->hdc = GetDC(handle);
    if (!paint->hdc)
        return nullptr;
    IntersectClipRect(paint->hdc, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right, paint->rcPaint.bottom);
    // fErase stays TRUE if the handler returns 0, which tells the painter that the background is
    // still to be erased.
    if (paint->fErase && SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0))
        paint->fErase = FALSE;
    return paint->hdc;
}

// Only gives the context back; BeginPaint has already cleared the update area.
BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc)
        return FALSE;
    return ReleaseDC(handle, paint->hdc) ? TRUE : FALSE;
}

void ComposeScreen()
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    gdi::Bitmap& screen = *gdi::ScreenBitmap();
    std::unique_ptr<gdi::Bitmap> white = WhiteBitmap(screen.width, screen.height);
    Copy(screen, 0, 0, *white);
    // The desktop hides the windows behind it.
    const auto front = std::find(manager.topLevel.begin(), manager.topLevel.end(), manager.desktop);
    // The list runs front to back, so this starts just in front of the desktop and ends at the
    // frontmost window. With [A, B, desktop, C], B is drawn, then A, and C not at all.
    for (auto it = std::make_reverse_iterator(front); it != manager.topLevel.rend(); ++it)
        if (Window* window = manager.Find(*it); window && (window->style & WS_VISIBLE))
            Compose(manager, *window, screen, window->place.left, window->place.top);
}

HBITMAP CaptureWindow(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    if (!window)
        return nullptr;
    std::unique_ptr<gdi::Bitmap> image = WhiteBitmap(window->Width(), window->Height());
    // Compose does not test the window's own WS_VISIBLE, so a hidden or covered window can be
    // captured as well.
    Compose(manager, *window, *image, 0, 0);
    gdi::Bitmap* raw = image.release();
    gdi::Register(raw);
    return reinterpret_cast<HBITMAP>(gdi::Handle(raw));
}
