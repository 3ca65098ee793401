// Page 0 of the area-definition sheet: the area codes of one level of the
// area-code table, one of them chosen, with a sample of its outline. A
// category with sub-categories opens a nested sheet of them on OK. The
// chosen definition is shared with the other pages, which write the name,
// the outline style and the factor into it.
#pragma once

#include <cstdint>

#include "dialogs/AreaDefinitionModel.h"
#include "windowframework/PropsheetPageWindowClass.h"

class ADC_Define : public PropsheetPageWindowClass {
public:
    static constexpr WORD Template = 129;
    static constexpr int DefinitionList = 1009;
    static constexpr int LevelLabel = 1013;
    static constexpr int LevelSpin = 1014;
    static constexpr int Sample = 1018;
    static constexpr int BackButton = 1146;
    static constexpr int AreaGroup = 1147;

    ADC_Define(AreaDefinitionModel* model, std::int32_t pageIndex, LPCWSTR caption);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override;

    // Set when the page accepted the sheet's OK.
    bool IsAccepted() const { return isAccepted; }
    VNFILE_DAT_MEMBER* CurrentDefinition() { return &currentDefinition; }
    std::int32_t SelectedIndex() const { return selectedIndex; }

    // Listed: the third flag byte is not 1 and the fourth is 0.
    static bool IsListed(const VNFILE_DAT_MEMBER& definition);

private:
    void Initialise(HWND hwnd);
    void AddColumns(HWND list);
    void FillList(HWND list);
    void ChooseRow(HWND hwnd, const NMLISTVIEW& change);
    LRESULT Notify(HWND hwnd, const NMHDR& header);
    LRESULT Apply(HWND hwnd);
    LRESULT RunNestedSheet(HWND hwnd);
    // The listed definition at a row; null past the last.
    const VNFILE_DAT_MEMBER* ListedAt(std::int32_t row) const;
    void RedrawSample(HWND hwnd) const;

    VNFILE_DAT_MEMBER currentDefinition;
    std::int32_t selectedIndex = 0;
    // While the list is filled, selections keep the current definition.
    bool filling = false;
    bool isAccepted = false;
    AreaDefinitionModel* model;
};
