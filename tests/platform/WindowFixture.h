// A window class whose procedure records every message and lets a test
// handle some itself.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "tests/support/TempDevice.h"

// The parameters are kept as raw values. A pointer in lParam, such as that of WM_CREATE, may be
// dead by the time a test reads the log.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowFixture : public ::testing::Test {
public:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    static constexpr const char16_t* ClassName = u"TestWindow";

    // Windows are seen by every process of a device: each test has its own.
    TempDevice device;

    void SetUp() override
    {
        // Must be set before a window exists: Procedure finds the fixture through it, and creation
        // already sends messages.
        current = this;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &WindowFixture::Procedure;
        windowClass.lpszClassName = ClassName;
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }

    void TearDown() override
    {
        // Windows go before their class, which cannot be unregistered while it has any. IsWindow
        // skips those the test destroyed, children that went with their parent, and the null
        // handles of refused creations.
        for (HWND window : created)
            if (IsWindow(window))
                DestroyWindow(window);
        EXPECT_TRUE(UnregisterClassW(ClassName, nullptr));
        MSG message;
        // Empties the thread's queue without dispatching, so that no message is left over for the
        // next test.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        current = nullptr;
    }

    HWND Top(const char16_t* title = u"Top", DWORD style = WS_VISIBLE)
    {
        HWND window = CreateWindowExW(0, ClassName, title, style, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
        created.push_back(window);
        return window;
    }

    HWND Child(HWND parent, int id, RECT place = {10, 10, 50, 40}, DWORD style = WS_VISIBLE)
    {
        // The rectangle holds edges, the call takes a size: {10, 10, 50, 40} becomes 40 by 30 at
        // 10, 10. For a child window the menu argument carries its id.
        HWND window = CreateWindowExW(0, ClassName, u"Child", WS_CHILD | style, place.left, place.top,
                                      place.right - place.left, place.bottom - place.top, parent,
                                      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
        created.push_back(window);
        return window;
    }

    // The messages of one kind received, in order.
    std::vector<Received> Of(UINT message) const
    {
        std::vector<Received> result;
        for (const Received& r : log)
            if (r.message == message)
                result.push_back(r);
        return result;
    }

    // The notifications (WM_COMMAND) a control sent its parent, in order.
    std::vector<WORD> Notifications(HWND control) const
    {
        std::vector<WORD> codes;
        // A control's WM_COMMAND has the control in lParam and the notification code in the high
        // word of wParam, above the id.
        for (const Received& r : Of(WM_COMMAND))
            if (r.lParam == reinterpret_cast<LPARAM>(control))
                codes.push_back(HIWORD(r.wParam));
        return codes;
    }

    // Dispatches everything queued, without waiting.
    void Pump()
    {
        MSG message;
        // A WM_QUIT is removed and ends the loop undispatched, leaving later messages queued.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    std::vector<Received> log;
    std::map<HWND, Handler> handlers;
    // Asked after the window's own handler, and also during creation, when a test has no handle
    // yet to use as a key in handlers.
    Handler anyWindow;
    std::vector<HWND> created;

private:
    // A window procedure is a plain function without a context argument, so the running fixture is
    // reached through this one pointer.
    static inline WindowFixture* current = nullptr;

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        WindowFixture* self = current;
        if (!self)
            return DefWindowProcW(window, message, wParam, lParam);
        // Logged before handling, so handled messages are recorded too, and a message sent from
        // inside a handler comes after the one that caused it.
        self->log.push_back(Received{window, message, wParam, lParam});
        auto it = self->handlers.find(window);
        // An empty result means not handled: the message passes on to anyWindow and then to the
        // default procedure. A handler that returns 0 has handled it.
        if (it != self->handlers.end())
            if (std::optional<LRESULT> result = it->second(window, message, wParam, lParam))
                return *result;
        if (self->anyWindow)
            if (std::optional<LRESULT> result = self->anyWindow(window, message, wParam, lParam))
                return *result;
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
