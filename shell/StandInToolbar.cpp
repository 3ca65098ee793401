/*
 * Registers a plain window class under the toolbar's name, with the default procedure for all its
 * messages.
 */
#include "shell/StandInToolbar.h"

namespace standin {

bool RegisterToolbarClass(HINSTANCE instance)
{
    WNDCLASSW existing{};
    // A second registration of the same name would fail, so an existing class counts as success.
    if (GetClassInfoW(instance, ToolbarClass, &existing))
        return true;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ToolbarClass;
    return RegisterClassW(&windowClass) != 0;
}

} // namespace standin
