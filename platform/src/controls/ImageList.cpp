// Image lists: images of one size kept as 32-bit pixels, each pixel marked
// transparent or not when the list has a mask, drawn onto any context.
#include "ImageList.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/resources.h"
#include "platform/src/gdi/GdiObjects.h"

namespace controls {

namespace {

// Keeps the image lists in one process-wide registry behind one lock and hands out counter values
// as handles. To add an image, the bitmap is first copied into a Pixels, before the lock is taken;
// CopyImage then fills one slot and settles transparency pixel by pixel from a MaskRule. Drawing
// reads the same two arrays, skips the clear pixels and blends the others when asked. A registered
// List is used only under the lock, so the pointer that Find returns must not outlive it.
constexpr int MaxSide = 4096;
// What ILD_FOCUS and ILD_SELECTED blend with: the controls' selection colour.
constexpr std::uint32_t Highlight = gdi::ToPixel(RGB(0, 0, 0));
// Read also uses it to cut pixels to their 24 colour bits, so that the top byte never spoils a
// comparison of colours.
constexpr std::uint32_t White = 0xFFFFFF;

// The two arrays run in step: with a mask both hold Count() * Area() entries, without one clear
// stays empty. Whatever resizes one must resize the other, or DrawImage would read the wrong
// flags.
struct List {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    // The images one after another, cx * cy pixels each, top row first.
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> clear; // 1 where transparent; with a mask only

    std::size_t Area() const { return static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy); }
    // Derived, so it cannot disagree with the pixels: 768 pixels of 16 x 16 images are 768 / 256 =
    // 3. MakeList refuses a side of 0, which keeps the division valid.
    int Count() const { return static_cast<int>(pixels.size() / Area()); }
};

// Owns each list until ImageList_Destroy takes it out. Handles are keys and not addresses, so a
// stale one is looked up and not found rather than dereferenced.
struct Registry {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::unique_ptr<List>> lists;
    std::uintptr_t next = 0x10000;
};

Registry& Lists()
{
    static Registry* registry = new Registry; // outlives every static destructor
    return *registry;
}

// The list behind a handle; the caller holds the registry's lock.
List* Find(Registry& registry, HIMAGELIST handle)
{
    const auto found = registry.lists.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == registry.lists.end() ? nullptr : found->second.get();
}

// Null for a size of 0 or less, or beyond any screen.
std::unique_ptr<List> MakeList(int cx, int cy, bool masked)
{
    if (cx <= 0 || cy <= 0 || cx > MaxSide || cy > MaxSide)
        return nullptr;
    auto list = std::make_unique<List>();
    list->cx = cx;
    list->cy = cy;
    list->masked = masked;
    return list;
}

// Takes ownership, and turns a null from MakeList into a null handle so that ImageList_Create
// needs no check of its own.
HIMAGELIST Insert(std::unique_ptr<List> list)
{
    if (!list)
        return nullptr;
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    const std::uintptr_t value = registry.next;
    // The counter only moves on, so a destroyed list's handle does not come to mean the next list
    // created.
    registry.next += 4;
    registry.lists.emplace(value, std::move(list));
    return reinterpret_cast<HIMAGELIST>(value);
}

// A bitmap's pixels, top row first; no pixels for no bitmap.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;

    std::uint32_t At(int x, int y) const
    {
        return data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Takes a private copy, so the bitmap may be deleted once this returns, as ImageList_LoadImageW
// does. An unknown handle gives a width of 0, which Append and ImageList_Replace refuse.
Pixels Read(HBITMAP handle)
{
    gdi::Bitmap* bitmap = gdi::FindAs<gdi::Bitmap>(reinterpret_cast<HGDIOBJ>(handle), OBJ_BITMAP);
    if (!bitmap)
        return {};
    gdi::DeviceContext reader;
    reader.bitmap = bitmap;
    // Nothing is drawn through this canvas; it must exist before the first Row is read below.
    const gdi::Canvas canvas(reader); // brings a DIB section's own bits in first
    Pixels pixels{bitmap->width, bitmap->height, {}};
    pixels.data.reserve(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint32_t* row = bitmap->Row(y);
        for (int x = 0; x < pixels.width; ++x)
            pixels.data.push_back(row[x] & White);
    }
    return pixels;
}

// Which pixels of a source are transparent: white ones of a mask bitmap, or
// those of one colour.
struct MaskRule {
    // Borrowed: the caller's Pixels must live until the copying is done. If both fields are set,
    // the colour decides.
    const Pixels* mask = nullptr;
    std::optional<std::uint32_t> colour;
};

// Copies image number `source` of the bitmap into slot `slot` of the list.
void CopyImage(List& list, int slot, const Pixels& image, int source, const MaskRule& rule)
{
    // The slot must already exist in the arrays: Append resizes them first, ImageList_Replace
    // checks the index.
    const std::size_t base = static_cast<std::size_t>(slot) * list.Area();
    for (int y = 0; y < list.cy; ++y) {
        for (int x = 0; x < list.cx; ++x) {
            // Images lie side by side: with cx 16, column 2 of image 3 is 3 * 16 + 2 = 50. Only y
            // is checked against the bitmap, because the callers have made sure that its width
            // holds the whole image.
            const int sx = source * list.cx + x;
            const std::size_t at = base + static_cast<std::size_t>(y) * static_cast<std::size_t>(list.cx) +
                                   static_cast<std::size_t>(x);
            const bool inside = y < image.height;
            const std::uint32_t pixel = inside ? image.At(sx, y) : 0;
            list.pixels[at] = pixel;
            if (!list.masked)
                continue;
            // Rows below a short bitmap become transparent, with pixel value 0. A pixel that the
            // mask bitmap does not reach stays opaque.
            bool clear = !inside;
            if (inside && rule.mask && rule.mask->Holds(sx, y))
                clear = rule.mask->At(sx, y) == White;
            if (inside && rule.colour)
                clear = pixel == *rule.colour;
            list.clear[at] = clear ? 1 : 0;
        }
    }
}

// Appends every whole image of the bitmap; the index of the first, or -1.
int Append(List& list, const Pixels& image, const MaskRule& rule)
{
    // A bitmap 50 wide with cx 16 gives 3 images, and its last 2 columns are dropped.
    const int count = image.width / list.cx;
    if (count <= 0)
        return -1;
    const int first = list.Count();
    const std::size_t size = static_cast<std::size_t>(first + count) * list.Area();
    list.pixels.resize(size);
    if (list.masked)
        list.clear.resize(size);
    for (int i = 0; i < count; ++i)
        CopyImage(list, first + i, image, i, rule);
    return first;
}

int AddWith(HIMAGELIST handle, HBITMAP bitmap, const MaskRule& rule)
{
    const Pixels image = Read(bitmap);
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    List* list = Find(registry, handle);
    return list ? Append(*list, image, rule) : -1;
}

// Weighs each 8-bit channel in quarters and rounds down: 200 against 0 gives 200 * 3 / 4 = 150 for
// one quarter and 100 for two.
std::uint32_t Blend(std::uint32_t pixel, int highlightQuarters)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t own = (pixel >> shift) & 0xFF, other = (Highlight >> shift) & 0xFF;
        const std::uint32_t mixed = (own * static_cast<std::uint32_t>(4 - highlightQuarters) +
                                     other * static_cast<std::uint32_t>(highlightQuarters)) / 4;
        result |= mixed << shift;
    }
    return result;
}

} // namespace

// Holds the lock until the last pixel is drawn, so that no other thread can shrink or free the
// list meanwhile.
BOOL DrawImage(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, UINT style, int scale)
{
    gdi::DeviceContext* dc = gdi::FindDc(dcHandle);
    if (!dc || scale < 1)
        return FALSE;
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    const List* list = Find(registry, handle);
    if (!list || index < 0 || index >= list->Count())
        return FALSE;
    // ILD_BLEND50 wins when both blend bits are set.
    const int quarters = (style & ILD_BLEND50) ? 2 : (style & ILD_BLEND25) ? 1 : 0;
    const gdi::Canvas canvas(*dc);
    const std::size_t base = static_cast<std::size_t>(index) * list->Area();
    for (int row = 0; row < list->cy; ++row) {
        for (int column = 0; column < list->cx; ++column) {
            const std::size_t at = base + static_cast<std::size_t>(row) * static_cast<std::size_t>(list->cx) +
                                   static_cast<std::size_t>(column);
            if (list->masked && list->clear[at])
                continue;
            const std::uint32_t pixel = quarters ? Blend(list->pixels[at], quarters) : list->pixels[at];
            // With x 10 and scale 2, column 3 covers 16 up to but not including 18.
            const int left = x + column * scale, top = y + row * scale;
            for (int dy = 0; dy < scale; ++dy)
                canvas.Span(left, left + scale, top + dy, pixel);
        }
    }
    return TRUE;
}

} // namespace controls

using namespace controls;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    return Insert(MakeList(cx, cy, (flags & ILC_MASK) != 0));
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    // Declared before the guard, so it is destroyed after the guard has unlocked.
    std::unique_ptr<List> gone; // freed outside the lock
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    const auto found = registry.lists.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == registry.lists.end())
        return FALSE;
    gone = std::move(found->second);
    registry.lists.erase(found);
    return TRUE;
}

// With no mask bitmap the rule is empty, and each pixel the image covers is opaque.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    const Pixels maskPixels = Read(mask);
    return AddWith(list, image, MaskRule{mask ? &maskPixels : nullptr, std::nullopt});
}

// In a list without a mask the colour has no effect: CopyImage moves on before it looks at the
// rule.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour)
{
    return AddWith(list, image, MaskRule{nullptr, gdi::ToPixel(maskColour)});
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask)
{
    const Pixels pixels = Read(image);
    const Pixels maskPixels = Read(mask);
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    List* list = Find(registry, handle);
    // The width check keeps CopyImage inside the bitmap's rows; columns beyond the first cx are
    // ignored.
    if (!list || index < 0 || index >= list->Count() || pixels.width < list->cx)
        return FALSE;
    CopyImage(*list, index, pixels, 0, MaskRule{mask ? &maskPixels : nullptr, std::nullopt});
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    List* list = Find(registry, handle);
    if (!list || index < -1 || index >= list->Count())
        return FALSE;
    // Empties the list but keeps its size, mask setting and handle, so images can be added again.
    if (index == -1) {
        list->pixels.clear();
        list->clear.clear();
        return TRUE;
    }
    // Later images move down one index: removing 1 of four turns 2 and 3 into 1 and 2.
    const auto from = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(index) * list->Area());
    const auto to = from + static_cast<std::ptrdiff_t>(list->Area());
    list->pixels.erase(list->pixels.begin() + from, list->pixels.begin() + to);
    if (list->masked)
        list->clear.erase(list->clear.begin() + from, list->clear.begin() + to);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    const List* list = Find(registry, handle);
    return list ? list->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    Registry& registry = Lists();
    std::lock_guard guard(registry.lock);
    const List* list = Find(registry, handle);
    if (!list)
        return FALSE;
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return DrawImage(list, index, dc, x, y, style, 1);
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int, COLORREF maskColour, UINT type, UINT)
{
    if (type != IMAGE_BITMAP)
        return nullptr;
    HBITMAP bitmap = LoadBitmapW(instance, name);
    const Pixels pixels = Read(bitmap);
    DeleteObject(bitmap);
    // The images are as tall as the bitmap. A bitmap that failed to load has height 0, so MakeList
    // returns null.
    std::unique_ptr<List> list = MakeList(cx, pixels.height, maskColour != CLR_NONE);
    if (!list || pixels.width < cx)
        return nullptr;
    MaskRule rule;
    // Pixel (0, 0) exists here, since the checks above leave both sides at 1 or more.
    if (maskColour != CLR_NONE)
        rule.colour = maskColour == CLR_DEFAULT ? pixels.At(0, 0) : gdi::ToPixel(maskColour);
    // Needs no lock, as no handle leads to this list until Insert.
    Append(*list, pixels, rule);
    return Insert(std::move(list));
}
