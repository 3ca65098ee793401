/*
 * Finds or creates GDI fonts, pens and brushes by description, so that equal descriptions share
 * one handle. The three lookups go through FindOrCreate, which calls the given creator only when
 * the map lacks the key. The maps own the handles: callers must not delete them, and after Clear
 * or the destructor the handles are no longer valid.
 */
#include "shell/GdiObjectMaps.h"

namespace {

template <typename Map, typename Create>
auto FindOrCreate(Map& map, const typename Map::key_type& key, Create create)
{
    if (auto found = map.find(key); found != map.end())
        return found->second;
    const auto handle = create(key.Raw());
    map.emplace(key, handle);
    return handle;
}

template <typename Map>
void DeleteAll(Map& map)
{
    // Stock objects among them ignore the deletion.
    for (auto& entry : map)
        DeleteObject(entry.second);
    map.clear();
}

} // namespace

GdiObjectMaps::~GdiObjectMaps() { Clear(); }

HFONT GdiObjectMaps::FindOrCreateFont(const FontStore& key)
{
    return FindOrCreate(fonts, key, [](const LOGFONTW& font) { return CreateFontIndirectW(&font); });
}

HPEN GdiObjectMaps::FindOrCreatePen(const PenStore& key)
{
    return FindOrCreate(pens, key, [](const LOGPEN& pen) { return CreatePenIndirect(&pen); });
}

HBRUSH GdiObjectMaps::FindOrCreateBrush(const BrushStore& key)
{
    return FindOrCreate(brushes, key, [](const LOGBRUSH& brush) {
        // Both returns must have the type HBRUSH, because the lambda's return type is deduced;
        // hence the cast of the stock object.
        if (brush.lbStyle == BS_SOLID)
            return CreateSolidBrush(brush.lbColor);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    });
}

void GdiObjectMaps::Clear()
{
    DeleteAll(fonts);
    DeleteAll(pens);
    DeleteAll(brushes);
}
