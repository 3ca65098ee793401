// Type libraries built from a server's tables, and the dispatch of dual
// interfaces through them.
#include <memory>
#include <new>

#include "platform/typelib.h"

namespace {

// Builds a type library over a description table and calls dual-interface members through it.
// TypeLibrary creates one TypeInfo per described type, and each TypeInfo turns its members into
// FUNCDESCs, its constants into VARDESCs, and its names and ids into a DispatchIndex, keeping
// members in table order. Invoke finds the member in that index, converts the arguments, calls the
// virtual-table slot and moves the out value into the result. A library and its type infos live on
// one shared reference count; the description is held by reference and must outlive them.
class TypeLibrary;

// Virtual-table slots before an interface's own members: IUnknown's three
// and IDispatch's four.
constexpr SHORT DualFirstSlot = 7;

// The caller owns the returned BSTR; null text stays null instead of becoming an empty string.
BSTR Copy(const char16_t* text)
{
    return text ? SysAllocString(text) : nullptr;
}

// Documentation outputs are optional, so a null target is skipped without allocating anything.
void Give(BSTR* target, const char16_t* text)
{
    if (target)
        *target = Copy(text);
}

// A type info belongs to its library and shares its references.
class TypeInfo final : public ITypeInfo {
public:
    TypeInfo(TypeLibrary& library, UINT index, const TypeDescription& type, WORD major, WORD minor, LCID lcid);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Lends a pointer into this object instead of a copy, as do GetFuncDesc and GetVarDesc. It
    // stays valid as long as the library is referenced.
    HRESULT GetTypeAttr(TYPEATTR** attributes) override
    {
        if (attributes == nullptr)
            return E_POINTER;
        *attributes = &attributes_;
        return S_OK;
    }
    HRESULT GetFuncDesc(UINT index, FUNCDESC** function) override
    {
        if (function == nullptr)
            return E_POINTER;
        if (index >= functions_.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *function = &functions_[index];
        return S_OK;
    }
    HRESULT GetVarDesc(UINT index, VARDESC** variable) override
    {
        if (variable == nullptr)
            return E_POINTER;
        if (index >= variables_.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *variable = &variables_[index];
        return S_OK;
    }
    HRESULT GetNames(MEMBERID id, BSTR* names, UINT maximum, UINT* count) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* type) override;
    HRESULT GetImplTypeFlags(UINT index, INT* flags) override
    {
        if (flags == nullptr)
            return E_POINTER;
        if (index >= type_.implemented.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *flags = type_.implemented[index].flags;
        return S_OK;
    }
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override
    {
        // Finds members but not constants, since the index is built from type_.members.
        return index_.GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile) override;
    HRESULT GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) override;
    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override;
    // The matching getters lend memory owned by the type info, so there is nothing to free in
    // these three.
    void ReleaseTypeAttr(TYPEATTR*) override {}
    void ReleaseFuncDesc(FUNCDESC*) override {}
    void ReleaseVarDesc(VARDESC*) override {}

private:
    static std::vector<DispatchIndex::Entry> Entries(const TypeDescription& type);
    const MemberDescription* Member(MEMBERID id) const;

    // A plain reference: a counted one would form a cycle that keeps the library alive forever.
    TypeLibrary& library_;
    UINT index_in_library_;
    const TypeDescription& type_;
    TYPEATTR attributes_;
    // Backs the parameter pointers inside functions_, so it must stay unchanged once the
    // constructor has finished.
    std::vector<std::vector<ELEMDESC>> parameters_;
    std::vector<FUNCDESC> functions_;
    std::vector<VARDESC> variables_;
    // Its entries follow the order of type_.members, which lets Invoke use one index for the
    // entry, the member and the FUNCDESC.
    DispatchIndex index_;
};

class TypeLibrary final : public ITypeLib {
public:
    explicit TypeLibrary(const TypeLibraryDescription& description) : description_(description)
    {
        attributes_ = {description.libid, description.lcid, description.majorVersion, description.minorVersion};
        infos_.reserve(description.types.size());
        for (UINT i = 0; i < description.types.size(); ++i)
            infos_.push_back(std::make_unique<TypeInfo>(*this, i, description.types[i], description.majorVersion,
                                                        description.minorVersion, description.lcid));
    }
    TypeLibrary(const TypeLibrary&) = delete;
    TypeLibrary& operator=(const TypeLibrary&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<ITypeLib*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts references to the library and to its type infos together, so holding a single type
    // info keeps the whole library alive.
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    UINT GetTypeInfoCount() override { return static_cast<UINT>(infos_.size()); }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override
    {
        if (info == nullptr)
            return E_POINTER;
        *info = nullptr;
        if (index >= infos_.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *info = infos_[index].get();
        (*info)->AddRef();
        return S_OK;
    }
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override
    {
        if (kind == nullptr)
            return E_POINTER;
        if (index >= infos_.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *kind = description_.types[index].kind;
        return S_OK;
    }
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override
    {
        if (info == nullptr)
            return E_POINTER;
        for (UINT i = 0; i < infos_.size(); ++i) {
            // Enumerations are passed over, so they can be reached by index but not by GUID.
            if (description_.types[i].kind != TKIND_ENUM && description_.types[i].guid == guid)
                return GetTypeInfo(i, info);
        }
        *info = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetLibAttr(TLIBATTR** attributes) override
    {
        if (attributes == nullptr)
            return E_POINTER;
        *attributes = &attributes_;
        return S_OK;
    }
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile) override
    {
        // Index -1 means the library itself: with three types, -1 to 2 are valid.
        if (index < -1 || index >= static_cast<INT>(infos_.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        if (index >= 0)
            return infos_[static_cast<UINT>(index)]->GetDocumentation(MEMBERID_NIL, name, help, helpContext, helpFile);
        Give(name, description_.name);
        Give(help, description_.help);
        if (helpContext)
            *helpContext = 0;
        Give(helpFile, nullptr);
        return S_OK;
    }
    void ReleaseTLibAttr(TLIBATTR*) override {}

    // The index of the library's type of that name.
    bool Find(const char16_t* name, UINT* index) const
    {
        for (UINT i = 0; i < description_.types.size(); ++i) {
            // Compares the text exactly, including case, unlike the member lookup in
            // DispatchIndex.
            if (std::u16string_view(description_.types[i].name) == name) {
                *index = i;
                return true;
            }
        }
        return false;
    }

private:
    ~TypeLibrary() = default;

    ULONG references_ = 0;
    const TypeLibraryDescription& description_;
    TLIBATTR attributes_;
    std::vector<std::unique_ptr<TypeInfo>> infos_;
};

TypeInfo::TypeInfo(TypeLibrary& library, UINT index, const TypeDescription& type, WORD major, WORD minor, LCID lcid)
    : library_(library), index_in_library_(index), type_(type), index_(Entries(type))
{
    // Members of other interfaces are described without a slot and cannot be called through
    // Invoke.
    const bool dual = (type.flags & TYPEFLAG_FDUAL) != 0;
    parameters_.reserve(type.members.size());
    functions_.reserve(type.members.size());
    for (std::size_t i = 0; i < type.members.size(); ++i) {
        const MemberDescription& member = type.members[i];
        std::vector<ELEMDESC>& parameters = parameters_.emplace_back();
        for (const ParameterDescription& p : member.parameters)
            parameters.push_back({p.type, p.flags});
        // The table order of members must match the virtual table: the third member (i = 2) takes
        // slot 9, which is byte offset 72 with 8-byte pointers.
        const SHORT slot = dual ? static_cast<SHORT>(DualFirstSlot + i) : 0;
        // The parameter list is complete at this point, so the address from data() will not move
        // any more.
        functions_.push_back({member.id, member.kind, static_cast<SHORT>(parameters.size()),
                              static_cast<SHORT>(slot * static_cast<SHORT>(sizeof(void*))), member.flags,
                              {member.result, 0}, parameters.data()});
    }
    for (std::size_t i = 0; i < type.constants.size(); ++i) {
        VARDESC& variable = variables_.emplace_back();
        // Constants have no ids of their own in the table and are numbered from 0x40000000: the
        // third gets 0x40000002.
        variable.memid = static_cast<MEMBERID>(0x40000000 + i);
        VariantInit(&variable.varValue);
        variable.varValue.vt = VT_I4;
        variable.varValue.lVal = type.constants[i].value;
    }
    // Filled in last, because the counts come from the vectors built above.
    attributes_ = {type.guid,
                   lcid,
                   type.kind,
                   static_cast<WORD>(functions_.size()),
                   static_cast<WORD>(variables_.size()),
                   static_cast<WORD>(type.implemented.size()),
                   type.flags,
                   major,
                   minor};
}

std::vector<DispatchIndex::Entry> TypeInfo::Entries(const TypeDescription& type)
{
    std::vector<DispatchIndex::Entry> entries;
    for (const MemberDescription& member : type.members) {
        UINT arguments = 0;
        // The return value is a parameter of the member but not an argument of the caller: one
        // input plus one PARAMFLAG_FRETVAL parameter count as one argument.
        for (const ParameterDescription& p : member.parameters)
            arguments += (p.flags & PARAMFLAG_FRETVAL) ? 0 : 1;
        entries.push_back({member.name, member.id, static_cast<WORD>(member.kind), arguments});
    }
    return entries;
}

HRESULT TypeInfo::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown) {
        *object = static_cast<ITypeInfo*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TypeInfo::AddRef()
{
    // The library owns this object through a unique_ptr, so a count of its own could never decide
    // when to delete it.
    return library_.AddRef();
}

ULONG TypeInfo::Release()
{
    return library_.Release();
}

const MemberDescription* TypeInfo::Member(MEMBERID id) const
{
    // Returns the first match, so where a getter and setter share an id, the one listed earlier
    // supplies names and help.
    for (const MemberDescription& member : type_.members) {
        if (member.id == id)
            return &member;
    }
    return nullptr;
}

HRESULT TypeInfo::GetNames(MEMBERID id, BSTR* names, UINT maximum, UINT* count)
{
    if (names == nullptr || count == nullptr)
        return E_POINTER;
    *count = 0;
    const MemberDescription* member = Member(id);
    if (member == nullptr) {
        // An id that belongs to no member may be a constant's; variables_ and type_.constants run
        // in parallel.
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            if (variables_[i].memid == id && maximum > 0) {
                names[(*count)++] = Copy(type_.constants[i].name);
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // The member's name comes first and its parameters follow. With maximum at 2 and three named
    // parameters, the caller gets the member and the first parameter.
    if (maximum > 0)
        names[(*count)++] = Copy(member->name);
    for (const ParameterDescription& p : member->parameters) {
        // Unnamed parameters are left out without a gap, so a name's position need not equal the
        // parameter's position.
        if (p.name && *count < maximum)
            names[(*count)++] = Copy(p.name);
    }
    return S_OK;
}

HRESULT TypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* type)
{
    if (type == nullptr)
        return E_POINTER;
    UINT found = 0;
    // The handle is simply the index of the type in this library, found by name; an implemented
    // interface that the library does not describe is reported as not found.
    if (index >= type_.implemented.size() || !library_.Find(type_.implemented[index].name, &found))
        return TYPE_E_ELEMENTNOTFOUND;
    *type = found;
    return S_OK;
}

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE type, ITypeInfo** info)
{
    // Works because GetRefTypeOfImplType hands out library indexes as handles.
    return library_.GetTypeInfo(type, info);
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index)
{
    if (library) {
        *library = &library_;
        // The caller receives a counted reference, which it must release.
        library_.AddRef();
    }
    if (index)
        *index = index_in_library_;
    return S_OK;
}

HRESULT TypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile)
{
    const char16_t* ownName = type_.name;
    const char16_t* ownHelp = type_.help;
    // MEMBERID_NIL asks about the type itself; another id must belong to a member, since constants
    // are not searched here.
    if (id != MEMBERID_NIL) {
        const MemberDescription* member = Member(id);
        if (member == nullptr)
            return TYPE_E_ELEMENTNOTFOUND;
        ownName = member->name;
        ownHelp = member->help;
    }
    Give(name, ownName);
    Give(help, ownHelp);
    if (helpContext)
        *helpContext = 0;
    // There is no help file, so a caller that asks for one gets null.
    Give(helpFile, nullptr);
    return S_OK;
}

// One argument as the called member takes it: in an integer register, or
// a floating-point one for a double.
struct MachineArgument {
    std::uintptr_t integer = 0;
    double real = 0.0;
    bool isReal = false;
};

// Where an out value lands before it becomes the call's result.
union OutValue {
    LONG l;
    VARIANT_BOOL b;
    double d;
    BSTR s;
    IDispatch* p;
};

// The result borrows strings and interfaces from the VARIANT, which must therefore stay uncleared
// until the call has returned.
MachineArgument ArgumentOf(const VARIANT& value)
{
    MachineArgument argument;
    switch (value.vt) {
    case VT_I4:
        // Sign-extended to register width, so -1 arrives as all one bits.
        argument.integer = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value.lVal));
        break;
    case VT_BOOL:
        argument.integer = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value.boolVal));
        break;
    case VT_R8:
        argument.real = value.dblVal;
        argument.isReal = true;
        break;
    default:
        // Meant for pointer types: BSTR and interface pointers share the same storage in a
        // VARIANT, so reading punkVal serves both.
        argument.integer = reinterpret_cast<std::uintptr_t>(value.punkVal);
        break;
    }
    return argument;
}

// Calls the member at the slot. Integer-class arguments travel in the
// registers that the first integer parameters use, so a call with fewer
// takes the unused ones as ignored; a double alone takes the first
// floating-point register.
HRESULT CallSlot(void* instance, SHORT offset, const std::vector<MachineArgument>& arguments)
{
    // A COM object begins with the pointer to its virtual table.
    void* const* table = *static_cast<void* const* const*>(instance);
    // Turns the byte offset from the FUNCDESC back into an index: 72 / 8 is slot 9.
    void* const slot = table[static_cast<std::size_t>(offset) / sizeof(void*)];
    if (arguments.size() == 1 && arguments[0].isReal)
        return reinterpret_cast<HRESULT (*)(void*, double)>(slot)(instance, arguments[0].real);
    std::uintptr_t integers[3]{};
    // The return-value pointer counts as one of the three, which leaves room for two inputs beside
    // it.
    if (arguments.size() > 3)
        return DISP_E_BADCALLEE;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A double beside another argument is refused, because the call below passes integer
        // registers only. This includes a double input with a return value.
        if (arguments[i].isReal)
            return DISP_E_BADCALLEE;
        integers[i] = arguments[i].integer;
    }
    using Call = HRESULT (*)(void*, std::uintptr_t, std::uintptr_t, std::uintptr_t);
    return reinterpret_cast<Call>(slot)(instance, integers[0], integers[1], integers[2]);
}

void StoreOut(VARTYPE type, OutValue& out, VARIANT* result)
{
    if (result == nullptr) {
        // Nobody takes the value, so the string or object that the member handed over is freed
        // here.
        if (type == VT_BSTR)
            SysFreeString(out.s);
        else if (type == VT_DISPATCH && out.p)
            out.p->Release();
        return;
    }
    // Ownership of a string or interface pointer passes to the caller's VARIANT without a copy or
    // a further reference.
    result->vt = type;
    switch (type) {
    case VT_I4: result->lVal = out.l; break;
    case VT_BOOL: result->boolVal = out.b; break;
    case VT_R8: result->dblVal = out.d; break;
    case VT_BSTR: result->bstrVal = out.s; break;
    default: result->pdispVal = out.p; break;
    }
}

HRESULT TypeInfo::Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                         UINT*)
{
    // Without the dual flag the members have no slot to call.
    if (!(type_.flags & TYPEFLAG_FDUAL))
        return E_NOTIMPL;
    if (instance == nullptr)
        return E_INVALIDARG;
    // Stands in for null params, because Find and GetDispatchArgument read the structure without a
    // check.
    static DISPPARAMS const none{nullptr, nullptr, 0, 0};
    const DISPPARAMS& given = params ? *params : none;
    std::size_t entry = 0;
    HRESULT hr = index_.Find(id, flags, &given, &entry);
    if (FAILED(hr))
        return hr;
    const MemberDescription& member = type_.members[entry];
    // Emptied before the call, so the caller can clear the result even if a later step fails.
    if (result)
        VariantInit(result);
    std::vector<VARIANT> inputs;
    std::vector<MachineArgument> arguments;
    // Zeroed, so that a member which succeeds without writing its output yields zero or null.
    OutValue out{};
    VARTYPE outType = VT_EMPTY;
    for (const ParameterDescription& p : member.parameters) {
        if (p.flags & PARAMFLAG_FRETVAL) {
            outType = p.type;
            // The member writes its return value straight into the union; the pointer keeps the
            // parameter's place in the signature.
            arguments.push_back({reinterpret_cast<std::uintptr_t>(&out), 0.0, false});
            continue;
        }
        VARIANT& value = inputs.emplace_back();
        // The position counts inputs, not parameters, so a return-value parameter does not shift
        // the arguments after it.
        hr = GetDispatchArgument(given, static_cast<UINT>(inputs.size() - 1), p.type, &value);
        if (FAILED(hr)) {
            // The failed value may never have been initialised, so it is removed before the
            // cleanup loop could clear it.
            inputs.pop_back();
            break;
        }
        arguments.push_back(ArgumentOf(value));
    }
    if (SUCCEEDED(hr)) {
        hr = CallSlot(instance, functions_[entry].oVft, arguments);
        if (SUCCEEDED(hr) && outType != VT_EMPTY)
            StoreOut(outType, out, result);
    }
    // Runs after the call because the arguments borrow from these values, and also when a
    // conversion failed partway through.
    for (VARIANT& value : inputs)
        VariantClear(&value);
    return hr;
}

} // namespace

// The new library holds one reference, which belongs to the caller. It keeps referring to the
// description, so a temporary must not be passed.
HRESULT CreateTypeLibrary(const TypeLibraryDescription& description, ITypeLib** library)
{
    if (library == nullptr)
        return E_POINTER;
    *library = new (std::nothrow) TypeLibrary(description);
    if (*library == nullptr)
        return E_OUTOFMEMORY;
    (*library)->AddRef();
    return S_OK;
}
