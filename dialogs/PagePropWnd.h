// "Page Properties": the document's paper form and the current page's
// scale, optionally kept as the defaults of new pages. Nothing changes
// before OK; OK makes every page's frame again on the form chosen.
#pragma once

#include <array>
#include <cstdint>

#include "shell/SipManager.h"
#include "shell/WorldScreen.h"
#include "windowframework/DefaultWindowClass.h"

struct ComponentBlock;
class SKETCH_SETTINGS;

class PagePropWnd : public DefaultWindowClass {
public:
    static constexpr WORD Template = 132;
    static constexpr int FormList = 1119;
    static constexpr int FirstScale = 1120;
    static constexpr int EighthScale = 1132;
    static constexpr int QuarterScale = 1133;
    static constexpr int CustomScale = 1134;
    static constexpr int ScaleEdit = 1135;
    static constexpr int SetAsDefault = 1136;
    // The scales of the radios from FirstScale on, by the sketch's unit.
    static const std::array<double, 14> ImperialScales;
    static const std::array<double, 12> MetricScales;

    explicit PagePropWnd(ComponentBlock* block, LPCWSTR caption = u"Page Properties");

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Set by OK.
    bool GetResult() const { return result; }

private:
    SKETCH_SETTINGS* Settings() const;
    bool Metric() const;
    void Initialise(HWND hwnd);
    void FillForms(HWND hwnd);
    void LabelMetricScales(HWND hwnd);
    void CheckInitialScale(HWND hwnd);
    void ChooseCustomScale(HWND hwnd);
    void ChooseFixedScale(HWND hwnd, int id);
    void FormChosen(HWND hwnd);
    // False, with the reason shown, when the dialog cannot end with OK.
    bool Accept(HWND hwnd);
    void StoreDefaults(HWND hwnd);
    void ApplyToPages();
    void LayOutView() const;
    LRESULT Command(HWND hwnd, int id, int notification);

    bool result = false;
    ComponentBlock* block;
    // The current page's frame; its scale is the one the dialog edits.
    PageFrame frame{};
    // The current page's scale when the dialog opened.
    double pageScale = 0;
    std::int32_t formId = 0;
    SIPMANAGER sip;
};
