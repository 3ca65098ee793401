// The pages of the document: the current page, appending, inserting and
// deleting pages with their objects, frames and per-page lists renumbered,
// and merging an imported document as further pages. The renderer keeps its
// current frame as a page number, so renumbering the frames leaves it
// nothing dangling.
#include "document/ObjectHolder.h"

#include <algorithm>

#include "data/PageForms.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "objects/ObjectStub.h"
#include "objects/SelectableObject.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

// What a page renumbering does with the objects of a page.
constexpr std::int32_t DropPage = -2;

// Builds a second map instead of changing keys in place, so moving page 3 to 4 cannot overwrite
// the old page 4 before it has been read. Pages sent to DropPage are left out. The remap must give
// each kept page its own number, since a later entry would replace an earlier one with the same
// target.
template <class Value, class Remap>
std::map<std::int32_t, Value> RenumberKeys(const std::map<std::int32_t, Value>& pages, Remap remap)
{
    std::map<std::int32_t, Value> renumbered;
    for (const auto& [page, value] : pages) {
        const std::int32_t to = remap(page);
        if (to != DropPage)
            renumbered[to] = value;
    }
    return renumbered;
}

} // namespace

// The scale comes from the settings when there are any, otherwise from the screen; with neither,
// 12.0 stands.
PageFrame OBJECT_HOLDER::NewFrame() const
{
    double scale = 12.0;
    if (settings_)
        scale = settings_->defaultPageScale;
    else if (screen_)
        screen_->GetPageScale(scale);
    return MakePageFrame(paperFormId_, scale);
}

void OBJECT_HOLDER::SetFrameOfPage(std::int32_t page)
{
    if (screen_)
        screen_->SetCurrentFrame(page);
}

template <class Remap>
void OBJECT_HOLDER::RenumberPageLists(Remap remap)
{
    pageEntities_ = RenumberKeys(pageEntities_, remap);
    pageBlocks_ = RenumberKeys(pageBlocks_, remap);
}

// Labels follow their owners, which move their shown labels along.
template <class Remap>
void OBJECT_HOLDER::RenumberObjects(Remap remap)
{
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        OBJECTSTUB* stub = objects_[i];
        // The live test comes first because the object behind the stub is only asked for its type
        // once the stub is known to be live.
        if (!stub->IsLive() || stub->GetObject()->GetTypeCode() == ObjectType::Label)
            continue;
        SELECTABLE_OBJECT* object = stub->GetObject();
        const std::int32_t page = object->GetPage();
        const std::int32_t to = remap(page);
        if (to == DropPage)
            DestroyObject(stub);
        else if (to != page)
            object->SetPage(to);
    }
}

// Returns 0 whether or not the page was changed, so the result does not tell a caller if the
// request was accepted. A page above the count or without a frame leaves the current page as it
// was.
std::int32_t OBJECT_HOLDER::SetCurrentPage(std::int32_t page)
{
    if (!frames_ || page > pageCount_ || frames_->pages.find(page) == frames_->pages.end())
        return 0;
    currentPage_ = page;
    if (screen_) {
        SetFrameOfPage(page);
        screen_->UnZoom();
        screen_->Refit();
    }
    return 0;
}

// Returns the number of the new last page, or the unchanged count when there are no frames. The
// current page stays where it is.
std::int32_t OBJECT_HOLDER::AppendPage()
{
    if (!frames_)
        return pageCount_;
    ++pageCount_;
    frames_->pages[pageCount_] = NewFrame();
    return pageCount_;
}

std::int32_t OBJECT_HOLDER::InsertPage(std::int32_t n)
{
    if (!frames_ || n < 1 || n > pageCount_)
        return 0;
    // With three pages and n = 2, page 1 stays, 2 becomes 3 and 3 becomes 4, which leaves number 2
    // free for the new frame. Frames, objects and page lists must all go through this same mapping
    // to stay matched.
    const auto shift = [n](std::int32_t page) { return page >= n ? page + 1 : page; };
    ++pageCount_;
    frames_->pages = RenumberKeys(frames_->pages, shift);
    frames_->pages[n] = NewFrame();
    SetFrameOfPage(n);
    RenumberObjects(shift);
    RenumberPageLists(shift);
    SetCurrentPage(n);
    return 0;
}

std::int32_t OBJECT_HOLDER::DeletePage(std::int32_t n)
{
    if (!frames_ || n < 1 || n > pageCount_)
        return 0;
    // The last remaining page is emptied and given a new frame instead of being removed, so the
    // count never drops to 0 here.
    if (pageCount_ == 1) {
        const USERINTERFACE::DrawListBatch batch(userInterface_);
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            OBJECTSTUB* stub = objects_[i];
            if (stub->IsLive() && stub->GetObject()->GetPage() == 1)
                DestroyObject(stub);
        }
        frames_->pages[1] = NewFrame();
        SetFrameOfPage(currentPage_);
        pageEntities_.clear();
        pageBlocks_.clear();
        return 0;
    }
    // With four pages and n = 2, page 1 stays, 2 is dropped, 3 becomes 2 and 4 becomes 3.
    const auto close = [n](std::int32_t page) {
        if (page == n)
            return DropPage;
        return page > n ? page - 1 : page;
    };
    RenumberObjects(close);
    frames_->pages = RenumberKeys(frames_->pages, close);
    // This compares with the old count, which is lowered only at the end. With three pages and
    // page 3 current, the current page becomes 2.
    if (currentPage_ == pageCount_)
        --currentPage_;
    SetFrameOfPage(currentPage_);
    RenumberPageLists(close);
    --pageCount_;
    return 0;
}

// Labels alone do not make a document count as filled, nor do page entries whose lists are empty.
bool OBJECT_HOLDER::IsEmpty() const
{
    bool hasObject = false;
    ForEachLive([&](SELECTABLE_OBJECT& object) { hasObject = hasObject || object.GetTypeCode() != ObjectType::Label; });
    const auto anyItems = [](const auto& pages) {
        for (const auto& [page, items] : pages) {
            if (!items.empty())
                return true;
        }
        return false;
    };
    return !hasObject && blobs_.empty() && !anyItems(pageEntities_) && !anyItems(pageBlocks_);
}

std::int32_t OBJECT_HOLDER::MergePages(OBJECT_HOLDER& imported, PageStore& importedFrames)
{
    if (!frames_ || &imported == this)
        return 0;
    // Must be decided before anything is taken over. A document of three pages with content gives
    // offset 3, so imported page 1 becomes page 4; an empty document gives 0, and the imported
    // pages replace its frames from page 1 on.
    const std::int32_t offset = IsEmpty() ? 0 : pageCount_;
    // Every imported page gets a frame, also one the import made none for.
    std::int32_t last = imported.pageCount_;
    if (!importedFrames.pages.empty())
        last = std::max(last, importedFrames.pages.rbegin()->first);
    for (std::int32_t page = 1; page <= last; ++page) {
        const auto it = importedFrames.pages.find(page);
        frames_->pages[offset + page] = it != importedFrames.pages.end() ? it->second : NewFrame();
    }
    // Renumbering walks the imported holder's own objects and lists, so it has to happen before
    // they are handed over.
    if (offset != 0) {
        imported.RenumberObjects([offset](std::int32_t page) { return page + offset; });
        imported.RenumberPageLists([offset](std::int32_t page) { return page + offset; });
    }
    for (auto& [page, entities] : imported.pageEntities_)
        pageEntities_[page] = std::move(entities);
    for (auto& [page, blocks] : imported.pageBlocks_)
        pageBlocks_[page] = std::move(blocks);
    RenumberImportedAreas(imported);
    objects_.insert(objects_.end(), imported.objects_.begin(), imported.objects_.end());
    blobs_.insert(blobs_.end(), imported.blobs_.begin(), imported.blobs_.end());
    parentAreas_.Merge(imported.parentAreas_);
    // Both holders list the same stubs and blob pointers after the inserts; clearing the imported
    // lists leaves this document as their one holder.
    imported.objects_.clear();
    imported.blobs_.clear();
    imported.pageEntities_.clear();
    imported.pageBlocks_.clear();
    // The size of the map equals the highest page number as long as the pages run from 1 without a
    // gap. An empty document of three pages that takes in one page keeps frames 2 and 3, and so
    // still counts three.
    pageCount_ = static_cast<std::int32_t>(frames_->pages.size());
    MarkEmptyAreasDeleted();
    if (world_)
        world_->SetModified();
    return offset;
}
