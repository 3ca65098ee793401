// A host's event sink: records the DISPIDs of the events it is sent and the
// type of the result it was handed, and may answer with a text. Given a
// host's reference, it lets the control go from inside the handler of one
// event, as a host may.
#pragma once

#include <utility>
#include <vector>

#include "control/PVornInterfaces.h"
#include "platform/com.h"

class RecordingSink final : public IDispatch {
public:
    explicit RecordingSink(REFIID events, IPVornIC3** host = nullptr, DISPID releaseOn = 0)
        : events_(events), host_(host), releaseOn_(releaseOn)
    {
    }
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == events_) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        received.push_back(id);
        if (result) {
            resultsSeen.push_back(result->vt);
            if (answer) {
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocString(answer);
            }
        }
        if (host_ && *host_ && id == releaseOn_)
            std::exchange(*host_, nullptr)->Release();
        return S_OK;
    }
    std::vector<DISPID> received;
    std::vector<VARTYPE> resultsSeen;
    const char16_t* answer = nullptr;

private:
    IID events_;
    IPVornIC3** host_;
    DISPID releaseOn_;
};
