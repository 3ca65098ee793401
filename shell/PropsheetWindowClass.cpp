/*
 * Collects the pages of a property sheet and connects them once the sheet's window exists.
 * HandleMessage waits for the initialized code and then runs AttachPages, so pages have to be
 * added before that. The list holds plain pointers: the destructor only empties it, and
 * DeletePages is what destroys the page objects.
 */
#include "shell/PropsheetWindowClass.h"

#include "shell/PropsheetMessages.h"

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
    if (message != PSCB_INITIALIZED)
        return 0;
    AttachPages();
    return 1;
}

std::int32_t PropsheetWindowClass::AddPage(PropsheetPageWindowClass* page)
{
    if (page)
        pages.AddTail(page, 0);
    return 0;
}

std::int32_t PropsheetWindowClass::AttachPages()
{
    // Window() is the sheet's handle here, which each page receives as its parent.
    for (void* item = pages.First(); item; item = pages.Next())
        PageOf(item)->Create(instance, Window());
    return 0;
}

std::int32_t PropsheetWindowClass::DeletePages()
{
    for (void* item = pages.First(); item; item = pages.Next())
        delete PageOf(item);
    pages.Clear();
    return 0;
}
