// A test with the keypad library registered in a device folder of its own, COM
// started, and a visible focus window whose procedure the test chooses; the
// input panel is switched off and the library let go afterwards.
// KEYPAD_LIBRARY names the library file (set by the test's CMake target).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "keypadcore/PanelWindowClass.h"
#include "platform/com.h"
#include "platform/sip.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "tests/support/TempDevice.h"

class KeypadHostTest : public ::testing::Test {
protected:
    KeypadHostTest(const char16_t* className, WNDPROC procedure) : className_(className), procedure_(procedure) {}

    static std::u16string KeypadLibrary() { return Utf8ToUtf16(KEYPAD_LIBRARY); }

    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        ASSERT_EQ(RegisterServerLibrary(KeypadLibrary().c_str()), S_OK);
        WNDCLASSW sketchClass{};
        sketchClass.lpfnWndProc = procedure_;
        sketchClass.lpszClassName = className_;
        ASSERT_NE(RegisterClassW(&sketchClass), 0);
        sketch = CreateWindowExW(0, className_, u"Sketch", WS_VISIBLE, 0, 26, 240, 188, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(sketch, nullptr);
        SetFocus(sketch);
    }
    void TearDown() override
    {
        SipShowIM(SIPF_OFF);
        SipSetCurrentIM(&IID_NULL);
        DestroyWindow(sketch);
        UnregisterClassW(className_, nullptr);
        Pump();
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // A tap at a point of the keypad, as the stylus gives it.
    static void TapKeypad(int x, int y)
    {
        HWND keypad = GetDlgItem(SipPanelWindow(), PanelWindowClass::ControlId);
        ASSERT_NE(keypad, nullptr);
        RECT rect{};
        GetWindowRect(keypad, &rect);
        ASSERT_TRUE(InjectStylus(WM_LBUTTONDOWN, rect.left + x, rect.top + y));
        Pump();
        ASSERT_TRUE(InjectStylus(WM_LBUTTONUP, rect.left + x, rect.top + y));
        Pump();
    }

    TempDevice device;
    HWND sketch = nullptr;

private:
    const char16_t* className_;
    WNDPROC procedure_;
};
