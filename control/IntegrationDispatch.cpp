// The control's members by name and DISPID, for hosts that call through
// IDispatch.
#include <array>

#include "control/IntegrationControl.h"

namespace {

using C = IntegrationControl;

// The member function is a template argument, so each instance is a plain function of the one
// signature the table stores. The result stays unwritten because these members return nothing but
// their HRESULT.
template <HRESULT (C::*method)()>
HRESULT Method(C& control, const DISPPARAMS&, VARIANT*)
{
    return (control.*method)();
}

template <HRESULT (C::*method)(BSTR)>
HRESULT TextMethod(C& control, const DISPPARAMS& params, VARIANT*)
{
    VARIANT text;
    // The variant is set only on success, so it is cleared only then. The text members copy the
    // string into their request before they return, which makes clearing it straight afterwards
    // possible.
    HRESULT hr = GetDispatchArgument(params, 0, VT_BSTR, &text);
    if (SUCCEEDED(hr)) {
        hr = (control.*method)(text.bstrVal);
        VariantClear(&text);
    }
    return hr;
}

template <class T, VARTYPE type, HRESULT (C::*get)(T*)>
HRESULT Get(C& control, const DISPPARAMS&, VARIANT* result)
{
    // Starts as zero or null, so a getter that writes nothing still yields a defined value.
    T value{};
    HRESULT hr = (control.*get)(&value);
    // The value is passed on whatever the HRESULT says. A string moves into the result without a
    // copy, and the caller then owns it.
    if (result) {
        result->vt = type;
        if constexpr (type == VT_BOOL)
            result->boolVal = value;
        else if constexpr (type == VT_I4)
            result->lVal = value;
        else
            result->bstrVal = value;
    } else if constexpr (type == VT_BSTR) {
        // A caller that wants no result would leave the new string without an owner, so it is
        // freed here.
        SysFreeString(value);
    }
    return hr;
}

template <class T, VARTYPE type, HRESULT (C::*put)(T)>
HRESULT Put(C& control, const DISPPARAMS& params, VARIANT*)
{
    VARIANT value;
    // The argument is requested in the property's own type, and the branch below reads the
    // matching field. Booleans and integers own no memory, so this variant needs no clearing.
    HRESULT hr = GetDispatchArgument(params, 0, type, &value);
    if (FAILED(hr))
        return hr;
    if constexpr (type == VT_BOOL)
        return (control.*put)(value.boolVal);
    else
        return (control.*put)(value.lVal);
}

// The area object comes back as the call's dispatch result.
HRESULT ReturnArea(HRESULT hr, IVORN_AreaObject3* area, VARIANT* result)
{
    // The lookup's reference moves into the result without another AddRef, and clearing that
    // variant releases it. Without a result the reference is released here, or the object would
    // leak. The S_FALSE of a lookup passes through unchanged.
    if (result && area) {
        result->vt = VT_DISPATCH;
        result->pdispVal = area;
    } else if (area) {
        area->Release();
    }
    return hr;
}

template <HRESULT (C::*find)(IVORN_AreaObject3**)>
HRESULT Find(C& control, const DISPPARAMS&, VARIANT* result)
{
    // Stays null if the lookup runs out of memory; ReturnArea then leaves the result alone.
    IVORN_AreaObject3* area = nullptr;
    HRESULT hr = (control.*find)(&area);
    return ReturnArea(hr, area, result);
}

HRESULT CallIndexArea(C& control, const DISPPARAMS& params, VARIANT* result)
{
    VARIANT index;
    HRESULT hr = GetDispatchArgument(params, 0, VT_I4, &index);
    if (FAILED(hr))
        return hr;
    IVORN_AreaObject3* area = nullptr;
    hr = control.IndexArea(index.lVal, &area);
    return ReturnArea(hr, area, result);
}

HRESULT CallTotalAreas(C& control, const DISPPARAMS& params, VARIANT* result)
{
    VARIANT code;
    HRESULT hr = GetDispatchArgument(params, 0, VT_BSTR, &code);
    if (FAILED(hr))
        return hr;
    IVORN_AreaObject3* area = nullptr;
    hr = control.TotalAreas(code.bstrVal, &area);
    // TotalAreas has copied the code by now, so the string can go before the area is returned.
    VariantClear(&code);
    return ReturnArea(hr, area, result);
}

constexpr WORD M = DISPATCH_METHOD;
constexpr WORD G = DISPATCH_PROPERTYGET;
constexpr WORD P = DISPATCH_PROPERTYPUT;

const DispatchTable<C>& ControlTable()
{
    // Each row gives name, DISPID, kind of call, number of arguments and handler. A writable
    // property takes two rows with one DISPID: Menus is 9 for reading with no argument and 9 for
    // writing with one. The 26 DISPIDs and the three writable properties make the 29 rows, so a
    // new member has to raise that size too. Hosts may have stored the numbers, so existing ones
    // must not change.
    static constexpr std::array<DispatchMember<C>, 29> members{{
        {u"OpenVorn", 1, M, 0, Method<&C::OpenVorn>},
        {u"CloseVorn", 2, M, 0, Method<&C::CloseVorn>},
        {u"Connect", 3, M, 0, Method<&C::Connect>},
        {u"Disconnect", 4, M, 0, Method<&C::Disconnect>},
        {u"BringVorntoFront", 5, M, 0, Method<&C::BringVorntoFront>},
        {u"SendVorntoBack", 6, M, 0, Method<&C::SendVorntoBack>},
        {u"PVornOpen", 7, G, 0, Get<VARIANT_BOOL, VT_BOOL, &C::get_PVornOpen>},
        {u"Connected", 8, G, 0, Get<VARIANT_BOOL, VT_BOOL, &C::get_Connected>},
        {u"Menus", 9, G, 0, Get<LONG, VT_I4, &C::get_Menus>},
        {u"Menus", 9, P, 1, Put<LONG, VT_I4, &C::put_Menus>},
        {u"DefineOnNew", 10, G, 0, Get<VARIANT_BOOL, VT_BOOL, &C::get_DefineOnNew>},
        {u"DefineOnNew", 10, P, 1, Put<VARIANT_BOOL, VT_BOOL, &C::put_DefineOnNew>},
        {u"LoadSketch", 11, M, 1, TextMethod<&C::LoadSketch>},
        {u"SketchData", 12, M, 0, Method<&C::SketchData>},
        {u"ClearSketch", 13, M, 0, Method<&C::ClearSketch>},
        {u"AreaCount", 14, G, 0, Get<LONG, VT_I4, &C::get_AreaCount>},
        {u"SketchPages", 15, G, 0, Get<LONG, VT_I4, &C::get_SketchPages>},
        {u"SketchFile", 16, G, 0, Get<BSTR, VT_BSTR, &C::get_SketchFile>},
        {u"FindFirstArea", 17, M, 0, Find<&C::FindFirstArea>},
        {u"FindNextArea", 18, M, 0, Find<&C::FindNextArea>},
        {u"IndexArea", 19, M, 1, CallIndexArea},
        {u"TotalAreas", 20, M, 1, CallTotalAreas},
        {u"AreaSuccess", 21, G, 0, Get<VARIANT_BOOL, VT_BOOL, &C::get_AreaSuccess>},
        {u"AutoConnect", 22, G, 0, Get<VARIANT_BOOL, VT_BOOL, &C::get_AutoConnect>},
        {u"AutoConnect", 22, P, 1, Put<VARIANT_BOOL, VT_BOOL, &C::put_AutoConnect>},
        {u"ExportToPNG", 23, M, 1, TextMethod<&C::ExportToPNG>},
        {u"ExportToBMP", 24, M, 1, TextMethod<&C::ExportToBMP>},
        {u"CloseSketch", 25, M, 0, Method<&C::CloseSketch>},
        {u"NewSketch", 26, M, 0, Method<&C::NewSketch>},
    }};
    // Built on the first call and shared by all controls. It holds no control itself, which is why
    // the handlers take one as their first parameter.
    static const DispatchTable<C> table{members};
    return table;
}

} // namespace

HRESULT IntegrationControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ControlTable().GetIDsOfNames(names, count, ids);
}

HRESULT IntegrationControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*)
{
    return ControlTable().Invoke(*this, id, flags, params, result);
}
