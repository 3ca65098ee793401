// In-place activation, drawing and extent persistence of a control.
#include "platform/olecontrol.h"

namespace {

// Gives a control its OLE face: a child window while it is active in place, drawing on request,
// and storage of its extent in a stream or property bag. Activation takes the parent and rectangle
// from the caller or asks the client site, then creates a window whose user data points back at
// the frame, so that WindowProcedure can forward painting to the owner. Reference counting and
// QueryInterface go to the owner's identity. The extent is kept in HIMETRIC units, and dirty_
// records whether it changed since it was last loaded, initialised or saved with clearDirty set.
constexpr const char16_t* FrameWindowClass = u"OleControlFrame";
// Written before the extent, so that a later layout can be told apart.
constexpr DWORD StreamVersion = 0x0100;
constexpr int ScreenPixelsPerInch = 96;

// Goes to the stream as raw bytes, so changing the fields or their order changes the stored
// format.
struct StreamedExtent {
    DWORD version;
    LONG cx;
    LONG cy;
};

void RegisterFrameClass(WNDPROC procedure)
{
    // The static initialiser runs once per process; later calls do nothing, and the first
    // procedure passed stays in use.
    static const bool registered = [procedure] {
        WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = procedure;
        frameClass.lpszClassName = FrameWindowClass;
        return RegisterClassW(&frameClass) != 0;
    }();
    (void)registered;
}

HRESULT ReadExtent(IPropertyBag& bag, const char16_t* name, LONG* value)
{
    VARIANT read;
    VariantInit(&read);
    // The preset type tells the bag which type is wanted.
    read.vt = VT_I4;
    HRESULT hr = bag.Read(name, &read, nullptr);
    // A bag may still answer with another type, such as text, so the value is converted in place.
    // On failure *value stays untouched.
    if (SUCCEEDED(hr))
        hr = VariantChangeType(&read, &read, 0, VT_I4);
    if (SUCCEEDED(hr))
        *value = read.lVal;
    VariantClear(&read);
    return hr;
}

HRESULT WriteExtent(IPropertyBag& bag, const char16_t* name, LONG value)
{
    VARIANT written;
    VariantInit(&written);
    written.vt = VT_I4;
    written.lVal = value;
    // No VariantClear is needed, since a VT_I4 owns nothing.
    return bag.Write(name, &written);
}

} // namespace

LONG HimetricToPixels(LONG himetric, int pixelsPerInch)
{
    // Adding half the divisor rounds non-negative values to the nearest pixel, and 64-bit
    // arithmetic keeps the product from overflowing. With 2540 HIMETRIC per inch, 1000 at 96
    // pixels per inch is (96000 + 1270) / 2540 = 38.
    return static_cast<LONG>((static_cast<std::int64_t>(himetric) * pixelsPerInch + HimetricPerInch / 2) /
                             HimetricPerInch);
}

LONG PixelsToHimetric(LONG pixels, int pixelsPerInch)
{
    // Rounding makes a round trip inexact: the 38 pixels that came from 1000 turn back into (96520
    // + 48) / 96 = 1005. pixelsPerInch must not be zero.
    return static_cast<LONG>((static_cast<std::int64_t>(pixels) * HimetricPerInch + pixelsPerInch / 2) /
                             pixelsPerInch);
}

OleControlFrame::OleControlFrame(Owner& owner, REFCLSID clsid, DWORD miscStatus)
    : owner_(owner), clsid_(clsid), miscStatus_(miscStatus)
{
}

OleControlFrame::~OleControlFrame()
{
    // The window must not outlive the frame, because its user data holds a plain pointer to it.
    if (window_)
        DestroyWindow(window_);
    if (site_)
        site_->Release();
}

// Returns the pointer without adding a reference, or null for an interface the frame lacks. The
// casts matter: each base class has its own virtual table, so the address differs by interface.
void* OleControlFrame::Interface(REFIID iid)
{
    void* found = nullptr;
    if (iid == IID_IOleObject)
        found = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
        found = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IViewObject || iid == IID_IViewObject2)
        found = static_cast<IViewObject2*>(this);
    else if (iid == IID_IPersistStreamInit || iid == IID_IPersist)
        found = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IPersistPropertyBag)
        found = static_cast<IPersistPropertyBag*>(this);
    return found;
}

HRESULT OleControlFrame::QueryInterface(REFIID iid, void** object)
{
    // The control must look like one COM object, so the frame's interfaces all answer through the
    // same identity and share its count.
    return owner_.Identity().QueryInterface(iid, object);
}

ULONG OleControlFrame::AddRef()
{
    return owner_.Identity().AddRef();
}

ULONG OleControlFrame::Release()
{
    return owner_.Identity().Release();
}

// ---- IOleObject ---------------------------------------------------------------

HRESULT OleControlFrame::SetClientSite(IOleClientSite* site)
{
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference. Null detaches the frame.
    if (site)
        site->AddRef();
    if (site_)
        site_->Release();
    site_ = site;
    return S_OK;
}

HRESULT OleControlFrame::GetClientSite(IOleClientSite** site)
{
    if (site == nullptr)
        return E_POINTER;
    *site = site_;
    if (site_)
        site_->AddRef();
    // Having no site is not an error: the caller gets S_OK and a null pointer.
    return S_OK;
}

HRESULT OleControlFrame::Close(DWORD saveOption)
{
    InPlaceDeactivate();
    // Saving is left to the site, which is expected to call back into one of the Save methods;
    // dirty_ is not cleared here.
    if (dirty_ && saveOption == OLECLOSE_SAVEIFDIRTY && site_)
        site_->SaveObject();
    return S_OK;
}

HRESULT OleControlFrame::DoVerb(LONG verb, IOleClientSite* site, HWND parent, const RECT* position)
{
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        return InPlaceActivate(site, parent, position);
    case OLEIVERB_HIDE:
        return InPlaceDeactivate();
    default:
        return OLEOBJ_E_INVALIDVERB;
    }
}

HRESULT OleControlFrame::InPlaceActivate(IOleClientSite* site, HWND parent, const RECT* position)
{
    // An active control is not activated twice; a given position just moves its window.
    if (window_)
        return position ? SetObjectRects(position, nullptr) : S_OK;
    if (site == nullptr)
        site = site_;
    IOleInPlaceSite* inPlace = nullptr;
    if (site)
        site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace));
    HRESULT hr = S_OK;
    // Fallback rectangle at the parent's origin, sized from the stored extent: 2540 HIMETRIC, one
    // inch, becomes 96 pixels.
    RECT place{0, 0, HimetricToPixels(extent_.cx, ScreenPixelsPerInch),
               HimetricToPixels(extent_.cy, ScreenPixelsPerInch)};
    if (inPlace) {
        // Compared with S_OK because a site refuses with S_FALSE, which SUCCEEDED would let
        // through.
        if (inPlace->CanInPlaceActivate() != S_OK)
            hr = E_FAIL;
        else if (parent == nullptr)
            inPlace->GetWindow(&parent);
        // A rectangle from the caller takes precedence over the site's.
        if (SUCCEEDED(hr) && position == nullptr && inPlace->GetObjectRect(&place) == S_OK)
            position = &place;
    }
    // Reached without a parent when neither the caller nor the site supplied a window.
    if (SUCCEEDED(hr) && parent == nullptr)
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        if (position == nullptr)
            position = &place;
        RegisterFrameClass(&WindowProcedure);
        window_ = CreateWindowExW(0, FrameWindowClass, u"", WS_CHILD | WS_VISIBLE, position->left, position->top,
                                  position->right - position->left, position->bottom - position->top, parent,
                                  nullptr, nullptr, nullptr);
        if (window_ == nullptr) {
            hr = E_FAIL;
        } else {
            // Messages sent during creation find no user data and get default handling. The
            // repaint below is requested now that the owner can draw.
            SetWindowLongPtrW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
            InvalidateRect(window_, nullptr, TRUE);
            if (inPlace)
                inPlace->OnInPlaceActivate();
        }
    }
    // Failures above set hr instead of returning, so that the site reference is released on every
    // path.
    if (inPlace)
        inPlace->Release();
    return hr;
}

HRESULT OleControlFrame::GetUserClassID(CLSID* clsid)
{
    return GetClassID(clsid);
}

HRESULT OleControlFrame::SetExtent(DWORD aspect, SIZEL* size)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (size == nullptr)
        return E_POINTER;
    extent_ = *size;
    // The new extent is merely recorded; a live window keeps its size until SetObjectRects moves
    // it.
    dirty_ = true;
    return S_OK;
}

HRESULT OleControlFrame::GetExtent(DWORD aspect, SIZEL* size)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (size == nullptr)
        return E_POINTER;
    *size = extent_;
    return S_OK;
}

HRESULT OleControlFrame::GetMiscStatus(DWORD, DWORD* status)
{
    if (status == nullptr)
        return E_POINTER;
    *status = miscStatus_;
    return S_OK;
}

// ---- IOleInPlaceObject ----------------------------------------------------------

HRESULT OleControlFrame::GetWindow(HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = window_;
    // While inactive the caller gets a null handle together with E_FAIL.
    return window_ ? S_OK : E_FAIL;
}

HRESULT OleControlFrame::InPlaceDeactivate()
{
    if (window_ == nullptr)
        return S_OK;
    DestroyWindow(window_);
    // Cleared before the site is told, so a nested deactivation from its callback returns at once.
    window_ = nullptr;
    IOleInPlaceSite* inPlace = nullptr;
    if (site_ && SUCCEEDED(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
        inPlace->OnInPlaceDeactivate();
        inPlace->Release();
    }
    return S_OK;
}

HRESULT OleControlFrame::SetObjectRects(const RECT* position, const RECT*)
{
    if (position == nullptr)
        return E_POINTER;
    if (window_ == nullptr)
        return E_UNEXPECTED;
    // MoveWindow takes a width and height, not a corner: left 10 and right 110 give a width of
    // 100.
    MoveWindow(window_, position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
    return S_OK;
}

LRESULT OleControlFrame::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* frame = reinterpret_cast<OleControlFrame*>(GetWindowLongPtrW(window, GWL_USERDATA));
    // Claims the background as erased to avoid flicker, which leaves OnDraw to cover the whole
    // client area.
    if (message == WM_ERASEBKGND && frame)
        return 1;
    if (message == WM_PAINT && frame) {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the window; without it Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        frame->owner_.OnDraw(dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- IViewObject2 ---------------------------------------------------------------

HRESULT OleControlFrame::Draw(DWORD aspect, LONG, HDC dc, const RECT* bounds)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (dc == nullptr || bounds == nullptr)
        return E_INVALIDARG;
    // Needs no window, so a container can draw an inactive control.
    owner_.OnDraw(dc, *bounds);
    return S_OK;
}

HRESULT OleControlFrame::GetExtent(DWORD aspect, LONG, SIZEL* size)
{
    return GetExtent(aspect, size);
}

// ---- Persistence ------------------------------------------------------------------

HRESULT OleControlFrame::GetClassID(CLSID* clsid)
{
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = clsid_;
    return S_OK;
}

HRESULT OleControlFrame::IsDirty()
{
    return dirty_ ? S_OK : S_FALSE;
}

HRESULT OleControlFrame::Load(IStream* stream)
{
    if (stream == nullptr)
        return E_POINTER;
    StreamedExtent read{};
    ULONG got = 0;
    HRESULT hr = stream->Read(&read, sizeof read, &got);
    if (FAILED(hr))
        return hr;
    // A short read still counts as success, so the byte count is checked too. A newer version is
    // refused because its layout is unknown here.
    if (got != sizeof read || read.version > StreamVersion)
        return E_FAIL;
    extent_ = {read.cx, read.cy};
    dirty_ = false;
    return S_OK;
}

HRESULT OleControlFrame::Save(IStream* stream, BOOL clearDirty)
{
    if (stream == nullptr)
        return E_POINTER;
    const StreamedExtent written{StreamVersion, extent_.cx, extent_.cy};
    const HRESULT hr = stream->Write(&written, sizeof written, nullptr);
    // A caller saving a copy passes clearDirty as false, and the control stays dirty.
    if (SUCCEEDED(hr) && clearDirty)
        dirty_ = false;
    return hr;
}

HRESULT OleControlFrame::GetSizeMax(std::uint64_t* size)
{
    if (size == nullptr)
        return E_POINTER;
    *size = sizeof(StreamedExtent);
    return S_OK;
}

HRESULT OleControlFrame::InitNew()
{
    extent_ = DefaultExtent;
    dirty_ = false;
    return S_OK;
}

HRESULT OleControlFrame::Load(IPropertyBag* bag, IErrorLog*)
{
    if (bag == nullptr)
        return E_POINTER;
    // Read into a copy, so that a missing _cy does not leave extent_ half changed.
    SIZEL read = extent_;
    HRESULT hr = ReadExtent(*bag, u"_cx", &read.cx);
    if (SUCCEEDED(hr))
        hr = ReadExtent(*bag, u"_cy", &read.cy);
    if (FAILED(hr))
        return hr;
    extent_ = read;
    dirty_ = false;
    return S_OK;
}

HRESULT OleControlFrame::Save(IPropertyBag* bag, BOOL clearDirty, BOOL)
{
    if (bag == nullptr)
        return E_POINTER;
    HRESULT hr = WriteExtent(*bag, u"_cx", extent_.cx);
    if (SUCCEEDED(hr))
        hr = WriteExtent(*bag, u"_cy", extent_.cy);
    if (SUCCEEDED(hr) && clearDirty)
        dirty_ = false;
    return hr;
}
