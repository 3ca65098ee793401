/*
 * Gives a movable point either a place in its object's geometry or a buffer of its own, and
 * ownsStorage_ decides whether that place is freed here. A move is stored first and reported to
 * the owner second, so HandleMoved already finds the new value.
 */
#include "objects/SelectionPoint.h"

#include "objects/SelectableObject.h"

SELECTION_POINT::SELECTION_POINT() : ownsStorage_(true), storage_(new Point2D) {}

SELECTION_POINT::SELECTION_POINT(Point2D* storage) : storage_(storage) {}

SELECTION_POINT::SELECTION_POINT(const SELECTION_POINT& other)
{
    AssignHandle(other);
}

SELECTION_POINT::~SELECTION_POINT()
{
    ReleaseOwnBuffer();
}

void SELECTION_POINT::ReleaseOwnBuffer()
{
    // Both members are reset, so a repeated release does nothing.
    if (ownsStorage_)
        delete storage_;
    ownsStorage_ = false;
    storage_ = nullptr;
}

Point2D* SELECTION_POINT::GetPoint(Point2D& out) const
{
    // Without storage, out keeps what the caller put there.
    if (storage_)
        out = *storage_;
    return &out;
}

void SELECTION_POINT::SetPoint(const Point2D& point)
{
    if (storage_)
        *storage_ = point;
    if (owner_)
        owner_->HandleMoved(this);
}

void SELECTION_POINT::SetStorage(Point2D* storage)
{
    ReleaseOwnBuffer();
    if (storage) {
        storage_ = storage;
    } else {
        storage_ = new Point2D;
        ownsStorage_ = true;
    }
}

SELECTION_POINT& SELECTION_POINT::AssignHandle(const SELECTION_POINT& other)
{
    if (&other == this)
        return *this;
    // An own buffer is reused rather than replaced, so nothing leaks.
    if (other.ownsStorage_) {
        if (!ownsStorage_)
            SetStorage(nullptr);
    } else {
        SetStorage(other.storage_);
    }
    Point2D point;
    // The point is set before the owner is taken over, so a handle being copy-constructed, still
    // without an owner, notifies nobody.
    SetPoint(*other.GetPoint(point));
    owner_ = other.owner_;
    index_ = other.index_;
    selected_ = other.selected_;
    return *this;
}

bool SELECTION_POINT::SharesStorage(const SELECTION_POINT* other) const
{
    return other == this || (other && other->storage_ == storage_);
}
