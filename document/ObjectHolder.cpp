/*
 * Owns the document's drawing objects, each wrapped in a stub, and the tables that go with them:
 * blocks by page, parent areas, comment lines and blobs. Init supplies the surrounding parts and
 * must run before CreateObject can succeed. Deletion has two stages: a stub is marked deleted, and
 * PurgeDeleted later destroys the object and frees the stub once no key refers to it. The order of
 * the stub list is also the stacking order, with the front at the end.
 */
#include "document/ObjectHolder.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "data/SketchSettings.h"
#include "document/BlockBounds.h"
#include "geometry/StringConversions.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/CircleContainer.h"
#include "objects/FontObject.h"
#include "objects/IconContainer.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "objects/RectangleContainer.h"
#include "objects/SelectableObject.h"
#include "objects/TextContainer.h"
#include "objects/TextLabel.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

bool IsTextOrLabel(std::int32_t type) { return type == ObjectType::Text || type == ObjectType::Label; }

// The types whose objects the store destroys itself.
bool IsDeletableType(std::int32_t type)
{
    return (type >= ObjectType::Line && type <= ObjectType::Area) ||
        (type >= ObjectType::Text && type <= ObjectType::KeyInput) || type == ObjectType::Symbol;
}

// Builds 33 lines: three headings, each followed by ten blank lines.
std::vector<VNFILE_6VLPSTRING> PresetCommentTable()
{
    std::vector<VNFILE_6VLPSTRING> lines;
    for (const char* heading : {"Comment Table 1", "Comment Table 2", "Comment Table 3"}) {
        lines.emplace_back(heading);
        lines.resize(lines.size() + 10);
    }
    return lines;
}

} // namespace

OBJECT_HOLDER::OBJECT_HOLDER()
{
    commentTable_.lines = PresetCommentTable();
}

OBJECT_HOLDER::~OBJECT_HOLDER()
{
    // The objects go first, while the user interface is still registered with this store, because
    // purging batches its changes to the drawing list.
    PurgeObjects(false);
    // A store built beside the document (for an import) leaves the
    // document's registration alone.
    if (userInterface_ && userInterface_->GetHolder() == this)
        userInterface_->SetHolder(nullptr);
    ReleaseBlobs();
}

// The pointers are stored, not owned, and those still in use must outlive the store, whose
// destructor uses the user interface. The interface, screen and settings may be null; without a
// component or members, CreateObject returns null.
void OBJECT_HOLDER::Init(USERINTERFACE* ui, WORLDSCREEN* screen, SKETCH_SETTINGS* settings, PageStore* frames,
    WORLD* world, ToolController* controller, ComponentBlock* component, WorldMembers* members)
{
    userInterface_ = ui;
    screen_ = screen;
    settings_ = settings;
    frames_ = frames;
    world_ = world;
    controller_ = controller;
    component_ = component;
    members_ = members;
    if (userInterface_)
        userInterface_->SetHolder(this);
    if (settings_ && screen_) {
        screen_->SetPageScale(settings_->defaultPageScale);
        screen_->SetPaperForm(settings_->defaultPageForm);
    }
    if (settings_)
        paperFormId_ = settings_->defaultPageForm;
}

// Returns null both for a type without a case here and when memory runs out.
SELECTABLE_OBJECT* OBJECT_HOLDER::MakeObject(std::int32_t typeCode)
{
    switch (typeCode) {
    case ObjectType::Line:
        return new (std::nothrow) LINE_CONTAINER;
    case ObjectType::Arc:
        return new (std::nothrow) ARC_CONTAINER;
    case ObjectType::Rectangle:
        return new (std::nothrow) RECTANGLE_CONTAINER;
    case ObjectType::Circle:
        return new (std::nothrow) CIRCLE_CONTAINER;
    case ObjectType::Area:
        return new (std::nothrow) AREA_CONTAINER;
    case ObjectType::Text:
        return new (std::nothrow) TEXT_CONTAINER;
    case ObjectType::Label:
        return new (std::nothrow) TEXT_INFO;
    case ObjectType::Symbol:
        return new (std::nothrow) ICON_CONTAINER;
    default:
        return nullptr;
    }
}

// Makes the object and its stub, and lists the stub before attaching the object, so the object is
// already in the store when Attach runs. The new stub goes to the end of the list, which is the
// front.
OBJECTSTUB* OBJECT_HOLDER::CreateObject(std::int32_t typeCode, std::int32_t page, const std::int32_t* areaId)
{
    if (!component_ || !members_)
        return nullptr;
    SELECTABLE_OBJECT* object = MakeObject(typeCode);
    if (!object)
        return nullptr;
    auto* stub = new (std::nothrow) OBJECTSTUB;
    if (!stub) {
        // The object is in no list yet, so it must be freed here or it would be lost.
        delete object;
        return nullptr;
    }
    stub->SetObject(object);
    objects_.push_back(stub);
    object->Attach(component_, members_);
    object->SetPage(page);
    AssignAreaId(object, areaId);
    return stub;
}

// Returns what Detach reported, which PurgeDeleted uses to decide on another pass. A null object
// or a type the store does not destroy gives 0 and is not detached. The stub still points to the
// deleted object afterwards, so callers must clear it.
std::int32_t OBJECT_HOLDER::DeleteObject(SELECTABLE_OBJECT* object)
{
    if (!object || !IsDeletableType(object->GetTypeCode()))
        return 0;
    // Detaching and forgetting the area both need the living object, so they come before the
    // delete.
    const std::int32_t released = object->Detach();
    ForgetArea(*object);
    delete object;
    return released;
}

void OBJECT_HOLDER::DestroyObject(OBJECTSTUB* stub)
{
    DeleteObject(stub->GetObject());
    // The emptied stub stays in the list, because keys may still refer to it.
    stub->Clear();
}

void OBJECT_HOLDER::PurgeDeleted()
{
    // Destroyed objects leave the shell's drawing list in one pass.
    const USERINTERFACE::DrawListBatch batch(userInterface_);
    std::int32_t released = 0;
    // Repeats while a detach reports a non-zero result: destroying the object at index 5 may mark
    // the one at index 2, which this walk has already passed. The last pass is one in which no
    // detach reported anything.
    do {
        released = 0;
        // Index walk: a detaching object may mark further stubs deleted.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            OBJECTSTUB* stub = objects_[i];
            if (stub->IsValid() && stub->IsDeleted()) {
                released |= DeleteObject(stub->GetObject());
                stub->Clear();
            }
        }
        // Cleared stubs go once nobody holds a key to them, in one linear pass.
        std::erase_if(objects_, [](OBJECTSTUB* stub) {
            // An empty stub with keys left survives this purge and is freed by a later one, after
            // its last key is gone.
            if (stub->IsValid() || stub->KeyCount() != 0)
                return false;
            delete stub;
            return true;
        });
    } while (released != 0);
}

// Destroys the objects whether or not they are marked deleted. With keepWrappers the emptied stubs
// stay for the holders of keys; without it they are freed regardless of their key count, so no key
// may be used afterwards.
void OBJECT_HOLDER::PurgeObjects(bool keepWrappers)
{
    const USERINTERFACE::DrawListBatch batch(userInterface_);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->IsValid())
            DestroyObject(objects_[i]);
    }
    if (keepWrappers)
        return;
    for (OBJECTSTUB* stub : objects_)
        delete stub;
    objects_.clear();
}

// Linear search by address; null when no valid stub holds the object. Objects marked deleted are
// still found until they are purged.
OBJECTSTUB* OBJECT_HOLDER::FindWrapper(const SELECTABLE_OBJECT* object)
{
    for (OBJECTSTUB* stub : objects_) {
        if (stub->IsValid() && stub->GetObject() == object)
            return stub;
    }
    return nullptr;
}

void OBJECT_HOLDER::ListObjects(LLIST& out) const
{
    ForEachLive([&](SELECTABLE_OBJECT& object) { out.AddTail(&object, object.GetTypeCode()); });
}

// The first live object on the page sets the rectangle and the others extend it, so the caller's
// old values do not count. An empty page gives the visible view instead; with no screen either,
// the rectangle is left unchanged.
void OBJECT_HOLDER::GetBounds(WorldRect& rect)
{
    bool found = false;
    ForEachLiveOnPage([&](SELECTABLE_OBJECT& object) {
        if (found)
            return;
        object.GetBounds(rect);
        found = true;
    });
    if (found)
        ExtendBounds(rect);
    else if (screen_)
        screen_->GetViewRect(rect);
}

void OBJECT_HOLDER::ExtendBounds(WorldRect& rect)
{
    ForEachLiveOnPage([&](SELECTABLE_OBJECT& object) { object.ExtendBounds(rect); });
}

void OBJECT_HOLDER::MoveObjects(double dx, double dy)
{
    ForEachLiveOnPage([&](SELECTABLE_OBJECT& object) { object.MoveBy(dx, dy); });
}

// Moves the stub within the list and tells the object to do the same on its side, so that both
// orders agree. An object not in the list is ignored.
void OBJECT_HOLDER::MoveStub(SELECTABLE_OBJECT* object, bool toFront)
{
    const auto it = std::find_if(objects_.begin(), objects_.end(),
        [object](const OBJECTSTUB* stub) { return stub->IsValid() && stub->GetObject() == object; });
    if (it == objects_.end())
        return;
    // The pointer is saved first because the erase invalidates the iterator.
    OBJECTSTUB* stub = *it;
    objects_.erase(it);
    if (toFront) {
        objects_.push_back(stub);
        object->BringToFront();
    } else {
        objects_.insert(objects_.begin(), stub);
        object->SendToBack();
    }
}

void OBJECT_HOLDER::BringToFront(SELECTABLE_OBJECT* object)
{
    MoveStub(object, true);
    Redraw();
}

void OBJECT_HOLDER::SendToBack(SELECTABLE_OBJECT* object)
{
    MoveStub(object, false);
    Redraw();
}

void OBJECT_HOLDER::Redraw()
{
    if (screen_)
        screen_->Redraw();
}

// Brings the marker in line with the setting and returns whether anything changed, so that callers
// redraw only when needed. The setting governs texts and labels only; other objects that have a
// marker show it.
bool OBJECT_HOLDER::UpdateMarker(SELECTABLE_OBJECT& object, bool textMarkers)
{
    if (!object.HasMarker())
        return false;
    const bool show = !IsTextOrLabel(object.GetTypeCode()) || textMarkers;
    if (show && !object.IsMarkerShown()) {
        object.ShowMarker();
        return true;
    }
    if (!show && object.IsMarkerShown()) {
        object.HideMarker();
        return true;
    }
    return false;
}

void OBJECT_HOLDER::UpdateMarkers()
{
    const bool textMarkers = settings_ && settings_->showTextMarkers != 0;
    bool changed = false;
    // The call stands left of the || on purpose: the other way round, the first change would stop
    // the remaining markers from being updated.
    ForEachLive([&](SELECTABLE_OBJECT& object) { changed = UpdateMarker(object, textMarkers) || changed; });
    if (changed)
        Redraw();
}

// Finishes the objects from the given list position to the end and collects the areas whose
// attributes were applied. It does not redraw; the result tells the caller whether a marker
// changed.
bool OBJECT_HOLDER::FinishObjectsFrom(std::size_t first, std::vector<AREA_CONTAINER*>& areas)
{
    const bool textMarkers = settings_ && settings_->showTextMarkers != 0;
    bool changed = false;
    for (std::size_t i = first; i < objects_.size(); ++i) {
        const OBJECTSTUB* stub = objects_[i];
        if (!stub->IsLive())
            continue;
        SELECTABLE_OBJECT& object = *stub->GetObject();
        changed = UpdateMarker(object, textMarkers) || changed;
        if (AREA_CONTAINER* area = ApplyAreaAttributesOf(object))
            areas.push_back(area);
    }
    return changed;
}

void OBJECT_HOLDER::FinishOpen()
{
    std::vector<AREA_CONTAINER*> areas;
    const bool changed = FinishObjectsFrom(0, areas);
    // Sub-areas are linked only after the whole list has been walked, when all the areas to be
    // linked have been collected.
    LinkLoadedSubAreas(areas);
    if (changed)
        Redraw();
}

void OBJECT_HOLDER::ApplyDefaultTextFont()
{
    if (!settings_)
        return;
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        if (!IsTextOrLabel(object.GetTypeCode()) || !object.HasMarker())
            return;
        // The cast guards against an object that carries a text type code but has no font; it is
        // skipped.
        if (auto* text = dynamic_cast<FONT_OBJECT*>(&object))
            text->SetFont(settings_->textFont);
    });
    Redraw();
}

// Adds a copy of the block to the current page. A name already held there keeps its first
// definition, so a second block of that name is dropped, though another page may hold its own.
void OBJECT_HOLDER::AddBlock(const VNF_OBJECT_TG_BLOCK_OBJECT& block)
{
    BlockList& blocks = pageBlocks_[currentPage_];
    const bool known = std::any_of(blocks.begin(), blocks.end(), [&](const VNF_OBJECT_TG_BLOCK_OBJECT& held) {
        return held.header.blockName == block.header.blockName;
    });
    if (!known)
        blocks.push_back(block);
}

// Searches the blocks of all pages, not just the current one, and copies the first match. When two
// pages hold the same name, the page that comes first in the container wins. Without a match the
// output is left as it was.
bool OBJECT_HOLDER::FindBlock(const std::u16string& name, VNF_OBJECT_TG_BLOCK_OBJECT& out) const
{
    for (const auto& [page, blocks] : pageBlocks_) {
        for (const VNF_OBJECT_TG_BLOCK_OBJECT& block : blocks) {
            std::u16string blockName;
            // Block names are stored as narrow text, so each is widened before it is compared.
            NarrowToWide(blockName, block.header.blockName.Text());
            if (blockName == name) {
                out = block;
                return true;
            }
        }
    }
    return false;
}

const WorldRect* OBJECT_HOLDER::BlockBounds(const VNF_OBJECT_TG_BLOCK_OBJECT& block) const
{
    // One rectangle is shared by all calls and stores: the next call overwrites it, so a caller
    // that needs two boxes must copy the first. A block without measurable entities gives an
    // all-zero box, not null.
    static WorldRect result;
    MeasureBlockBounds(block, result);
    return &result;
}

void OBJECT_HOLDER::SetParentArea(AREA_SHAPE_OBJECT* area, AREA_SHAPE_OBJECT* parent)
{
    parentAreas_.Set(area, parent);
}

void OBJECT_HOLDER::ClearParentArea(const AREA_SHAPE_OBJECT* area) { parentAreas_.Clear(area); }

AREA_SHAPE_OBJECT* OBJECT_HOLDER::GetParentArea(const AREA_SHAPE_OBJECT* area) { return parentAreas_.Get(area); }

void OBJECT_HOLDER::ReleaseBlobs()
{
    // The bytes are released with free, so whoever fills a blob must allocate them with malloc or
    // its relatives, not with new.
    for (StoredBlob& blob : blobs_)
        std::free(blob.bytes);
    // Emptying the list keeps a second call from freeing the same bytes again.
    blobs_.clear();
}
