#include "control/AreaObject.h"

#include "control/ControlModule.h"
#include "control/ControlTypeLibrary.h"

AreaObject::AreaObject()
{
    ControlModule().Lock();
}

AreaObject::~AreaObject()
{
    ControlModule().Unlock();
}

void AreaObject::SetFromRecord(const AreaCommunication& record)
{
    code_ = record.code;
    name_ = record.name;
    size_ = record.size;
    perimeter_ = record.perimeter;
    page_ = record.page;
    index_ = record.index;
    multiplier_ = record.multiplier;
}

HRESULT AreaObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVORN_AreaObject ||
        iid == IID_IVORN_AreaObject2 || iid == IID_IVORN_AreaObject3) {
        *object = static_cast<IVORN_AreaObject3*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AreaObject::Release()
{
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT AreaObject::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 1;
    return S_OK;
}

HRESULT AreaObject::GetText(const std::u16string& text, BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT AreaObject::PutText(std::u16string& text, BSTR value)
{
    if (value == nullptr)
        return E_POINTER;
    text.assign(value, SysStringLen(value));
    return S_OK;
}

HRESULT AreaObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    return GiveTypeInfo(IID_IVORN_AreaObject3, index, info);
}

HRESULT AreaObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ControlTypeInfo(IID_IVORN_AreaObject3).GetIDsOfNames(names, count, ids);
}

HRESULT AreaObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError)
{
    return ControlTypeInfo(IID_IVORN_AreaObject3)
        .Invoke(static_cast<IVORN_AreaObject3*>(this), id, flags, params, result, exception, argumentError);
}
