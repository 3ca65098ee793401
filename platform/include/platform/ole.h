// What a container and a control say to each other: placing the control in
// the container's window, drawing it, keeping its properties in a stream
// or a property bag, and enumerating its connection points. Only the
// members a container of our own uses are declared; their order is ours.
#pragma once

#include "platform/com.h"
#include "platform/gdi.h"
#include "platform/window.h"

inline constexpr IID IID_IEnumConnectionPoints{
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IOleObject{0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleClientSite{0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleWindow{0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleInPlaceObject{0x00000113, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleInPlaceSite{0x00000119, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IViewObject{0x0000010D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IViewObject2{0x00000127, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistStreamInit{
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
inline constexpr IID IID_IPersistPropertyBag{
    0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_IPropertyBag{0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr IID IID_ISequentialStream{
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
inline constexpr IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

constexpr HRESULT OLEOBJ_E_INVALIDVERB = ComError(0x80040181);
constexpr HRESULT DV_E_DVASPECT = ComError(0x8004006B);
constexpr HRESULT STG_E_INVALIDFUNCTION = ComError(0x80030001);

// What a control asks of its container, as registered under MiscStatus.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

constexpr DWORD DVASPECT_CONTENT = 1;

constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;

constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;

// Extents are in HIMETRIC: hundredths of a millimetre.
using SIZEL = SIZE;
constexpr LONG HimetricPerInch = 2540;
// Between device pixels and HIMETRIC at the screen's resolution.
LONG HimetricToPixels(LONG himetric, int pixelsPerInch);
LONG PixelsToHimetric(LONG pixels, int pixelsPerInch);

// ---- Streams --------------------------------------------------------------

class ISequentialStream : public IUnknown {
public:
    virtual HRESULT Read(void* data, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* data, ULONG size, ULONG* written) = 0;

protected:
    ~ISequentialStream() = default;
};

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

class IStream : public ISequentialStream {
public:
    virtual HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* position) = 0;

protected:
    ~IStream() = default;
};

// A growable stream in memory, with one reference, positioned at 0. A
// short read answers S_FALSE with the bytes there were.
HRESULT CreateMemoryStream(IStream** stream);

// ---- Persistence ----------------------------------------------------------

class IErrorLog;  // never used here; callers pass null

class IPropertyBag : public IUnknown {
public:
    // value's type on entry is the type wanted (VT_EMPTY: any).
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
    virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;

protected:
    ~IPropertyBag() = default;
};

class IPersist : public IUnknown {
public:
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

class IPersistStreamInit : public IPersist {
public:
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
    virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;
    virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

class IPersistPropertyBag : public IPersist {
public:
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
    virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

// ---- The container's side -------------------------------------------------

class IOleClientSite : public IUnknown {
public:
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL show) = 0;

protected:
    ~IOleClientSite() = default;
};

class IOleWindow : public IUnknown {
public:
    virtual HRESULT GetWindow(HWND* window) = 0;

protected:
    ~IOleWindow() = default;
};

// Asked by a control that activates in place, through the client site.
class IOleInPlaceSite : public IOleWindow {
public:
    // S_OK when the container lets the control activate in place.
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    // The control's position in the container's window (pixels).
    virtual HRESULT GetObjectRect(RECT* position) = 0;

protected:
    ~IOleInPlaceSite() = default;
};

// ---- The control's side ---------------------------------------------------

class IOleObject : public IUnknown {
public:
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    // OLECLOSE_: deactivates in place; a dirty control tells the site to
    // save it unless told not to.
    virtual HRESULT Close(DWORD saveOption) = 0;
    // The verbs OLEIVERB_: site and parent may be null, then the client
    // site's are used; position is in the parent's pixels.
    virtual HRESULT DoVerb(LONG verb, IOleClientSite* site, HWND parent, const RECT* position) = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    virtual HRESULT SetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;

protected:
    ~IOleObject() = default;
};

class IOleInPlaceObject : public IOleWindow {
public:
    virtual HRESULT InPlaceDeactivate() = 0;
    // Moves the control's window; clip is accepted and not used.
    virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;

protected:
    ~IOleInPlaceObject() = default;
};

class IViewObject : public IUnknown {
public:
    // Draws the content aspect into dc over bounds (pixels of dc).
    virtual HRESULT Draw(DWORD aspect, LONG index, HDC dc, const RECT* bounds) = 0;

protected:
    ~IViewObject() = default;
};

class IViewObject2 : public IViewObject {
public:
    virtual HRESULT GetExtent(DWORD aspect, LONG index, SIZEL* size) = 0;

protected:
    ~IViewObject2() = default;
};

// ---- Connection points ----------------------------------------------------

class IEnumConnectionPoints : public IUnknown {
public:
    // Up to count points, each with a reference; S_FALSE when fewer came.
    virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

// An enumerator over a container's points, holding the container.
HRESULT EnumConnectionPointsOf(IUnknown& container, std::span<ConnectionPoint* const> points,
                               IEnumConnectionPoints** enumerator);
