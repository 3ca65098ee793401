// The help a dialog asks for: F1 pressed in it as the user presses it, and
// the help viewer's command lines recorded instead of the viewer started.
// Needs the test's device (TempDevice) for the installed help file's value.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "tests/support/LaunchRecorder.h"

class HelpRequests {
public:
    static constexpr const char16_t* HelpFile = u"\\Windows\\Velumar.htm";

    HelpRequests()
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        const std::u16string file = HelpFile;
        RegSetValueExW(key, u"HelpFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                       static_cast<DWORD>((file.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }

    static void PressF1(HWND dialog)
    {
        for (const BOOL down : {TRUE, FALSE}) {
            InjectKey(VK_F1, down);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                if (!IsDialogMessageW(dialog, &message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
        }
    }

    // The viewer's command line of each request so far.
    std::vector<std::u16string> Opened() const
    {
        std::vector<std::u16string> lines;
        for (const Launch& launch : recorder.Launches())
            lines.push_back(launch.commandLine);
        return lines;
    }

    // What one request for the main contents opens.
    static std::u16string MainContents() { return u"file:" + std::u16string(HelpFile) + u"#Main_Contents"; }

private:
    LaunchRecorder recorder;
};
