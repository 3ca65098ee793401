// A window of a window class of its own, recognised on WM_CREATE by its
// class and window name.
#pragma once

#include "windowframework/DefaultWindowClass.h"

class MSWindowsDefaultClass : public DefaultWindowClass {
public:
    // Neither name is owned (literals).
    MSWindowsDefaultClass(LPCWSTR className, LPCWSTR windowName);

    // Registers the window class, then opens the window.
    bool Create(HINSTANCE moduleInstance, HWND parent) override;
    // Destroys the window, then unregisters the window class.
    bool Destroy() override;
    // lParam is WM_CREATE's CREATESTRUCTW: true when its class and window
    // names are this object's, compared whole and case-sensitively.
    bool MatchCreateStruct(WPARAM wParam, LPARAM lParam) override;

    // Store the instance and register (unregister) the class named
    // className with SharedWindowProc.
    virtual bool RegisterWindowClass(HINSTANCE moduleInstance) = 0;
    virtual bool UnregisterWindowClass(HINSTANCE moduleInstance) = 0;

protected:
    // What every window class of the system registers: its style, icon and
    // background, SharedWindowProc, no extra bytes, no menu. Stores the
    // instance; true when the class was registered.
    bool RegisterSharedClass(HINSTANCE moduleInstance, UINT style, HICON icon, HBRUSH background);
    // Unregisters className of the stored instance and clears the instance.
    bool UnregisterSharedClass();

    LPCWSTR className;
};
