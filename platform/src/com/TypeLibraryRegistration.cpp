// Registering a type library: its version key and its interfaces.
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/typelib.h"

namespace {

// The marshaller that dual and dispatch interfaces name.
constexpr GUID DispatchProxy{0x00020424, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Lowercase hexadecimal without a prefix or leading zeros: 10 gives "a" and 0x409 gives "409". The
// registry names type library versions and locales this way, so a decimal form would put the keys
// where no lookup finds them. The 16 characters hold the eight digits of a 32-bit value and the
// terminator.
std::u16string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Both halves are hexadecimal, so version 1.10 is written "1.a". Registering and unregistering
// both build the key name here and must agree on it.
std::u16string Version(const TLIBATTR& attributes)
{
    return Hex(attributes.wMajorVerNum) + u"." + Hex(attributes.wMinorVerNum);
}

// Creates the key, with missing parents, or opens it if it exists, so registering again
// overwrites. A null name writes the key's default value.
bool SetText(const std::u16string& key, const char16_t* name, const std::u16string& text)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size is in bytes and counts the terminator, as REG_SZ requires: "0" is stored as 4
    // bytes.
    const LONG result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

// Takes ownership: the BSTR is freed here and the caller must not use it again. Null gives an
// empty string.
std::u16string Text(BSTR text)
{
    std::u16string copy = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return copy;
}

// Calls visit(iid, name) for each interface that is marshalled by dispatch.
template <class Visit>
bool ForEachDispatchInterface(ITypeLib& library, Visit visit)
{
    for (UINT i = 0; i < library.GetTypeInfoCount(); ++i) {
        ITypeInfo* info = nullptr;
        if (FAILED(library.GetTypeInfo(i, &info)))
            return false;
        TYPEATTR* attributes = nullptr;
        info->GetTypeAttr(&attributes);
        // A dispatch interface always counts; a plain interface counts only when it is flagged
        // dual or automation compatible. Other kinds, such as coclasses and enumerations, are
        // passed over without stopping the walk.
        const bool dispatched = attributes->typekind == TKIND_DISPATCH ||
                                (attributes->typekind == TKIND_INTERFACE &&
                                 (attributes->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)));
        BSTR name = nullptr;
        info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        const std::u16string typeName = Text(name);
        // A skipped type counts as success. The result is kept in a variable so that the
        // attributes and the type info are released before a failed visit ends the loop.
        const bool ok = !dispatched || visit(attributes->guid, typeName);
        info->ReleaseTypeAttr(attributes);
        info->Release();
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Writes the library's keys first and its interfaces after them. The first failed write stops
// everything that follows, and keys already written stay.
HRESULT RegisterTypeLibrary(ITypeLib& library, LPCOLESTR path)
{
    if (path == nullptr)
        return E_INVALIDARG;
    TLIBATTR* attributes = nullptr;
    library.GetLibAttr(&attributes);
    const std::u16string libid = GuidToText(attributes->guid);
    const std::u16string version = Version(*attributes);
    const std::u16string key = u"TypeLib\\" + libid + u"\\" + version;
    const std::u16string file(path);
    // Either separator ends the folder: "C:\libs\a.tlb" gives "C:\libs". A bare file name gives an
    // empty folder.
    const std::size_t slash = file.find_last_of(u"\\/");
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : file.substr(0, slash);
    BSTR help = nullptr;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    library.GetDocumentation(-1, nullptr, &help, nullptr, nullptr);
    // The locale is a hexadecimal level below the version, so a neutral library's path lands in
    // "1.0\0\win32".
    bool ok = SetText(key, nullptr, Text(help)) &&
              SetText(key + u"\\" + Hex(attributes->lcid) + u"\\win32", nullptr, file) &&
              SetText(key + u"\\FLAGS", nullptr, u"0") && SetText(key + u"\\HELPDIR", nullptr, folder);
    // Released only after the locale has been used above. The interface visits below need just
    // libid and version, which are copies.
    library.ReleaseTLibAttr(attributes);
    ok = ok && ForEachDispatchInterface(library, [&](REFGUID iid, const std::u16string& name) {
             const std::u16string interfaceKey = u"Interface\\" + GuidToText(iid);
             return SetText(interfaceKey, nullptr, name) &&
                    SetText(interfaceKey + u"\\ProxyStubClsid32", nullptr, GuidToText(DispatchProxy)) &&
                    SetText(interfaceKey + u"\\TypeLib", nullptr, libid) &&
                    SetText(interfaceKey + u"\\TypeLib", u"Version", version);
         });
    // Each failure, also a type info that can't be read, is reported by this one code.
    return ok ? S_OK : E_ACCESSDENIED;
}

HRESULT UnregisterTypeLibrary(ITypeLib& library)
{
    TLIBATTR* attributes = nullptr;
    library.GetLibAttr(&attributes);
    const std::u16string libraryKey = u"TypeLib\\" + GuidToText(attributes->guid);
    // The version comes from the attributes, so the key is deleted before they are released.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, (libraryKey + u"\\" + Version(*attributes)).c_str());
    library.ReleaseTLibAttr(attributes);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, libraryKey.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
        WCHAR name[64];
        DWORD length = 64;
        // Asking for the first subkey is enough: success means that something is still registered
        // under this libid, and the shared key must stay. The name itself is not used.
        const bool otherVersions =
            RegEnumKeyExW(handle, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(handle);
        if (!otherVersions)
            RegDeleteKeyW(HKEY_CLASSES_ROOT, libraryKey.c_str());
    }
    // The visitor returns true whatever the deletion gave, so an interface whose key is missing
    // does not keep the later ones from being removed.
    ForEachDispatchInterface(library, [](REFGUID iid, const std::u16string&) {
        RegDeleteKeyW(HKEY_CLASSES_ROOT, (u"Interface\\" + GuidToText(iid)).c_str());
        return true;
    });
    return S_OK;
}
