// Turn: the next side of an outline as a distance and a turn left or right,
// by the deflection angle or, equally, by the interior angle; each angle
// field follows the other.
#pragma once

#include <cstdint>

#include "data/SketchSettings.h"
#include "editing/TurnRecord.h"
#include "windowframework/DefaultWindowClass.h"

class TurnWnd : public DefaultWindowClass {
public:
    static constexpr WORD Template = 128;
    static constexpr int DistanceField = 1102;
    static constexpr int LeftButton = 1103;
    static constexpr int RightButton = 1104;
    static constexpr int DeflectionField = 1105;
    static constexpr int InteriorField = 1106;
    static constexpr int DeflectionSpin = 1107;
    static constexpr int InteriorSpin = 1108;

    // The record is edited in place and must outlive the dialog; after a
    // Cancel it holds again what it held when the dialog opened. The
    // distance is shown with the settings' decimal places.
    TurnWnd(TurnRecord* data, const SKETCH_SETTINGS& settings, LPCWSTR caption = u"Turn");
    ~TurnWnd() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;
    // 1 when the dialog ended with OK.
    virtual std::int32_t GetResult();

private:
    void Initialise(HWND hwnd);
    LRESULT Command(HWND hwnd, int id, int code);
    void DeflectionChanged(HWND hwnd);
    void InteriorChanged(HWND hwnd);
    // Writes an angle field without hearing back from it.
    void ShowAngle(HWND hwnd, int id, double degrees);
    void Step(HWND hwnd, HWND spin);
    void Accept(HWND hwnd);

    TurnRecord* data;
    TurnRecord incoming;
    const SKETCH_SETTINGS* settings;
    std::int32_t result = 0;
    bool stepUp = false;
    bool updating = false;
};
