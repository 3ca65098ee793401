// One area result handed to a host: code, name, size, perimeter, page,
// index and multiplier. One object answers all three area interfaces, and
// every live object keeps the module loaded.
#pragma once

#include <string>

#include "control/PVornInterfaces.h"
#include "controllink/AreaCommunication.h"

class AreaObject final : public IVORN_AreaObject3 {
public:
    AreaObject();
    AreaObject(const AreaObject&) = delete;
    AreaObject& operator=(const AreaObject&) = delete;

    void SetFromRecord(const AreaCommunication& record);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argumentError) override;

    HRESULT get_Code(BSTR* value) override { return GetText(code_, value); }
    HRESULT put_Code(BSTR value) override { return PutText(code_, value); }
    HRESULT get_Name(BSTR* value) override { return GetText(name_, value); }
    HRESULT put_Name(BSTR value) override { return PutText(name_, value); }
    HRESULT get_Size(double* value) override { return Get(size_, value); }
    HRESULT put_Size(double value) override { return Put(size_, value); }
    HRESULT get_Perimeter(double* value) override { return Get(perimeter_, value); }
    HRESULT put_Perimeter(double value) override { return Put(perimeter_, value); }
    HRESULT get_Page(LONG* value) override { return Get(page_, value); }
    HRESULT put_Page(LONG value) override { return Put(page_, value); }
    // Hosts were built against a get_Index that accepts a null pointer.
    HRESULT get_Index(LONG* value) override { return value ? Get(index_, value) : S_OK; }
    HRESULT put_Index(LONG value) override { return Put(index_, value); }
    HRESULT get_Multiplier(double* value) override { return Get(multiplier_, value); }
    HRESULT put_Multiplier(double value) override { return Put(multiplier_, value); }

private:
    ~AreaObject();

    static HRESULT GetText(const std::u16string& text, BSTR* value);
    static HRESULT PutText(std::u16string& text, BSTR value);
    template <class T>
    static HRESULT Get(T field, T* value)
    {
        if (value == nullptr)
            return E_POINTER;
        *value = field;
        return S_OK;
    }
    template <class T>
    static HRESULT Put(T& field, T value)
    {
        field = value;
        return S_OK;
    }

    ULONG references_ = 0;
    std::u16string code_;
    std::u16string name_;
    double size_ = 0.0;
    double perimeter_ = 0.0;
    LONG page_ = 0;
    LONG index_ = 0;
    double multiplier_ = 0.0;
};
