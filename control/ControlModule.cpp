// The library's entry points: class objects, unloading and registration.
#include "control/ControlModule.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "control/AreaObject.h"
#include "control/ControlTypeLibrary.h"
#include "control/IntegrationControl.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/strings.h"

// C linkage keeps the plain names a host looks up, and default visibility exports them even when
// the library is built with hidden symbols.
#define SERVER_EXPORT extern "C" __attribute__((visibility("default")))

ModuleLock& ControlModule()
{
    // Built on the first call, so the factories below get a finished lock while the library's
    // statics are still being set up.
    static ModuleLock lock;
    return lock;
}

HINSTANCE ControlInstance()
{
    // Registered once, on the first call; later calls return the same handle. The empty u"" in
    // front of the version macro makes the joined literal a UTF-16 one.
    static const HMODULE instance = RegisterModule(u"VelMarkLink.dll", u"" VELUMAR_FILE_VERSION, ModuleKind::Library);
    return instance;
}

namespace {

// One factory for each class, living as long as the library. DllGetClassObject hands them out
// through QueryInterface.
ClassFactoryFor<IntegrationControl> controlFactory{ControlModule()};
ClassFactoryFor<AreaObject> areaFactory{ControlModule()};

std::u16string ModulePath()
{
    Dl_info info{};
    // Looking up the address of a function in this library gives the library's own path, not that
    // of the host's executable. If the lookup finds nothing, info stays zeroed and the path is
    // empty.
    dladdr(reinterpret_cast<void*>(&ModulePath), &info);
    return Utf8ToUtf16(info.dli_fname ? info.dli_fname : "");
}

struct RegistryText {
    std::u16string key;
    const char16_t* name;  // null for the key's default value
    std::u16string text;
};

// One coclass: its ProgIDs and its class key.
struct ClassRegistration {
    std::u16string clsid;
    const char16_t* description;
    const char16_t* progId;
    // True adds the keys that mark the class as an insertable control.
    bool control;

    std::u16string ClassKey() const { return u"CLSID\\" + clsid; }
    // For example, PVornIntControl.PVornIC gives PVornIntControl.PVornIC.1.
    std::u16string VersionProgId() const { return std::u16string(progId) + u".1"; }
};

// The links run both ways: each ProgID leads to the CLSID, and the class key leads back to both
// ProgIDs. CurVer takes a host from the plain ProgID to the versioned one.
std::vector<RegistryText> Entries(const ClassRegistration& c, const std::u16string& module)
{
    const std::u16string version = c.VersionProgId();
    const std::u16string classKey = c.ClassKey();
    std::vector<RegistryText> entries{
        {version, nullptr, c.description},
        {version + u"\\CLSID", nullptr, c.clsid},
        {c.progId, nullptr, c.description},
        {std::u16string(c.progId) + u"\\CLSID", nullptr, c.clsid},
        {std::u16string(c.progId) + u"\\CurVer", nullptr, version},
        {classKey, nullptr, c.description},
        {classKey + u"\\ProgID", nullptr, version},
        {classKey + u"\\VersionIndependentProgID", nullptr, c.progId},
        {classKey + u"\\Programmable", nullptr, {}},
        {classKey + u"\\InprocServer32", nullptr, module},
        // Calls come only from the creating thread here, which has no
        // apartments to keep apart.
        {classKey + u"\\InprocServer32", u"ThreadingModel", u"Both"},
    };
    if (c.control) {
        entries.push_back({classKey + u"\\Control", nullptr, {}});
        entries.push_back({classKey + u"\\Insertable", nullptr, {}});
        entries.push_back({classKey + u"\\ToolboxBitmap32", nullptr, module + u", 101"});
        entries.push_back({classKey + u"\\MiscStatus", nullptr, u"0"});
        // The subkey 1 holds the status for the content aspect; the 0 above it answers for the
        // other aspects.
        entries.push_back(
            {classKey + u"\\MiscStatus\\1", nullptr, Utf8ToUtf16(std::to_string(IntegrationControl::MiscStatus))});
    }
    entries.push_back({classKey + u"\\TypeLib", nullptr, GuidToText(LIBID_PVORNINTCONTROLLib)});
    if (c.control)
        entries.push_back({classKey + u"\\Version", nullptr, u"1.0"});
    return entries;
}

// The object map, in its order.
std::vector<ClassRegistration> Classes()
{
    return {
        {GuidToText(CLSID_BrenkIC), u"PVornIC Class", u"PVornIntControl.PVornIC", true},
        {GuidToText(CLSID_VORN_AreaObject), u"VORN_AreaObject Class", u"PVornIntControl.VORN_AreaObject", false},
    };
}

bool Write(const RegistryText& entry)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // Some keys, such as Programmable, count by being there, so creating the key is enough and no
    // value is set.
    if (entry.name == nullptr && entry.text.empty()) {
        RegCloseKey(key);
        return true;
    }
    // The size is in bytes and includes the closing null: "1.0" is (3 + 1) * 2 = 8 bytes.
    const LONG result = RegSetValueExW(key, entry.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.text.c_str()),
                                       static_cast<DWORD>((entry.text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Everything the class's script wrote; the CLSID key above its class key
// is shared with every other server and stays.
void Remove(const ClassRegistration& c)
{
    // The results are dropped, so a key that is already absent does not keep the others from being
    // removed.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, c.ClassKey().c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, c.VersionProgId().c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, c.progId);
}

} // namespace

SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // The result was set to null above, so an unknown class leaves the caller with null beside the
    // error.
    if (clsid == CLSID_BrenkIC)
        return controlFactory.QueryInterface(iid, object);
    if (clsid == CLSID_VORN_AreaObject)
        return areaFactory.QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

SERVER_EXPORT HRESULT DllCanUnloadNow()
{
    // S_FALSE is a success code too, so a caller has to compare with S_OK and not use SUCCEEDED.
    return ControlModule().CanUnload() ? S_OK : S_FALSE;
}

SERVER_EXPORT HRESULT DllRegisterServer()
{
    const std::u16string module = ModulePath();
    // The type library goes first, and a failure there ends the call before a class key is
    // touched.
    if (FAILED(RegisterTypeLibrary(ControlTypeLibrary(), module.c_str())))
        return SELFREG_E_TYPELIB;
    for (const ClassRegistration& c : Classes()) {
        // A class key is rewritten whole, leaving nothing of an older one;
        // the ProgID keys are written over.
        RegDeleteKeyW(HKEY_CLASSES_ROOT, c.ClassKey().c_str());
        for (const RegistryText& entry : Entries(c, module)) {
            if (!Write(entry))
                return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

SERVER_EXPORT HRESULT DllUnregisterServer()
{
    // S_OK is returned whatever was found, so unregistering twice does no harm.
    UnregisterTypeLibrary(ControlTypeLibrary());
    for (const ClassRegistration& c : Classes())
        Remove(c);
    return S_OK;
}
