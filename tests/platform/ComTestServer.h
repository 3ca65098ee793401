// The interfaces of the test server library built beside the COM tests.
#pragma once

#include "platform/com.h"

// {3C1E5A10-7B2D-4F0A-9E61-0D2B8C4A7F01}
inline constexpr CLSID CLSID_TestCounter{0x3C1E5A10, 0x7B2D, 0x4F0A, {0x9E, 0x61, 0x0D, 0x2B, 0x8C, 0x4A, 0x7F, 0x01}};
// {3C1E5A11-7B2D-4F0A-9E61-0D2B8C4A7F01}
inline constexpr IID IID_ICounter{0x3C1E5A11, 0x7B2D, 0x4F0A, {0x9E, 0x61, 0x0D, 0x2B, 0x8C, 0x4A, 0x7F, 0x01}};
// {3C1E5A12-7B2D-4F0A-9E61-0D2B8C4A7F01}
inline constexpr IID DIID_ICounterEvents{0x3C1E5A12, 0x7B2D, 0x4F0A, {0x9E, 0x61, 0x0D, 0x2B, 0x8C, 0x4A, 0x7F, 0x01}};

constexpr char16_t CounterProgId[] = u"VelumarTest.Counter";

// DISPIDs of ICounter: Value 1, Increment 2, Name 3, Add 4.
// DISPIDs of ICounterEvents: Changed 1.
class ICounter : public IDispatch {
public:
    virtual HRESULT get_Value(LONG* value) = 0;
    virtual HRESULT put_Value(LONG value) = 0;
    // Adds one and raises Changed.
    virtual HRESULT Increment() = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT Add(LONG amount, LONG* total) = 0;

protected:
    ~ICounter() = default;
};
