/*
 * Filters the store's area list by page, keeping its order; the vector holds plain pointers and
 * owns no area.
 */
#include "dialogs/PageAreas.h"

#include "document/ObjectHolder.h"
#include "objects/AreaContainer.h"

std::vector<AREA_CONTAINER*> ListPageAreas(OBJECT_HOLDER& store, PageMatch match)
{
    LLIST areas;
    store.ListAreas(areas);
    const std::int32_t current = store.GetCurrentPage();
    std::vector<AREA_CONTAINER*> out;
    for (void* item = areas.First(); item; item = areas.Next()) {
        auto* area = static_cast<AREA_CONTAINER*>(item);
        const std::int32_t page = area->GetPage();
        // With page 2 current, an area on page 0 passes only under CurrentOrEveryPage.
        if (page == current || (match == PageMatch::CurrentOrEveryPage && page == EveryPage))
            out.push_back(area);
    }
    return out;
}
