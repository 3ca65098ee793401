// Pages 2 and 3 of the area-definition sheet. Both edit an outline style
// (colour, width, solid or dashed) with the same controls and rules:
// Properties the style that goes into the area's definition (and, for the
// custom code, its factor), Display the style this device shows the code
// with, kept in the area attribute map and its file, not in the sketch.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "document/AreaAttributeMap.h"
#include "formats/DesktopAreaCodeTable.h"
#include "objects/StyleRecords.h"
#include "shell/PropsheetPageWindowClass.h"

class VRN4WinColorsWindow;

// What the two pages share: the style controls and the sample.
class ADC_StylePage : public PropsheetPageWindowClass {
public:
    static constexpr int ColorButton = 1003;
    static constexpr int StyleList = 1015;
    static constexpr int WidthSpin = 1016;
    static constexpr int WidthEdit = 1017;
    static constexpr int Sample = 1018;
    static constexpr std::int32_t MinWidth = 1;
    static constexpr std::int32_t MaxWidth = 10;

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

    // The style names in the combo and the width's range.
    void SetUpStyleControls(HWND hwnd);
    // The width, the selected style and the rules that follow from it.
    void ShowStyle(HWND hwnd);
    void RedrawSample(HWND hwnd) const;
    // Cancels the colour chooser while it is open.
    void CloseColorDialog();
    const std::string& DefinitionCode() const;

    std::string lastCode;
    VNFILE_DAT_MEMBER* definition;
    PenStyle style;
    bool isApplied = false;

private:
    void UpdateStyleControls(HWND hwnd);
    void WidthChanged(HWND hwnd);
    void StyleChosen(HWND hwnd);
    void ChooseColor(HWND hwnd);

    // Style number to name: 0 "Solid", 1 "Dashed".
    std::map<std::int32_t, std::u16string> styleNames;
    VRN4WinColorsWindow* colorDialog = nullptr;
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
