#include "shell/StandInControls.h"

#include <string>

#include "platform/gdi.h"

namespace standin {
namespace {

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    RECT client{};
    GetClientRect(window, &client);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, 0);
    EndPaint(window, &paint);
    return 0;
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int id = GetDlgCtrlID(window);
    switch (message) {
    case WM_PAINT: {
        // The owner paints the button itself, through the button's own
        // update region; whatever it leaves is validated afterwards.
        OwnerDrawItem item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(id);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = window;
        GetClientRect(window, &item.rcItem);
        SendMessageW(GetParent(window), WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
        ValidateRect(window, nullptr);
        return 0;
    }
    case WM_LBUTTONUP:
        SendMessageW(GetParent(window), WM_COMMAND,
                     static_cast<WPARAM>(static_cast<WORD>(id)) | (static_cast<WPARAM>(BN_CLICKED) << 16),
                     reinterpret_cast<LPARAM>(window));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool Register(HINSTANCE instance, const char16_t* name, WNDPROC procedure)
{
    WNDCLASSW existing{};
    if (GetClassInfoW(instance, name, &existing))
        return true;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

} // namespace

bool RegisterControls(HINSTANCE instance)
{
    return Register(instance, BarClass, DefWindowProcW) && Register(instance, StaticClass, StaticProcedure) &&
           Register(instance, ButtonClass, ButtonProcedure);
}

} // namespace standin
