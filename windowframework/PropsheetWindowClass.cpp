/*
 * Runs a property sheet over a list of page objects. Open prepares each page, collects their
 * structures in one array and starts the modal sheet. Once the sheet is initialized, its callback
 * leads to HandleMessage, which ties the pages to the sheet's window.
 */
#include "windowframework/PropsheetWindowClass.h"

#include <algorithm>
#include <memory>
#include <new>

#include "windowframework/SharedProcedures.h"

namespace {

PropsheetPageWindowClass* PageOf(void* item)
{
    return static_cast<PropsheetPageWindowClass*>(item);
}

} // namespace

PropsheetWindowClass::PropsheetWindowClass(LPCWSTR caption) : DefaultWindowClass(caption, ByCaption) {}

PropsheetWindowClass::~PropsheetWindowClass()
{
    pages.Clear();
}

LRESULT PropsheetWindowClass::HandleMessage(HWND, UINT message, WPARAM, LPARAM)
{
    // PSCB_INITIALIZED has the same value as WM_CREATE, 1, so UnboundMayClaim admits it as well.
    if (message != PSCB_INITIALIZED)
        return 0;
    AttachPages();
    return 1;
}

std::int32_t PropsheetWindowClass::Open(HWND parent)
{
    const std::uint32_t count = pages.Count();
    std::unique_ptr<PROPSHEETPAGEW[]> sheetPages(new (std::nothrow) PROPSHEETPAGEW[count]);
    if (!sheetPages)
        return 0;
    std::uint32_t at = 0;
    for (void* item = pages.First(); item && at < count; item = pages.Next(), ++at) {
        // Called for its effect only: it stores the instance, which FillPageTemplate copies next,
        // and clears the expected parent. The result is false because a page's Open returns 0.
        PageOf(item)->Create(instance, nullptr);
        PageOf(item)->FillPageTemplate(&sheetPages[at]);
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(PROPSHEETHEADERW);
    // Without PSH_USECALLBACK the callback would not run and the pages would stay unattached;
    // PSH_PROPSHEETPAGE makes the sheet read ppsp as an array.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
    header.hwndParent = parent;
    header.hInstance = instance;
    header.pszCaption = caption;
    header.nPages = at;
    header.nStartPage = static_cast<UINT>(startPage);
    header.ppsp = sheetPages.get();
    header.pfnCallback = SharedPropSheetCallback;
    // A sheet that could not be made is no success.
    return static_cast<std::int32_t>(std::max<INT_PTR>(PropertySheetW(&header), 0));
}

std::int32_t PropsheetWindowClass::AddPage(PropsheetPageWindowClass* page)
{
    if (page)
        pages.AddTail(page, 0);
    return 0;
}

std::int32_t PropsheetWindowClass::AttachPages()
{
    for (void* item = pages.First(); item; item = pages.Next())
        PageOf(item)->Create(instance, Window());
    return 0;
}

std::int32_t PropsheetWindowClass::DeletePages()
{
    // Deletes the page objects while the list still holds their entries, which are cleared
    // afterwards so that no dangling pointers remain.
    for (void* item = pages.First(); item; item = pages.Next())
        delete PageOf(item);
    pages.Clear();
    return 0;
}
