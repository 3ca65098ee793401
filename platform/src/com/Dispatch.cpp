// Name and DISPID lookups of the dispatch tables, and argument conversion.
#include "platform/com.h"

namespace {

// Resolves member names to DISPIDs, picks the table entry that fits a call, and converts the
// call's arguments to the types a member expects. A caller first runs Find, which checks the
// argument count and the named arguments, and then fetches the arguments one by one with
// GetDispatchArgument. The index is filled at construction, and the lookups do not change it.
char16_t Folded(char16_t c)
{
    // Folds ASCII letters alone; other characters must match exactly.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameName(const char16_t* a, const char16_t* b)
{
    for (; *a && *b; ++a, ++b) {
        if (Folded(*a) != Folded(*b)) {
            return false;
        }
    }
    // True only if both strings ended together: "Wid" against "Width" stops at the terminator and
    // compares it with 't'.
    return *a == *b;
}

}  // namespace

DispatchIndex::DispatchIndex(std::vector<Entry> entries) : entries_(std::move(entries)) {}

HRESULT DispatchIndex::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const
{
    if (count > 0 && (names == nullptr || ids == nullptr)) {
        return E_POINTER;
    }
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    // Only the member name is looked up: members take no named arguments.
    if (count > 0) {
        hr = DISP_E_UNKNOWNNAME;
        for (const auto& entry : entries_) {
            if (names[0] && SameName(entry.name, names[0])) {
                ids[0] = entry.id;
                // With further names present the member's id is still stored, but the call as a
                // whole reports an unknown name.
                hr = count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
                break;
            }
        }
    }
    return hr;
}

HRESULT DispatchIndex::Find(DISPID id, WORD flags, const DISPPARAMS* params, std::size_t* entry) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.id != id) {
            continue;
        }
        // A property's getter and setter may share an id, so a mismatch in kind moves on to the
        // next entry instead of failing.
        if ((e.kind & flags) == 0) {
            continue;
        }
        // A property put carries its new value as the one named argument DISPID_PROPERTYPUT.
        bool put = e.kind == DISPATCH_PROPERTYPUT;
        if (put) {
            if (params->cNamedArgs != 1 || params->rgdispidNamedArgs == nullptr ||
                params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
                return DISP_E_PARAMNOTFOUND;
            }
        } else if (params->cNamedArgs != 0) {
            return DISP_E_NONAMEDARGS;
        }
        if (params->cArgs != e.arguments || (params->cArgs > 0 && params->rgvarg == nullptr)) {
            return DISP_E_BADPARAMCOUNT;
        }
        *entry = i;
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT GetDispatchArgument(const DISPPARAMS& params, UINT position, VARTYPE type, VARIANT* value)
{
    if (position >= params.cArgs || params.rgvarg == nullptr) {
        return DISP_E_BADPARAMCOUNT;
    }
    // DISPPARAMS stores arguments last to first: of three arguments, position 0 is rgvarg[2].
    const VARIANT& given = params.rgvarg[params.cArgs - 1 - position];
    VariantInit(value);
    if (type == VT_BSTR && given.vt == VT_EMPTY) {
        value->vt = VT_BSTR;
        value->bstrVal = nullptr;
        return S_OK;
    }
    bool wantsInterface = type == VT_DISPATCH || type == VT_UNKNOWN;
    bool givesInterface = given.vt == VT_DISPATCH || given.vt == VT_UNKNOWN;
    if (wantsInterface && givesInterface) {
        value->vt = type;
        if (given.punkVal == nullptr) {
            return S_OK;
        }
        HRESULT hr = given.punkVal->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                                   reinterpret_cast<void**>(&value->punkVal));
        if (FAILED(hr)) {
            // Back to VT_EMPTY, so that a later VariantClear finds no interface to release.
            VariantInit(value);
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    }
    return VariantChangeType(value, &given, 0, type);
}
