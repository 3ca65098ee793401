// The component object runtime: GUIDs, result codes, the base interfaces,
// in-process activation through HKEY_CLASSES_ROOT and shared libraries,
// BSTR and VARIANT, dispatch through hand-written member tables, and
// connection points for events.
//
// Interfaces are abstract classes without data whose virtual members are
// laid out in declaration order; their destructors are protected and not
// virtual, so that no destructor slots enter the table. There are no
// apartments or proxies: an object is used on the thread that made it.
#pragma once

#include "platform/types.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <vector>

// ---- GUIDs ----------------------------------------------------------------

// Data1 to Data3 are held in host (little-endian) order, Data4 as bytes.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
static_assert(offsetof(GUID, Data2) == 4 && offsetof(GUID, Data3) == 6 && offsetof(GUID, Data4) == 8);

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}
constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr IID IID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPoint{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// Length of "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with its terminator.
constexpr int GuidTextLength = 39;

// Writes the braced upper-case form; returns the characters written with
// the terminator, or 0 when the buffer is null or shorter than 39.
int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size);
std::u16string GuidToText(REFGUID guid);
// Reads the braced form, hex digits in either case. CO_E_CLASSSTRING for
// anything else (*guid is then IID_NULL).
HRESULT CLSIDFromString(LPCWSTR text, CLSID* guid);
HRESULT IIDFromString(LPCWSTR text, IID* guid);

// ---- Results --------------------------------------------------------------

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT ComError(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = ComError(0x80004001);
constexpr HRESULT E_NOINTERFACE = ComError(0x80004002);
constexpr HRESULT E_POINTER = ComError(0x80004003);
constexpr HRESULT E_ABORT = ComError(0x80004004);
constexpr HRESULT E_FAIL = ComError(0x80004005);
constexpr HRESULT E_UNEXPECTED = ComError(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = ComError(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = ComError(0x8007000E);
constexpr HRESULT E_INVALIDARG = ComError(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = ComError(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = ComError(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = ComError(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = ComError(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = ComError(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = ComError(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = ComError(0x800401F9);
constexpr HRESULT SELFREG_E_TYPELIB = ComError(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = ComError(0x80040201);
constexpr HRESULT CONNECT_E_NOCONNECTION = ComError(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = ComError(0x80040202);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = ComError(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = ComError(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = ComError(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = ComError(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = ComError(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = ComError(0x80020007);
constexpr HRESULT DISP_E_BADPARAMCOUNT = ComError(0x8002000E);
constexpr HRESULT DISP_E_BADINDEX = ComError(0x8002000B);

// ---- Base interfaces ------------------------------------------------------

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// ---- Memory and strings ---------------------------------------------------

void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* block);

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// Characters preceded by their length in bytes (4 bytes) and followed by a
// terminator; the pointer is to the first character. Null counts as "".
using BSTR = OLECHAR*;

BSTR SysAllocString(LPCOLESTR text);
// length characters from text, or zeros when text is null.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// ---- VARIANT --------------------------------------------------------------

class IDispatch;

using VARTYPE = WORD;
using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
    };
};
static_assert(offsetof(VARIANT, lVal) == 8);

void VariantInit(VARIANT* value);
// Frees the string or releases the interface held, leaving VT_EMPTY.
HRESULT VariantClear(VARIANT* value);
// Clears target, then copies source into it (a new string, another reference).
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// Converts source among VT_I4, VT_BOOL and VT_R8, or copies it when already of
// type; DISP_E_TYPEMISMATCH otherwise. target may be source.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, WORD flags, VARTYPE type);

// ---- Dispatch -------------------------------------------------------------

using DISPID = LONG;
using LCID = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x400;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;

// Arguments last to first in rgvarg, as the callers of Invoke pass them.
struct DISPPARAMS {
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO;  // never filled here; callers pass null
class ITypeInfo;   // typelib.h

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

// One member of a dispatch interface for one kind of call: a property's
// get and put are two entries with the same name and DISPID.
template <class T>
struct DispatchMember {
    const char16_t* name;
    DISPID id;
    WORD kind;       // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    UINT arguments;  // a put's value counts as one
    HRESULT (*invoke)(T& object, const DISPPARAMS& params, VARIANT* result);
};

// The lookups shared by every dispatch table, over its names, ids and kinds.
class DispatchIndex {
public:
    struct Entry {
        const char16_t* name;
        DISPID id;
        WORD kind;
        UINT arguments;
    };
    explicit DispatchIndex(std::vector<Entry> entries);
    // Names are matched case-insensitively; an unknown name gets
    // DISPID_UNKNOWN and the call answers DISP_E_UNKNOWNNAME.
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
    // The entry for a call, checking the named arguments and the count;
    // on failure, the code to answer and no entry.
    HRESULT Find(DISPID id, WORD flags, const DISPPARAMS* params, std::size_t* entry) const;

private:
    std::vector<Entry> entries_;
};

// GetIDsOfNames and Invoke of a dual or dispatch interface from a table.
template <class T>
class DispatchTable {
public:
    explicit DispatchTable(std::span<const DispatchMember<T>> members) : members_(members), index_(Entries(members)) {}
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const
    {
        return index_.GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(T& object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) const
    {
        static DISPPARAMS const none{nullptr, nullptr, 0, 0};
        std::size_t entry = 0;
        HRESULT hr = index_.Find(id, flags, params ? params : &none, &entry);
        if (FAILED(hr)) {
            return hr;
        }
        if (result) {
            VariantInit(result);
        }
        return members_[entry].invoke(object, params ? *params : none, result);
    }

private:
    static std::vector<DispatchIndex::Entry> Entries(std::span<const DispatchMember<T>> members)
    {
        std::vector<DispatchIndex::Entry> entries;
        entries.reserve(members.size());
        for (const auto& m : members) {
            entries.push_back({m.name, m.id, m.kind, m.arguments});
        }
        return entries;
    }
    std::span<const DispatchMember<T>> members_;
    DispatchIndex index_;
};

// The argument at position (0 = first as written) converted to type into
// *value, which the caller clears. VT_BSTR accepts a string or VT_EMPTY (as
// null); VT_DISPATCH and VT_UNKNOWN accept either interface and query it.
HRESULT GetDispatchArgument(const DISPPARAMS& params, UINT position, VARTYPE type, VARIANT* value);

// ---- Connection points ----------------------------------------------------

class IConnectionPointContainer;
class IEnumConnections;
class IEnumConnectionPoints;

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// A connection point owned by its container object: its references are the
// container's. Sinks are held in places numbered by their cookies; an
// unadvised place stays empty until a later Advise takes it.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& container, REFIID events);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The sink is asked for the events interface, which is a dispatch interface.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    // Not offered: E_NOTIMPL.
    HRESULT EnumConnections(IEnumConnections** connections) override;

    REFIID Events() const { return events_; }
    // Invokes the member as a method with no arguments on each sink in
    // place order, holding a reference meanwhile; the sinks' results are
    // ignored. result, when given, is cleared before each sink's call. The
    // container may be gone when this returns, if a sink released it.
    void Fire(DISPID id, VARIANT* result = nullptr);

private:
    IConnectionPointContainer& container_;
    IID events_;
    std::vector<IDispatch*> sinks_;
};

// FindConnectionPoint over a container's points.
HRESULT FindConnectionPointIn(std::span<ConnectionPoint* const> points, REFIID iid, IConnectionPoint** point);

// The count of live objects and server locks of one in-process server,
// which its DllCanUnloadNow answers from.
class ModuleLock {
public:
    void Lock() { ++count_; }
    void Unlock() { --count_; }
    bool CanUnload() const { return count_.load() == 0; }

private:
    std::atomic<LONG> count_{0};
};

// A class factory for objects made by `new T`, which start with no
// reference; each live object and each server lock holds the module.
template <class T>
class ClassFactoryFor final : public IClassFactory {
public:
    explicit ClassFactoryFor(ModuleLock& module) : module_(module) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory lives as long as its library.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer) {
            return CLASS_E_NOAGGREGATION;
        }
        T* made = new (std::nothrow) T;
        if (made == nullptr) {
            return E_OUTOFMEMORY;
        }
        // A refused interface leaves nothing behind.
        made->AddRef();
        HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override
    {
        lock ? module_.Lock() : module_.Unlock();
        return S_OK;
    }

private:
    ModuleLock& module_;
};

// ---- Activation -----------------------------------------------------------

constexpr DWORD COINIT_MULTITHREADED = 0;
constexpr DWORD COINIT_APARTMENTTHREADED = 2;
constexpr DWORD CLSCTX_INPROC_SERVER = 1;

// Per thread and counted: S_OK for the first call, S_FALSE for the others.
HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();

// Reads HKEY_CLASSES_ROOT "CLSID\{clsid}\InprocServer32" (a device path,
// or a host path beginning with "/"), loads that library once and asks its
// DllGetClassObject for the class factory.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// HKEY_CLASSES_ROOT "<progId>\CLSID", or that of its "CurVer".
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// Unloads the loaded libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Loads the library at path (device or host) and calls its
// DllRegisterServer or DllUnregisterServer.
HRESULT RegisterServerLibrary(LPCWSTR path);
HRESULT UnregisterServerLibrary(LPCWSTR path);
// The host path of the library that holds the address, as InprocServer32
// takes it; empty when no library holds it.
std::u16string ServerLibraryPath(const void* address);

// The entry points an in-process server exports, with C names.
extern "C" {
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using DllFunction = HRESULT (*)();
}
