// The line-style group that several pages share: "Style" (solid or dashed),
// "Width" with its spin, "Color" and a sample line, all on a pen style the
// page holds. Each change goes into the style at once. The width edit's
// own notice stores the width, so that the "1" written for a dashed style
// makes the pen one pixel wide.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "styles/StyleRecords.h"

class VRN4WinColorsWindow;

class PenControls {
public:
    static constexpr int ColorButton = 1003;
    static constexpr int StyleList = 1015;
    static constexpr int WidthSpin = 1016;
    static constexpr int WidthEdit = 1017;
    static constexpr int Sample = 1018;
    static constexpr std::int32_t MinWidth = 1;
    static constexpr std::int32_t MaxWidth = 10;

    // How a typed width with a fraction becomes whole pixels.
    enum class Fraction { Rounded, Truncated };
    // What a command of the page was to the group.
    enum class Notice { NotOurs, Seen, Changed };

    // The style is the page's and outlives the group.
    PenControls(PenStyle& style, Fraction fraction);
    PenControls(const PenControls&) = delete;
    PenControls& operator=(const PenControls&) = delete;

    // Fills the style list, attaches the spin (1 to 10) and shows the style.
    void Initialise(HWND page);
    // The width (1 for none), the style's entry ("Dashed" for one not
    // listed) and the enabling that follows from the style.
    void ShowStyle(HWND page);
    // A WM_COMMAND of the page; Changed when the style took a new value,
    // and the sample was then asked to repaint.
    Notice Command(HINSTANCE instance, HWND page, int id, int code);
    // WM_CTLCOLORSTATIC of the page: the sample's answer, 0 for any other
    // static.
    LRESULT StaticColour(HWND control, HDC dc) const;
    void RedrawSample(HWND page) const;
    // Cancels the colour chooser while it is open.
    void CloseColorDialog();
    // Lets go of the style list; Initialise fills it again.
    void Release() { styleNames.clear(); }

private:
    // Enables width and colour by the style; a dashed style shows width 1,
    // and a field that reads 0 shows 1 (the edit's notice stores either).
    void UpdateStyleControls(HWND page);
    bool WidthTyped(HWND page);
    bool StyleChosen(HWND page);

    PenStyle& style;
    Fraction fraction;
    // Style number and name, in the list's order.
    std::vector<std::pair<std::int32_t, std::u16string>> styleNames;
    VRN4WinColorsWindow* colorDialog = nullptr;
};
