// Window objects for the framework's tests: each records the messages it is
// handed and may answer some itself.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "windowframework/DefaultWindowClass.h"
#include "windowframework/MSWindowsDefaultClass.h"

// A window class with a procedure of the test's own, for the life of the
// object.
class TestWindowClass {
public:
    // Only the pointer to the name is kept, so the string must outlive the object.
    TestWindowClass(LPCWSTR name, WNDPROC procedure) : name_(name)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = name;
        // Registration fails with 0 when the name is already taken, for instance by a second
        // object with the same name.
        EXPECT_NE(RegisterClassW(&windowClass), 0);
    }
    // A copy would unregister the same class a second time.
    TestWindowClass(const TestWindowClass&) = delete;
    TestWindowClass& operator=(const TestWindowClass&) = delete;
    // This fails while a window of the class still exists, so owners must destroy their windows
    // first.
    ~TestWindowClass() { EXPECT_TRUE(UnregisterClassW(name_, nullptr)); }

private:
    LPCWSTR name_;
};

// One message as it arrived. A pointer in lParam is not followed or copied, so it may no longer be
// valid when the log is read.
struct Handed {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Records, then answers with `answer` or else `result`.
class MessageLog {
public:
    LRESULT Hand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT fallback)
    {
        // The message is logged before the answer runs, so answered messages appear too. A given 0
        // counts as an answer; only nullopt leads to the fallback.
        handed.push_back(Handed{hwnd, message, wParam, lParam});
        if (answer)
            if (std::optional<LRESULT> given = answer(hwnd, message, wParam, lParam))
                return *given;
        return fallback;
    }

    std::vector<UINT> Messages() const
    {
        std::vector<UINT> messages;
        for (const Handed& h : handed)
            messages.push_back(h.message);
        return messages;
    }

    bool Got(UINT message) const
    {
        for (const Handed& h : handed)
            if (h.message == message)
                return true;
        return false;
    }

    std::vector<Handed> handed;
    Answer answer;
};

// A dialog-like object recognised by its caption.
class CaptionObject : public DefaultWindowClass, public MessageLog {
public:
    // Giving each object its own result lets a test see from the returned value which one
    // answered.
    explicit CaptionObject(LPCWSTR caption, LRESULT result = 0) : DefaultWindowClass(caption, ByCaption), result(result)
    {
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return Hand(hwnd, message, wParam, lParam, result);
    }

    // Nothing is created here; the object gets its window when a dialog with its caption receives
    // WM_INITDIALOG.
    std::int32_t Open(HWND) override { return 0; }

    LRESULT result;
};

// A window of a class of its own, created by Open.
class TestWindow : public MSWindowsDefaultClass, public MessageLog {
public:
    TestWindow(LPCWSTR className, LPCWSTR windowName, DWORD style = 0)
        : MSWindowsDefaultClass(className, windowName), style(style)
    {
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Hand is not used because its fallback would be worked out beforehand: DefWindowProcW
        // must run only when the test gives no answer.
        handed.push_back(Handed{hwnd, message, wParam, lParam});
        if (answer)
            if (std::optional<LRESULT> given = answer(hwnd, message, wParam, lParam))
                return *given;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    std::int32_t Open(HWND parent) override
    {
        // For a child window the menu argument is its control id, here 7; for other windows null
        // means no menu of its own.
        SetWindow(CreateWindowExW(0, className, caption, style, 0, 0, 100, 80, parent,
                                  (style & WS_CHILD) ? reinterpret_cast<HMENU>(std::intptr_t{7}) : nullptr, instance,
                                  nullptr));
        return Window() != nullptr;
    }

    bool RegisterWindowClass(HINSTANCE moduleInstance) override
    {
        return RegisterSharedClass(moduleInstance, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
    }

    bool UnregisterWindowClass(HINSTANCE) override { return UnregisterSharedClass(); }

    DWORD style;
};
