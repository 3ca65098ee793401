// The level of drawing objects that carry labels: text labels showing a
// dimension or a name of their owner, each reached through its stub in the
// object store and kept here by kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/DesktopLabelMap.h"
#include "objects/SelectableObject.h"

class OBJECTSTUB;

class OBJ_TEXTINFO : public SELECTABLE_OBJECT {
public:
    ~OBJ_TEXTINFO() override;

    // Gives up the labels, asks for a redraw and leaves the drawing list.
    std::int32_t Detach() override;
    // The drawable records, each live label's records, then the end of labels.
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;
    std::int32_t SetUnit(std::int32_t unit) override;
    // Moves the shown labels along; hidden and every-page labels stay.
    void SetPage(std::int32_t page) override;
    void BringToFront() override;
    void SendToBack() override;
    // -1 without labels, 0 all hidden, 1 none hidden, 2 mixed.
    std::int32_t QueryDimensions() override;
    std::int32_t ApplyDimensions(std::int32_t shown) override;

    virtual void AssignTextInfo(const OBJ_TEXTINFO& other);
    // Refreshes a label's text and place; the base has none to refresh.
    virtual std::int32_t UpdateLabel(std::int32_t /*ordinal*/, std::int32_t /*kind*/) { return 0; }
    virtual void MoveLabelsBy(double dx, double dy);
    virtual std::int32_t ShowLabels();
    virtual std::int32_t HideLabels();
    // Each label found in the map by its kind takes this object's page and
    // the text; a label without an entry is hidden.
    virtual void ImportDesktopLabels(const DesktopLabelRefs& labels);
    // Each label shown on a page of its own goes into the map by its kind.
    virtual void ExportDesktopLabels(DesktopLabelMap& labels);

    // A new hidden label of the kind; its ordinal, or -1.
    std::int32_t CreateLabel(std::int32_t kind);
    // The live labels in order, node key = kind.
    LLIST GetLabels() const;
    std::uint32_t LabelCount() const { return GetLabels().Count(); }
    SELECTABLE_OBJECT* GetLabelAt(std::int32_t index) const;
    SELECTABLE_OBJECT* FindLabel(std::int32_t kind) const;
    std::int32_t LabelIndexOf(std::int32_t kind) const;
    std::int32_t SetLabelPageAt(std::int32_t index, std::int32_t page);
    std::int32_t SetLabelPage(std::int32_t kind, std::int32_t page);
    // Marks every label's stub deleted for this owner and lets go of it;
    // the store deletes the labels later.
    void DetachLabels();

protected:
    OBJ_TEXTINFO() = default;

private:
    // A label found by kind, and the stub count it was found at.
    struct FoundLabel {
        std::int32_t kind = 0;
        SELECTABLE_OBJECT* label = nullptr;
        std::uint64_t at = 0;
        bool valid = false;
    };

    // Loads the label of the kind, made when this object has none, from
    // its own records.
    void LoadLabel(std::int32_t kind, const LLIST& own);
    SELECTABLE_OBJECT* LiveLabel(const OBJECTSTUB* stub) const;
    SELECTABLE_OBJECT* WalkForLabel(std::int32_t kind) const;
    void ForgetFoundLabels();

    mutable LLIST labels_;
    // The last answers of FindLabel, which every label's draw asks for its
    // own: they hold while this object's labels and every stub stay as they
    // were, and spare walking the labels through their stubs.
    mutable FoundLabel found_[2];
    mutable std::size_t nextFound_ = 0;
};
