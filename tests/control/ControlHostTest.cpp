// A host of the control in a process of its own, as a form program would
// be: it registers the library, creates the control by ProgID, places it in
// its window and looks at it, keeps its extent, reads its type information,
// calls it late-bound through each interface and unregisters it. Each host
// routine counts what it found wrong and exits with that count.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/PVornInterfaces.h"
#include "platform/olecontrol.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/strings.h"
#include "platform/typelib.h"
#include "tests/platform/WindowCapture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostChecks.h"
#include "tests/support/RegistryText.h"
#include "tests/support/TempDevice.h"

namespace {

// Takes over the string: the characters are copied out and the BSTR is freed here, so a caller
// must not use or free it afterwards. The length comes from SysStringLen, so embedded zeros
// survive, and a null BSTR gives an empty string.
std::u16string Taken(BSTR text)
{
    std::u16string copy = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return copy;
}

std::string Narrow(const std::u16string& text)
{
    return Utf16ToUtf8(text);
}

// The library loaded and registered as a host's installer would, and the
// control made by its ProgID.
class Host {
public:
    // The order matters: COM is initialised first, the library is registered next, and only then
    // can the ProgID be looked up, because CLSIDFromProgID reads what the registration wrote. A
    // failed step is counted and the constructor goes on, so control may still be null afterwards.
    Host()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        HOST_CHECK(RegisterServerLibrary(Library().c_str()) == S_OK);
        // Zeroed so that the comparison below reads a defined value even if the lookup fails.
        CLSID clsid{};
        HOST_CHECK(CLSIDFromProgID(u"PVornIntControl.PVornIC", &clsid) == S_OK);
        HOST_CHECK(clsid == CLSID_BrenkIC);
        HOST_CHECK(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(&control)) == S_OK);
    }
    // The control is released before its library may be unloaded, and COM ends last. Interfaces
    // got from Query are separate references, so a routine has to release them before its Host
    // goes out of scope.
    ~Host()
    {
        if (control)
            control->Release();
        CoFreeUnusedLibraries();
        CoUninitialize();
    }
    // A copy would hold the same pointer without a reference of its own and release it a second
    // time.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Registration, unregistration and the expected registry table all take the path from here, so
    // the module text compared is the same string that was registered.
    static std::u16string Library() { return Utf8ToUtf16(VELMARKLINK); }

    template <class Interface>
    Interface* Query(REFIID iid)
    {
        Interface* found = nullptr;
        // Gives null both when the control was never created and when it refuses the interface.
        // Otherwise the caller owns the reference returned and must release it.
        if (control == nullptr || FAILED(control->QueryInterface(iid, reinterpret_cast<void**>(&found))))
            return nullptr;
        return found;
    }

    // An owned reference, or null when creation failed. Routines that use it directly have to test
    // it first.
    IUnknown* control = nullptr;
};

// ---- Registration -----------------------------------------------------------

struct RegistryEntry {
    // One value that registration must leave behind. A null name stands for the key's default
    // value, and the key is a path below HKEY_CLASSES_ROOT.
    std::u16string key;
    const char16_t* name;
    std::u16string text;
};

// The table serves twice: after registration each text must match, and after unregistration the
// keys must be gone. The second pass skips entries with a value name, so a key listed with
// ThreadingModel also needs an entry with a null name, as both InprocServer32 keys have.
std::vector<RegistryEntry> ExpectedRegistry()
{
    const std::u16string module = Host::Library();
    const std::u16string control = u"CLSID\\{01C5FF2A-757E-463D-B87E-2F9662775A26}";
    const std::u16string area = u"CLSID\\{57C4AC30-0405-4B91-8F77-9D3B208F3FB2}";
    // The same library id is repeated under both classes and under the interface, so all of them
    // lead to the one TypeLib key checked at the end of the table.
    const std::u16string libid = u"{85A4DA38-BEA3-48CB-B71A-BACB26B5E352}";
    return {
        {u"PVornIntControl.PVornIC.1", nullptr, u"PVornIC Class"},
        {u"PVornIntControl.PVornIC.1\\CLSID", nullptr, u"{01C5FF2A-757E-463D-B87E-2F9662775A26}"},
        {u"PVornIntControl.PVornIC", nullptr, u"PVornIC Class"},
        {u"PVornIntControl.PVornIC\\CLSID", nullptr, u"{01C5FF2A-757E-463D-B87E-2F9662775A26}"},
        {u"PVornIntControl.PVornIC\\CurVer", nullptr, u"PVornIntControl.PVornIC.1"},
        {control, nullptr, u"PVornIC Class"},
        {control + u"\\ProgID", nullptr, u"PVornIntControl.PVornIC.1"},
        {control + u"\\VersionIndependentProgID", nullptr, u"PVornIntControl.PVornIC"},
        {control + u"\\Programmable", nullptr, u""},
        {control + u"\\InprocServer32", nullptr, module},
        {control + u"\\InprocServer32", u"ThreadingModel", u"Both"},
        {control + u"\\Control", nullptr, u""},
        {control + u"\\Insertable", nullptr, u""},
        {control + u"\\ToolboxBitmap32", nullptr, module + u", 101"},
        {control + u"\\MiscStatus", nullptr, u"0"},
        {control + u"\\MiscStatus\\1", nullptr, u"131473"},
        {control + u"\\TypeLib", nullptr, libid},
        {control + u"\\Version", nullptr, u"1.0"},
        {u"PVornIntControl.VORN_AreaObject.1", nullptr, u"VORN_AreaObject Class"},
        {u"PVornIntControl.VORN_AreaObject.1\\CLSID", nullptr, u"{57C4AC30-0405-4B91-8F77-9D3B208F3FB2}"},
        {u"PVornIntControl.VORN_AreaObject", nullptr, u"VORN_AreaObject Class"},
        {u"PVornIntControl.VORN_AreaObject\\CLSID", nullptr, u"{57C4AC30-0405-4B91-8F77-9D3B208F3FB2}"},
        {u"PVornIntControl.VORN_AreaObject\\CurVer", nullptr, u"PVornIntControl.VORN_AreaObject.1"},
        {area, nullptr, u"VORN_AreaObject Class"},
        {area + u"\\ProgID", nullptr, u"PVornIntControl.VORN_AreaObject.1"},
        {area + u"\\VersionIndependentProgID", nullptr, u"PVornIntControl.VORN_AreaObject"},
        {area + u"\\Programmable", nullptr, u""},
        {area + u"\\InprocServer32", nullptr, module},
        {area + u"\\InprocServer32", u"ThreadingModel", u"Both"},
        {area + u"\\TypeLib", nullptr, libid},
        {u"TypeLib\\" + libid + u"\\1.0", nullptr, u"PVornIntControl 1.0 Type Library"},
        {u"TypeLib\\" + libid + u"\\1.0\\409\\win32", nullptr, module},
        {u"Interface\\{30F962C1-FE26-4850-9E00-AEA566B17E00}", nullptr, u"IPVornIC"},
        {u"Interface\\{30F962C3-FE26-4850-9E00-AEA566B17E00}\\TypeLib", nullptr, libid},
        {u"Interface\\{0E94AC46-E518-424A-8656-D8ABC1CAAF1F}", nullptr, u"_IPVornICEvents2"},
        {u"Interface\\{4A0B2772-D22E-4841-AC80-C0634BA65299}", nullptr, u"IVORN_AreaObject3"},
    };
}

// Creates the key when it is absent and opens it otherwise, then closes the handle at once; only
// the key's presence matters to the caller.
void WriteKey(const std::u16string& key)
{
    HKEY made = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr);
    RegCloseKey(made);
}

int RegisterAndUnregister(ParentChannel&)
{
    // Left by an older registration: the class key is rewritten whole.
    const std::u16string stale = u"CLSID\\{01C5FF2A-757E-463D-B87E-2F9662775A26}\\Implemented Categories";
    // Has to be written before the Host is made, since the Host's constructor does the registering
    // that is expected to remove it.
    WriteKey(stale);
    const std::vector<RegistryEntry> expected = ExpectedRegistry();
    {
        // The Host lives in a block of its own so that the control is released, unused libraries
        // are freed and COM is closed before the library is unregistered below.
        Host host;
        HOST_CHECK(host.control != nullptr);
        for (const RegistryEntry& entry : expected) {
            const std::u16string found = RegistryText(entry.key, entry.name);
            // The message carries the key and the text found, so a mismatch can be placed in the
            // table without a debugger.
            Expect(found == entry.text, Narrow(entry.key) + " is \"" + Narrow(found) + "\"");
        }
        // The key written before registration must be gone, which shows that the class key was
        // replaced and not merely added to.
        HOST_CHECK(RegistryText(stale) == u"<missing>");

        // GetModuleHandleW finds the library only while it is loaded, so this part has to stay
        // inside the Host's block. It adds no reference, so nothing is freed here.
        HMODULE library = GetModuleHandleW(u"VelMarkLink.dll");
        WCHAR name[64]{};
        // LoadStringW returns the number of characters copied, so zero means that string 100 is
        // not there.
        HOST_CHECK(LoadStringW(library, 100, name, 64) > 0 && std::u16string(name) == u"BrenkIntControl");
        // 101 is the number that the ToolboxBitmap32 entry gives after the module path, so this
        // proves that the registered text points at a bitmap that exists.
        HRSRC found = FindResourceW(library, MAKEINTRESOURCEW(101), RT_BITMAP);
        const auto* bitmap = static_cast<const BITMAPTEMPLATE*>(LockResource(LoadResource(library, found)));
        HOST_CHECK(bitmap != nullptr);
        // The check above only counts a failure and does not stop the routine, so the pointer is
        // tested again before it is used.
        if (bitmap) {
            // Sixteen colours at most: four bits a pixel.
            HOST_CHECK(bitmap->palette.size() <= 16);
            HOST_CHECK(bitmap->rows.size() == 16);
            for (std::u16string_view row : bitmap->rows)
                HOST_CHECK(row.size() == 16);
        }
    }
    HOST_CHECK(UnregisterServerLibrary(Host::Library().c_str()) == S_OK);
    // Only default values are looked up here; a named value disappears with its key, and that key
    // has its own entry in the table.
    for (const RegistryEntry& entry : expected) {
        if (entry.name == nullptr)
            Expect(RegistryText(entry.key) == u"<missing>", Narrow(entry.key) + " is left");
    }
    HOST_CHECK(RegistryText(u"TypeLib\\{85A4DA38-BEA3-48CB-B71A-BACB26B5E352}") == u"<missing>");
    // The root of all class keys stays.
    HOST_CHECK(RegistryText(u"CLSID") != u"<missing>");
    return HostFailures();
}

// The text is the name by which HostTest::Run asks for this routine in the child process, so the
// two spellings have to agree. The same holds for the other ChildRoutine objects below.
const ChildRoutine registering("ControlHostRegistration", RegisterAndUnregister);

// ---- Placing and drawing ------------------------------------------------------

// The container's side: the control's place in the host's window.
class Site final : public IOleClientSite, public IOleInPlaceSite {
public:
    // Holds the form's handle and the rectangle offered to the control, in the form's client
    // coordinates. Neither is owned, so the form has to outlive the activation.
    Site(HWND window, RECT place) : window_(window), place_(place) {}

    // IUnknown is reachable through both bases, so it is always given out through IOleClientSite;
    // that way each request for IUnknown yields the same pointer, as COM identity requires. No
    // reference is counted, because the count is fixed. An unknown interface clears the caller's
    // pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow)
            *object = static_cast<IOleInPlaceSite*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        return S_OK;
    }
    // Lives on the host's stack, longer than the control holds it.
    ULONG AddRef() override { return 2; }
    // Never reaches zero and never deletes, since the object is a local variable. AddRef and
    // Release just answer constants.
    ULONG Release() override { return 1; }
    HRESULT SaveObject() override { return ++saves, S_OK; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL) override { return S_OK; }
    // The control asks here for the window that is to become its parent; PlaceAndDraw later checks
    // that with GetParent.
    HRESULT GetWindow(HWND* window) override { return *window = window_, S_OK; }
    HRESULT CanInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceActivate() override { return ++activations, S_OK; }
    HRESULT OnInPlaceDeactivate() override { return ++deactivations, S_OK; }
    HRESULT GetObjectRect(RECT* place) override { return *place = place_, S_OK; }

    int saves = 0;
    // Counted so that PlaceAndDraw can demand exactly one activation after the verb and exactly
    // one deactivation after Close, which also catches a doubled notification.
    int activations = 0;
    int deactivations = 0;

private:
    HWND window_;
    RECT place_;
};

// A green that is neither the frame's black nor the box's white, so a pixel of the bare form
// cannot be taken for either of them.
constexpr COLORREF HostColour = RGB(0, 128, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// The three channels together must stay under 384, an average below 128: a grey of 127 sums to 381
// and is dark, a grey of 128 sums to 384 and is not. The host's green sums to 128 and is dark too,
// so a spot the control left unpainted would be counted as text and widen the measured box.
bool IsDark(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
}

// The control's look inside place: a black frame, white inside, and one
// line of dark text centred both ways.
template <class Pixels>
void CheckLook(const Pixels& picture, const RECT& place)
{
    // Right and bottom lie one past the last pixel, so the opposite corner of the frame is at
    // right - 1, bottom - 1. Two pixels in from the top left the frame must already have ended.
    HOST_CHECK(picture.At(place.left, place.top) == Black);
    HOST_CHECK(picture.At(place.right - 1, place.bottom - 1) == Black);
    HOST_CHECK(picture.At(place.left + 2, place.top + 2) == White);
    // Starts inside out, with left at the far right and right at the far left, so the first dark
    // pixel sets all four sides. With no dark pixel at all the width stays negative, -200 for a
    // place 200 wide, and the width check below fails.
    RECT text{place.right, place.bottom, place.left, place.top};
    // Leaves out the outermost pixel on each side, since the black frame would otherwise count as
    // text.
    for (int y = place.top + 1; y < place.bottom - 1; ++y) {
        for (int x = place.left + 1; x < place.right - 1; ++x) {
            if (IsDark(picture.At(x, y))) {
                // Grows the box to take in this pixel; the added 1 keeps right and bottom
                // exclusive. Dark pixels from x 50 to 189 in a place from 20 to 220 give left 50
                // and right 190, so both gaps are 30.
                text = {std::min(text.left, static_cast<LONG>(x)), std::min(text.top, static_cast<LONG>(y)),
                        std::max(text.right, static_cast<LONG>(x + 1)), std::max(text.bottom, static_cast<LONG>(y + 1))};
            }
        }
    }
    // More than 60 wide shows that a whole text was drawn, and less than 20 high that it stands on
    // a single line.
    HOST_CHECK(text.right - text.left > 60);
    HOST_CHECK(text.bottom - text.top < 20);
    const int leftGap = text.left - place.left;
    const int rightGap = place.right - text.right;
    const int topGap = text.top - place.top;
    const int bottomGap = place.bottom - text.bottom;
    // A few pixels of difference are allowed, because an odd remainder cannot be halved and the
    // ink of the letters does not fill the text's box evenly.
    Expect(std::abs(leftGap - rightGap) <= 3, "text centred across: " + std::to_string(leftGap) + " and " +
                                                   std::to_string(rightGap));
    Expect(std::abs(topGap - bottomGap) <= 4, "text centred down: " + std::to_string(topGap) + " and " +
                                                  std::to_string(bottomGap));
}

// Empties the queue without waiting, as PeekMessageW returns at once when nothing is left;
// GetMessageW would block here. Paint messages for the control's window are delivered this way.
void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

int PlaceAndDraw(ParentChannel&)
{
    Host host;
    WNDCLASSW hostClass{};
    // The default procedure erases the window with the class brush, which is what gives the form
    // its green ground.
    hostClass.lpfnWndProc = DefWindowProcW;
    hostClass.hbrBackground = CreateSolidBrush(HostColour);
    hostClass.lpszClassName = u"ControlHostForm";
    RegisterClassW(&hostClass);
    // A popup without caption or border has a client area as large as the window, so the
    // coordinates of place and of the captured picture start at the same corner.
    HWND form = CreateWindowExW(0, u"ControlHostForm", u"Form", WS_POPUP | WS_VISIBLE, 0, 0, 240, 160, nullptr,
                                nullptr, nullptr, nullptr);
    // 200 by 60 pixels, with free margin on each side where the host's own colour must remain
    // visible.
    const RECT place{20, 30, 220, 90};
    Site site(form, place);

    auto* object = host.Query<IOleObject>(IID_IOleObject);
    HOST_CHECK(object != nullptr);
    // Nothing below can run without this interface, so the routine ends early with the failures
    // counted so far.
    if (object == nullptr)
        return HostFailures();
    DWORD status = 0;
    // The number must equal the text registered under MiscStatus\1, because DVASPECT_CONTENT is 1:
    // the object and the registry have to give a container the same answer.
    HOST_CHECK(object->GetMiscStatus(DVASPECT_CONTENT, &status) == S_OK && status == 131473);
    // The site comes before the verb. DoVerb is given no site, parent or rectangle, so the control
    // can learn its window and place only from the site set here.
    HOST_CHECK(object->SetClientSite(&site) == S_OK);
    HOST_CHECK(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, nullptr) == S_OK);
    HOST_CHECK(site.activations == 1);
    auto* inPlace = host.Query<IOleInPlaceObject>(IID_IOleInPlaceObject);
    HWND window = nullptr;
    HOST_CHECK(inPlace->GetWindow(&window) == S_OK && GetParent(window) == form);
    // UpdateWindow paints the form itself; the control's child window gets its paint message from
    // the queue, so Pump has to run before the picture is taken.
    UpdateWindow(form);
    Pump();
    {
        Capture shown(form);
        // One point far from the control and one directly outside its corner, at 19, 29, must
        // still be green: the control may not paint beyond its rectangle.
        HOST_CHECK(shown.At(5, 5) == HostColour);
        HOST_CHECK(shown.At(place.left - 1, place.top - 1) == HostColour);
        CheckLook(shown, place);
    }

    // Moved by the container, it draws at its new place.
    const RECT moved{10, 10, 170, 70};
    // Position and clip are the same rectangle, so nothing is cut off. It is 160 by 60, narrower
    // than the first place, so the text has to be centred anew for the new width.
    HOST_CHECK(inPlace->SetObjectRects(&moved, &moved) == S_OK);
    UpdateWindow(form);
    Pump();
    {
        Capture shown(form);
        CheckLook(shown, moved);
    }

    // Asked to draw into the container's own picture.
    auto* view = host.Query<IViewObject2>(IID_IViewObject2);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context. A new memory context holds a monochrome
    // bitmap, and one compatible with that would lose the colours being checked.
    HBITMAP picture = CreateCompatibleBitmap(screen, 200, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, picture);
    RECT all{0, 0, 200, 100};
    // A known black ground lets the pixel left of bounds show afterwards whether the control drew
    // outside its rectangle.
    FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const RECT bounds{40, 20, 190, 80};
    HOST_CHECK(view->Draw(DVASPECT_CONTENT, -1, memory, &bounds) == S_OK);
    // An aspect other than content has to be refused with the proper code and not drawn as if it
    // were content.
    HOST_CHECK(view->Draw(4, -1, memory, &bounds) == DV_E_DVASPECT);
    // Gives the memory context the same At as Capture has, so the CheckLook template takes either
    // picture.
    struct {
        HDC dc;
        COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    } drawn{memory};
    HOST_CHECK(drawn.At(bounds.left - 1, bounds.top + 10) == Black);
    CheckLook(drawn, bounds);
    // The first bitmap goes back in before the clean-up, because a bitmap still selected into a
    // device context cannot be deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(picture);

    // Closing must end the in-place state: the site is told exactly once and the control's window
    // no longer exists.
    HOST_CHECK(object->Close(OLECLOSE_NOSAVE) == S_OK);
    HOST_CHECK(site.deactivations == 1 && !IsWindow(window));
    // Makes the control let go of the site while the site still exists; it is a local declared
    // after the Host and is destroyed before it.
    HOST_CHECK(object->SetClientSite(nullptr) == S_OK);
    view->Release();
    inPlace->Release();
    object->Release();
    DestroyWindow(form);
    return HostFailures();
}

const ChildRoutine placing("ControlHostPlacing", PlaceAndDraw);

// ---- Keeping the extent -----------------------------------------------------------

// A container's property bag: names and values in memory.
class Bag final : public IPropertyBag {
public:
    // Each kept value is the bag's own copy, so strings and references inside it are released
    // here.
    ~Bag()
    {
        for (auto& entry : entries_)
            VariantClear(&entry.second);
    }
    // Refuses even IUnknown, so the control can work only with the pointer handed to Save or Load.
    HRESULT QueryInterface(REFIID, void** object) override { return *object = nullptr, E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Names are compared by content and with case, and the first match wins. VariantCopy clears
    // the target before filling it, so the caller's variant must already be initialised. An absent
    // name gives E_INVALIDARG and leaves the value alone.
    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        for (auto& entry : entries_) {
            if (entry.first == name)
                return VariantCopy(value, &entry.second);
        }
        return E_INVALIDARG;
    }
    HRESULT Write(LPCOLESTR name, VARIANT* value) override
    {
        // Appends without looking for an earlier entry of that name, so Names gives the order of
        // writing and a repeated name would show up twice. The reference is good only until the
        // next append, which may move the entries.
        VARIANT& kept = entries_.emplace_back(name, VARIANT{}).second;
        VariantInit(&kept);
        // A deep copy, since the caller stays the owner of the value it passed.
        return VariantCopy(&kept, value);
    }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const auto& entry : entries_)
            names.push_back(entry.first);
        return names;
    }
    // A missing name and a value of another type both give -1, so a comparison with 3000 also
    // proves that the control wrote a VT_I4.
    LONG Number(const char16_t* name) const
    {
        for (const auto& entry : entries_) {
            if (entry.first == name && entry.second.vt == VT_I4)
                return entry.second.lVal;
        }
        return -1;
    }

private:
    std::vector<std::pair<std::u16string, VARIANT>> entries_;
};

SIZEL ExtentOf(IOleObject& object)
{
    // Starts at -1, an extent no check expects, so a GetExtent that fails without writing shows up
    // in the caller's comparison.
    SIZEL size{-1, -1};
    object.GetExtent(DVASPECT_CONTENT, &size);
    return size;
}

int KeepExtent(ParentChannel&)
{
    Host host;
    auto* object = host.Query<IOleObject>(IID_IOleObject);
    auto* streamed = host.Query<IPersistStreamInit>(IID_IPersistStreamInit);
    auto* bagged = host.Query<IPersistPropertyBag>(IID_IPersistPropertyBag);
    HOST_CHECK(object && streamed && bagged);
    if (!(object && streamed && bagged))
        return HostFailures();
    CLSID clsid{};
    HOST_CHECK(streamed->GetClassID(&clsid) == S_OK && clsid == CLSID_BrenkIC);
    // IsDirty answers S_OK for changed and S_FALSE for unchanged. Both are success codes, so they
    // must be compared exactly and not with SUCCEEDED.
    HOST_CHECK(streamed->InitNew() == S_OK && streamed->IsDirty() == S_FALSE);
    SIZEL size{3000, 1500};
    HOST_CHECK(object->SetExtent(DVASPECT_CONTENT, &size) == S_OK && streamed->IsDirty() == S_OK);

    IStream* stream = nullptr;
    HOST_CHECK(CreateMemoryStream(&stream) == S_OK);
    // TRUE asks the control to clear its changed mark, which the second half of the condition
    // confirms.
    HOST_CHECK(streamed->Save(stream, TRUE) == S_OK && streamed->IsDirty() == S_FALSE);
    std::uint64_t written = 0;
    // Moving by zero from the current position only reports it. The stream began empty, so the
    // position is the number of bytes written, and GetSizeMax must promise at least that many.
    HOST_CHECK(stream->Seek(0, STREAM_SEEK_CUR, &written) == S_OK);
    std::uint64_t most = 0;
    HOST_CHECK(streamed->GetSizeMax(&most) == S_OK && written <= most);
    Bag bag;
    HOST_CHECK(bagged->Save(&bag, TRUE, TRUE) == S_OK);
    // Compares the whole list, so a missing, additional or reordered property fails here.
    HOST_CHECK((bag.Names() == std::vector<std::u16string>{u"_cx", u"_cy"}));
    HOST_CHECK(bag.Number(u"_cx") == 3000 && bag.Number(u"_cy") == 1500);

    // A new control takes the kept extent from either.
    IUnknown* second = nullptr;
    HOST_CHECK(CoCreateInstance(CLSID_BrenkIC, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&second)) == S_OK);
    IPersistStreamInit* secondStreamed = nullptr;
    IPersistPropertyBag* secondBagged = nullptr;
    IOleObject* secondObject = nullptr;
    second->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&secondStreamed));
    second->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&secondBagged));
    second->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&secondObject));
    // The new control must begin with the default extent; otherwise the loads below could pass
    // without loading anything.
    HOST_CHECK(ExtentOf(*secondObject).cx == OleControlFrame::DefaultExtent.cx);
    // Saving left the position at the end, so the stream is rewound before it is read.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    HOST_CHECK(secondStreamed->Load(stream) == S_OK);
    HOST_CHECK(ExtentOf(*secondObject).cx == 3000 && ExtentOf(*secondObject).cy == 1500);
    // Puts the default extent back, so that the bag has to supply 3000 by 1500 itself and the
    // values from the stream cannot stand in for it.
    HOST_CHECK(secondStreamed->InitNew() == S_OK && ExtentOf(*secondObject).cy == OleControlFrame::DefaultExtent.cy);
    HOST_CHECK(secondBagged->Load(&bag, nullptr) == S_OK);
    HOST_CHECK(ExtentOf(*secondObject).cx == 3000 && ExtentOf(*secondObject).cy == 1500);
    // A stream cut short loads nothing.
    stream->Seek(-4, STREAM_SEEK_END, nullptr);
    // Just four bytes are left to read, so the load must fail, and the extent taken earlier from
    // the bag must remain untouched.
    HOST_CHECK(FAILED(secondStreamed->Load(stream)));
    HOST_CHECK(ExtentOf(*secondObject).cx == 3000);

    secondObject->Release();
    secondBagged->Release();
    secondStreamed->Release();
    second->Release();
    stream->Release();
    bagged->Release();
    streamed->Release();
    object->Release();
    return HostFailures();
}

const ChildRoutine keeping("ControlHostExtent", KeepExtent);

// ---- Type information ------------------------------------------------------------

struct MemberRow {
    // One function as the type library describes it. The parameter count includes the returned
    // value: a property get has 1, and IndexArea has 2 although a late-bound caller passes only
    // one argument.
    const char16_t* name;
    MEMBERID id;
    INVOKEKIND kind;
    SHORT parameters;
};

constexpr INVOKEKIND M = INVOKE_FUNC;
constexpr INVOKEKIND G = INVOKE_PROPERTYGET;
constexpr INVOKEKIND P = INVOKE_PROPERTYPUT;

// The order is part of the check, because CheckMembers compares by position. Menus and DefineOnNew
// each take two rows, get before put, under one id, so the 21 ids make 23 rows.
const std::vector<MemberRow> SharedMembers{
    {u"OpenVorn", 1, M, 0},      {u"CloseVorn", 2, M, 0},      {u"Connect", 3, M, 0},
    {u"Disconnect", 4, M, 0},    {u"BringVorntoFront", 5, M, 0}, {u"SendVorntoBack", 6, M, 0},
    {u"PVornOpen", 7, G, 1},     {u"Connected", 8, G, 1},      {u"Menus", 9, G, 1},
    {u"Menus", 9, P, 1},         {u"DefineOnNew", 10, G, 1},   {u"DefineOnNew", 10, P, 1},
    {u"LoadSketch", 11, M, 1},   {u"SketchData", 12, M, 0},    {u"ClearSketch", 13, M, 0},
    {u"AreaCount", 14, G, 1},    {u"SketchPages", 15, G, 1},   {u"SketchFile", 16, G, 1},
    {u"FindFirstArea", 17, M, 1}, {u"FindNextArea", 18, M, 1}, {u"IndexArea", 19, M, 2},
    {u"TotalAreas", 20, M, 2},   {u"AreaSuccess", 21, G, 1},
};

// Follows the shared members in the newest interface, with ids going on from 22. CallEveryMember
// uses id 26 to show that the older interfaces lack these.
const std::vector<MemberRow> NewestMembers{
    {u"AutoConnect", 22, G, 1}, {u"AutoConnect", 22, P, 1}, {u"ExportToPNG", 23, M, 1},
    {u"ExportToBMP", 24, M, 1}, {u"CloseSketch", 25, M, 0}, {u"NewSketch", 26, M, 0},
};

// The last row belongs to the second event interface only; ReadTypes leaves it off when checking
// the first.
const std::vector<MemberRow> EventRows{
    {u"OnSketchSave", 1, M, 0}, {u"OnSketchClose", 2, M, 0},   {u"OnSketchOpen", 3, M, 0},
    {u"OnVornClose", 4, M, 0},  {u"OnSmartMinimize", 5, M, 0}, {u"OnSketchImport", 6, M, 0},
};

// The first list is taken by value and extended, so the shared table itself stays unchanged.
std::vector<MemberRow> Plus(std::vector<MemberRow> first, const std::vector<MemberRow>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Compares a type's functions with the table row by row. Descriptions are borrowed from the type
// info and handed back to it; the names are owned strings, which Taken frees.
void CheckMembers(ITypeInfo& info, const std::vector<MemberRow>& expected, const std::string& type)
{
    TYPEATTR* attributes = nullptr;
    info.GetTypeAttr(&attributes);
    Expect(attributes->cFuncs == expected.size(), type + " has " + std::to_string(attributes->cFuncs) + " members");
    // Bounded by both counts, so a wrong number of members is reported once above and the rows
    // that do exist are still compared.
    for (UINT i = 0; i < attributes->cFuncs && i < expected.size(); ++i) {
        FUNCDESC* function = nullptr;
        info.GetFuncDesc(i, &function);
        BSTR name = nullptr;
        UINT count = 0;
        // There is room for one name only, which is the member's own; names of parameters would
        // come after it.
        info.GetNames(function->memid, &name, 1, &count);
        const MemberRow& row = expected[i];
        Expect(Taken(name) == row.name && function->memid == row.id && function->invkind == row.kind &&
                   function->cParams == row.parameters,
               type + " member " + std::to_string(i) + " is not " + Narrow(row.name));
        info.ReleaseFuncDesc(function);
    }
    info.ReleaseTypeAttr(attributes);
}

int ReadTypes(ParentChannel&)
{
    Host host;
    auto* newest = host.Query<IDispatch>(IID_IPVornIC3);
    UINT count = 0;
    HOST_CHECK(newest->GetTypeInfoCount(&count) == S_OK && count == 1);
    ITypeInfo* info = nullptr;
    HOST_CHECK(newest->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info) == S_OK);
    ITypeLib* library = nullptr;
    UINT index = 0;
    // 7 is the zero-based position of IPVornIC3 in the order list below.
    HOST_CHECK(info->GetContainingTypeLib(&library, &index) == S_OK && index == 7);
    // Can be released now, as the library was returned with a reference of its own. The variable
    // is used again for the later types.
    info->Release();

    BSTR name = nullptr;
    BSTR help = nullptr;
    // Index -1 asks for the name and help text of the library itself and not of one of its types.
    library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    HOST_CHECK(Taken(name) == u"PVORNINTCONTROLLib");
    HOST_CHECK(Taken(help) == u"PVornIntControl 1.0 Type Library");
    TLIBATTR* attributes = nullptr;
    library->GetLibAttr(&attributes);
    HOST_CHECK(GuidToText(attributes->guid) == u"{85A4DA38-BEA3-48CB-B71A-BACB26B5E352}");
    HOST_CHECK(attributes->wMajorVerNum == 1 && attributes->wMinorVerNum == 0 && attributes->lcid == 0x409);
    library->ReleaseTLibAttr(attributes);

    const std::vector<std::u16string> order{u"File_MenuValues", u"IVORN_AreaObject", u"IVORN_AreaObject2",
                                            u"IVORN_AreaObject3", u"VORN_AreaObject", u"IPVornIC", u"IPVornIC2",
                                            u"IPVornIC3", u"_IPVornICEvents", u"_IPVornICEvents2", u"BrenkIC"};
    // The count is checked as well as the names, since the loop would not notice a type added
    // after the last one.
    HOST_CHECK(library->GetTypeInfoCount() == order.size());
    for (UINT i = 0; i < order.size(); ++i) {
        library->GetDocumentation(static_cast<INT>(i), &name, nullptr, nullptr, nullptr);
        Expect(Taken(name) == order[i], "type " + std::to_string(i) + " is not " + Narrow(order[i]));
    }

    // IPVornIC and IPVornIC2 share one table, so they must describe the same members in the same
    // order. The vectors are built per row, which lets the first event interface take all events
    // but the last.
    const struct {
        IID iid;
        const char* name;
        std::vector<MemberRow> members;
    } interfaces[] = {
        {IID_IPVornIC, "IPVornIC", SharedMembers},
        {IID_IPVornIC2, "IPVornIC2", SharedMembers},
        {IID_IPVornIC3, "IPVornIC3", Plus(SharedMembers, NewestMembers)},
        {DIID__IPVornICEvents, "_IPVornICEvents", {EventRows.begin(), EventRows.end() - 1}},
        {DIID__IPVornICEvents2, "_IPVornICEvents2", EventRows},
    };
    for (const auto& expected : interfaces) {
        HOST_CHECK(library->GetTypeInfoOfGuid(expected.iid, &info) == S_OK);
        CheckMembers(*info, expected.members, expected.name);
        info->Release();
    }

    // Each interface gives its own type info, and the control's coclass
    // names its events as the default source.
    auto* original = host.Query<IDispatch>(IID_IPVornIC);
    HOST_CHECK(original->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info) == S_OK);
    TYPEATTR* type = nullptr;
    info->GetTypeAttr(&type);
    // Asking through the oldest interface must give that interface's description and not the
    // newest one's, and it must be marked dual, callable both directly and through IDispatch.
    HOST_CHECK(type->guid == IID_IPVornIC && (type->wTypeFlags & TYPEFLAG_FDUAL));
    info->ReleaseTypeAttr(type);
    info->Release();
    HOST_CHECK(library->GetTypeInfoOfGuid(CLSID_BrenkIC, &info) == S_OK);
    INT flags = 0;
    HREFTYPE events = 0;
    // Entry 3 of the coclass must carry both flags and no other, as the value is compared whole.
    // The reference below must be 9, the position of _IPVornICEvents2 in the order list.
    HOST_CHECK(info->GetImplTypeFlags(3, &flags) == S_OK && flags == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE));
    HOST_CHECK(info->GetRefTypeOfImplType(3, &events) == S_OK && events == 9);
    info->Release();
    original->Release();
    library->Release();
    newest->Release();
    return HostFailures();
}

const ChildRoutine reading("ControlHostTypes", ReadTypes);

// ---- Late-bound calls ----------------------------------------------------------------

// A call by name with its arguments as written (first to last).
struct LateCall {
    // One row of the late-bound table: the call, the answer expected through each interface, and
    // the result type expected whenever that answer is a success. The arguments belong to the row
    // and are reused for each interface.
    const char16_t* name;
    WORD kind;
    std::vector<VARIANT> arguments;
    HRESULT older;   // through IPVornIC
    HRESULT second;  // through IPVornIC2
    HRESULT newest;  // through IPVornIC3
    VARTYPE result;
};

VARIANT Long(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Allocates a string that the variant then owns; whoever holds the variant must clear it.
VARIANT Text(const char16_t* text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// Does what a scripting host does: looks the name up, then invokes by the id found. An unknown
// name returns here before Invoke, so the result keeps whatever the caller put in it.
HRESULT CallLate(IDispatch& dispatch, const LateCall& call, VARIANT* result)
{
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR name = const_cast<LPOLESTR>(call.name);
    HRESULT hr = dispatch.GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    // DISPPARAMS wants the arguments last to first. The variants are copied bit by bit without new
    // ownership, so they are not cleared here; the row still owns its strings.
    std::vector<VARIANT> reversed(call.arguments.rbegin(), call.arguments.rend());
    // A property put must name its value argument DISPID_PROPERTYPUT; for the other kinds there
    // are no named arguments.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), call.kind == DISPATCH_PROPERTYPUT ? &put : nullptr,
                      static_cast<UINT>(reversed.size()), call.kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return dispatch.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, call.kind, &params, result, nullptr, nullptr);
}

int CallEveryMember(ParentChannel&)
{
    Host host;
    constexpr WORD Call = DISPATCH_METHOD;
    constexpr WORD Get = DISPATCH_PROPERTYGET;
    constexpr WORD Put = DISPATCH_PROPERTYPUT;
    constexpr HRESULT Unknown = DISP_E_UNKNOWNNAME;
    // The program is not installed and auto connect is off (set first
    // through the newest interface): requests fail, caches answer.
    std::vector<LateCall> calls{
        {u"AutoConnect", Put, {Long(0)}, Unknown, Unknown, S_OK, VT_EMPTY},
        {u"AutoConnect", Get, {}, Unknown, Unknown, S_OK, VT_BOOL},
        {u"OpenVorn", Call, {}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"CloseVorn", Call, {}, S_OK, S_OK, S_OK, VT_EMPTY},
        {u"Connect", Call, {}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"Disconnect", Call, {}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"BringVorntoFront", Call, {}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"SendVorntoBack", Call, {}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"PVornOpen", Get, {}, S_OK, S_OK, S_OK, VT_BOOL},
        {u"Connected", Get, {}, S_OK, S_OK, S_OK, VT_BOOL},
        {u"Menus", Put, {Long(4)}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"Menus", Get, {}, S_OK, S_OK, S_OK, VT_I4},
        {u"DefineOnNew", Put, {Long(0)}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"DefineOnNew", Get, {}, S_OK, S_OK, S_OK, VT_BOOL},
        {u"LoadSketch", Call, {Text(u"\\My Documents\\A.vn3")}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"SketchData", Call, {}, S_FALSE, S_FALSE, S_FALSE, VT_EMPTY},
        {u"ClearSketch", Call, {}, S_OK, S_OK, S_OK, VT_EMPTY},
        {u"AreaCount", Get, {}, S_OK, S_OK, S_OK, VT_I4},
        {u"SketchPages", Get, {}, S_OK, S_OK, S_OK, VT_I4},
        {u"SketchFile", Get, {}, S_OK, S_OK, S_OK, VT_BSTR},
        {u"FindFirstArea", Call, {}, S_OK, S_FALSE, S_FALSE, VT_DISPATCH},
        {u"FindNextArea", Call, {}, S_OK, S_FALSE, S_FALSE, VT_DISPATCH},
        {u"IndexArea", Call, {Long(0)}, S_OK, S_FALSE, S_FALSE, VT_DISPATCH},
        {u"TotalAreas", Call, {Text(u"")}, S_OK, S_FALSE, S_FALSE, VT_DISPATCH},
        {u"AreaSuccess", Get, {}, S_OK, S_OK, S_OK, VT_BOOL},
        {u"ExportToPNG", Call, {Text(u"\\My Documents\\A")}, Unknown, Unknown, S_FALSE, VT_EMPTY},
        {u"ExportToBMP", Call, {Text(u"\\My Documents\\A")}, Unknown, Unknown, S_FALSE, VT_EMPTY},
        {u"CloseSketch", Call, {}, Unknown, Unknown, S_FALSE, VT_EMPTY},
        {u"NewSketch", Call, {}, Unknown, Unknown, S_FALSE, VT_EMPTY},
    };
    // The newest first, so that auto connect is off for the older ones.
    const struct {
        IID iid;
        const char* name;
        HRESULT LateCall::*expected;
    } interfaces[] = {
        {IID_IPVornIC3, "IPVornIC3", &LateCall::newest},
        {IID_IPVornIC, "IPVornIC", &LateCall::older},
        {IID_IPVornIC2, "IPVornIC2", &LateCall::second},
    };
    // All rounds run on the same control, so what one call sets is still in force for the later
    // calls and interfaces.
    for (const auto& through : interfaces) {
        auto* dispatch = host.Query<IDispatch>(through.iid);
        HOST_CHECK(dispatch != nullptr);
        if (dispatch == nullptr)
            continue;
        for (const LateCall& call : calls) {
            VARIANT result;
            // Must be empty beforehand, because a failed name lookup never touches it and the type
            // is compared even then.
            VariantInit(&result);
            const HRESULT hr = CallLate(*dispatch, call, &result);
            const HRESULT expected = call.*through.expected;
            // S_FALSE is a success code, so the result type is still demanded there: FindFirstArea
            // through IPVornIC3 answers S_FALSE and yet must return VT_DISPATCH. Only a real
            // failure expects VT_EMPTY.
            const VARTYPE type = SUCCEEDED(expected) ? call.result : VT_EMPTY;
            Expect(hr == expected && result.vt == type,
                   std::string(through.name) + "." + Narrow(call.name) + " answered " + std::to_string(hr) +
                       " with type " + std::to_string(result.vt));
            if (result.vt == VT_DISPATCH)
                HOST_CHECK(result.pdispVal != nullptr);
            if (result.vt == VT_BOOL || result.vt == VT_I4) {
                // Cached values: define on new 1, everything else 0.
                const LONG expectedValue = std::u16string_view(call.name) == u"DefineOnNew" ? 1 : 0;
                const LONG value = result.vt == VT_BOOL ? result.boolVal : result.lVal;
                Expect(value == expectedValue, std::string(through.name) + "." + Narrow(call.name) + " gave " +
                                                   std::to_string(value));
            }
            // Frees the string or releases the object that the call returned, before the next row
            // makes a new result.
            VariantClear(&result);
        }
        // A DISPID of the newest interface only is no member of the older ones.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        // Calling by number skips the name lookup, so Invoke itself has to refuse the id; 26 is
        // NewSketch in the newest interface.
        const HRESULT newSketch = dispatch->Invoke(26, IID_NULL, LOCALE_USER_DEFAULT, Call, &none, nullptr, nullptr,
                                                   nullptr);
        Expect(newSketch == (through.iid == IID_IPVornIC3 ? S_FALSE : DISP_E_MEMBERNOTFOUND),
               std::string(through.name) + " DISPID 26 answered " + std::to_string(newSketch));
        dispatch->Release();
    }
    // The arguments are cleared only now, because all three rounds passed the same variants.
    for (LateCall& call : calls) {
        for (VARIANT& argument : call.arguments)
            VariantClear(&argument);
    }
    return HostFailures();
}

const ChildRoutine calling("ControlHostLateBound", CallEveryMember);

// The area object made by its ProgID, as a host that walks areas late-bound
// would hold it: each interface knows its own properties and no more, and
// all three are one object.
int CallAreaMembers(ParentChannel&)
{
    // The control made here is not used; the Host is needed because it starts COM and registers
    // the library, without which the area's ProgID would not be found.
    Host host;
    CLSID clsid{};
    HOST_CHECK(CLSIDFromProgID(u"PVornIntControl.VORN_AreaObject", &clsid) == S_OK);
    IUnknown* area = nullptr;
    HOST_CHECK(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&area)) == S_OK);
    if (area == nullptr)
        return HostFailures();
    // The position gives the expected id: Code is 1, Page 5 and Multiplier 7. Each interface knows
    // a leading part of the list, as long as its members count says.
    const char16_t* properties[] = {u"Code", u"Name", u"Size", u"Perimeter", u"Page", u"Index", u"Multiplier"};
    const struct {
        IID iid;
        const char* name;
        UINT members;
    } interfaces[] = {
        {IID_IVORN_AreaObject, "IVORN_AreaObject", 5},
        {IID_IVORN_AreaObject2, "IVORN_AreaObject2", 6},
        {IID_IVORN_AreaObject3, "IVORN_AreaObject3", 7},
    };
    // Carries the last page written from one interface to the next, with 10 meaning that nothing
    // has been written yet. The first interface reads 0 and writes 11, the second reads 11 and
    // writes 12, the third reads 12 and writes 13.
    LONG page = 10;
    for (const auto& through : interfaces) {
        IDispatch* dispatch = nullptr;
        HOST_CHECK(area->QueryInterface(through.iid, reinterpret_cast<void**>(&dispatch)) == S_OK);
        if (dispatch == nullptr)
            continue;
        IUnknown* identity = nullptr;
        dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
        // COM calls two interfaces one object when both give the same IUnknown pointer. The area
        // was itself obtained as IUnknown, so the pointers can be compared directly.
        Expect(identity == area, std::string(through.name) + " is another object");
        identity->Release();
        ITypeInfo* info = nullptr;
        TYPEATTR* type = nullptr;
        HOST_CHECK(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info) == S_OK && info->GetTypeAttr(&type) == S_OK);
        Expect(type->guid == through.iid, std::string(through.name) + " answers with another type info");
        info->ReleaseTypeAttr(type);
        info->Release();

        for (UINT i = 0; i < std::size(properties); ++i) {
            DISPID id = DISPID_UNKNOWN;
            LPOLESTR name = const_cast<LPOLESTR>(properties[i]);
            const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
            // For Index, i is 5: an interface with 5 members must not know the name, while one
            // with 6 must give id 6.
            const bool member = i < through.members;
            Expect(member ? hr == S_OK && id == static_cast<DISPID>(i + 1) : hr == DISP_E_UNKNOWNNAME,
                   std::string(through.name) + " named " + Narrow(properties[i]) + ": " + std::to_string(hr));
        }
        // The newest interface's member by its DISPID is none of the older ones'.
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const HRESULT multiplier = dispatch->Invoke(7, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                                    &result, nullptr, nullptr);
        Expect(through.members == 7 ? multiplier == S_OK && result.vt == VT_R8 : multiplier == DISP_E_MEMBERNOTFOUND,
               std::string(through.name) + " DISPID 7 answered " + std::to_string(multiplier));
        // Cleared because the same variant receives the page next, and a value held from this call
        // would otherwise be overwritten.
        VariantClear(&result);

        // What was put through the interface before is read through this one.
        DISPPARAMS get{nullptr, nullptr, 0, 0};
        HOST_CHECK(dispatch->Invoke(5, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &get, &result, nullptr,
                                    nullptr) == S_OK);
        // The three interfaces must share one state, so a page put through one is seen through the
        // next. The ternary covers the first round, where a new area still has page 0.
        Expect(result.vt == VT_I4 && result.lVal == (page == 10 ? 0 : page),
               std::string(through.name) + " read another page");
        // Raises the page before it is written, so the next interface has to find this new number
        // and cannot pass with an old one.
        VARIANT value = Long(++page);
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS set{&value, &put, 1, 1};
        HOST_CHECK(dispatch->Invoke(5, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &set, nullptr, nullptr,
                                    nullptr) == S_OK);
        dispatch->Release();
    }
    area->Release();
    return HostFailures();
}

const ChildRoutine areaCalls("ControlHostAreaLateBound", CallAreaMembers);

// Runs each routine in a child process, so COM state, loaded libraries and window classes of one
// test cannot reach another.
class HostTest : public ::testing::Test {
protected:
    void Run(const char* routine)
    {
        ChildProcess host(routine);
        // The exit code is the routine's number of failures, so 0 means that all its checks held.
        // A host that hangs is waited for at most 60 seconds.
        EXPECT_EQ(host.Wait(std::chrono::seconds(60)), 0) << routine << ": see the host's messages above";
    }

    // A new one for each test, since the framework builds a fixture per test. As a member it
    // exists before the child starts and is destroyed only after Run has returned.
    TempDevice device_;
};

TEST_F(HostTest, RegistrationWritesTheTableAndUnregisteringLeavesTheClassRoot)
{
    Run("ControlHostRegistration");
}

TEST_F(HostTest, PlacedInAWindowTheControlDrawsItsBoxAndName)
{
    Run("ControlHostPlacing");
}

TEST_F(HostTest, TheExtentIsKeptInAStreamAndInAPropertyBag)
{
    Run("ControlHostExtent");
}

TEST_F(HostTest, TheTypeLibraryNamesEveryMemberAndEventInOrder)
{
    Run("ControlHostTypes");
}

TEST_F(HostTest, LateBoundCallsThroughEachInterfaceAnswerWithItsOwnMembers)
{
    Run("ControlHostLateBound");
}

TEST_F(HostTest, AnAreaObjectAnswersLateBoundCallsThroughEachInterfaceWithItsOwnMembers)
{
    Run("ControlHostAreaLateBound");
}

} // namespace
