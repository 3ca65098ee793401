// Enumerating a container's connection points.
#include <vector>

#include "platform/ole.h"

namespace {

// Hands out a container's connection points in order through the COM enumerator protocol.
// EnumConnectionPointsOf copies the caller's pointers into a new enumerator that starts at the
// first point; Next, Skip and Reset move the cursor next_, which stays between zero and the number
// of points. The enumerator holds a counted reference on the container for its whole life, while
// the stored point pointers are not counted until Next gives them out.
class PointEnumerator final : public IEnumConnectionPoints {
public:
    PointEnumerator(IUnknown& container, std::vector<IConnectionPoint*> points, ULONG next)
        : container_(container), points_(std::move(points)), next_(next)
    {
        container_.AddRef();
    }
    PointEnumerator(const PointEnumerator&) = delete;
    PointEnumerator& operator=(const PointEnumerator&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IEnumConnectionPoints) {
            *object = static_cast<IEnumConnectionPoints*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override
    {
        if (points == nullptr || (count > 1 && fetched == nullptr))
            return E_POINTER;
        ULONG given = 0;
        for (; given < count && next_ < points_.size(); ++given, ++next_) {
            points[given] = points_[next_];
            // The caller receives a counted pointer and must release it.
            points[given]->AddRef();
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        // With five points and next_ at 3, left is 2: Skip(4) stops at 5 and returns S_FALSE,
        // while Skip(2) also lands on 5 but returns S_OK.
        const ULONG left = static_cast<ULONG>(points_.size()) - next_;
        next_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    // The copy starts at the same cursor position and takes its own reference on the container;
    // from then on the two advance separately.
    HRESULT Clone(IEnumConnectionPoints** copy) override
    {
        if (copy == nullptr)
            return E_POINTER;
        *copy = new (std::nothrow) PointEnumerator(container_, points_, next_);
        if (*copy == nullptr)
            return E_OUTOFMEMORY;
        (*copy)->AddRef();
        return S_OK;
    }

private:
    ~PointEnumerator() { container_.Release(); }

    // Starts at zero, so whoever creates an enumerator must call AddRef before passing it on.
    ULONG references_ = 0;
    IUnknown& container_;
    std::vector<IConnectionPoint*> points_;
    ULONG next_;
};

} // namespace

HRESULT EnumConnectionPointsOf(IUnknown& container, std::span<ConnectionPoint* const> points,
                               IEnumConnectionPoints** enumerator)
{
    if (enumerator == nullptr)
        return E_POINTER;
    *enumerator = new (std::nothrow) PointEnumerator(container, {points.begin(), points.end()}, 0);
    if (*enumerator == nullptr)
        return E_OUTOFMEMORY;
    (*enumerator)->AddRef();
    return S_OK;
}
