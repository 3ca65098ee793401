// Asks the user to confirm that Bluetooth is on before the meter's port is
// opened. Only one warning is on screen at a time.
#pragma once

#include "windowframework/DefaultWindowClass.h"

class BluetoothWarningWnd : public DefaultWindowClass {
public:
    static constexpr WORD Template = 143;

    explicit BluetoothWarningWnd(LPCWSTR caption = u"WARNING - Turn Bluetooth on");

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The dialog's result (1 Proceed, 2 Cancel); -1, showing nothing, while
    // another warning is on screen.
    std::int32_t Open(HWND parent) override;

    std::int32_t GetResult() const { return result; }

    static bool IsShowing() { return showing; }
    static BluetoothWarningWnd* Current() { return current; }

private:
    std::int32_t result = 2; // Cancel until answered

    static inline bool showing = false;
    static inline BluetoothWarningWnd* current = nullptr;
};
