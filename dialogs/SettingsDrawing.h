// The "Draw" page of the Preferences sheet: automatic scaling and centring,
// snapping, alignment, the zoom step, the units and the step size.
#pragma once

#include "dialogs/SettingsPage.h"

class SettingsDrawing : public SettingsPage {
public:
    static constexpr WORD Template = 116;
    static constexpr int AutoCenter = 1041;
    static constexpr int AutoExpand = 1142;
    static constexpr int AutoScale = 1143;
    static constexpr int NoAutoScaling = 1144;
    static constexpr int MarginSpin = 1043;
    static constexpr int Margin = 1044;
    static constexpr int SnapIncrementOn = 1045;
    static constexpr int SnapIncrementSpin = 1046;
    static constexpr int SnapIncrement = 1047;
    static constexpr int SnapAngleOn = 1048;
    static constexpr int SnapAngle = 1049;
    static constexpr int ShowAlignment = 1163;
    static constexpr int ZoomAmount = 1176;
    static constexpr int DefaultUnit = 1050;
    static constexpr int CurrentUnit = 1053;
    static constexpr int StepSizeSpin = 1051;
    static constexpr int StepSize = 1052;

    SettingsDrawing(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption);

    // "Current Unit" may change only while the sketch has no area.
    void SetCurrentUnitEnabled(bool enabled) { currentUnitEnabled = enabled; }

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
    void ShowScaling(HWND hwnd);
    void ChooseScaling(HWND hwnd, int id);
    void ShowSnapAngle(HWND hwnd);
    void ChooseSnapAngle(HWND hwnd);
    void ShowZoom(HWND hwnd);
    void ChooseZoom(HWND hwnd);
    void ShowUnits(HWND hwnd);
    void ChooseUnit(HWND hwnd, int id);

    bool currentUnitEnabled = true;
};
