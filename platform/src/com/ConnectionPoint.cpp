// Connection points: the sink places of one events interface.
#include "platform/com.h"

// Keeps the sinks subscribed to one events interface and calls them in turn when an event fires.
// Advise stores a sink in a numbered place and returns a cookie, Unadvise empties that place, and
// Fire walks the places. The point has no reference count of its own: it borrows the container's,
// so holding either keeps both alive.
ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, REFIID events)
    : container_(container), events_(events)
{
}

ConnectionPoint::~ConnectionPoint()
{
    for (IDispatch* sink : sinks_) {
        if (sink) {
            sink->Release();
        }
    }
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef()
{
    return container_.AddRef();
}

ULONG ConnectionPoint::Release()
{
    return container_.Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (iid == nullptr) {
        return E_POINTER;
    }
    *iid = events_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (container == nullptr) {
        return E_POINTER;
    }
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (cookie) {
        *cookie = 0;
    }
    if (sink == nullptr || cookie == nullptr) {
        return E_POINTER;
    }
    IDispatch* events = nullptr;
    // The reference that QueryInterface returns is the one kept in sinks_, released by Unadvise or
    // the destructor.
    if (FAILED(sink->QueryInterface(events_, reinterpret_cast<void**>(&events))) || events == nullptr) {
        return CONNECT_E_CANNOTCONNECT;
    }
    // The first empty place is reused. With places A, empty, C the new sink takes index 1 and gets
    // cookie 2; cookie 0 stays free to mean no connection.
    std::size_t place = 0;
    while (place < sinks_.size() && sinks_[place] != nullptr) {
        ++place;
    }
    if (place == sinks_.size()) {
        sinks_.push_back(nullptr);
    }
    sinks_[place] = events;
    *cookie = static_cast<DWORD>(place + 1);
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    if (cookie == 0 || cookie > sinks_.size() || sinks_[cookie - 1] == nullptr) {
        return CONNECT_E_NOCONNECTION;
    }
    IDispatch* sink = sinks_[cookie - 1];
    // The place is emptied, not erased, so other cookies stay valid, and emptied before Release,
    // which may run sink code that calls back here.
    sinks_[cookie - 1] = nullptr;
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections) {
        *connections = nullptr;
    }
    return E_NOTIMPL;
}

void ConnectionPoint::Fire(DISPID id, VARIANT* result)
{
    // A sink may advise or unadvise from its handler, or release the last
    // reference to the container: places are read afresh, and the container
    // is held until the round ends.
    container_.AddRef();
    // Indexing survives a handler's Advise growing the vector, which would invalidate iterators. A
    // sink appended during the round is still called in it.
    for (std::size_t place = 0; place < sinks_.size(); ++place) {
        IDispatch* sink = sinks_[place];
        if (sink == nullptr) {
            continue;
        }
        // What an earlier sink left there is freed, not handed on.
        if (result != nullptr) {
            // After the round, result holds what the last sink called left there.
            VariantClear(result);
        }
        // Keeps the sink alive through Invoke even if its handler unadvises itself.
        sink->AddRef();
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, result, nullptr, nullptr);
        sink->Release();
    }
    // This may destroy the container and this point with it, so no member may be touched
    // afterwards.
    container_.Release();
}

HRESULT FindConnectionPointIn(std::span<ConnectionPoint* const> points, REFIID iid, IConnectionPoint** point)
{
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    for (ConnectionPoint* candidate : points) {
        if (candidate->Events() == iid) {
            // The caller's reference counts on the container, through AddRef above.
            candidate->AddRef();
            *point = candidate;
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}
