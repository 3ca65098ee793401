// A keypad window in a plain parent window standing for the input panel,
// with a callback that records what the keypad sends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keypadcore/PanelWindowClass.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "tests/support/TempDevice.h"

// One recorded call of either kind, flattened so that whole sequences compare with ==.
struct SentKey {
    bool character; // SendCharEvents, else SendVirtualKey
    UINT code;
    UINT flags;
    UINT count;
    UINT first; // the first character, 0 when none
    bool operator==(const SentKey&) const = default;
};

// Flags 0 is a press and 2, KEYEVENTF_KEYUP, a release.
inline SentKey Vk(UINT code, UINT flags) { return {false, code, flags, 0, 0}; }
inline SentKey CharDown(UINT code, char16_t character) { return {true, code, 0x80, 1, character}; }
// The release carries the character itself in the code field, not the virtual key, and no
// character list.
inline SentKey CharUp(char16_t character) { return {true, character, 0, 0, 0}; }

// GoogleTest finds this by argument lookup and prints readable keys when a comparison fails.
inline void PrintTo(const SentKey& key, std::ostream* out)
{
    *out << (key.character ? "char(" : "vk(") << key.code << ", " << key.flags << ", " << key.count << ", "
         << key.first << ")";
}

class RecordingCallback final : public IIMCallback {
public:
    HRESULT SendVirtualKey(BYTE virtualKey, DWORD flags) override
    {
        sent.push_back(Vk(virtualKey, flags));
        return 0;
    }
    HRESULT SendCharEvents(UINT virtualKey, UINT keyFlags, UINT count, const UINT* shiftStates,
                           const UINT* characters) override
    {
        EXPECT_NE(shiftStates, nullptr);
        // A null pointer counts as 1 here, so it fails the check without being read.
        EXPECT_EQ(shiftStates ? *shiftStates : 1u, 0u);
        // The characters are read only when count is not zero, as a release passes none.
        sent.push_back({true, virtualKey, keyFlags, count, count ? characters[0] : 0});
        return 0;
    }
    std::vector<SentKey> sent;
};

class PanelFixture : public ::testing::Test {
public:
    static constexpr const char16_t* HostClass = u"KeypadTestHost";

    void SetUp() override
    {
        WNDCLASSW host{};
        host.lpfnWndProc = &DefWindowProcW;
        host.lpszClassName = HostClass;
        // Registering a name twice fails, so a test that opens several panels has to call TearDown
        // before SetUp.
        ASSERT_NE(RegisterClassW(&host), 0);
    }

    void TearDown() override
    {
        // The panel goes before its parent window, and both before the class, which can't be
        // unregistered while a window uses it.
        panel.reset();
        if (inputPanel)
            DestroyWindow(inputPanel);
        UnregisterClassW(HostClass, nullptr);
        MSG message;
        // Drops what is left in the queue, WM_QUIT included, so that the next test starts with
        // none of it.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        SetScreenDpi(96);
    }

    // The input panel is 240 x 100 at the screen's bottom; the keypad sits
    // at its bottom-left.
    void Open(int dpi = 96, std::unique_ptr<KeyBitmapSource> pictures = nullptr)
    {
        ASSERT_TRUE(SetScreenDpi(dpi));
        // Whole scales only: 192 gives 2, but 144 would give 1.
        const int scale = dpi / 96;
        inputPanel = CreateWindowExW(0, HostClass, u"Input Panel", WS_VISIBLE, 0, 200 * scale, 240 * scale,
                                     100 * scale, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(inputPanel, nullptr);
        panel = std::make_unique<PanelWindowClass>(std::move(pictures));
        panel->SetCallback(&callback);
        ASSERT_TRUE(panel->Create(nullptr, inputPanel));
        Pump();
    }

    void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Takes screen pixels, y in the high word and x in the low one; the mask keeps a negative x
    // out of y. The message is sent, not posted, so its effects are complete on return.
    void Stylus(UINT message, int x, int y)
    {
        SendMessageW(panel->Window(), message, 0,
                     static_cast<LPARAM>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF)));
    }

    // Takes panel units, which equal Stylus pixels only at 96 dpi. The key still belongs to its
    // layout; null means that no key is there.
    Entities::Key* KeyAt(int x, int y) const
    {
        for (Entities::Key* key : panel->CurrentLayout()->Keys())
            if (key->Contains(x, y))
                return key;
        return nullptr;
    }

    TempDevice device;
    // Declared before the panel, which holds a plain pointer to it, so it is destroyed after the
    // panel.
    RecordingCallback callback;
    HWND inputPanel = nullptr;
    std::unique_ptr<PanelWindowClass> panel;
};
