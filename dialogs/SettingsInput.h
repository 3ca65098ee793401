// The "Input" page of the Preferences sheet: the laser meter's port and
// rounding, stylus drawing, and the factor that lightens shaded areas.
#pragma once

#include "dialogs/SettingsPage.h"

class SettingsInput : public SettingsPage {
public:
    static constexpr WORD Template = 137;
    static constexpr int ComPort = 1137;
    static constexpr int Rounding = 1138;
    static constexpr int DistoInput = 1156;
    static constexpr int StylusInput = 1157;
    static constexpr int FillFactor = 1182;
    static constexpr int FillFactorText = 1183;

    // The port names, "COM1:" for the record's port 0 and so on.
    static constexpr int PortCount = 9;
    static const LPCWSTR PortNames[PortCount];

    SettingsInput(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption);

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
    void Scrolled(HWND hwnd, HWND control) override;
    void ShowMeter(HWND hwnd);
    void SwitchMeter(HWND hwnd);
    void ShowRounding(HWND hwnd);
    void ChooseRounding(HWND hwnd);
    void ShowFillFactor(HWND hwnd);
    void ShowFillFactorText(HWND hwnd);
};
