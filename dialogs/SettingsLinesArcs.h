// The "Free Form" page of the Preferences sheet: the pen of free-form lines
// with a sample, and the angle and direction new arcs start with.
#pragma once

#include "dialogs/PenControls.h"
#include "dialogs/SettingsPage.h"

class SettingsLinesArcs : public SettingsPage {
public:
    static constexpr WORD Template = 117;
    static constexpr int Color = PenControls::ColorButton;
    static constexpr int Style = PenControls::StyleList;
    static constexpr int WidthSpin = PenControls::WidthSpin;
    static constexpr int Width = PenControls::WidthEdit;
    static constexpr int Sample = PenControls::Sample;
    static constexpr int Angle45 = 1054;
    static constexpr int Angle90 = 1055;
    static constexpr int Angle180 = 1056;
    static constexpr int Angle270 = 1057;
    static constexpr int CustomAngle = 1058;
    static constexpr int AngleSpin = 1059;
    static constexpr int Angle = 1060;
    static constexpr int Left = 1061;
    static constexpr int Right = 1062;
    static constexpr int ArcLength = 1063;
    static constexpr int ArcHeight = 1064;
    static constexpr int ChordLength = 1065;

    SettingsLinesArcs(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption);

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
    void Release() override { penControls.Release(); }
    LRESULT StaticColour(HDC dc, HWND control) override { return penControls.StaticColour(control, dc); }
    void ShowArcAngle(HWND hwnd);
    void ChooseArcAngle(HWND hwnd, int id);
    void StoreTypedAngle(HWND hwnd);
    void ShowDirection(HWND hwnd);

    // The line properties, on the working copy's free-form pen; a typed
    // width of 2.5 gives 2.
    PenControls penControls;
};
