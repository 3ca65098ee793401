// What the input-panel host offers an input method for delivering keys.
// Only the two calls the keypad makes are declared here.
#pragma once

#include "platform/types.h"

constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
// Key-state flag of SendCharEvents: the key goes down.
constexpr UINT KeyStateDownFlag = 0x80;

class IIMCallback {
public:
    // flags 0 for a key-down, KEYEVENTF_KEYUP for a key-up.
    virtual HRESULT SendVirtualKey(BYTE virtualKey, DWORD flags) = 0;
    // count characters with their shift states; count may be 0 with no arrays.
    virtual HRESULT SendCharEvents(UINT virtualKey, UINT keyFlags, UINT count, const UINT* shiftStates,
                                   const UINT* characters) = 0;

protected:
    virtual ~IIMCallback() = default;
};
