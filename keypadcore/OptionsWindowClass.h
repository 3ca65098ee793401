// The keypad's options dialog: the layout, and the foreground and
// background colours of a layout that can be recoloured. Every change is
// stored and signalled at once, for keypads of any process to take.
#pragma once

#include <vector>

#include "keypadcore/KeyboardSummary.h"
#include "platform/gdi.h"
#include "windowframework/DefaultWindowClass.h"

class OptionsWindowClass : public DefaultWindowClass {
public:
    static constexpr WORD Template = 102;
    static constexpr int LayoutList = 201;
    static constexpr int ForegroundButton = 216;
    static constexpr int BackgroundButton = 217;

    explicit OptionsWindowClass(std::vector<KeyboardSummary> summaries,
                                LPCWSTR caption = u"Velumar Keypad: Options");
    ~OptionsWindowClass() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND owner) override;

private:
    void Initialise(HWND hwnd);
    const KeyboardSummary* Find(const std::u16string& name) const;
    void ShowColourButtons(HWND hwnd, bool show) const;
    void LayoutChosen(HWND hwnd);
    // The colour at the offset (0 background, 4 foreground) of the stored
    // layout's value, as the user chooses it.
    void ChooseColour(std::size_t offset);
    void CloseEvent();

    std::vector<KeyboardSummary> summaries;
    HANDLE optionsEvent = nullptr;
};

// Runs the platform's colour dialog on the colour, offering the colours of
// this process's earlier choices; true, and the colour replaced, when the
// user confirmed one.
bool ChooseLayoutColor(COLORREF& colour);
