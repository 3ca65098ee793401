// The calculations view: a full-screen tree of the current page's areas by
// area code, with sizes, perimeters and totals. It changes nothing in the
// document; the tree is built afresh each time it opens.
#pragma once

#include <string>
#include <vector>

#include "dialogs/CalculationInformation.h"
#include "platform/controls.h"
#include "windowframework/DefaultWindowClass.h"

struct ComponentBlock;

class AreaCalculations2 : public DefaultWindowClass {
public:
    static constexpr WORD Template = 142;
    static constexpr int Tree = 1172;

    // The block is not owned; without a document the tree shows an empty
    // page.
    AreaCalculations2(ComponentBlock* block, LPCWSTR caption = u"Calculations");
    ~AreaCalculations2() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // A text-only item under the parent, placed after insertAfter (TVI_FIRST,
    // TVI_LAST or a sibling).
    static HTREEITEM InsertTreeLine(HWND tree, HTREEITEM parent, const std::u16string& text, HTREEITEM insertAfter);

private:
    void Initialise(HWND hwnd);
    void BuildModel();
    void FillTree(HWND tree);
    LRESULT Command(HWND hwnd, int id);

    ComponentBlock* block;
    CalculationInformation tree;
    std::vector<HTREEITEM> expandItems;
};
