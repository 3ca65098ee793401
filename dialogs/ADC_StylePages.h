// Pages 2 and 3 of the area-definition sheet. Both edit an outline style
// (colour, width, solid or dashed) with the same controls and rules:
// Properties the style that goes into the area's definition (and, for the
// custom code, its factor), Display the style this device shows the code
// with, kept in the area attribute map and its file, not in the sketch.
#pragma once

#include <cstdint>
#include <string>

#include "data/AreaAttributeMap.h"
#include "dialogs/PenControls.h"
#include "formats/DesktopAreaCodeTable.h"
#include "styles/StyleRecords.h"
#include "windowframework/PropsheetPageWindowClass.h"

// What the two pages share: the style controls and the sample.
class ADC_StylePage : public PropsheetPageWindowClass {
public:
    static constexpr int ColorButton = PenControls::ColorButton;
    static constexpr int StyleList = PenControls::StyleList;
    static constexpr int WidthSpin = PenControls::WidthSpin;
    static constexpr int WidthEdit = PenControls::WidthEdit;
    static constexpr int Sample = PenControls::Sample;

    ADC_StylePage(VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex, LPCWSTR caption);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsApplied() const { return isApplied; }
    const PenStyle& Style() const { return style; }

protected:
    // The page's own part of each message; FALSE when it leaves it.
    virtual void Initialise(HWND hwnd) = 0;
    virtual LRESULT Notify(HWND hwnd, UINT code) = 0;
    virtual bool Command(HWND hwnd, int id, int code) = 0;
    // The user changed the style, its width or its colour.
    virtual void StyleChanged(HWND hwnd) = 0;

    const std::string& DefinitionCode() const;

    std::string lastCode;
    VNFILE_DAT_MEMBER* definition;
    PenStyle style;
    // A typed width of 2.5 gives 3.
    PenControls penControls{style, PenControls::Fraction::Rounded};
    bool isApplied = false;
};

// Page 2: the style of the area's definition, the factor of the custom code,
// and the choice to make the style the code's default in the table.
class ADC_Properties : public ADC_StylePage {
public:
    static constexpr WORD Template = 131;
    static constexpr int SaveAsDefault = 1179;
    static constexpr int Factor = 1141;

    ADC_Properties(VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex, LPCWSTR caption);

    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override;
    // Read by the sheet after an accepted run.
    bool saveAsDefault = false;

private:
    void Initialise(HWND hwnd) override;
    LRESULT Notify(HWND hwnd, UINT code) override;
    bool Command(HWND hwnd, int id, int code) override;
    void StyleChanged(HWND) override {}
    void ShowFactor(HWND hwnd);
    bool IsCustom() const;
};

// Page 3, present only with the per-device display option: the style this
// device shows the code with, written to the attribute file on "Apply" and
// on OK.
class ADC_Override : public ADC_StylePage {
public:
    static constexpr WORD Template = 134;
    static constexpr int ApplyButton = 1153;

    ADC_Override(AreaAttributeMap* attributes, VNFILE_DAT_MEMBER* definition, std::int32_t pageIndex,
                 LPCWSTR caption);

    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override;
    // The style into the code's entry of the map, created when missing, and
    // the map into its file.
    void ApplyDisplayStyle();

private:
    void Initialise(HWND hwnd) override;
    LRESULT Notify(HWND hwnd, UINT code) override;
    bool Command(HWND hwnd, int id, int code) override;
    void StyleChanged(HWND hwnd) override;
    // The code's entry of the map, else the definition's own style.
    void LoadDisplayStyle();
    void EnableApply(HWND hwnd, bool on) const;

    AreaAttributeMap* attributes;
    bool enabled = true;
};
