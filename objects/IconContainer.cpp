/*
 * Places a named block on a page through a desktop insertion entity. position_ is the working
 * place: Load and ImportDesktop copy it out of the insertion record, Save and ExportDesktop write
 * it back. The block's bounds and base point are looked up in the object store by name, and
 * LoadSymbol runs again after the insertion is replaced or renamed.
 */
#include "objects/IconContainer.h"

#include "data/SketchSettings.h"
#include "formats/DesktopBlock.h"
#include "formats/DesktopPayloads.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "geometry/StringConversions.h"
#include "objects/SymbolRecords.h"
#include "shell/ObjectStoreServices.h"
#include "shell/WorldScreen.h"

ICON_CONTAINER::ICON_CONTAINER()
{
    // SetSymbolName writes into this record and skips the name when there is none, so creating it
    // here lets a new symbol be named before anything is loaded.
    insertEntity_.SetEntityType(DesktopEntityType::kInsert);
    insertEntity_.payload = insertEntity_.CreateEntity(DesktopEntityType::kInsert);
    if (VNF_OBJECT_TG_INSERT_OBJECT* insertion = Insertion()) {
        // The x and y scale factors.
        insertion->value1 = 1.0;
        insertion->value2 = 1.0;
    }
    // The marker has no outline, just an orange fill. This pen and brush are separate from the
    // inherited ones, which Save stores.
    markerPen_.style = PenStyle::Invisible;
    markerBrush_.SetColour(RGB(255, 127, 0));
    markerBrush_.filled = 1;
    SetTypeCode(ObjectType::Symbol);
}

VNF_OBJECT_TG_INSERT_OBJECT* ICON_CONTAINER::Insertion()
{
    return insertEntity_.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
}

const VNF_OBJECT_TG_INSERT_OBJECT* ICON_CONTAINER::Insertion() const
{
    return insertEntity_.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
}

void ICON_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_AND_BRUSH_OBJECT::Attach(component, world);
    CreateHandle(&position_, 0);
    if (WORLDSCREEN* screen = Screen()) {
        BrushStyle brush;
        SetHandleBrush(screen->MakeStockBrush(brush, StockBrush::SpringGreen));
    }
}

std::int32_t ICON_CONTAINER::Load(LLIST records)
{
    // Sketches that stored nothing for their symbols keep them on the page
    // the store gives them, as they always did.
    VNF_OBJECT_TG_ENTITY_OBJECT insertion;
    std::optional<VNF_OBJECT_TG_BLOCK_OBJECT> block;
    // Unpacked into locals before the base class loads, although Save appends these records last:
    // a failure then leaves page, styles and insertion as they were.
    if (!UnpackSymbol(records, insertion, block))
        return 0;
    PEN_AND_BRUSH_OBJECT::Load(records);
    insertEntity_ = insertion;
    if (const VNF_OBJECT_TG_INSERT_OBJECT* record = Insertion())
        position_ = {record->x, record->y};
    ObjectStoreServices* holder = Holder();
    // The stored block has to be in the store before LoadSymbol searches for its name.
    if (holder && block)
        holder->AddBlock(*block);
    LoadSymbol();
    return 0;
}

LLIST ICON_CONTAINER::Save()
{
    LLIST records = PEN_AND_BRUSH_OBJECT::Save();
    VNF_OBJECT_TG_ENTITY_OBJECT insertion(insertEntity_);
    // The position may have changed since the insertion record was last filled, so x and y are
    // refreshed before packing.
    if (auto* record = insertion.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>()) {
        record->x = position_.x;
        record->y = position_.y;
    }
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    ObjectStoreServices* holder = Holder();
    // With no store, or no block of this name in it, the insertion is packed with a null block.
    const bool found = holder && holder->FindBlock(GetSymbolName(), block);
    records.Concat(PackSymbol(insertion, found ? &block : nullptr));
    return records;
}

void ICON_CONTAINER::Draw()
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    const SKETCH_SETTINGS* settings = Settings();
    // This affects drawing alone; GetBounds and HitTest do not consult the setting.
    if (settings && settings->hideSymbolMarkers)
        return;
    screen->DrawMarker(position_, markerPen_, markerBrush_, markerHalfSize_);
}

void ICON_CONTAINER::ExtendBounds(WorldRect& rect)
{
    ExtendRectByPoint(rect, position_, 0);
    WorldRect marker;
    GetBounds(marker);
    ExtendRectByRect(rect, marker, 0);
}

void ICON_CONTAINER::GetBounds(WorldRect& rect)
{
    // The marker's world size depends on the screen, so without one the bounds shrink to the
    // position itself.
    if (WORLDSCREEN* screen = Screen())
        screen->MarkerWorldRect(rect, position_, markerHalfSize_);
    else
        rect = PointRect(position_);
}

// A hit reports distance 0 wherever in the square the point falls; a miss leaves bestDistance
// untouched.
SELECTION_POINT* ICON_CONTAINER::HitTest(const Point2D* point, double* bestDistance)
{
    WorldRect bounds;
    GetBounds(bounds);
    if (!PointInRect(*point, bounds))
        return nullptr;
    *bestDistance = 0;
    return FirstHandle();
}

bool ICON_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    return HitTestAllHandles(point, out, bestDistance);
}

std::u16string ICON_CONTAINER::GetSymbolName() const
{
    std::u16string name;
    if (const VNF_OBJECT_TG_INSERT_OBJECT* record = Insertion())
        NarrowToWide(name, record->blockName.Text());
    return name;
}

void ICON_CONTAINER::SetSymbolName(const std::u16string& name)
{
    if (VNF_OBJECT_TG_INSERT_OBJECT* record = Insertion()) {
        std::string narrow;
        // A name of 40 units is cut to its first 31, and LoadSymbol then searches for the
        // shortened name, since it reads the name back from the record.
        WideToNarrow(narrow, name.c_str(), static_cast<std::int32_t>(std::min(name.size(), MaxNameLength)));
        record->blockName.Set(narrow);
    }
    LoadSymbol();
}

// With no store or no matching block, the previous bounds and base point stay. If the block is
// found but has no bounds, the old bounds stay and the base point is still replaced.
void ICON_CONTAINER::LoadSymbol()
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return;
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    if (!holder->FindBlock(GetSymbolName(), block))
        return;
    if (const WorldRect* bounds = holder->BlockBounds(block))
        symbolBounds_ = *bounds;
    blockBasePoint_ = {block.header.baseX, block.header.baseY};
}

void ICON_CONTAINER::ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    // Only an insertion can stand for a symbol: anything else would leave
    // the object without its insertion record.
    if (entity.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>())
        insertEntity_ = entity;
    // The base class gets insertEntity_, not the argument, so after a refused entity the colour
    // and line type come from the insertion already held.
    PEN_AND_BRUSH_OBJECT::ImportDesktop(insertEntity_, labels);
    if (const VNF_OBJECT_TG_INSERT_OBJECT* record = Insertion())
        position_ = {record->x, record->y};
    LoadSymbol();
}

void ICON_CONTAINER::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    // Pen and position are written into the object's own insertion first and copied out at the
    // end, so exporting also brings insertEntity_ up to date.
    PEN_AND_BRUSH_OBJECT::ExportDesktop(insertEntity_, labels);
    if (VNF_OBJECT_TG_INSERT_OBJECT* record = Insertion()) {
        record->x = position_.x;
        record->y = position_.y;
    }
    entity = insertEntity_;
}
