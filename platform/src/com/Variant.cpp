// VARIANT handling for the types the dispatch interfaces carry.
#include "platform/com.h"

#include <cmath>
#include <cstring>

void VariantInit(VARIANT* value)
{
    std::memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
}

// Gives up what the value owns, a string or a reference, and leaves it empty, so clearing twice
// releases nothing twice. Other types own nothing here.
HRESULT VariantClear(VARIANT* value)
{
    if (value == nullptr) {
        return E_INVALIDARG;
    }
    switch (value->vt) {
    case VT_BSTR:
        SysFreeString(value->bstrVal);
        break;
    // Both interface types are released through punkVal, since the pointers share the union and
    // IDispatch derives from IUnknown.
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (value->punkVal) {
            value->punkVal->Release();
        }
        break;
    default:
        break;
    }
    VariantInit(value);
    return S_OK;
}

// The new value is completed before the target is touched, so a failed allocation leaves the
// target as it was.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (target == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    // Copying onto itself must stop here, or a string would be duplicated for nothing.
    if (target == source) {
        return S_OK;
    }
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (copy.bstrVal == nullptr) {
            return E_OUTOFMEMORY;
        }
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
        // The reference is taken before the target is cleared; if both hold the same object, its
        // count can't reach zero in between.
        source->punkVal->AddRef();
    }
    VariantClear(target);
    *target = copy;
    return S_OK;
}

namespace {

bool IsNumber(VARTYPE type)
{
    return type == VT_I4 || type == VT_BOOL || type == VT_R8;
}

double NumberOf(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I4:
        return value.lVal;
    case VT_BOOL:
        // VARIANT_TRUE is -1, so true converts to -1 and not to 1.
        return value.boolVal;
    default:
        return value.dblVal;
    }
}

}  // namespace

// Converts among VT_I4, VT_BOOL and VT_R8 only; an equal type is a plain copy. Target and source
// may be the same variant, because the number is read before the target is cleared.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, WORD, VARTYPE type)
{
    if (target == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    if (source->vt == type) {
        return VariantCopy(target, source);
    }
    if (!IsNumber(source->vt) || !IsNumber(type)) {
        return DISP_E_TYPEMISMATCH;
    }
    double number = NumberOf(*source);
    VARIANT converted;
    VariantInit(&converted);
    converted.vt = type;
    if (type == VT_BOOL) {
        converted.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_R8) {
        converted.dblVal = number;
    } else {
        // Rounded half to even, as automation does; out of range is a mismatch.
        if (!(number >= -2147483648.5 && number <= 2147483647.5)) {
            return DISP_E_TYPEMISMATCH;
        }
        double rounded = std::nearbyint(number);
        // Checked again after rounding: 2147483647.5 passes the first test but rounds to
        // 2147483648 and is refused, while -2147483648.5 rounds to -2147483648 and fits. Within
        // the range, 2.5 gives 2 and 3.5 gives 4.
        if (rounded < -2147483648.0 || rounded > 2147483647.0) {
            return DISP_E_TYPEMISMATCH;
        }
        converted.lVal = static_cast<LONG>(rounded);
    }
    VariantClear(target);
    *target = converted;
    return S_OK;
}
