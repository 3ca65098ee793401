/*
 * Passes calls made through an older interface pointer on to the integration control, which does
 * the work; this object holds just a reference to the control and the interface id it stands for.
 * The id selects the type information for late-bound calls and decides how the four methods that
 * return an area answer. For IID_IPVornIC they catch the control's answer in a local pointer and
 * hand it to OriginalArea; for another id the control's result goes out unchanged. The control
 * must outlive this object.
 */
#include "control/OlderControlInterface.h"

#include "control/ControlTypeLibrary.h"
#include "control/IntegrationControl.h"

// COM wants one IUnknown identity per object, so the control answers for this pointer too.
HRESULT OlderControlInterface::QueryInterface(REFIID iid, void** object)
{
    return control_.QueryInterface(iid, object);
}

// The count is the control's; this object keeps none, so a reference taken here is one on the
// control and must be balanced through Release.
ULONG OlderControlInterface::AddRef()
{
    return control_.AddRef();
}

ULONG OlderControlInterface::Release()
{
    return control_.Release();
}

HRESULT OlderControlInterface::GetTypeInfoCount(UINT* count)
{
    return control_.GetTypeInfoCount(count);
}

// Asks by iid_, so the id given at construction decides which interface is described; the locale
// is ignored.
HRESULT OlderControlInterface::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    return GiveTypeInfo(iid_, index, info);
}

// Late-bound calls reach this interface's own members, as early-bound ones do.
HRESULT OlderControlInterface::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ControlTypeInfo(iid_).GetIDsOfNames(names, count, ids);
}

HRESULT OlderControlInterface::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                      EXCEPINFO* exception, UINT* argumentError)
{
    // Passes this object, not control_: a late-bound FindFirstArea then runs the override below
    // and gets the same S_OK treatment as a vtable call.
    return ControlTypeInfo(iid_).Invoke(static_cast<IPVornIC*>(this), id, flags, params, result, exception,
                                        argumentError);
}

HRESULT OlderControlInterface::OpenVorn() { return control_.OpenVorn(); }
HRESULT OlderControlInterface::CloseVorn() { return control_.CloseVorn(); }
HRESULT OlderControlInterface::Connect() { return control_.Connect(); }
HRESULT OlderControlInterface::Disconnect() { return control_.Disconnect(); }
HRESULT OlderControlInterface::BringVorntoFront() { return control_.BringVorntoFront(); }
HRESULT OlderControlInterface::SendVorntoBack() { return control_.SendVorntoBack(); }
HRESULT OlderControlInterface::get_PVornOpen(VARIANT_BOOL* value) { return control_.get_PVornOpen(value); }
HRESULT OlderControlInterface::get_Connected(VARIANT_BOOL* value) { return control_.get_Connected(value); }
HRESULT OlderControlInterface::get_Menus(LONG* value) { return control_.get_Menus(value); }
HRESULT OlderControlInterface::put_Menus(LONG value) { return control_.put_Menus(value); }
HRESULT OlderControlInterface::get_DefineOnNew(VARIANT_BOOL* value) { return control_.get_DefineOnNew(value); }
HRESULT OlderControlInterface::put_DefineOnNew(VARIANT_BOOL value) { return control_.put_DefineOnNew(value); }
HRESULT OlderControlInterface::LoadSketch(BSTR fileName) { return control_.LoadSketch(fileName); }
HRESULT OlderControlInterface::SketchData() { return control_.SketchData(); }
HRESULT OlderControlInterface::ClearSketch() { return control_.ClearSketch(); }
HRESULT OlderControlInterface::get_AreaCount(LONG* value) { return control_.get_AreaCount(value); }
HRESULT OlderControlInterface::get_SketchPages(LONG* value) { return control_.get_SketchPages(value); }
HRESULT OlderControlInterface::get_SketchFile(BSTR* value) { return control_.get_SketchFile(value); }
HRESULT OlderControlInterface::get_AreaSuccess(VARIANT_BOOL* success) { return control_.get_AreaSuccess(success); }

// Takes over the reference in found: it goes to the caller, or is released when the caller gave no
// pointer. A null found is stored as well, so the caller's pointer is always set.
HRESULT OlderControlInterface::OriginalArea(HRESULT result, IVORN_AreaObject3* found, IVORN_AreaObject3** area)
{
    if (area)
        *area = found;
    else if (found)
        found->Release();
    // A failure other than E_OUTOFMEMORY becomes S_OK: E_FAIL with no object gives S_OK and a null
    // area, so such hosts must test the pointer, not the result.
    return result == E_OUTOFMEMORY ? result : S_OK;
}

HRESULT OlderControlInterface::FindFirstArea(IVORN_AreaObject3** area)
{
    if (!IsOriginal())
        return control_.FindFirstArea(area);
    // Starts as null so that a call which sets nothing is reported as no area; the local also lets
    // the control be called when area itself is null.
    IVORN_AreaObject3* found = nullptr;
    const HRESULT hr = control_.FindFirstArea(&found);
    return OriginalArea(hr, found, area);
}

HRESULT OlderControlInterface::FindNextArea(IVORN_AreaObject3** area)
{
    if (!IsOriginal())
        return control_.FindNextArea(area);
    IVORN_AreaObject3* found = nullptr;
    const HRESULT hr = control_.FindNextArea(&found);
    return OriginalArea(hr, found, area);
}

HRESULT OlderControlInterface::IndexArea(LONG index, IVORN_AreaObject3** area)
{
    if (!IsOriginal())
        return control_.IndexArea(index, area);
    IVORN_AreaObject3* found = nullptr;
    const HRESULT hr = control_.IndexArea(index, &found);
    return OriginalArea(hr, found, area);
}

HRESULT OlderControlInterface::TotalAreas(BSTR code, IVORN_AreaObject3** area)
{
    if (!IsOriginal())
        return control_.TotalAreas(code, area);
    // The object is fetched even when area is null, and OriginalArea then releases it.
    IVORN_AreaObject3* found = nullptr;
    const HRESULT hr = control_.TotalAreas(code, &found);
    return OriginalArea(hr, found, area);
}
