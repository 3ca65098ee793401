// What the drawing objects, the record stream and the shell ask of the
// document's object store. The store implements it; tests of the objects
// use a small fake behind the same interface.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"

class OBJECTSTUB;
class SELECTABLE_OBJECT;
class SELECTION_POINT;
class VNF_OBJECT_TG_BLOCK_OBJECT;

class ObjectStoreServices {
public:
    virtual ~ObjectStoreServices() = default;

    // The page shown and edited, counted from 1.
    virtual std::int32_t GetCurrentPage() const = 0;
    // A new object of the type code, wrapped in its stub, attached and put
    // on the page; null when the store cannot make it.
    virtual OBJECTSTUB* CreateObject(std::int32_t typeCode, std::int32_t page, const std::int32_t* areaId) = 0;
    // The document as a list of StorageRecord, newly allocated for the caller.
    virtual LLIST SaveToRecords() = 0;
    // Rebuilds the (empty, attached) store from records that stay the caller's.
    virtual std::int32_t LoadFromRecords(LLIST records) = 0;
    // Destroys the objects whose stubs are marked deleted.
    virtual void PurgeDeleted() = 0;
    // The first valid stub (deleted or not) of the object, or null.
    virtual OBJECTSTUB* FindWrapper(const SELECTABLE_OBJECT* object) = 0;
    // The objects of the current page, or the visible view when it has none.
    virtual void GetBounds(WorldRect& rect) = 0;

    // What the editing tools ask. Listing: the node key of each object is
    // its type code.
    virtual void ListObjects(LLIST& out) const = 0;
    virtual void ListObjectsWithSelection(LLIST& out) const = 0;
    virtual void ListSelectedHandles(LLIST& out) const = 0;
    // Hit-testing and selection over the objects of the current page.
    virtual SELECTION_POINT* HitTestObjects(const Point2D& point, double& bestDistance) const = 0;
    virtual bool SelectHandleAt(const Point2D& point) = 0;
    virtual bool ToggleHandleAt(const Point2D& point) = 0;
    virtual void SelectHandlesInRect(const WorldRect& rect) = 0;
    virtual void ToggleHandlesInRect(const WorldRect& rect) = 0;
    virtual void SelectAllOnPage() = 0;
    virtual void SelectObject(SELECTABLE_OBJECT* object) = 0;
    virtual void DeselectAll() = 0;
    // The object moved to the top or the bottom of the drawing order.
    virtual void BringToFront(SELECTABLE_OBJECT* object) = 0;
    virtual void SendToBack(SELECTABLE_OBJECT* object) = 0;

    // Symbol blocks, kept per page; these defaults are a store without any.
    // Adds a copy to the current page's list unless that list holds a block
    // of the same name.
    virtual void AddBlock(const VNF_OBJECT_TG_BLOCK_OBJECT& /*block*/) {}
    // Copies the first block of the name, pages in ascending order; false
    // when no page holds one.
    virtual bool FindBlock(const std::u16string& /*name*/, VNF_OBJECT_TG_BLOCK_OBJECT& /*out*/) const { return false; }
    // The box of the block's entities, all zero without measurable ones, in
    // one result record that the next call overwrites.
    virtual const WorldRect* BlockBounds(const VNF_OBJECT_TG_BLOCK_OBJECT& /*block*/) const
    {
        static const WorldRect none{};
        return &none;
    }
};
