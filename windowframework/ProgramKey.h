// The program's registry key, HKEY_CURRENT_USER "Software\Velumar", where
// the program and the keypad library keep their settings.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"

inline constexpr const char16_t* ProgramRegistryKey = u"Software\\Velumar";

enum class KeyOpening { Existing, MadeIfMissing };

// The program's key, open for as long as this lives.
class ProgramKey {
public:
    explicit ProgramKey(DWORD access, KeyOpening opening = KeyOpening::Existing);
    ~ProgramKey();
    ProgramKey(const ProgramKey&) = delete;
    ProgramKey& operator=(const ProgramKey&) = delete;

    // Null when the key could not be opened.
    HKEY Get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }
    // ERROR_SUCCESS, or why the key could not be opened.
    LONG Status() const { return status_; }

private:
    HKEY key_ = nullptr;
    LONG status_ = ERROR_SUCCESS;
};
