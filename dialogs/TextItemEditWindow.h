// "Text Item": one short text to add to or change in the list of area
// names, no longer than an area keeps.
#pragma once

#include <string>

#include "dialogs/AreaNameLists.h"
#include "shell/SipManager.h"
#include "windowframework/DefaultWindowClass.h"

class TextItemEditWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 136;
    static constexpr int TextEdit = 1150;
    static constexpr int MaxLength = AreaNameLength;

    // The text is the caller's: shown at the start, replaced on OK.
    explicit TextItemEditWindow(std::u16string* text, LPCWSTR caption = u"Text Item");

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Set by OK.
    virtual bool* ResultFlag() { return &result; }
    virtual std::u16string* TextRef() { return text; }

private:
    void Initialise(HWND hwnd);
    LRESULT Command(HWND hwnd, int id);

    std::u16string* text;
    std::u16string working;
    SIPMANAGER sip;
    bool result = false;
};
