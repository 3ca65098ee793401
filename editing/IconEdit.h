// The symbol editor: a new symbol chosen in the symbol browser hangs on the
// cursor from the start and is placed with a tap or Enter; an existing
// symbol is moved by its insertion point. The stylus always works here,
// whatever the stylus drawing setting.
#pragma once

#include <cstdint>

#include "editing/ShapeEditor.h"

class ICON_CONTAINER;
class VNF_OBJECT_TG_BLOCK_OBJECT;

class ICON_EDIT : public ShapeEditor {
public:
    ICON_EDIT();

    // The factory's binding: AttachIcon.
    void BindObject(OBJECTSTUB* stub) override { AttachIcon(stub); }
    void AttachIcon(OBJECTSTUB* stub) { AttachShape(stub); }

    // The symbol takes the block's name and its drawing from the document's
    // block of that name; the block itself is not kept.
    virtual void SetSymbol(const VNF_OBJECT_TG_BLOCK_OBJECT& block);

protected:
    void ShowMenu(USERINTERFACE* ui) override;
    // With the symbol's name as it is when the symbol is bound.
    void RegisterPrompts(OBJ_TEXTINFO& object) override;
    // Hangs on the cursor: follows every move until it is placed.
    void StartNew(OBJ_TEXTINFO& object) override;
    // At rest an existing symbol shows its name.
    std::int32_t IdleState() const override { return 3; }
    bool Annotated() const override { return false; }
    void PressNew(Point2D p) override;
    // From where the symbol is now.
    Point2D NewOrigin() override;
    bool FollowNew(Point2D p) override;
    void OnGrab() override;
    Point2D DragOrigin() override;
    void DragTo(Point2D p) override;
    void OnDrop() override;

private:
    ICON_CONTAINER* Icon();
};
