// The frame of a control that a container places in its window: in-place
// activation in a child window of its own, drawing when the window paints
// or the container asks, and keeping the extent ("_cx" and "_cy", HIMETRIC)
// in a stream or a property bag. The control supplies its drawing.
#pragma once

#include "platform/ole.h"

class OleControlFrame final : public IOleObject,
                              public IOleInPlaceObject,
                              public IViewObject2,
                              public IPersistStreamInit,
                              public IPersistPropertyBag {
public:
    class Owner {
    public:
        // The control's identity: the frame's references are its.
        virtual IUnknown& Identity() = 0;
        virtual void OnDraw(HDC dc, const RECT& bounds) = 0;

    protected:
        ~Owner() = default;
    };

    // Two inches square until set or loaded.
    static constexpr SIZEL DefaultExtent{2 * HimetricPerInch, 2 * HimetricPerInch};

    OleControlFrame(Owner& owner, REFCLSID clsid, DWORD miscStatus);
    ~OleControlFrame();
    OleControlFrame(const OleControlFrame&) = delete;
    OleControlFrame& operator=(const OleControlFrame&) = delete;

    // The frame's interface for the owner's QueryInterface, which takes the
    // reference; null when the frame has no such interface.
    void* Interface(REFIID iid);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT Close(DWORD saveOption) override;
    HRESULT DoVerb(LONG verb, IOleClientSite* site, HWND parent, const RECT* position) override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;

    HRESULT GetWindow(HWND* window) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT SetObjectRects(const RECT* position, const RECT* clip) override;

    HRESULT Draw(DWORD aspect, LONG index, HDC dc, const RECT* bounds) override;
    HRESULT GetExtent(DWORD aspect, LONG index, SIZEL* size) override;

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, BOOL clearDirty) override;
    HRESULT GetSizeMax(std::uint64_t* size) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

private:
    static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HRESULT InPlaceActivate(IOleClientSite* site, HWND parent, const RECT* position);

    Owner& owner_;
    CLSID clsid_;
    DWORD miscStatus_;
    IOleClientSite* site_ = nullptr;
    HWND window_ = nullptr;
    SIZEL extent_ = DefaultExtent;
    bool dirty_ = false;
};
