// The areas a dialog offers or counts: those of the current page that are
// not poly-lines, in drawing order.
#pragma once

#include <vector>

class AREA_CONTAINER;
class OBJECT_HOLDER;

enum class PageMatch {
    CurrentPage,         // the page is the current one
    CurrentOrEveryPage,  // also an area shown on every page (page 0)
};

std::vector<AREA_CONTAINER*> ListPageAreas(OBJECT_HOLDER& store, PageMatch match);
