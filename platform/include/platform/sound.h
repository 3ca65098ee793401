// Sounds: WAV files from the device namespace, played through the desktop's
// audio while the display is active and silently otherwise.
#pragma once

#include "platform/types.h"

constexpr DWORD SND_SYNC = 0x00000000;
constexpr DWORD SND_ASYNC = 0x00000001;
constexpr DWORD SND_NODEFAULT = 0x00000002;
constexpr DWORD SND_FILENAME = 0x00020000;

// A device path, or a bare file name looked up in "\Windows". A null sound
// stops what is playing. A new sound cuts the one playing short. FALSE when
// the file is missing or no WAV file; silent success when there is no audio.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
