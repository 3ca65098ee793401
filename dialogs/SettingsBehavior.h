// The "Behavior" page of the Preferences sheet: markers, what happens when
// areas are made and drawn, and what is posted on them.
#pragma once

#include "dialogs/SettingsPage.h"

class SettingsBehavior : public SettingsPage {
public:
    static constexpr WORD Template = 122;
    static constexpr int DefineAreaOnCreation = 1078;
    static constexpr int MinTextSizeSpin = 1079;
    static constexpr int MinTextSize = 1080;
    static constexpr int JumpDistance = 1081;
    static constexpr int JumpDistanceSpin = 1082;
    static constexpr int JumpToPob = 1083;
    static constexpr int TextMarkers = 1109;
    static constexpr int AutoPostName = 1110;
    static constexpr int AutoPostCalculation = 1112;
    static constexpr int AutoPostCode = 1114;
    static constexpr int DimensionsLineColor = 1116;
    static constexpr int LabelsLineColor = 1118;
    static constexpr int DimInactiveAreas = 1154;
    static constexpr int AutoShadeArea = 1162;
    static constexpr int SymbolMarkers = 1177;

    SettingsBehavior(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption);

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
};
