// In-process activation: registrations under HKEY_CLASSES_ROOT name shared
// libraries, which are loaded once per process and unloaded on request.
#include "platform/com.h"
#include "Classes.h"
#include "platform/device.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/strings.h"

#include <dlfcn.h>

#include <cstring>

#include <map>
#include <mutex>

namespace {

using com::ClassesText;

// Turns class ids and ProgIDs into live objects by reading registry text, mapping the server path
// to a host path, loading that library and calling its exported entry points. CoCreateInstance
// goes through CoGetClassObject, which needs a prior CoInitializeEx on the same thread because
// this counter is per thread. The loaded libraries, by contrast, are shared by the whole process
// behind one mutex, and stay loaded until CoFreeUnusedLibraries finds them willing to go.
thread_local int initializations = 0;

class LoadedLibraries {
public:
    // The handle of the library at hostPath, loading it on first use.
    void* Load(const std::string& hostPath)
    {
        std::lock_guard lock(mutex_);
        auto found = handles_.find(hostPath);
        if (found != handles_.end()) {
            return found->second;
        }
        // RTLD_NOW makes unresolved symbols fail here rather than at a later call. RTLD_LOCAL
        // keeps the entry points, which have the same names in each server, from entering the
        // global scope. A failed load is not stored, so the next request tries again.
        void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            handles_.emplace(hostPath, handle);
        }
        return handle;
    }

    // Asks each library through its own DllCanUnloadNow. One that lacks the export or answers
    // anything but S_OK stays loaded. The mutex is held during that call and is not recursive, so
    // the export must not start an activation itself.
    void FreeUnused()
    {
        std::lock_guard lock(mutex_);
        for (auto it = handles_.begin(); it != handles_.end();) {
            auto canUnload = reinterpret_cast<DllFunction>(dlsym(it->second, "DllCanUnloadNow"));
            if (canUnload && canUnload() == S_OK) {
                dlclose(it->second);
                it = handles_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, void*> handles_;
};

LoadedLibraries& Libraries()
{
    static LoadedLibraries libraries;
    return libraries;
}

// A leading slash marks a path that is already a host path; anything else is translated as a
// device path.
std::string HostLibraryPath(std::u16string_view path)
{
    if (!path.empty() && path.front() == u'/') {
        return Utf16ToUtf8(path);
    }
    return DevicePathToHost(path).string();
}

void* LoadServer(LPCWSTR path)
{
    if (path == nullptr || *path == u'\0') {
        return nullptr;
    }
    return Libraries().Load(HostLibraryPath(path));
}

HRESULT CallRegistration(LPCWSTR path, const char* entry)
{
    void* library = LoadServer(path);
    if (library == nullptr) {
        return CO_E_DLLNOTFOUND;
    }
    // A missing library and a missing entry point give different errors; otherwise the entry's own
    // result is returned.
    auto function = reinterpret_cast<DllFunction>(dlsym(library, entry));
    return function ? function() : CO_E_ERRORINDLL;
}

}  // namespace

std::u16string com::ClassesText(const std::u16string& keyPath, LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    std::u16string text;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only fetches type and byte size, so the buffer can be sized for the second.
    // Types other than REG_SZ yield empty text.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<BYTE> data(size);
        if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            text.assign(size / sizeof(char16_t), u'\0');
            std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
            // The byte count may include the terminator: "abc" stored in 8 bytes gives 4 units,
            // cut here to 3. Text stored without a terminator keeps its full length, since c_str()
            // supplies one.
            text.resize(std::char_traits<char16_t>::length(text.c_str()));
        }
    }
    RegCloseKey(key);
    return text;
}

// Only the first call on a thread returns S_OK; nested ones return S_FALSE but still count, so two
// calls need two CoUninitialize calls.
HRESULT CoInitializeEx(void*, DWORD)
{
    return initializations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (initializations > 0) {
        --initializations;
    }
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (initializations == 0) {
        return CO_E_NOTINITIALIZED;
    }
    // Other context bits may be set too, but without the in-process bit there is no server kind to
    // try.
    if ((context & CLSCTX_INPROC_SERVER) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    std::u16string server = ClassesText(u"CLSID\\" + GuidToText(clsid) + u"\\InprocServer32", nullptr);
    if (server.empty()) {
        return REGDB_E_CLASSNOTREG;
    }
    void* library = LoadServer(server.c_str());
    if (library == nullptr) {
        return CO_E_DLLNOTFOUND;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        return CO_E_ERRORINDLL;
    }
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) {
        return hr;
    }
    hr = factory->CreateInstance(outer, iid, object);
    // The factory is needed for one object only, so its reference is dropped whether or not
    // creation succeeded.
    factory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (progId == nullptr || clsid == nullptr) {
        return E_INVALIDARG;
    }
    *clsid = IID_NULL;
    std::u16string name = progId;
    std::u16string text = ClassesText(name + u"\\CLSID", nullptr);
    if (text.empty()) {
        // A ProgID without its own CLSID may name its current version in CurVer; that name is
        // followed one step, not further.
        std::u16string current = ClassesText(name + u"\\CurVer", nullptr);
        if (!current.empty()) {
            text = ClassesText(current + u"\\CLSID", nullptr);
        }
    }
    if (text.empty() || name.empty()) {
        return CO_E_CLASSSTRING;
    }
    return CLSIDFromString(text.c_str(), clsid);
}

void CoFreeUnusedLibraries()
{
    Libraries().FreeUnused();
}

HRESULT RegisterServerLibrary(LPCWSTR path)
{
    return CallRegistration(path, "DllRegisterServer");
}

HRESULT UnregisterServerLibrary(LPCWSTR path)
{
    return CallRegistration(path, "DllUnregisterServer");
}

// Finds the library that contains the given address, so a server can pass one of its own functions
// to learn its path. Empty when the address belongs to no loaded library.
std::u16string ServerLibraryPath(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return Utf8ToUtf16(info.dli_fname);
}
