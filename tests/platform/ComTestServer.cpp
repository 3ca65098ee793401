// A small in-process server for the COM tests: a counter with a dual
// interface and one events connection point.
#include "ComTestServer.h"

#include "platform/errors.h"
#include "platform/registry.h"

#include <array>
#include <string>

// C linkage keeps the four entry points unmangled so a loader can look them up by name, and
// default visibility exports them even in a build that hides symbols.
#define SERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Shared by the counters and the factory. Declared ahead of the factory so that it is constructed
// first and destroyed last.
ModuleLock module;

// Calls arrive either directly through the ICounter methods or by DISPID through Invoke, whose
// table handlers unpack the arguments and then call those same methods. A live object holds a lock
// on the module from constructor to destructor.
class Counter final : public ICounter, public IConnectionPointContainer {
public:
    Counter() { module.Lock(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        // Both bases derive from IUnknown, so the cast has to name one of them. Answering IUnknown
        // through ICounter each time gives callers one pointer to compare for object identity.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICounter) {
            *object = static_cast<ICounter*>(this);
        } else if (iid == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        // The count is copied to a local because the member no longer exists after the delete.
        ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        // Zero says there is no type information, which agrees with GetTypeInfo returning
        // E_NOTIMPL.
        if (count) {
            *count = 0;
        }
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return Table().GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        // One table serves all counters, so the instance is passed along for the handler to act
        // on.
        return Table().Invoke(*this, id, flags, params, result);
    }

    HRESULT get_Value(LONG* value) override
    {
        if (value == nullptr) {
            return E_POINTER;
        }
        *value = value_;
        return S_OK;
    }
    HRESULT put_Value(LONG value) override
    {
        // Stored before the event fires, so a listener that reads the value back gets the new one.
        // Setting the value it already has fires too.
        value_ = value;
        events_.Fire(1);
        return S_OK;
    }
    // Goes through put_Value to raise the event: from 4 it stores 5, then fires.
    HRESULT Increment() override { return put_Value(value_ + 1); }
    HRESULT get_Name(BSTR* name) override
    {
        if (name == nullptr) {
            return E_POINTER;
        }
        *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
        // The caller owns the returned string and frees it. An empty name still yields an
        // allocated string, so null means that allocation failed.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT put_Name(BSTR name) override
    {
        // A null BSTR is a valid empty string, and SysStringLen gives 0 for it. Taking the stored
        // length keeps embedded null characters.
        name_.assign(name ? name : u"", SysStringLen(name));
        return S_OK;
    }
    HRESULT Add(LONG amount, LONG* total) override
    {
        // Writes the field directly rather than through put_Value, so no event fires. The total is
        // optional.
        value_ += amount;
        if (total) {
            *total = value_;
        }
        return S_OK;
    }

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        if (points) {
            *points = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        ConnectionPoint* const points[] = {&events_};
        return FindConnectionPointIn(points, iid, point);
    }

private:
    // Private, so the object can't be put on the stack or deleted from outside; Release is the way
    // to end it.
    ~Counter() { module.Unlock(); }

    static HRESULT GetValue(Counter& c, const DISPPARAMS&, VARIANT* result)
    {
        // A caller may invoke a getter without wanting its result, which counts as success.
        if (result == nullptr) {
            return S_OK;
        }
        result->vt = VT_I4;
        return c.get_Value(&result->lVal);
    }
    static HRESULT PutValue(Counter& c, const DISPPARAMS& params, VARIANT*)
    {
        VARIANT value;
        HRESULT hr = GetDispatchArgument(params, 0, VT_I4, &value);
        return SUCCEEDED(hr) ? c.put_Value(value.lVal) : hr;
    }
    static HRESULT CallIncrement(Counter& c, const DISPPARAMS&, VARIANT*) { return c.Increment(); }
    static HRESULT GetName(Counter& c, const DISPPARAMS&, VARIANT* result)
    {
        if (result == nullptr) {
            return S_OK;
        }
        result->vt = VT_BSTR;
        return c.get_Name(&result->bstrVal);
    }
    static HRESULT PutName(Counter& c, const DISPPARAMS& params, VARIANT*)
    {
        VARIANT name;
        HRESULT hr = GetDispatchArgument(params, 0, VT_BSTR, &name);
        if (SUCCEEDED(hr)) {
            hr = c.put_Name(name.bstrVal);
            // put_Name has made its own copy by now, so the argument's string is released here
            // whether or not the call succeeded.
            VariantClear(&name);
        }
        return hr;
    }
    static HRESULT CallAdd(Counter& c, const DISPPARAMS& params, VARIANT* result)
    {
        VARIANT amount;
        HRESULT hr = GetDispatchArgument(params, 0, VT_I4, &amount);
        if (FAILED(hr)) {
            return hr;
        }
        LONG total = 0;
        hr = c.Add(amount.lVal, &total);
        if (result) {
            result->vt = VT_I4;
            result->lVal = total;
        }
        return hr;
    }

    static const DispatchTable<Counter>& Table()
    {
        // Value and Name have two rows each under one DISPID, told apart by the get or put flag.
        // The number before the handler is its argument count: 1 where the handler reads argument
        // 0. The ids must match those listed in the header.
        static constexpr std::array<DispatchMember<Counter>, 6> members{{
            {u"Value", 1, DISPATCH_PROPERTYGET, 0, GetValue},
            {u"Value", 1, DISPATCH_PROPERTYPUT, 1, PutValue},
            {u"Increment", 2, DISPATCH_METHOD, 0, CallIncrement},
            {u"Name", 3, DISPATCH_PROPERTYGET, 0, GetName},
            {u"Name", 3, DISPATCH_PROPERTYPUT, 1, PutName},
            {u"Add", 4, DISPATCH_METHOD, 1, CallAdd},
        }};
        static const DispatchTable<Counter> table{members};
        return table;
    }

    // Starts at zero: the first successful QueryInterface makes it 1, and the Release that
    // balances it deletes the object.
    ULONG references_ = 0;
    LONG value_ = 0;
    std::u16string name_;
    ConnectionPoint events_{*this, DIID_ICounterEvents};
};

ClassFactoryFor<Counter> factory{module};

bool SetText(const std::u16string& keyPath, LPCWSTR name, const std::u16string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    // The size is in bytes and includes the terminating null: "abc" is written as (3 + 1) * 2 = 8
    // bytes. A null name sets the key's default value.
    LONG result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::u16string ClassKey()
{
    return u"CLSID\\" + GuidToText(CLSID_TestCounter);
}

}  // namespace

SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // The out pointer is already null here, so a caller asking for another class gets no stale
    // pointer.
    if (clsid != CLSID_TestCounter) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(iid, object);
}

SERVER_EXPORT HRESULT DllCanUnloadNow()
{
    return module.CanUnload() ? S_OK : S_FALSE;
}

SERVER_EXPORT HRESULT DllRegisterServer()
{
    // The address of a function in this library identifies which loaded module to register.
    const std::u16string library = ServerLibraryPath(reinterpret_cast<const void*>(&DllRegisterServer));
    // The chain stops at the first write that fails, leaving the earlier keys in place.
    bool written = SetText(ClassKey(), nullptr, u"Counter Class") &&
                   SetText(ClassKey() + u"\\InprocServer32", nullptr, library) &&
                   SetText(CounterProgId, nullptr, u"Counter Class") &&
                   SetText(std::u16string(CounterProgId) + u"\\CLSID", nullptr, GuidToText(CLSID_TestCounter));
    return written ? S_OK : SELFREG_E_CLASS;
}

SERVER_EXPORT HRESULT DllUnregisterServer()
{
    RegDeleteKeyW(HKEY_CLASSES_ROOT, ClassKey().c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, CounterProgId);
    return S_OK;
}
