// The keypad library's entry points: its one class and its registration as
// an input method.
#include <string>

#include "keypad/Panel.h"
#include "keypadcore/KeypadTypeLibrary.h"
#include "platform/com.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/registry.h"

#define KEYPAD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ModuleLock thisModule;

HINSTANCE KeypadInstance()
{
    // The function-local static registers the module once, on first use, and later calls return
    // the same handle.
    static const HMODULE instance = RegisterModule(u"Velmarkkeys.dll", u"" VELUMAR_FILE_VERSION, ModuleKind::Library);
    return instance;
}

// A panel that holds this module while it lives.
class ModulePanel final : public CPanel {
public:
    ModulePanel() : CPanel(&thisModule, KeypadInstance()) {}
};

// Declared after thisModule because it is constructed with it, and globals of one source file are
// initialised in order.
ClassFactoryFor<ModulePanel> factory(thisModule);

// As the registration script writes it; keys are found whatever their case.
constexpr const char16_t* ClassKey = u"CLSID\\{7D2F3A31-65CA-446e-8462-76D89069F1CD}";

// Writes the default value of a key below HKEY_CLASSES_ROOT, creating the key if it is missing, so
// registering again overwrites the old text.
bool SetText(const std::u16string& keyPath, const std::u16string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size counts bytes and includes the terminator: "1" is two units, hence 4 bytes.
    const LONG result = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

} // namespace

KEYPAD_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The out pointer is already null here, so a caller asking for another class gets no stale
    // pointer back.
    if (clsid != CLSID_Panel)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

KEYPAD_EXPORT HRESULT DllCanUnloadNow() { return thisModule.CanUnload() ? S_OK : S_FALSE; }

KEYPAD_EXPORT HRESULT DllRegisterServer()
{
    const std::u16string key = ClassKey;
    // The address of a function inside this library identifies the file whose path is registered.
    const std::u16string path = ServerLibraryPath(reinterpret_cast<const void*>(&DllRegisterServer));
    // The type library goes first, so its failure leaves the class keys untouched.
    if (FAILED(RegisterTypeLibrary(KeypadTypeLibrary(), path.c_str())))
        return SELFREG_E_TYPELIB;
    // The chain stops at the first failed write, and values written before it remain.
    const bool written = SetText(key, u"Velumar KeyPad") && SetText(key + u"\\InprocServer32", path) &&
                         SetText(key + u"\\IsSIPInputMethod", u"1") && SetText(key + u"\\DefaultIcon", path + u",0");
    return written ? S_OK : SELFREG_E_CLASS;
}

KEYPAD_EXPORT HRESULT DllUnregisterServer()
{
    // Neither result is checked, so unregistering a library that was not registered also succeeds.
    UnregisterTypeLibrary(KeypadTypeLibrary());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, ClassKey);
    return S_OK;
}
