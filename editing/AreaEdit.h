// The area editor: draws the outline of a new area side by side and closes
// it on the point of beginning, where the area measures itself, and
// changes the outline of an existing area by its corner handles. While a
// new area is drawn the other areas are shown lightened.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/AreaDefinition.h"
#include "editing/OutlineEditor.h"

class AREA_CONTAINER;
class AREA_SEGMENT;
class AREA_SHAPE_OBJECT;
class OBJECTSTUB;

class AREA_EDIT : public OutlineEditor {
public:
    AREA_EDIT();
    // Leaves the areas in progress and gives the dimmed areas their looks
    // back, when no ending did.
    ~AREA_EDIT() override;

    // The whole area's menu when all its corners are selected, else the
    // menu of its sides.
    std::int32_t ShowContextMenu(const Point2D& point) override;
    // The factory's binding: AttachArea.
    void BindObject(OBJECTSTUB* stub) override;

    std::int32_t AttachArea(OBJECTSTUB* stub);
    std::int32_t SetDefinition(AreaDefinition definition);
    // A w by h box east and south of the cursor as the whole outline of the
    // new area; false when the area already has sides.
    bool DrawBox(double width, double height);
    // The closed outline of a box w east and h south of the corner.
    static void OutlineBox(AREA_SHAPE_OBJECT& shape, Point2D corner, double width, double height);
    // Lightens another area while this one is drawn; true when it has sides.
    bool DimArea(AREA_CONTAINER* other);

protected:
    // Asks before the new area is abandoned.
    std::int32_t CancelDrawing() override;
    // Asks, or offers to reopen a run of corners, before they go; fewer
    // than three corners left take the whole area.
    std::int32_t DeleteVertices() override;
    // The point of beginning goes back where drawing began.
    void RestorePointOfBeginning() override;
    // The sides in line at the point of beginning become one.
    void MergeAtStart() override;
    // Two sides at a right angle: the fourth corner makes the rectangle.
    void BeforeAutoClose() override;
    // Follows the side drawn first through the reversal.
    void ReverseSides(AREA_SHAPE_OBJECT& shape) override;
    // Leaves the areas drawn and gives the dimmed areas their looks back;
    // the areas still drawn keep a finishing one lightened.
    void LeaveAreasInProgress(AREA_CONTAINER* finishing) override;

private:
    // An area's looks before this editor dimmed it.
    struct DimmedArea {
        float shade = 0.0f;
        std::int32_t level = 0;
        std::int32_t areaId = 0;
    };

    void RegisterAreaPrompts(bool separatorAlways);
    void DimOtherAreas();
    void RestoreDimmedAreas();
    bool SelectionIsRun(std::int32_t count) const;
    // The run's corners after its first go (their sides given, in order)
    // and drawing goes on from the first.
    std::int32_t ReopenRun(std::int32_t first, const std::vector<AREA_SEGMENT*>& sides);

    bool directionReversed_ = false;
    AREA_SEGMENT* firstDrawnSide_ = nullptr;
    std::map<AREA_SHAPE_OBJECT*, DimmedArea> dimmedAreas_;
};
