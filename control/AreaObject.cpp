#include "control/AreaObject.h"

#include <array>
#include <type_traits>

#include "control/ControlModule.h"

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
        *count = 0;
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

namespace {

HRESULT PutTextArgument(AreaObject& area, const DISPPARAMS& params, HRESULT (AreaObject::*put)(BSTR))
{
    VARIANT value;
    HRESULT hr = GetDispatchArgument(params, 0, VT_BSTR, &value);
    if (SUCCEEDED(hr)) {
        hr = (area.*put)(value.bstrVal);
        VariantClear(&value);
    }
    return hr;
}

template <class T>
HRESULT PutNumberArgument(AreaObject& area, const DISPPARAMS& params, HRESULT (AreaObject::*put)(T))
{
    VARIANT value;
    constexpr VARTYPE type = std::is_same_v<T, double> ? VT_R8 : VT_I4;
    HRESULT hr = GetDispatchArgument(params, 0, type, &value);
    if (FAILED(hr))
        return hr;
    if constexpr (std::is_same_v<T, double>)
        return (area.*put)(value.dblVal);
    else
        return (area.*put)(value.lVal);
}

template <HRESULT (AreaObject::*get)(BSTR*)>
HRESULT GetTextMember(AreaObject& area, const DISPPARAMS&, VARIANT* result)
{
    if (result == nullptr)
        return S_OK;
    result->vt = VT_BSTR;
    return (area.*get)(&result->bstrVal);
}

template <HRESULT (AreaObject::*get)(double*)>
HRESULT GetRealMember(AreaObject& area, const DISPPARAMS&, VARIANT* result)
{
    if (result == nullptr)
        return S_OK;
    result->vt = VT_R8;
    return (area.*get)(&result->dblVal);
}

template <HRESULT (AreaObject::*get)(LONG*)>
HRESULT GetLongMember(AreaObject& area, const DISPPARAMS&, VARIANT* result)
{
    if (result == nullptr)
        return S_OK;
    result->vt = VT_I4;
    return (area.*get)(&result->lVal);
}

template <HRESULT (AreaObject::*put)(BSTR)>
HRESULT PutTextMember(AreaObject& area, const DISPPARAMS& params, VARIANT*)
{
    return PutTextArgument(area, params, put);
}

template <class T, HRESULT (AreaObject::*put)(T)>
HRESULT PutNumberMember(AreaObject& area, const DISPPARAMS& params, VARIANT*)
{
    return PutNumberArgument<T>(area, params, put);
}

const DispatchTable<AreaObject>& AreaTable()
{
    using A = AreaObject;
    static constexpr std::array<DispatchMember<A>, 14> members{{
        {u"Code", 1, DISPATCH_PROPERTYGET, 0, GetTextMember<&A::get_Code>},
        {u"Code", 1, DISPATCH_PROPERTYPUT, 1, PutTextMember<&A::put_Code>},
        {u"Name", 2, DISPATCH_PROPERTYGET, 0, GetTextMember<&A::get_Name>},
        {u"Name", 2, DISPATCH_PROPERTYPUT, 1, PutTextMember<&A::put_Name>},
        {u"Size", 3, DISPATCH_PROPERTYGET, 0, GetRealMember<&A::get_Size>},
        {u"Size", 3, DISPATCH_PROPERTYPUT, 1, PutNumberMember<double, &A::put_Size>},
        {u"Perimeter", 4, DISPATCH_PROPERTYGET, 0, GetRealMember<&A::get_Perimeter>},
        {u"Perimeter", 4, DISPATCH_PROPERTYPUT, 1, PutNumberMember<double, &A::put_Perimeter>},
        {u"Page", 5, DISPATCH_PROPERTYGET, 0, GetLongMember<&A::get_Page>},
        {u"Page", 5, DISPATCH_PROPERTYPUT, 1, PutNumberMember<LONG, &A::put_Page>},
        {u"Index", 6, DISPATCH_PROPERTYGET, 0, GetLongMember<&A::get_Index>},
        {u"Index", 6, DISPATCH_PROPERTYPUT, 1, PutNumberMember<LONG, &A::put_Index>},
        {u"Multiplier", 7, DISPATCH_PROPERTYGET, 0, GetRealMember<&A::get_Multiplier>},
        {u"Multiplier", 7, DISPATCH_PROPERTYPUT, 1, PutNumberMember<double, &A::put_Multiplier>},
    }};
    static const DispatchTable<AreaObject> table{members};
    return table;
}

} // namespace

HRESULT AreaObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return AreaTable().GetIDsOfNames(names, count, ids);
}

HRESULT AreaObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                           UINT*)
{
    return AreaTable().Invoke(*this, id, flags, params, result);
}
