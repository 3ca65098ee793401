// "Text Edit": a list of short texts (the user's area names) to add to,
// change and shorten; the caller's list changes only with OK.
#pragma once

#include <string>
#include <vector>

#include "shell/SipManager.h"
#include "windowframework/DefaultWindowClass.h"

// The caller's list and the text it is at.
struct TextListRecord {
    std::vector<std::u16string>* texts = nullptr;
    std::u16string text;
};

class TextEditWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 135;
    static constexpr int TextList = 1148;
    static constexpr int HiddenEdit = 1149;
    static constexpr int AddButton = 1068;
    static constexpr int EditButton = 1069;
    static constexpr int DeleteButton = 1070;

    explicit TextEditWindow(TextListRecord* record, LPCWSTR caption = u"Text Edit");

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Set by OK, when the caller's list took the edited one.
    bool GetResult() const { return result; }

private:
    void Initialise(HWND hwnd);
    void FillList(HWND hwnd);
    // The working list's index of the selected string; -1 for none.
    int SelectedIndex(HWND hwnd) const;
    void SelectEqual(HWND hwnd, const std::u16string& text);
    // Runs "Text Item" on the text: true for OK with a text.
    bool EditItem(HWND hwnd, std::u16string& text);
    void Add(HWND hwnd);
    void Edit(HWND hwnd);
    void Delete(HWND hwnd);
    LRESULT Command(HWND hwnd, int id, int notification);

    TextListRecord* record;
    std::vector<std::u16string> working;
    std::u16string current;
    SIPMANAGER sip;
    bool result = false;
};
