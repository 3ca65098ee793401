// The properties of an area result and their late-bound calls, as one of
// the three area interfaces answers them. The three share one virtual
// table (IVORN_AreaObject3's, the older ones being its first members); what
// sets them apart is the type info their IDispatch answers from, so that a
// late-bound host reaches only the members of the interface it holds.
#pragma once

#include <string>

#include "control/PVornInterfaces.h"

// What an area object holds, shared by its interfaces.
struct AreaFields {
    std::u16string code;
    std::u16string name;
    LONG page = 0;
    double perimeter = 0.0;
    double size = 0.0;
    LONG index = 0;
    double multiplier = 0.0;
};

// The object's identity and lifetime (IUnknown) are left to the object.
class AreaInterface : public IVORN_AreaObject3 {
public:
    AreaInterface(AreaFields& fields, REFIID iid) : fields_(fields), iid_(iid) {}
    AreaInterface(const AreaInterface&) = delete;
    AreaInterface& operator=(const AreaInterface&) = delete;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argumentError) override;

    HRESULT get_Code(BSTR* value) override { return GetText(fields_.code, value); }
    HRESULT put_Code(BSTR value) override { return PutText(fields_.code, value); }
    HRESULT get_Name(BSTR* value) override { return GetText(fields_.name, value); }
    HRESULT put_Name(BSTR value) override { return PutText(fields_.name, value); }
    HRESULT get_Size(double* value) override { return Get(fields_.size, value); }
    HRESULT put_Size(double value) override { return Put(fields_.size, value); }
    HRESULT get_Perimeter(double* value) override { return Get(fields_.perimeter, value); }
    HRESULT put_Perimeter(double value) override { return Put(fields_.perimeter, value); }
    HRESULT get_Page(LONG* value) override { return Get(fields_.page, value); }
    HRESULT put_Page(LONG value) override { return Put(fields_.page, value); }
    // Hosts were built against a get_Index that accepts a null pointer.
    HRESULT get_Index(LONG* value) override { return value ? Get(fields_.index, value) : S_OK; }
    HRESULT put_Index(LONG value) override { return Put(fields_.index, value); }
    HRESULT get_Multiplier(double* value) override { return Get(fields_.multiplier, value); }
    HRESULT put_Multiplier(double value) override { return Put(fields_.multiplier, value); }

protected:
    ~AreaInterface() = default;

private:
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

    AreaFields& fields_;
    IID iid_;
};
