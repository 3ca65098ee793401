// The model of one area: a closed outline of straight and arc sides that is
// classified by an area definition and measured, or an open polyline. Owns
// the outline, one AREA_SEGMENT per outline side, the definition, the size
// and perimeter, the ids of the areas counted inside it and two labels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/AreaAttributeMap.h"
#include "data/AreaDefinition.h"
#include "geometry/AreaOutline.h"
#include "objects/AreaSegment.h"
#include "objects/AreaSideIndex.h"
#include "objects/PenObjects.h"

class AREA_CONTAINER;
class AreaStoreServices;
class MULTIFONT_UNICODE2D;
class TEXT_INFO;
class OBJECTSTUB;
class SELECTION_POINT;
class VNF_AREA_OBJECT;
class VNF_OBJECT_TG_ENTITY_OBJECT;
class VNF_OBJECT_TG_POLYLINE_OBJECT;
class SKETCH_SETTINGS;

// Told of every vertex that appears or disappears, so that the container's
// selection handles stay on the vertices.
class POINT_CHANGE_NOTIFY {
public:
    virtual ~POINT_CHANGE_NOTIFY() = default;
    // The handle made for the vertex at that 1-based position, or null.
    virtual SELECTION_POINT* PointAdded(Point2D* vertex, std::int32_t position) = 0;
    virtual void PointRemoved(Point2D* vertex, std::int32_t position) = 0;
    virtual void PointsReset(std::int32_t reserved) = 0;
};

class AREA_SHAPE_OBJECT : public PEN_AND_BRUSH_OBJECT, public POINT_CHANGE_NOTIFY {
public:
    static constexpr std::int32_t SizeLabel = 2;
    static constexpr std::int32_t NameLabel = 3;
    static constexpr std::int32_t KindArea = 0;
    static constexpr std::int32_t KindPolyline = 1;
    static constexpr std::int32_t StateDrawing = 0;
    static constexpr std::int32_t StateFinished = 2;

    AREA_SHAPE_OBJECT();
    ~AREA_SHAPE_OBJECT() override;

    // Drawing object operations.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Detach() override;
    std::int32_t SetUnit(std::int32_t unit) override;
    void SetPage(std::int32_t page) override;
    void ApplyDefaultStyle() override {}
    void Draw() override;
    void BringToFront() override;
    void SendToBack() override;
    void RotateAbout(const double* angle, const Point2D* centre) override;
    void Rotate(const double* angle) override;
    void FlipAbout(bool vertical, const Point2D* centre) override;
    void Flip(bool vertical) override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    void MoveBy(double dx, double dy) override;
    std::int32_t QueryDimensions() override;
    std::int32_t ApplyDimensions(std::int32_t shown) override;
    std::int32_t QueryPen(PenStyle* /*out*/) override { return -1; }
    std::int32_t ShowLabels() override;
    std::int32_t HideLabels() override;
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override;
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;

    // Vertex notifications, forwarded to the listener.
    SELECTION_POINT* PointAdded(Point2D* vertex, std::int32_t position) override;
    void PointRemoved(Point2D* vertex, std::int32_t position) override;
    void PointsReset(std::int32_t reserved) override;

    virtual void AssignArea(const AREA_SHAPE_OBJECT& other);
    virtual std::int32_t& AreaIdRef() { return areaId_; }
    virtual void SetDefinition(AreaDefinition definition);
    virtual void SetDefinitionQuiet(AreaDefinition definition);
    virtual std::vector<std::int32_t>& SubAreaIdsRef() { return subAreaIds_; }
    virtual void ApplyAreaAttributes();
    virtual bool TakeAreaChange();
    // A side moved: the size is recomputed at the next drawing pass.
    virtual void MarkChanged()
    {
        changed_ = true;
        indexValid_ = false;
    }
    // A vertex moved behind the shape's back (through a handle): the
    // crossing index is rebuilt at its next use.
    void GeometryMoved() { indexValid_ = false; }
    // The pen's offset from the point of beginning, while an area is drawn.
    virtual void BuildSideText(MULTIFONT_UNICODE2D& horizontal, MULTIFONT_UNICODE2D& vertical);
    // From a desktop area record (null for a bare polyline) with the texts of
    // its labels by kind, and its polyline entity with the texts of the
    // sides' labels by vertex index; the symbol stub, when given, is kept
    // and released with the area.
    virtual void ImportDesktopArea(const VNF_AREA_OBJECT* area, const DesktopLabelRefs& areaLabels,
                                   const VNF_OBJECT_TG_ENTITY_OBJECT& polyline, const DesktopLabelRefs& sideLabels,
                                   OBJECTSTUB* symbol);
    // Fills the polyline entity and, for an area, a new area record; the
    // shown labels go into the maps as the import takes them. The polyline
    // record, or null when the entity cannot take one.
    virtual VNF_OBJECT_TG_POLYLINE_OBJECT* ExportDesktopArea(std::unique_ptr<VNF_AREA_OBJECT>& area,
                                                             DesktopLabelMap& areaLabels,
                                                             VNF_OBJECT_TG_ENTITY_OBJECT& polyline,
                                                             DesktopLabelMap& sideLabels, OBJECTSTUB** symbol);

    // Building the outline.
    void SetStartPoint(double x, double y) { outline_.MoveTo(x, y); }
    void GetStartPoint(Point2D& out) const { out = outline_.StartPoint(); }
    void GetEndPoint(Point2D& out) const;
    void GetFirstSegmentEnd(Point2D& out) const;
    bool AddLine(double x, double y, bool rejectCrossing);
    bool AddArc(double x, double y, double sweep, std::int32_t direction, bool rejectCrossing);
    bool AppendSegment(AREA_SEGMENT* side);
    AREA_SEGMENT* RemoveLastSegment();
    // Deletes a side of this shape; a side of any other shape is left alone.
    std::int32_t RemoveSegment(AREA_SEGMENT* side);
    bool EditLastSegment(Point2D vertex, const double* length, double sweep, const std::int32_t* direction);
    bool GetLastSegmentInfo(Point2D& vertex, double* length, double* sweep, std::int32_t* direction) const;
    bool StartAtSegment(AREA_SEGMENT* side);
    void ReverseSegments();
    void FinishOutline(bool restoring);
    void FinishPolyline(bool restoring);
    void SetState(std::int32_t state) { state_ = state; }
    void RebuildHandles();

    // Queries.
    std::int32_t SegmentCount() const { return static_cast<std::int32_t>(sides_.size()); }
    AREA_SEGMENT* GetSegmentAt(std::int32_t index) const;
    std::int32_t IndexOfSegment(const AREA_SEGMENT* side) const;
    bool HasSegment(const AREA_SEGMENT* side) const { return IndexOfSegment(side) >= 0; }
    AREA_SEGMENT* FindSegmentByVertex(const Point2D* vertex) const;
    bool IsClosed() const { return outline_.IsClosed(); }
    bool HasArcSegment() const;
    void GetSelectedSegments(LLIST& out) const;
    AREA_CONTAINER* GetContainer() const { return container_; }
    void SetContainer(AREA_CONTAINER* container) { container_ = container; }
    void SetListener(POINT_CHANGE_NOTIFY* listener) { listener_ = listener; }
    const AreaDefinition* GetDefinition() const { return &definition_; }
    bool IsDefined() const { return defined_; }
    std::int32_t GetKind() const { return kind_; }
    void SetKind(std::int32_t kind) { kind_ = kind; }
    std::int32_t GetState() const { return state_; }
    std::int32_t GetOrientation() const { return orientation_; }
    double GetMeasuredArea() const { return measuredArea_; }
    double GetAreaSize();
    double GetNetAreaSize();
    double GetPerimeter() const;
    // A closed outline that does not cross itself: its size is a real one.
    // A crossing outline measures 0, which is no size at all.
    bool HasSize() const { return IsClosed() && !crossing_; }
    bool HasNoCrossings() const;
    bool SegmentCrossesOutline(const AREA_SEGMENT* side) const;
    Point2D ClosestOutlinePoint(Point2D p, bool includeSelected) const;
    Point2D OutlinePointByDirection(Point2D p, double angle, bool includeSelected) const;
    const dAREA2D& Outline() const { return outline_; }
    const DifferenceStore& DisplayOverride() const { return displayOverride_; }
    const PenStyle& DrawingPen() const { return drawingPen_; }
    bool LabelsHidden() const { return labelsHidden_; }
    float DimAmount() const { return dimAmount_; }
    void SetDimAmount(float amount) { dimAmount_ = amount; }
    // How many times the sides are drawn lightened while other areas are
    // drawn. Shown only: their pens stay as they are, so nothing of it is
    // ever stored.
    std::int32_t DimLevel() const { return dimLevel_; }
    void SetDimLevel(std::int32_t level) { dimLevel_ = level; }

    void RecomputeArea(bool quiet);
    void SetParentArea(AREA_CONTAINER* parent);
    void RefreshAreaLabels();

    // Walks over a copy of the side list; one walk at a time.
    AREA_SEGMENT* FirstSegmentOfWalk();
    AREA_SEGMENT* LastSegmentOfWalk();
    AREA_SEGMENT* CurrentSegmentOfWalk() const;
    AREA_SEGMENT* NextSegmentOfWalkWrapping();
    AREA_SEGMENT* NextSegmentOfWalkOrLast();

    // The pen of finished sides: the definition's line pen unless the
    // document defaults apply.
    PenStyle FinishedPen() const;

private:
    using VertexSet = std::unordered_set<const Point2D*>;
    // The vertices that carry a selected handle of the container.
    VertexSet SelectedVertices() const;
    AREA_SEGMENT* LastSide() const { return sides_.empty() ? nullptr : sides_.back(); }
    AreaStoreServices* AreaStore() const;
    bool UsesOwnStyles() const { return defined_ && !definition_.useDefaultStyles; }
    template <class Apply>
    void FollowContainer(bool containerDiffers, Apply apply);
    bool MayAddVertex(double x, double y, bool rejectCrossing) const;
    bool AddSide(dAREA2D_OBJECT* geometry, bool rejectCrossing);
    // The end of rebuilding from records or a desktop file.
    void FinishRestoring(bool closed);
    bool PreCheckCrosses(Point2D vertex) const;
    AREA_SEGMENT* CreateSegment(dAREA2D_OBJECT* geometry, bool restoring);
    void MarkLastDrawing();
    void DeleteSide(AREA_SEGMENT* side);
    void DeleteAllSides();
    void DiscardFromStore();
    bool PairsCross() const;
    // The index of every side but the last (whose end follows the pen),
    // brought up to date.
    AreaSideIndex& FixedSides() const;
    // Whether the side meets any side near it other than the excluded ones.
    bool MeetsAnyBut(const AREA_SEGMENT& side, std::int32_t a, std::int32_t b, std::int32_t c) const;
    bool NeighboursCross(std::size_t i) const;
    bool ShowsLabelsWhenDefined() const { return defined_ || kind_ != KindPolyline; }
    void RefreshLabel(std::int32_t kind);
    void UpdateSizeLabel(TEXT_INFO& label);
    void UpdateNameLabel(TEXT_INFO& label);
    void ApplyLabelColour(std::int32_t kind);
    void InitDrawingStyles();
    void DrawFill();
    void DrawMarks();
    void DrawGuides(Point2D pen);
    void CollectAlignedVertices(const AREA_SHAPE_OBJECT& shape, Point2D pen, std::vector<Point2D>& out) const;
    void DrawArrowhead();
    LLIST SaveSides();
    void LoadSides(LLIST records, std::int32_t count);
    void LoadSubAreas(LLIST records);
    void ShiftPensForward();
    void ShiftPensBack();
    void ImportDesktopSide(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels);
    // The definition's fonts from the imported labels.
    void TakeFontsFromLabels();

    AREA_CONTAINER* container_ = nullptr;
    AreaDefinition definition_{};
    bool defined_ = false;
    PenStyle drawingPen_;
    bool changed_ = false;
    // The sides in outline order; owned. A vector gives the crossing test
    // and the walks direct access by position.
    std::vector<AREA_SEGMENT*> sides_;
    std::vector<AREA_SEGMENT*> walk_;
    // Vertices moved through the container's handles reach the shape as
    // MarkChanged at the next drawing pass, which also drops the index.
    mutable AreaSideIndex index_;
    mutable bool indexValid_ = false;
    mutable std::size_t indexBuiltFor_ = 0;
    std::size_t walkAt_ = 0;
    dAREA2D outline_;
    double measuredArea_ = 0.0;
    double areaSize_ = 0.0;
    double lastNetSize_ = 0.0;
    bool crossing_ = false;
    std::int32_t state_ = StateDrawing;
    bool labelsDirty_ = false;
    bool labelsHidden_ = false;
    std::int32_t kind_ = KindArea;
    std::int32_t areaId_ = 0;
    POINT_CHANGE_NOTIFY* listener_ = nullptr;
    std::vector<std::int32_t> subAreaIds_;
    OBJECTSTUB* desktopSymbol_ = nullptr;
    DifferenceStore displayOverride_;
    bool placeSizeLabel_ = false;
    bool placeNameLabel_ = false;
    std::int32_t orientation_ = 0;
    std::string layerName_ = "0";

    // Drawing styles, set at attaching.
    PenStyle closeGuidePen_;
    PenStyle alignmentGuidePen_;
    PenStyle openEndPen_;
    std::int32_t markerHalfSize_ = 3;
    PenStyle markerPen_;
    BrushStyle markerBrush_;
    double arrowLength_ = 3.0;
    double arrowWidth_ = 2.0;
    PenStyle arrowPen_;
    BrushStyle arrowBrush_;
    PenStyle fillPen_;
    float dimAmount_ = 0.0f;
    std::int32_t dimLevel_ = 0;
    // Point buffers kept from one drawing to the next.
    std::vector<Point2D> fillPoints_;
    std::vector<Point2D> guidePoints_;
    std::vector<Point2D> arrowPoints_;
};
