// Arc Properties: makes the side being drawn a line or an arc and fixes the
// arc's central angle, direction and chord, or solves the angle from chord
// and rise. While it is open the meter's distances fill Length or Height,
// whichever last had the focus, and the meter's keys reach nobody.
#pragma once

#include <cstdint>

#include "distometer/DistoDevice.h"
#include "editing/ArcSolveData.h"
#include "geometry/Event.h"
#include "geometry/EventHandler1.h"
#include "windowframework/DefaultWindowClass.h"

class ArcSolveWnd : public DefaultWindowClass {
public:
    static constexpr WORD Template = 121;
    static constexpr int ArcButton = 1077;
    static constexpr int LineButton = 1075;
    static constexpr int SpinAngle = 1059;
    static constexpr int TypedAngle = 1060;
    static constexpr int LeftButton = 1061;
    static constexpr int RightButton = 1062;
    static constexpr int LengthField = 1158;
    static constexpr int HeightField = 1160;
    static constexpr int SwapButton = 1159;
    static constexpr int SolveButton = 1161;

    // The record is edited in place and must outlive the dialog; after a
    // Cancel it holds again what it held when the dialog opened.
    explicit ArcSolveWnd(ArcSolveData* data, LPCWSTR caption = u"Arc Properties");
    ~ArcSolveWnd() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;
    // The meter whose distance events the dialog takes over while it runs;
    // null (the default) leaves every meter alone. Not owned.
    virtual void SetDistoDevice(DistoDevice* meter);
    // 1 when the dialog ended with OK.
    virtual std::int32_t GetResult();
    virtual void OnDistoDistance(const Ventrix::Disto::DistoDistance& distance);

private:
    using DistanceEvent = Ventrix::System::Event<const Ventrix::Disto::DistoDistance&>;
    using KeyEvent = Ventrix::System::Event<const Ventrix::Disto::DistoKey&>;

    void TakeOverMeter();
    void GiveBackMeter();
    void Initialise(HWND hwnd);
    LRESULT Command(HWND hwnd, int id, int code);
    void ChooseFixedAngle(HWND hwnd, int button);
    void ChooseTypedAngle(HWND hwnd);
    void ChooseKind(HWND hwnd, int button);
    void EnableArcControls(HWND hwnd, bool enable);
    // The button and the typed angle that show the record's sweep.
    void ShowSweep(HWND hwnd);
    void SolveAngle(HWND hwnd);
    void Swap(HWND hwnd);
    // Writes a field without taking its text back into the record.
    void ShowNumber(HWND hwnd, int id, double value, int decimals);

    ArcSolveData* data;
    ArcSolveData incoming;
    std::int32_t result = 0;
    DistoDevice* device = nullptr;
    DistanceEvent saved30;
    DistanceEvent saved32;
    DistanceEvent saved31;
    KeyEvent savedKey;
    std::int32_t meterTarget = LengthField;
    Ventrix::System::EventHandler1<const Ventrix::Disto::DistoDistance&> distanceHandler;
    bool showing = false;
};
