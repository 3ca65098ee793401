// IPVornIC and IPVornIC2 on the integration control, for hosts built
// against the older interfaces: the same members as IPVornIC3 up to
// AreaSuccess, answered by the control itself. They differ from IPVornIC3
// only in the area methods of IPVornIC, which answer S_OK.
#pragma once

#include "control/PVornInterfaces.h"

class IntegrationControl;

class OlderControlInterface final : public IPVornIC {
public:
    OlderControlInterface(IntegrationControl& control, REFIID iid) : control_(control), iid_(iid) {}
    OlderControlInterface(const OlderControlInterface&) = delete;
    OlderControlInterface& operator=(const OlderControlInterface&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argumentError) override;

    HRESULT OpenVorn() override;
    HRESULT CloseVorn() override;
    HRESULT Connect() override;
    HRESULT Disconnect() override;
    HRESULT BringVorntoFront() override;
    HRESULT SendVorntoBack() override;
    HRESULT get_PVornOpen(VARIANT_BOOL* value) override;
    HRESULT get_Connected(VARIANT_BOOL* value) override;
    HRESULT get_Menus(LONG* value) override;
    HRESULT put_Menus(LONG value) override;
    HRESULT get_DefineOnNew(VARIANT_BOOL* value) override;
    HRESULT put_DefineOnNew(VARIANT_BOOL value) override;
    HRESULT LoadSketch(BSTR fileName) override;
    HRESULT SketchData() override;
    HRESULT ClearSketch() override;
    HRESULT get_AreaCount(LONG* value) override;
    HRESULT get_SketchPages(LONG* value) override;
    HRESULT get_SketchFile(BSTR* value) override;
    HRESULT FindFirstArea(IVORN_AreaObject3** area) override;
    HRESULT FindNextArea(IVORN_AreaObject3** area) override;
    HRESULT IndexArea(LONG index, IVORN_AreaObject3** area) override;
    HRESULT TotalAreas(BSTR code, IVORN_AreaObject3** area) override;
    HRESULT get_AreaSuccess(VARIANT_BOOL* success) override;

private:
    bool IsOriginal() const { return iid_ == IID_IPVornIC; }
    // The original interface's answer: S_OK, and the object only to a
    // caller that asked for one.
    HRESULT OriginalArea(HRESULT result, IVORN_AreaObject3* found, IVORN_AreaObject3** area);

    IntegrationControl& control_;
    IID iid_;
};
