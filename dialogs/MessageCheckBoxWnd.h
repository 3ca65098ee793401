// A message with a check box ("Do not show this dialog again") and OK and
// Cancel; the caller gives the window title.
#pragma once

#include <string>

#include "windowframework/DefaultWindowClass.h"

class MessageCheckBoxWnd : public DefaultWindowClass {
public:
    static constexpr WORD Template = 146;
    static constexpr int CheckBox = 1194;
    static constexpr int MessageText = 1195;

    MessageCheckBoxWnd(std::u16string title, std::u16string message, std::u16string checkBoxText);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    bool IsChecked() const { return checked; }
    void SetChecked(bool value) { checked = value; }
    // 1 when closed with OK, else 0.
    std::int32_t GetResult() const { return result; }

private:
    std::int32_t result = 0;
    bool checked = false;
    std::u16string title;
    std::u16string message;
    std::u16string checkBoxText;
};
