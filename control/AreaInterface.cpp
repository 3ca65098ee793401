/*
 * Late-bound names and calls are resolved through the type info of iid_ and then run on the shared
 * virtual table, so they end in the same get_ and put_ methods as direct calls.
 */
#include "control/AreaInterface.h"

#include "control/ControlTypeLibrary.h"

HRESULT AreaInterface::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 1;
    return S_OK;
}

HRESULT AreaInterface::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    return GiveTypeInfo(iid_, index, info);
}

HRESULT AreaInterface::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ControlTypeInfo(iid_).GetIDsOfNames(names, count, ids);
}

HRESULT AreaInterface::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argumentError)
{
    // The type info takes an untyped pointer, so the cast settles which virtual table it is given.
    return ControlTypeInfo(iid_).Invoke(static_cast<IVORN_AreaObject3*>(this), id, flags, params, result, exception,
                                        argumentError);
}

HRESULT AreaInterface::GetText(const std::u16string& text, BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT AreaInterface::PutText(std::u16string& text, BSTR value)
{
    if (value == nullptr)
        return E_POINTER;
    // The length is the BSTR's own, so text with embedded nulls is kept whole.
    text.assign(value, SysStringLen(value));
    return S_OK;
}
