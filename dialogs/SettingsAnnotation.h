// The "Annotate" page of the Preferences sheet: which objects get dimension
// labels, how numbers are printed, and the font of new texts with a sample.
#pragma once

#include "data/ComponentBlock.h"
#include "dialogs/FontControls.h"
#include "dialogs/SettingsPage.h"

class SettingsAnnotation : public SettingsPage {
public:
    static constexpr WORD Template = 115;
    static constexpr int CalculatedAreas = 1034;
    static constexpr int FreeFormLines = 1035;
    static constexpr int Arcs = 1036;
    static constexpr int Boxes = 1037;
    static constexpr int Circles = 1038;
    static constexpr int MultiLines = 1042;
    static constexpr int StripTrailingZeros = 1155;
    static constexpr int DecimalPlacesSpin = 1039;
    static constexpr int DecimalPlaces = 1040;
    static constexpr int Font = FontControls::FamilyList;
    static constexpr int SizeSpin = FontControls::SizeSpin;
    static constexpr int Size = FontControls::SizeEdit;
    static constexpr int Italic = FontControls::ItalicBox;
    static constexpr int Underlined = FontControls::UnderlineBox;
    static constexpr int Bold = FontControls::BoldBox;
    static constexpr int Color = FontControls::ColorButton;
    static constexpr int Sample = FontControls::Sample;

    // The font families come from the block's renderer.
    SettingsAnnotation(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption,
                       ComponentBlock* components);

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
    void Release() override { fontControls.Release(Window()); }
    LRESULT StaticColour(HDC dc, HWND control) override { return fontControls.StaticColour(control, dc); }
    void StoreDecimalPlaces(HWND hwnd);

    // The text group, on the working copy's font of new texts.
    FontControls fontControls;
};
