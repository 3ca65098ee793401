// Sounds: WAV files from the device namespace, played through the desktop's
// audio while the display is active and silently otherwise.
#pragma once

#include <functional>
#include <string_view>

#include "platform/types.h"

constexpr DWORD SND_SYNC = 0x00000000;
constexpr DWORD SND_ASYNC = 0x00000001;
constexpr DWORD SND_NODEFAULT = 0x00000002;
constexpr DWORD SND_FILENAME = 0x00020000;

// A device path, or a bare file name looked up in "\Windows". A null sound
// stops what is playing. A new sound cuts the one playing short. FALSE when
// the file is missing or no WAV file; silent success when there is no audio.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);

// Test hook: told of every sound asked for (null for a stop), before it is
// played. Returns the hook replaced; an empty one removes it.
using SoundHook = std::function<void(std::u16string_view sound, DWORD flags)>;
SoundHook SetSoundHook(SoundHook hook);

// Puts the device's own system sounds ("\Windows\Default.wav") into its
// folder where they are missing, as a handheld's ROM carries them; a sound
// already there is kept. False when one could not be written.
bool InstallSystemSounds();
