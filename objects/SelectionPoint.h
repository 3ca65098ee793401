// A selection handle: a movable point of an object. Its point normally
// lives inside the owner's geometry, so moving the handle moves the object;
// a handle may instead own a small buffer of its own.
#pragma once

#include <cstdint>

#include "geometry/Point2D.h"

class SELECTABLE_OBJECT;

class SELECTION_POINT {
public:
    // A handle with its own buffer.
    SELECTION_POINT();
    // A handle on shared storage.
    explicit SELECTION_POINT(Point2D* storage);
    SELECTION_POINT(const SELECTION_POINT& other);
    SELECTION_POINT& operator=(const SELECTION_POINT&) = delete;
    virtual ~SELECTION_POINT();

    virtual Point2D* GetPoint(Point2D& out) const;
    virtual void SetPoint(const Point2D& point);
    // With a pointer: shares it; with null: takes a new own buffer.
    virtual void SetStorage(Point2D* storage);
    virtual Point2D* GetStorage() const { return storage_; }
    // Shares the other's storage, or takes an own buffer when the other has
    // one; then copies its point, owner, index and selection.
    virtual SELECTION_POINT& AssignHandle(const SELECTION_POINT& other);
    virtual bool UsesStorage(const Point2D* storage) const { return storage == storage_; }
    virtual bool SharesStorage(const SELECTION_POINT* other) const;

    SELECTABLE_OBJECT* Owner() const { return owner_; }
    void SetOwner(SELECTABLE_OBJECT* owner) { owner_ = owner; }
    std::int32_t Index() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    bool IsSelected() const { return selected_ != 0; }
    void SetSelected(bool selected) { selected_ = selected ? 1 : 0; }
    bool OwnsStorage() const { return ownsStorage_; }

private:
    void ReleaseOwnBuffer();

    bool ownsStorage_ = false;
    Point2D* storage_ = nullptr;
    SELECTABLE_OBJECT* owner_ = nullptr;
    std::int32_t index_ = 0;
    std::int32_t selected_ = 0;
};
