// Type libraries: what a server says about its classes and interfaces, to
// hosts that read it and to the dispatch of its own dual interfaces.
//
// A server describes its library in tables (TypeLibraryDescription), which
// CreateTypeLibrary turns into the ITypeLib that hosts read; the tables
// must outlive it. A dual interface is dispatched by its ITypeInfo: the
// member a name or DISPID stands for is called through the interface's
// virtual table, so each interface answers with its own members.
#pragma once

#include <vector>

#include "platform/com.h"

using MEMBERID = DISPID;
using HREFTYPE = DWORD;
constexpr MEMBERID MEMBERID_NIL = -1;

enum TYPEKIND : int {
    TKIND_ENUM = 0,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
};

enum INVOKEKIND : int {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
};

constexpr VARTYPE VT_VOID = 24;
constexpr VARTYPE VT_HRESULT = 25;
constexpr VARTYPE VT_VARIANT = 12;
// Parameters of interfaces that are not for automation.
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_UINT = 23;
constexpr VARTYPE VT_PTR = 26;

constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
constexpr WORD TYPEFLAG_FCONTROL = 0x20;
constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
constexpr WORD TYPEFLAG_FDUAL = 0x40;
constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;
constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;
constexpr WORD FUNCFLAG_FNONBROWSABLE = 0x400;
constexpr USHORT PARAMFLAG_FIN = 0x1;
constexpr USHORT PARAMFLAG_FOUT = 0x2;
constexpr USHORT PARAMFLAG_FRETVAL = 0x8;

constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = ComError(0x8002802B);
constexpr HRESULT DISP_E_BADCALLEE = ComError(0x80020010);

// ---- Describing a library -------------------------------------------------

// A parameter's type is that of the value (VT_I4, VT_BOOL, VT_R8, VT_BSTR,
// VT_DISPATCH for an interface); flags tell in, out and retval.
struct ParameterDescription {
    const char16_t* name;  // null: unnamed
    VARTYPE type;
    USHORT flags;
};

struct MemberDescription {
    const char16_t* name;
    MEMBERID id;
    INVOKEKIND kind;
    std::vector<ParameterDescription> parameters;
    const char16_t* help;
    WORD flags = 0;                // FUNCFLAG_
    VARTYPE result = VT_HRESULT;  // as declared: VT_HRESULT or VT_VOID
};

struct ImplementedType {
    const char16_t* name;  // a type of the same library
    INT flags;             // IMPLTYPEFLAG_
};

struct EnumConstant {
    const char16_t* name;
    LONG value;
};

// An interface's members in its virtual-table order, all of them (also
// those it shares with an older interface); a coclass's interfaces; an
// enum's constants.
struct TypeDescription {
    const char16_t* name;
    TYPEKIND kind;
    GUID guid;
    const char16_t* help;
    WORD flags;
    std::vector<MemberDescription> members{};
    std::vector<ImplementedType> implemented{};
    std::vector<EnumConstant> constants{};
};

struct TypeLibraryDescription {
    const char16_t* name;
    GUID libid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    const char16_t* help;
    std::vector<TypeDescription> types;
};

// ---- Reading a library ----------------------------------------------------

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

struct ELEMDESC {
    VARTYPE vt;
    USHORT wParamFlags;
};

struct FUNCDESC {
    MEMBERID memid;
    INVOKEKIND invkind;
    SHORT cParams;
    SHORT oVft;  // byte offset of the member in the virtual table; 0 in a dispinterface
    WORD wFuncFlags;
    ELEMDESC elemdescFunc;  // the declared result
    const ELEMDESC* lprgelemdescParam;
};

struct VARDESC {
    MEMBERID memid;
    VARIANT varValue;  // VT_I4
};

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

class ITypeLib;

class ITypeInfo : public IUnknown {
public:
    // The descriptions belong to the type info; Release... accept them back.
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** function) = 0;
    virtual HRESULT GetVarDesc(UINT index, VARDESC** variable) = 0;
    // The member's name, then its named parameters.
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT maximum, UINT* count) = 0;
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* type) = 0;
    virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // Calls the member on instance, a pointer to this interface.
    virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError) = 0;
    // MEMBERID_NIL: the type's own name and help string. Any pointer may be null.
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile) = 0;
    virtual HRESULT GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* function) = 0;
    virtual void ReleaseVarDesc(VARDESC* variable) = 0;

protected:
    ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
public:
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attributes) = 0;
    // index -1: the library's own name and help string.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attributes) = 0;

protected:
    ~ITypeLib() = default;
};

// A library with one reference; its type infos hold it.
HRESULT CreateTypeLibrary(const TypeLibraryDescription& description, ITypeLib** library);

// A server's library, made from its tables when first asked for and
// released when the server unloads (a function's static).
class HeldTypeLibrary {
public:
    explicit HeldTypeLibrary(const TypeLibraryDescription& description) { CreateTypeLibrary(description, &library_); }
    ~HeldTypeLibrary()
    {
        if (library_)
            library_->Release();
    }
    HeldTypeLibrary(const HeldTypeLibrary&) = delete;
    HeldTypeLibrary& operator=(const HeldTypeLibrary&) = delete;

    ITypeLib& operator*() const { return *library_; }

private:
    ITypeLib* library_ = nullptr;
};

// HKEY_CLASSES_ROOT "TypeLib\{libid}\<major>.<minor>" (help string; lcid
// "\<lcid in hex>\win32" = path; "FLAGS"; "HELPDIR" = the path's folder),
// and "Interface\{iid}" for each dual or dispatch interface. Unregistering
// removes them and the library's key when no other version is left.
HRESULT RegisterTypeLibrary(ITypeLib& library, LPCOLESTR path);
HRESULT UnregisterTypeLibrary(ITypeLib& library);
