// The "Annotate" page of the Preferences sheet: which objects get dimension
// labels, how numbers are printed, and the font of new texts with a sample.
#pragma once

#include <vector>

#include "dialogs/SettingsPage.h"
#include "objects/ComponentBlock.h"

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
    static constexpr int Font = 1023;
    static constexpr int SizeSpin = 1024;
    static constexpr int Size = 1025;
    static constexpr int Italic = 1026;
    static constexpr int Underlined = 1027;
    static constexpr int Bold = 1028;
    static constexpr int Color = 1003;
    static constexpr int Sample = 1029;

    // The font families come from the block's renderer.
    SettingsAnnotation(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption,
                       ComponentBlock* components);
    ~SettingsAnnotation() override;

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
    void Release() override;
    LRESULT StaticColour(HDC dc, HWND control) override;
    void StoreDecimalPlaces(HWND hwnd);
    void ShowFonts(HWND hwnd);
    void ChooseFont(HWND hwnd);
    void ShowSize(HWND hwnd);
    void StoreSize(HWND hwnd);
    void ShowStyle(HWND hwnd);
    void StoreStyle(HWND hwnd, int id);
    void ChooseColour(HWND hwnd);
    void RedrawSample(HWND hwnd) const;

    ComponentBlock* components;
    // The font the sample was last painted with; the page deletes it.
    HFONT sampleFont = nullptr;
    // The system's font families, each item of the font list naming its index.
    std::vector<LOGFONTW> families;
};
