// A host's event sink: records the DISPIDs of the events it is sent.
#pragma once

#include <vector>

#include "platform/com.h"

// Records the DISPIDs of the events it is sent.
class RecordingSink final : public IDispatch {
public:
    explicit RecordingSink(REFIID events) : events_(events) {}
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
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        received.push_back(id);
        return S_OK;
    }
    std::vector<DISPID> received;

private:
    IID events_;
};
