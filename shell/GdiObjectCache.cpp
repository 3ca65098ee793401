/*
 * Selects fonts, pens and brushes by description, skipping a selection that would repeat the last
 * one. Each kind keeps the object first displaced, and restoring puts it back and clears it.
 */
#include "shell/GdiObjectCache.h"

namespace {

template <typename Handle, typename Key, typename Structure, typename Find>
void SelectOnChange(HDC dc, Handle& initial, Key& last, const Structure& description, Find find)
{
    if (!dc)
        return;
    // Selects without comparing, since last may stem from an earlier context. For pens A, A, B the
    // first call saves the original, the second does nothing and the third leaves the saved one
    // alone.
    if (!initial) {
        last = description;
        initial = reinterpret_cast<Handle>(SelectObject(dc, find(last)));
        return;
    }
    if (last.IsNotEqualRaw(&description)) {
        last = description;
        SelectObject(dc, find(last));
    }
}

template <typename Handle>
void Restore(HDC dc, Handle& initial)
{
    if (initial) {
        SelectObject(dc, initial);
        // Null sends the next selection down the unconditional path.
        initial = nullptr;
    }
}

} // namespace

void GdiObjectCache::SelectFont(const LOGFONTW& font)
{
    SelectOnChange(dc, initialFont, lastFont, font, [this](const FontStore& key) { return maps->FindOrCreateFont(key); });
}

void GdiObjectCache::SelectPen(const LOGPEN& pen)
{
    SelectOnChange(dc, initialPen, lastPen, pen, [this](const PenStore& key) { return maps->FindOrCreatePen(key); });
}

void GdiObjectCache::SelectBrush(const LOGBRUSH& brush)
{
    SelectOnChange(dc, initialBrush, lastBrush, brush,
                   [this](const BrushStore& key) { return maps->FindOrCreateBrush(key); });
}

void GdiObjectCache::RestoreInitialObjects()
{
    if (!dc)
        return;
    Restore(dc, initialFont);
    Restore(dc, initialPen);
    Restore(dc, initialBrush);
}
