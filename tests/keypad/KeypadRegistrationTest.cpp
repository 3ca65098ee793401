// The keypad library as an installer and the panel host see it: what its
// registration writes and takes away again, the resources the library
// carries, and the type library it declares.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keypadcore/KeypadSelection.h"
#include "keypadcore/KeypadTypeLibrary.h"
#include "platform/com.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/sip.h"
#include "platform/strings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostChecks.h"
#include "tests/support/RegistryText.h"
#include "tests/support/TempDevice.h"

namespace {

// The same text is handed to the registration and expected back in the registry, so the module
// path must be stored exactly as given.
std::u16string Library() { return Utf8ToUtf16(KEYPAD_LIBRARY); }

// Takes over the BSTR: copies it by its stored length and frees it, so the caller must not use it
// afterwards. Null gives an empty string, and SysFreeString accepts null.
std::u16string Taken(BSTR text)
{
    std::u16string copy = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return copy;
}

// A key path below the classes root and the default text expected there; RegistryText answers
// "<missing>" for a key that does not exist.
struct RegistryEntry {
    std::u16string key;
    std::u16string text;
};

// Read once after registering, for the texts, and once after unregistering, for their absence, so
// an entry added here is checked in both directions.
std::vector<RegistryEntry> ExpectedRegistry()
{
    const std::u16string module = Library();
    const std::u16string panel = u"CLSID\\{7D2F3A31-65CA-446E-8462-76D89069F1CD}";
    const std::u16string library = u"TypeLib\\{FE2CFE64-1BC3-4D0A-84B7-F2059A8D662C}\\1.0";
    return {
        {panel, u"Velumar KeyPad"},
        {panel + u"\\InprocServer32", module},
        {panel + u"\\IsSIPInputMethod", u"1"},
        {panel + u"\\DefaultIcon", module + u",0"},
        {library, u"Velumar Keypad 1.0 Type Library"},
        {library + u"\\409\\win32", module},
    };
}

// Pictures of the size asked for, in sixteen colours at most.
bool Picture(const BITMAPTEMPLATE& picture, std::size_t width, std::size_t height)
{
    // The row count is settled first, then the length of each row, one character standing for one
    // pixel. A 32 by 32 picture thus needs 32 rows of 32 characters.
    if (picture.palette.size() > 16 || picture.rows.size() != height)
        return false;
    for (std::u16string_view row : picture.rows) {
        if (row.size() != width)
            return false;
    }
    return true;
}

// GetObjectW returns the number of bytes it filled in, so a result equal to the size of BITMAP
// shows that the fields are valid before they are compared. The height is 16 for the narrow and
// the wide strips alike.
void CheckBitmap(HMODULE library, const char16_t* name, LONG width)
{
    HBITMAP bitmap = LoadBitmapW(library, name);
    BITMAP size{};
    Expect(bitmap && GetObjectW(bitmap, sizeof size, &size) == sizeof size && size.bmWidth == width &&
               size.bmHeight == 16,
           "bitmap " + Utf16ToUtf8(name));
    if (bitmap)
        DeleteObject(bitmap);
}

void CheckResources(HMODULE library)
{
    WCHAR text[16]{};
    // LoadStringW returns the length without the terminator, hence 3 for "SIP".
    HOST_CHECK(LoadStringW(library, 100, text, 16) == 3 && std::u16string(text) == u"SIP");

    HRSRC marker = FindResourceW(library, u"HI_RES_AWARE", u"CEUX");
    HOST_CHECK(marker != nullptr && SizeofResource(library, marker) == 2);
    if (marker) {
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(library, marker)));
        // The marker is a 16-bit number with its low byte first: bytes 1 and 0 give 1 + 256 * 0 =
        // 1.
        HOST_CHECK(bytes[0] + 256 * bytes[1] == 1);
    }

    HRSRC group = FindResourceW(library, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    HOST_CHECK(group != nullptr);
    if (group) {
        const void* held = LockResource(LoadResource(library, group));
        // The locked pointer is read as the platform layer's own vector of pictures, not as a
        // Windows icon directory. The cast holds only while that layer keeps group icons in this
        // form.
        const auto& icons = *static_cast<const std::vector<BITMAPTEMPLATE>*>(held);
        HOST_CHECK(icons.size() == 2 && Picture(icons[0], 32, 32) && Picture(icons[1], 16, 16));
    }

    CheckBitmap(library, u"NarrowBmp", 16);
    CheckBitmap(library, u"NarrowMask", 16);
    CheckBitmap(library, u"WideBmp", 32);
    CheckBitmap(library, u"WideMask", 32);
}

// Runs in the child process. Failed checks are counted rather than ending the routine, so the
// unregistering below still happens, and the count becomes the exit code.
int RegisterAndUnregister(ParentChannel&)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HOST_CHECK(RegisterServerLibrary(Library().c_str()) == S_OK);
    const std::vector<RegistryEntry> expected = ExpectedRegistry();
    for (const RegistryEntry& entry : expected) {
        const std::u16string found = RegistryText(entry.key);
        Expect(found == entry.text, Utf16ToUtf8(entry.key) + " is \"" + Utf16ToUtf8(found) + "\"");
    }
    // Neither interface is for automation: no dispatch marshalling is named for them.
    for (const IID& iid : {IID_IInputMethod, IID_IIMCallback})
        Expect(RegistryText(u"Interface\\" + GuidToText(iid)) == u"<missing>", Utf16ToUtf8(GuidToText(iid)));
    // Loaded by the panel host as it loads any input method.
    IInputMethod* method = nullptr;
    // COM finds the library through the InprocServer32 entry just written, so this works only
    // between registering and unregistering.
    HOST_CHECK(CoCreateInstance(CLSID_Panel, nullptr, CLSCTX_INPROC_SERVER, IID_IInputMethod,
                                reinterpret_cast<void**>(&method)) == S_OK);
    // GetModuleHandleW finds a module only once it is loaded, which the creation above has done;
    // the resources are therefore checked while the object is still held.
    CheckResources(GetModuleHandleW(u"Velmarkkeys.dll"));
    if (method)
        method->Release();

    HOST_CHECK(UnregisterServerLibrary(Library().c_str()) == S_OK);
    for (const RegistryEntry& entry : expected)
        Expect(RegistryText(entry.key) == u"<missing>", Utf16ToUtf8(entry.key) + " is left");
    // The entries above lie under the 1.0 version key, so the library's own key over it needs a
    // separate check.
    HOST_CHECK(RegistryText(u"TypeLib\\{FE2CFE64-1BC3-4D0A-84B7-F2059A8D662C}") == u"<missing>");
    // Unregistering must stop at the panel's own key: the CLSID root is shared with the other
    // classes.
    HOST_CHECK(RegistryText(u"CLSID") != u"<missing>");
    // With the object released, COM can unload the library here, before the apartment is closed.
    CoFreeUnusedLibraries();
    CoUninitialize();
    return HostFailures();
}

// A static object, so the routine is known by name before main runs; the name must match the one
// given to ChildProcess below.
const ChildRoutine registering("KeypadHostRegistration", RegisterAndUnregister);

TEST(KeypadRegistration, RegistrationWritesTheClassAndTypeLibraryAndTheLibraryCarriesItsResources)
{
    TempDevice device;
    ChildProcess host("KeypadHostRegistration");
    // An exit code of 0 means no failed check. The child's messages tell which check failed.
    EXPECT_EQ(host.Wait(std::chrono::seconds(60)), 0) << "see the host's messages above";
}

// Index -1 asks for the name of the library itself, and 0 upwards for its types. The null
// arguments are results not wanted.
std::u16string TypeName(ITypeLib& library, INT index)
{
    BSTR name = nullptr;
    library.GetDocumentation(index, &name, nullptr, nullptr, nullptr);
    return Taken(name);
}

// Lists an interface's functions in declaration order. Descriptions belong to the type info that
// handed them out and go back to it, the attributes last because the loop reads cFuncs from them.
std::vector<std::u16string> MemberNames(ITypeInfo& info)
{
    std::vector<std::u16string> names;
    TYPEATTR* attributes = nullptr;
    info.GetTypeAttr(&attributes);
    for (UINT i = 0; i < attributes->cFuncs; ++i) {
        FUNCDESC* function = nullptr;
        info.GetFuncDesc(i, &function);
        BSTR name = nullptr;
        UINT count = 0;
        // GetNames puts the member's own name first and its parameters after it, so room for one
        // name is enough.
        info.GetNames(function->memid, &name, 1, &count);
        names.push_back(Taken(name));
        info.ReleaseFuncDesc(function);
    }
    info.ReleaseTypeAttr(attributes);
    return names;
}

TEST(KeypadRegistration, TheTypeLibraryDeclaresBothInterfacesAndThePanelClass)
{
    ITypeLib& library = KeypadTypeLibrary();
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library.GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, LIBID_VelmarkPKeypadLib);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    EXPECT_EQ(attributes->lcid, 0x409u);
    library.ReleaseTLibAttr(attributes);
    EXPECT_EQ(TypeName(library, -1), u"VelmarkPKeypadLib");
    // Fatal on a mismatch, since the indexes 0 to 2 below are valid only with three types.
    ASSERT_EQ(library.GetTypeInfoCount(), 3u);
    EXPECT_EQ(TypeName(library, 0), u"IIMCallback");
    EXPECT_EQ(TypeName(library, 1), u"IInputMethod");
    EXPECT_EQ(TypeName(library, 2), u"Panel");

    // The members in the order of each interface's table.
    ITypeInfo* info = nullptr;
    ASSERT_EQ(library.GetTypeInfoOfGuid(IID_IInputMethod, &info), S_OK);
    // The order matters as much as the names: callers reach a method by its place in the table, so
    // swapping two would make them call the wrong one.
    EXPECT_EQ(MemberNames(*info),
              (std::vector<std::u16string>{u"Select", u"Deselect", u"Showing", u"Hiding", u"GetInfo",
                                           u"ReceiveSipInfo", u"RegisterCallback", u"GetImData", u"SetImData",
                                           u"UserOptionsDlg"}));
    info->Release();
    ASSERT_EQ(library.GetTypeInfoOfGuid(IID_IIMCallback, &info), S_OK);
    EXPECT_EQ(MemberNames(*info), (std::vector<std::u16string>{u"SendVirtualKey", u"SendCharEvents"}));
    info->Release();

    // The class offers the method interface as its default.
    ASSERT_EQ(library.GetTypeInfoOfGuid(CLSID_Panel, &info), S_OK);
    BSTR help = nullptr;
    // MEMBERID_NIL asks about the type itself rather than one of its members; the help text is the
    // second string returned.
    info->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr);
    EXPECT_EQ(Taken(help), u"Panel Class");
    TYPEATTR* type = nullptr;
    info->GetTypeAttr(&type);
    EXPECT_EQ(type->typekind, TKIND_COCLASS);
    EXPECT_EQ(type->cImplTypes, 1);
    info->ReleaseTypeAttr(type);
    INT flags = 0;
    HREFTYPE implemented = 0;
    EXPECT_EQ(info->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    // A class names its interface by a handle that has meaning only within this type info, so it
    // takes a second call to turn it into the interface's description and compare the GUID.
    ASSERT_EQ(info->GetRefTypeOfImplType(0, &implemented), S_OK);
    ITypeInfo* method = nullptr;
    ASSERT_EQ(info->GetRefTypeInfo(implemented, &method), S_OK);
    method->GetTypeAttr(&type);
    EXPECT_EQ(type->guid, IID_IInputMethod);
    method->ReleaseTypeAttr(type);
    method->Release();
    info->Release();
}

} // namespace
