/*
 * Keeps one reference count for the object and its two older parts, which pass their IUnknown
 * calls here, and holds a module lock from construction to destruction.
 */
#include "control/AreaObject.h"

#include "control/ControlModule.h"

AreaObject::AreaObject() : AreaInterface(*this, IID_IVORN_AreaObject3)
{
    ControlModule().Lock();
}

AreaObject::~AreaObject()
{
    ControlModule().Unlock();
}

void AreaObject::SetFromRecord(const AreaCommunication& record)
{
    code = record.code;
    name = record.name;
    page = record.page;
    perimeter = record.perimeter;
    size = record.size;
    index = record.index;
    multiplier = record.multiplier;
}

HRESULT AreaObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    IVORN_AreaObject3* found = nullptr;
    // IUnknown gives the same pointer whichever interface is asked, which is how COM hosts compare
    // objects.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVORN_AreaObject3)
        found = this;
    else if (iid == IID_IVORN_AreaObject)
        found = &original_;
    else if (iid == IID_IVORN_AreaObject2)
        found = &second_;
    *object = found;
    if (found == nullptr)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG AreaObject::Release()
{
    // Kept in a local, as the members are gone after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}
