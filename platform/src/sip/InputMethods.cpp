/*
 * Lists input methods by walking the subkeys of CLSID in the classes root and keeping those marked
 * as input methods. Each call reads the registry afresh.
 */
#include "InputMethods.h"

#include "platform/errors.h"
#include "platform/registry.h"
#include "../com/Classes.h"

namespace sip {

std::vector<InstalledMethod> InstalledMethods()
{
    std::vector<InstalledMethod> methods;
    HKEY classes = nullptr;
    // A missing CLSID key gives an empty list, the same result as having no methods.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS)
        return methods;
    for (DWORD index = 0;; ++index) {
        WCHAR name[GuidTextLength]{};
        DWORD length = GuidTextLength;
        const LONG found = RegEnumKeyExW(classes, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (found == ERROR_NO_MORE_ITEMS)
            break;
        CLSID clsid{};
        // A longer name is no class id.
        if (found != ERROR_SUCCESS || FAILED(CLSIDFromString(name, &clsid)))
            continue;
        const std::u16string key = u"CLSID\\" + std::u16string(name);
        // The marker is compared as text, so a class without the key or with another value is
        // skipped.
        if (com::ClassesText(key + u"\\IsSIPInputMethod", nullptr) != u"1")
            continue;
        std::u16string text = com::ClassesText(key, nullptr);
        methods.push_back(InstalledMethod{clsid, text.empty() ? std::u16string(name) : std::move(text)});
    }
    RegCloseKey(classes);
    return methods;
}

} // namespace sip
