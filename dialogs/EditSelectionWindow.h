// "Settings & Defaults": the font, the line style and the dimension labels
// of the selected objects. The sheet asks every object what it has, offers
// a page for what at least one has, edits one value per page, and on OK
// gives each value to every object that takes it, for the pages the user
// opened.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/EditDimensionToggle.h"
#include "dialogs/EditFont.h"
#include "dialogs/EditPen.h"
#include "dialogs/FullScreenSheet.h"
#include "geometry/LinkedList.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;
class SELECTABLE_OBJECT;

class EditSelectionWindow : public FullScreenSheet {
public:
    // The selection holds the objects as drawable objects, neither it nor
    // they owned. The caption is not owned (a literal).
    EditSelectionWindow(LLIST* selection, ComponentBlock* block, LPCWSTR caption);
    ~EditSelectionWindow() override;

    // Runs the sheet and applies what its pages took; the sheet's result.
    // A change marks the document modified.
    std::int32_t Open(HWND owner) override;

    // Null for a page not offered.
    EditFont* FontPage() { return fontPage.get(); }
    EditPen* PenPage() { return penPage.get(); }
    EditDimensionToggle* DimensionsPage() { return dimensionsPage.get(); }

private:
    // Each selected object that can be styled, with its type code.
    template <typename Visit>
    void ForEachSelected(Visit&& visit);
    // True when the object changed.
    bool ApplyFontTo(SELECTABLE_OBJECT& object) const;
    bool ApplyPenTo(SELECTABLE_OBJECT& object) const;
    bool ApplyDimensionsTo(SELECTABLE_OBJECT& object) const;

    ComponentBlock* block;
    LLIST* selection;
    FontRecord font{};
    PenStyle pen{};
    // -1 no object has dimension labels, 0 all hidden, 1 all shown, 2 mixed.
    std::int32_t dimensionState = -1;
    std::unique_ptr<EditFont> fontPage;
    std::unique_ptr<EditPen> penPage;
    std::unique_ptr<EditDimensionToggle> dimensionsPage;
};
