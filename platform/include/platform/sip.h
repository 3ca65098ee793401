// The input panel: the interfaces between an input method and the host that
// loads it, and the calls a program makes to choose and feed the method.
//
// The host runs inside the process that selects a method. It loads the
// method's library through the COM runtime, gives it a panel window that
// never takes the focus or activation, and posts the keys the method sends
// to the focus window as key and character messages.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

// ---- Structures (kept in memory only: our natural layout) -----------------

constexpr DWORD SIPF_OFF = 0x0;
constexpr DWORD SIPF_ON = 0x1;
constexpr DWORD SIPF_DOCKED = 0x2;
constexpr DWORD SIPF_LOCKED = 0x4;
constexpr DWORD SIPF_DISABLECOMPLETION = 0x8;

struct IMINFO {
    DWORD cbSize;
    HIMAGELIST hImageNarrow;
    HIMAGELIST hImageWide;
    int iNarrow;
    int iWide;
    DWORD fdwFlags;
    RECT rcSipRect;
};

struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};

// ---- Interfaces -----------------------------------------------------------

constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
// Key-state flag of SendCharEvents: the key goes down.
constexpr UINT KeyStateDownFlag = 0x80;

// Our own identifier, as IID_IInputMethod: type libraries name the interface by it.
inline constexpr IID IID_IIMCallback{
    0x319CA5D5, 0xDA8E, 0x4E62, {0x9E, 0xE9, 0x6A, 0x5C, 0x0D, 0xDA, 0x6A, 0x35}};

// What the host offers a method for delivering keys. Not reference-counted:
// the host keeps it alive while the method is selected.
class IIMCallback {
public:
    // flags 0 for a key-down, KEYEVENTF_KEYUP for a key-up.
    virtual HRESULT SendVirtualKey(BYTE virtualKey, DWORD flags) = 0;
    // A down (KeyStateDownFlag in keyFlags) gives the key-down and then one
    // character per entry; an up gives the key-up. count may be 0 with no
    // arrays.
    virtual HRESULT SendCharEvents(UINT virtualKey, UINT keyFlags, UINT count, const UINT* shiftStates,
                                   const UINT* characters) = 0;

protected:
    ~IIMCallback() = default;
};

// Our own identifier: methods and host are built together from this header.
inline constexpr IID IID_IInputMethod{
    0x139FBDCD, 0x9B74, 0x4430, {0xA1, 0xFA, 0xC5, 0xAF, 0x34, 0xD3, 0x8B, 0x4E}};

class IInputMethod : public IUnknown {
public:
    virtual HRESULT Select(HWND inputPanel) = 0;
    virtual HRESULT Deselect() = 0;
    virtual HRESULT Showing() = 0;
    virtual HRESULT Hiding() = 0;
    virtual HRESULT GetInfo(IMINFO* info) = 0;
    virtual HRESULT ReceiveSipInfo(SIPINFO* info) = 0;
    virtual HRESULT RegisterCallback(IIMCallback* callback) = 0;
    virtual HRESULT GetImData(DWORD size, void* data) = 0;
    virtual HRESULT SetImData(DWORD size, void* data) = 0;
    virtual HRESULT UserOptionsDlg(HWND parent) = 0;

protected:
    ~IInputMethod() = default;
};

// ---- The program's calls --------------------------------------------------

// Makes the method of the class current: the one before is hidden,
// deselected and released; GUID_NULL leaves no method. FALSE when the class
// cannot be loaded or refuses Select (no method is then current). The host
// loads the class through COM itself: the caller need not initialise it.
BOOL SipSetCurrentIM(const CLSID* clsid);
BOOL SipGetCurrentIM(CLSID* clsid);
// SIPF_ON shows the panel (the method hears Showing), SIPF_OFF hides it
// (Hiding).
BOOL SipShowIM(DWORD flags);
// cbSize must be at least sizeof(SIPINFO).
BOOL SipGetInfo(SIPINFO* info);
// Keeps the flags; a data block is handed to the current method's SetImData
// before this returns.
BOOL SipSetInfo(SIPINFO* info);
// Asks the current method to show its options dialog.
BOOL SipUserOptions(HWND parent);
// The panel window the current method lives in; null when none is selected.
HWND SipPanelWindow();
