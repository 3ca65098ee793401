/*
 * Opens the key on construction, keeps the outcome and closes the key on destruction.
 */
#include "windowframework/ProgramKey.h"

#include "platform/registry.h"

ProgramKey::ProgramKey(DWORD access, KeyOpening opening)
{
    status_ = opening == KeyOpening::MadeIfMissing
        ? RegCreateKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, nullptr, 0, access, nullptr, &key_, nullptr)
        : RegOpenKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, access, &key_);
    // The destructor and the bool test go by key_, so a failure must leave it null.
    if (status_ != ERROR_SUCCESS)
        key_ = nullptr;
}

ProgramKey::~ProgramKey()
{
    if (key_)
        RegCloseKey(key_);
}
