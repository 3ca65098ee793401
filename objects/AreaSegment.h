// One side of an area shape: what the user sees and touches of one side of
// the shape's outline. The geometry stays in the outline; the side adds its
// pen, its dimension label, change tracking, drawing, hit and crossing tests
// and the mapping to one vertex of a desktop polyline.
#pragma once

#include <cstdint>

#include "geometry/AreaOutline.h"
#include "objects/FontObject.h"
#include "objects/PenObjects.h"

class AREA_SHAPE_OBJECT;

// A side's geometry as one value: a line side leaves sweep and direction 0.
struct SideGeometry {
    std::int32_t kind = dAREA2D_OBJECT::KIND_LINE;
    ArcRecord arc;

    SegmentRecord Segment() const { return {arc.start, arc.end}; }
    bool IsCurved() const { return kind == dAREA2D_OBJECT::KIND_ARC && arc.sweep != 0.0; }
};

class AREA_SEGMENT : public PEN_OBJECT {
public:
    static constexpr std::int32_t DimensionLabel = 0;

    AREA_SEGMENT();
    ~AREA_SEGMENT() override;

    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Detach() override;
    std::int32_t SetUnit(std::int32_t unit) override;
    void ApplyDefaultStyle() override {}
    void Draw() override;
    void RotateAbout(const double* angle, const Point2D* centre) override;
    void FlipAbout(bool vertical, const Point2D* centre) override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override;
    // The dimension label and the pen, the width from the vertex's start
    // width. The shape reads the vertex's position and bulge.
    void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels) override;
    // The dimension label and the pen, then the entity becomes the desktop
    // vertex of this side: its position, widths from the pen and bulge.
    void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels) override;

    virtual void AssignSegment(const AREA_SEGMENT& other);
    virtual void SetOwnerShape(AREA_SHAPE_OBJECT* owner);
    virtual AREA_SHAPE_OBJECT* GetOwnerShape() const { return owner_; }
    virtual dAREA2D_OBJECT* GetGeometry() const { return geometry_; }
    // Takes the outline side (not owned) and fresh snapshots of its kind.
    virtual void SetGeometry(dAREA2D_OBJECT* geometry);
    virtual std::int32_t GetGeometryKind() const;
    virtual void SetLabelFont(FontRecord font);
    virtual void InitLabels(bool hidden);
    // The side and its label off every page.
    virtual void Hide();
    virtual void SetFinished(bool finished) { finished_ = finished; }
    virtual bool IsFinished() const { return finished_; }
    // The dimension label's change test: lines compared at 2 decimals.
    virtual bool TakeGeometryChange();
    // The drawing pass's change test: exact.
    virtual bool TakeLabelChange();
    // The pen the side is drawn with: the area's outline pen for a finished
    // side while the area draws its outline so, else its own; lightened as
    // often as the area is dimmed.
    PenStyle DisplayPen() const;

    // The geometry as a value (all zero without geometry). Callers may keep
    // several at once.
    SideGeometry GetSegmentData() const;
    // The side's start, where its selection handle sits; null without geometry.
    Point2D* Vertex() const { return geometry_ ? geometry_->GetStartPoint() : nullptr; }
    bool ContainsPoint(Point2D p) const;
    bool IntersectsSegment(Point2D p1, Point2D p2) const;
    bool IntersectsArc(const ArcRecord& q) const;
    // Whether this side meets the other (touching counts).
    bool Meets(const AREA_SEGMENT& other) const;

private:
    // The snapshot of one change test; a forced snapshot reports a change
    // once whatever the geometry.
    struct Snapshot {
        SideGeometry geometry;
        bool forced = false;
    };
    bool TakeChange(Snapshot& snapshot, bool roundLines);
    void ClearSnapshots();

    AREA_SHAPE_OBJECT* owner_ = nullptr;
    dAREA2D_OBJECT* geometry_ = nullptr;
    bool snapshotsAllocated_ = false;
    Snapshot dimensionSnapshot_;
    Snapshot shapeSnapshot_;
    bool finished_ = true;
};
