// The font group that several pages share: "Font" (the system's font
// families), "Size" in points with its spin, "Bold", "Italic",
// "Underlined", "Color" and the sample "AaBb 123" painted in the font, all
// on a font record the page holds. Each change goes into the record at once
// and repaints the sample.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "styles/StyleRecords.h"

class CE_SYSTEM_DRAW;

class FontControls {
public:
    static constexpr int ColorButton = 1003;
    static constexpr int FamilyList = 1023;
    static constexpr int SizeSpin = 1024;
    static constexpr int SizeEdit = 1025;
    static constexpr int ItalicBox = 1026;
    static constexpr int UnderlineBox = 1027;
    static constexpr int BoldBox = 1028;
    static constexpr int Sample = 1029;
    static constexpr int MaxPoints = 200;
    static constexpr std::int32_t BoldWeight = 800;
    static constexpr std::int32_t NormalWeight = 400;

    // What a family chosen gives the record besides its face name.
    enum class Family { FaceOnly, FaceAndCharSet };

    // The record is the page's and outlives the group. The drawer lists the
    // families and converts points and pixels; without one the list stays
    // empty and the size untouched.
    FontControls(FontRecord& font, CE_SYSTEM_DRAW* drawer, Family family);
    ~FontControls();
    FontControls(const FontControls&) = delete;
    FontControls& operator=(const FontControls&) = delete;

    // Lists the families, chooses the first whose name begins with the
    // record's face name, and shows the size and the style boxes.
    void Initialise(HWND page);
    // A WM_COMMAND of the page; false when it is none of the group's.
    bool Command(HINSTANCE instance, HWND page, int id, int code);
    // WM_CTLCOLORSTATIC of the page: for the sample, the font and its colour
    // selected into the device context and the context's brush; 0 for any
    // other static.
    LRESULT StaticColour(HWND control, HDC dc);
    // Lets go of the family list and of the sample's font, the sample
    // going back to the system font; Initialise builds them again.
    void Release(HWND page);

private:
    void ShowFamilies(HWND page);
    void FamilyChosen(HWND page);
    void SizeTyped(HWND page);
    void StyleClicked(HWND page, int id);
    void ColourClicked(HINSTANCE instance, HWND page);
    void RedrawSample(HWND page) const;

    FontRecord& font;
    CE_SYSTEM_DRAW* drawer;
    Family family;
    // The system's families; each entry of the list names its index here.
    std::vector<LOGFONTW> families;
    // The font the sample was last painted in; null for none.
    HFONT sampleFont = nullptr;
};
