// The drawing of one document: every drawing object of every page, held
// through its stub in drawing order (first drawn first), made by type code,
// hit-tested, selected, deleted in two steps and purged; beside them the
// side data a document carries per page (symbol blocks, desktop entities
// without an object of their own), the desktop file's information records
// and the page bookkeeping.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/ComponentBlock.h"
#include "document/ParentAreaMap.h"
#include "formats/DesktopBlock.h"
#include "formats/DesktopInfo.h"
#include "formats/DesktopLabelMap.h"
#include "formats/PXLFormatter.h"
#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"
#include "objects/AreaStoreServices.h"
#include "objects/ObjectStub.h"
#include "objects/SelectableObject.h"
#include "shell/ObjectStoreServices.h"

class AREA_CONTAINER;
class AREA_SHAPE_OBJECT;
class AreaCommunication;
class ICCommunicationData;
class OBJECTSTUB;
class PageStore;
struct PageFrame;
class SELECTABLE_OBJECT;
class SELECTION_POINT;
class SpreadsheetWorkbook;
struct SideGeometry;
class VNF_AREA_OBJECT;
class VNF_PAGE_OBJECT;
class VNFile_VN2File;

// An opaque block of a record stream, written back unchanged.
struct StoredBlob {
    std::uint8_t* bytes = nullptr; // malloc'ed; null for none
    std::int32_t length = 0;
    std::int32_t value = 0;
};

class OBJECT_HOLDER : public ObjectStoreServices, public AreaStoreServices {
public:
    using EntityList = std::vector<VNF_OBJECT_TG_ENTITY_OBJECT>;
    using BlockList = std::vector<VNF_OBJECT_TG_BLOCK_OBJECT>;

    OBJECT_HOLDER();
    OBJECT_HOLDER(const OBJECT_HOLDER&) = delete;
    OBJECT_HOLDER& operator=(const OBJECT_HOLDER&) = delete;
    ~OBJECT_HOLDER() override;

    // Stores the context pointers (none owned), registers with the input
    // router and hands the settings' page scale and form to the renderer.
    virtual void Init(USERINTERFACE* ui, WORLDSCREEN* screen, SKETCH_SETTINGS* settings, PageStore* frames,
        WORLD* world, ToolController* controller, ComponentBlock* component, WorldMembers* members);
    // Shows the marker of every object that has one, texts and labels as the
    // settings say; redraws when a marker changed.
    virtual void UpdateMarkers();
    virtual void ExtendBounds(WorldRect& rect);
    // The objects of the current page, or the visible view when it has none.
    void GetBounds(WorldRect& rect) override;
    virtual AreaCommunication& MakeAreaRecord(AreaCommunication& out, AREA_SHAPE_OBJECT* area);
    virtual ICCommunicationData& BuildCommunicationData(ICCommunicationData& out);
    // The calculation workbook: a sheet "Sheet n" for every page n, listing
    // the page's closed areas; a page whose sheet name is taken is skipped.
    void ExportCalculations(SpreadsheetWorkbook& workbook);
    void FillCalculationSheet(std::int32_t page, PXLFormatter::PXLFormatterSheet& sheet);
    // One side row: an arc side as an arc, any other as a line.
    static void WriteSideRow(const SideGeometry& side, const std::u16string& unit, std::int32_t row,
        PXLFormatter::PXLFormatterSheet& sheet);
    // Length, unit, bearing and arc angle 0.
    static void WriteLineSideRow(const SegmentRecord& side, const std::u16string& unit, std::int32_t row,
        PXLFormatter::PXLFormatterSheet& sheet);
    // Chord length, unit, chord bearing, arc angle and "Right" (clockwise) or
    // "Left".
    static void WriteArcSideRow(const ArcRecord& side, const std::u16string& unit, std::int32_t row,
        PXLFormatter::PXLFormatterSheet& sheet);

    // Creating and deleting.
    std::int32_t GetCurrentPage() const override { return currentPage_; }
    // Null before Init and for codes outside the factory (8, 11 to 15, ...).
    OBJECTSTUB* CreateObject(std::int32_t typeCode, std::int32_t page, const std::int32_t* areaId) override;
    // Detaches and destroys an object of a drawing type; the stub stays.
    // Every way an object goes passes here.
    std::int32_t DeleteObject(SELECTABLE_OBJECT* object);
    void PurgeDeleted() override;
    void PurgeObjects(bool keepWrappers);
    // The first valid stub (deleted or not) of the object.
    OBJECTSTUB* FindWrapper(const SELECTABLE_OBJECT* object) override;

    // The document from and into a desktop sketch file's record tree: the
    // import fills a new, empty store; the export fills an empty root whose
    // version the caller chose, and changes nothing but the unit code.
    void ImportDesktopFile(const VNFile_VN2File& file);
    void ExportDesktopFile(VNFile_VN2File& file);
    // Appends the poly-line to the page's entities, its side labels to the
    // page's texts in side order (the closing side last), each vertex
    // pointing at the label of the side that ends at it.
    static void AppendPolylineEntity(VNF_PAGE_OBJECT& page, VNF_OBJECT_TG_ENTITY_OBJECT entity,
        const DesktopLabelMap& sideLabels);

    // The document in the record stream.
    LLIST SaveToRecords() override;
    std::int32_t LoadFromRecords(LLIST records) override;
    // The unit the objects of the last stream read were drawn in; none for
    // a stream without objects. The stream itself keeps no unit.
    std::optional<std::int32_t> LoadedUnit() const { return loadedUnit_; }

    // Listing; the node key of each object is its type code.
    void ListObjects(LLIST& out) const override;
    void ListAreas(LLIST& out) override;
    AREA_SHAPE_OBJECT* FindAreaById(std::int32_t id) override;
    bool HasOpenArea() const;

    // Hit-testing and selection over the objects of the current page.
    SELECTION_POINT* HitTestObjects(const Point2D& point, double& bestDistance) const override;
    bool SelectHandleAt(const Point2D& point) override;
    bool ToggleHandleAt(const Point2D& point) override;
    void SelectHandlesInRect(const WorldRect& rect) override;
    void ToggleHandlesInRect(const WorldRect& rect) override;
    void SelectAllOnPage() override;
    void SelectObject(SELECTABLE_OBJECT* object) override;
    void DeselectAll() override;
    void ListObjectsWithSelection(LLIST& out) const override;
    void ListSelectedHandles(LLIST& out) const override;
    void BringToFront(SELECTABLE_OBJECT* object) override;
    void SendToBack(SELECTABLE_OBJECT* object) override;
    void MoveObjects(double dx, double dy);

    // Bulk operations.
    void ApplyAreaAttributes();
    void ApplyDefaultTextFont();
    void MarkEmptyAreasDeleted();

    // Symbol blocks of the pages; names compare exactly.
    void AddBlock(const VNF_OBJECT_TG_BLOCK_OBJECT& block) override;
    bool FindBlock(const std::u16string& name, VNF_OBJECT_TG_BLOCK_OBJECT& out) const override;
    // One result record that the next call overwrites; all zero for a block
    // without measurable entities.
    const WorldRect* BlockBounds(const VNF_OBJECT_TG_BLOCK_OBJECT& block) const override;

    // The area that contains an area.
    void SetParentArea(AREA_SHAPE_OBJECT* area, AREA_SHAPE_OBJECT* parent) override;
    void ClearParentArea(const AREA_SHAPE_OBJECT* area) override;
    AREA_SHAPE_OBJECT* GetParentArea(const AREA_SHAPE_OBJECT* area) override;

    // Pages, counted from 1; none shows a message.
    std::int32_t SetCurrentPage(std::int32_t page);
    // The new page count.
    std::int32_t AppendPage();
    std::int32_t InsertPage(std::int32_t page);
    std::int32_t DeletePage(std::int32_t page);
    // Adds an imported document as further pages (onto the pages of its own
    // numbers when this document is empty); the imported store is left empty.
    // The imported page n is now page offset + n: the offset is returned.
    std::int32_t MergePages(OBJECT_HOLDER& imported, PageStore& importedFrames);
    std::int32_t GetPageCount() const { return pageCount_; }
    std::int32_t GetPaperForm() const { return paperFormId_; }
    // The form new pages take; the frames are the caller's to remake.
    void SetPaperForm(std::int32_t formId) { paperFormId_ = formId; }

    // Side data of the pages and of the desktop file.
    std::map<std::int32_t, EntityList>& PageEntities() { return pageEntities_; }
    std::map<std::int32_t, BlockList>& PageBlocks() { return pageBlocks_; }
    VNFILEINFO_SUBJECT& Subject() { return subject_; }
    VNFILE_COMMENT& Comments() { return comments_; }
    VNFILE_COMMENT& CommentTable() { return commentTable_; }
    std::array<std::uint8_t, 18>& DesktopSettingBytes() { return desktopSettingBytes_; }
    std::int32_t& DesktopUnitCode() { return desktopUnitCode_; }
    std::uint8_t& DesktopOptionByte() { return desktopOptionByte_; }
    std::int32_t GetNextAreaId() const { return nextAreaId_; }
    const std::vector<StoredBlob>& Blobs() const { return blobs_; }
    std::int32_t GetHeaderFlag() const { return headerFlag_; }
    std::int32_t GetReservedWord() const { return reservedWord_; }

protected:
    // A new object of the type code, not yet attached; null outside the table.
    virtual SELECTABLE_OBJECT* MakeObject(std::int32_t typeCode);

private:
    template <class Visit>
    void ForEachLive(Visit visit) const;
    template <class Visit>
    void ForEachLiveOnPage(Visit visit) const;
    bool IsEmpty() const;
    void DestroyObject(OBJECTSTUB* stub);
    // An area without sides is no area: it is marked deleted. True when it was.
    bool MarkDeletedIfEmptyArea(OBJECTSTUB& stub);
    void MoveStub(SELECTABLE_OBJECT* object, bool toFront);
    void HandOverSelection(LLIST handles);
    void Redraw();
    // One object's part of the bulk operations; true when its marker changed.
    bool UpdateMarker(SELECTABLE_OBJECT& object, bool textMarkers);
    // The object's area, its display attributes applied; null for another object.
    static AREA_CONTAINER* ApplyAreaAttributesOf(SELECTABLE_OBJECT& object);
    // An area that goes leaves no entry of what is subtracted from what.
    void ForgetArea(SELECTABLE_OBJECT& object);
    // Markers, area attributes and sub-areas of an opened file in one walk
    // over the objects instead of one each.
    void FinishOpen();
    // Markers and area attributes of the objects from position first on,
    // their areas added to the list; true when a marker changed.
    bool FinishObjectsFrom(std::size_t first, std::vector<AREA_CONTAINER*>& areas);
    void SetFrameOfPage(std::int32_t page);
    PageFrame NewFrame() const;
    template <class Remap>
    void RenumberPageLists(Remap remap);
    template <class Remap>
    void RenumberObjects(Remap remap);
    void RenumberImportedAreas(OBJECT_HOLDER& imported);
    // After loading a file of either format, its areas: new areas numbered
    // after them, sub-area ids that name none of them dropped, each sub-area
    // linked to its area again.
    void LinkLoadedSubAreas(const std::vector<AREA_CONTAINER*>& areas);
    void AssignAreaId(SELECTABLE_OBJECT* object, const std::int32_t* areaId);
    void ReleaseBlobs();
    // Desktop import and export, one page at a time.
    struct DesktopImport;
    std::int32_t DesktopPaperForm(std::int32_t formId) const;
    void ImportDesktopFrame(const VNF_PAGE_OBJECT& page);
    // A new object of the type on the current page; null when none is made
    // or it is not a T.
    template <class T>
    T* CreateDesktopObject(std::int32_t typeCode, const std::int32_t* areaId = nullptr);
    void ImportDesktopPage(const VNF_PAGE_OBJECT& page, DesktopImport& state);
    void ImportDesktopArea(const VNF_PAGE_OBJECT& page, const VNF_AREA_OBJECT& record, DesktopImport& state);
    void FinishImported(DesktopImport& state);
    void ImportDesktopEntity(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const VNF_PAGE_OBJECT& page,
        DesktopImport& state);
    void ExportDesktopPage(std::int32_t page, const std::vector<SELECTABLE_OBJECT*>& objects,
        VNF_PAGE_OBJECT& record);
    void ExportDesktopArea(AREA_CONTAINER& area, VNF_PAGE_OBJECT& record);

    std::int32_t pageCount_ = 1;
    std::int32_t headerFlag_ = 0;
    std::int32_t reservedWord_ = 0;
    std::int32_t nextAreaId_ = 0;
    std::optional<std::int32_t> loadedUnit_;
    std::array<std::uint8_t, 18> desktopSettingBytes_{};
    std::int32_t currentPage_ = 1;
    // Drawing order: the first drawn first (bottom), the last on top. The
    // stubs are walked by index, so an object may call back into the store
    // (and create a label) while a walk runs.
    std::vector<OBJECTSTUB*> objects_;
    std::vector<StoredBlob> blobs_;
    std::int32_t paperFormId_ = 0;
    std::map<std::int32_t, EntityList> pageEntities_;
    std::map<std::int32_t, BlockList> pageBlocks_;
    VNFILEINFO_SUBJECT subject_;
    VNFILE_COMMENT comments_;
    VNFILE_COMMENT commentTable_;
    std::int32_t desktopUnitCode_ = 5;
    std::uint8_t desktopOptionByte_ = 0;

    USERINTERFACE* userInterface_ = nullptr;
    WORLDSCREEN* screen_ = nullptr;
    SKETCH_SETTINGS* settings_ = nullptr;
    PageStore* frames_ = nullptr;
    WORLD* world_ = nullptr;
    ToolController* controller_ = nullptr;
    ComponentBlock* component_ = nullptr;
    WorldMembers* members_ = nullptr;

    ParentAreaMap parentAreas_;
};

template <class Visit>
inline void OBJECT_HOLDER::ForEachLive(Visit visit) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const OBJECTSTUB* stub = objects_[i];
        if (stub->IsLive())
            visit(*stub->GetObject());
    }
}

template <class Visit>
inline void OBJECT_HOLDER::ForEachLiveOnPage(Visit visit) const
{
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        if (object.IsOnCurrentPage())
            visit(object);
    });
}
