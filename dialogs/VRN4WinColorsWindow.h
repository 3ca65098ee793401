// The colour chooser: sixteen fixed colours, those the desktop program
// offers, one button each.
#pragma once

#include <array>

#include "platform/gdi.h"
#include "shell/WceAbstractDraw.h"
#include "windowframework/DefaultWindowClass.h"

class VRN4WinColorsWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 125;
    static constexpr int FirstButton = 1085;
    static constexpr int ColourCount = 16;
    static const std::array<COLORREF, ColourCount> Palette;

    VRN4WinColorsWindow(RgbBytes colour, LPCWSTR caption = u"Color");
    ~VRN4WinColorsWindow() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Read after the run: accepted when ended with OK, and then the colour
    // chosen.
    bool accepted = false;
    RgbBytes colour;

    std::int32_t SelectedIndex() const { return selectedIndex; }
    const RECT& SelectionFrame() const { return selectionFrame; }

private:
    void Initialise(HWND hwnd);
    void MarkSelection(HWND hwnd, bool focus);
    void Paint(HWND hwnd);
    LRESULT ButtonBrush(HWND button) const;
    LRESULT Command(HWND hwnd, int id);

    std::array<HBRUSH, ColourCount> brushes{};
    COLORREF selectedColour;
    std::int32_t selectedIndex = 0;
    RECT selectionFrame{};
};

// Runs the chooser over the owner, preset with the colour bytes of the
// style (a pen or a font record), which take the colour the user picked;
// false, and the style as it was, unless one was picked. While it runs
// *open, when given, points to it.
template <typename Style>
bool AskColour(HINSTANCE instance, HWND owner, Style& style, VRN4WinColorsWindow** open = nullptr)
{
    VRN4WinColorsWindow chooser({style.red, style.green, style.blue});
    if (open)
        *open = &chooser;
    chooser.Create(instance, owner);
    if (open)
        *open = nullptr;
    if (!chooser.accepted)
        return false;
    style.red = chooser.colour.red;
    style.green = chooser.colour.green;
    style.blue = chooser.colour.blue;
    return true;
}
