/*
 * Edits the font, pen and dimension labels of all selected objects together. The constructor walks
 * the selection for starting values and adds a page only for what some object can answer; the
 * pages then edit this window's own font, pen and dimensionState. Open runs the sheet and walks
 * the selection again to hand out the values of the applied pages, marking the document modified
 * if an object really changed.
 */
#include "dialogs/EditSelectionWindow.h"

#include <cstring>

#include "data/ComponentBlock.h"
#include "document/World.h"
#include "objects/SelectableObject.h"

namespace {

constexpr std::int32_t NoLabels = -1;
constexpr std::int32_t Hidden = 0;
constexpr std::int32_t Shown = 1;
constexpr std::int32_t Mixed = 2;

// The state so far with one object's answer.
std::int32_t MergeDimensions(std::int32_t state, std::int32_t answer)
{
    // Mixed is final, and objects without labels have no say. Hidden followed by Shown gives
    // Mixed; NoLabels followed by Shown gives Shown.
    if (answer == NoLabels || answer == state || state == Mixed)
        return state;
    return state == NoLabels && answer != Mixed ? answer : Mixed;
}

bool SamePen(const PenStyle& a, const PenStyle& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

template <typename Visit>
void EditSelectionWindow::ForEachSelected(Visit&& visit)
{
    if (!selection)
        return;
    // The list keeps the walking position itself, so a visit must not walk the same list. Entries
    // that are not selectable objects are passed over.
    for (void* item = selection->First(); item; item = selection->Next())
        if (auto* object = dynamic_cast<SELECTABLE_OBJECT*>(static_cast<DRAWABLE_OBJECT*>(item)))
            visit(*object, object->GetTypeCode());
}

EditSelectionWindow::EditSelectionWindow(LLIST* selection, ComponentBlock* block, LPCWSTR caption)
    : FullScreenSheet(caption), block(block), selection(selection)
{
    bool fontFound = false;
    bool penFound = false;
    // The first text's font and the first pen; an object without answers -1
    // and leaves the value alone.
    ForEachSelected([&](SELECTABLE_OBJECT& object, std::int32_t type) {
        if (!fontFound && (type == ObjectType::Text || type == ObjectType::Label))
            fontFound = object.QueryFont(&font) != -1;
        if (!penFound)
            penFound = object.QueryPen(&pen) != -1;
        if (type != ObjectType::AreaShape)
            dimensionState = MergeDimensions(dimensionState, object.QueryDimensions());
    });
    // The index advances only for pages that exist, so without a font the pen page gets 0.
    std::int32_t index = 0;
    if (fontFound) {
        fontPage = std::make_unique<EditFont>(&font, block, index++, u"Font");
        AddPage(fontPage.get());
    }
    if (penFound) {
        penPage = std::make_unique<EditPen>(&pen, block, index++, u"Line Style");
        AddPage(penPage.get());
    }
    if (dimensionState != NoLabels) {
        dimensionsPage = std::make_unique<EditDimensionToggle>(&dimensionState, index++, u"Dimensions");
        AddPage(dimensionsPage.get());
    }
}

EditSelectionWindow::~EditSelectionWindow() = default;

std::int32_t EditSelectionWindow::Open(HWND owner)
{
    // The sheet is modal, so the values edited by its pages are final when this returns.
    const std::int32_t result = FullScreenSheet::Open(owner);
    const bool fontApplied = fontPage && fontPage->WasApplied();
    const bool penApplied = penPage && penPage->WasApplied();
    // A box never touched on a mixed selection chose nothing.
    const bool dimensionsApplied = dimensionsPage && dimensionsPage->WasApplied() &&
                                   (dimensionState == Hidden || dimensionState == Shown);
    if (!fontApplied && !penApplied && !dimensionsApplied)
        return result;
    bool changed = false;
    ForEachSelected([&](SELECTABLE_OBJECT& object, std::int32_t type) {
        // The apply call stands left of || on purpose: the other way round, the first change would
        // short-circuit the rest and later objects would be skipped.
        if (fontApplied)
            changed = ApplyFontTo(object) || changed;
        if (penApplied)
            changed = ApplyPenTo(object) || changed;
        if (dimensionsApplied && type != ObjectType::AreaShape)
            changed = ApplyDimensionsTo(object) || changed;
    });
    // Else a change would go unsaved without a question.
    if (changed && block && block->world)
        block->world->SetModified();
    return result;
}

// Each text keeps its own rotation.
bool EditSelectionWindow::ApplyFontTo(SELECTABLE_OBJECT& object) const
{
    FontRecord own{};
    if (object.QueryFont(&own) == -1)
        return false;
    FontRecord given = font;
    // EditFont sets the shared record's escapement to 0. Restoring the object's own before the
    // comparison also keeps a rotated text with an otherwise equal font from counting as changed.
    given.escapement = own.escapement;
    object.ApplyFont(&given);
    return given != own;
}

bool EditSelectionWindow::ApplyPenTo(SELECTABLE_OBJECT& object) const
{
    PenStyle own{};
    // The old pen is read before the new one is applied. An object that reports no pen is still
    // offered one but does not count as changed.
    const bool hasPen = object.QueryPen(&own) != -1;
    object.ApplyPen(&pen);
    return hasPen && !SamePen(own, pen);
}

bool EditSelectionWindow::ApplyDimensionsTo(SELECTABLE_OBJECT& object) const
{
    const std::int32_t own = object.QueryDimensions();
    object.ApplyDimensions(dimensionState);
    return own != NoLabels && own != dimensionState;
}
