// The sound player: WAV files through the desktop's audio while the display
// is active; otherwise a sound is only checked and stays silent.
#include <array>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "Sound.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/sound.h"

namespace {

struct Clip {
    SDL_AudioSpec format{};
    std::vector<Uint8> samples;
};

// The mutex covers all the other fields. Load, Play and CloseDevice don't lock it themselves:
// their callers must hold it, and locking again inside them would deadlock.
struct Player {
    std::mutex mutex;
    std::map<std::filesystem::path, Clip> clips; // decoded once
    // Zero means that no device is open; Play opens one when it is first needed.
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceSpec{};
};

Player& ThePlayer()
{
    static Player player;
    return player;
}

SoundHook& Hook()
{
    static SoundHook hook;
    return hook;
}

// A bare name is one of the system's sounds.
std::filesystem::path HostPathOf(std::u16string_view sound)
{
    // A leading backslash marks a full device path; "Default.wav" becomes \Windows\Default.wav.
    if (!sound.empty() && sound.front() == u'\\')
        return DevicePathToHost(sound);
    return DevicePathToHost(u"\\Windows\\" + std::u16string(sound));
}

// Checks only the first 12 bytes: "RIFF", a four-byte size that is ignored, then "WAVE". A missing
// or shorter file fails the read.
bool LooksLikeWave(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<char, 12> header{};
    if (!file.read(header.data(), header.size()))
        return false;
    return std::string_view(header.data(), 4) == "RIFF" && std::string_view(header.data() + 8, 4) == "WAVE";
}

// The pointer stays valid until CloseSound clears the map, as std::map doesn't move its elements
// on insertion. A failed decode isn't stored, so the next call tries again; a stored clip isn't
// reread when its file changes.
const Clip* Load(Player& player, const std::filesystem::path& path)
{
    if (auto it = player.clips.find(path); it != player.clips.end())
        return &it->second;
    Clip clip;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &clip.format, &samples, &length))
        return nullptr;
    // The samples are copied because SDL owns its buffer and SDL_FreeWAV must release it.
    clip.samples.assign(samples, samples + length);
    SDL_FreeWAV(samples);
    return &player.clips.emplace(path, std::move(clip)).first->second;
}

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b)
{
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

void CloseDevice(Player& player)
{
    if (player.device)
        SDL_CloseAudioDevice(player.device);
    player.device = 0;
}

bool Play(Player& player, const Clip& clip, bool wait)
{
    // An open device is kept for clips of the same rate, sample format and channel count; another
    // format needs a reopen, since queued bytes are read in the device's format.
    if (player.device && !SameFormat(player.deviceSpec, clip.format))
        CloseDevice(player);
    if (!player.device) {
        SDL_AudioSpec wanted = clip.format;
        // SDL_QueueAudio works only on a device opened without a callback.
        wanted.callback = nullptr;
        wanted.samples = 1024; // short buffers: a tap's sound follows the tap
        player.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &player.deviceSpec, 0);
        if (!player.device)
            return true; // no audio: silent
    }
    // A new sound replaces what is still queued instead of following it.
    SDL_ClearQueuedAudio(player.device);
    SDL_QueueAudio(player.device, clip.samples.data(), static_cast<Uint32>(clip.samples.size()));
    // SDL opens devices paused; without this the queue would never drain and a waiting call would
    // not return.
    SDL_PauseAudioDevice(player.device, 0);
    while (wait && SDL_GetQueuedAudioSize(player.device) > 0)
        SDL_Delay(10);
    return true;
}

} // namespace

namespace display {

void CloseSound()
{
    Player& player = ThePlayer();
    std::lock_guard lock(player.mutex);
    CloseDevice(player);
    player.clips.clear();
}

} // namespace display

SoundHook SetSoundHook(SoundHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

// Calls the hook first, outside the lock, even for sounds that then fail or stay silent. The file
// check comes before the display check, so a missing sound gives FALSE with or without a display.
// A null sound stops the current one.
BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags)
{
    if (const SoundHook& hook = Hook())
        hook(sound ? std::u16string_view(sound) : std::u16string_view(), flags);
    Player& player = ThePlayer();
    std::lock_guard lock(player.mutex);
    if (!sound) {
        if (DisplayActive() && player.device)
            SDL_ClearQueuedAudio(player.device);
        return TRUE;
    }
    const std::filesystem::path path = HostPathOf(sound);
    if (!LooksLikeWave(path))
        return FALSE;
    if (!DisplayActive() || !SDL_WasInit(SDL_INIT_AUDIO))
        return TRUE;
    const Clip* clip = Load(player, path);
    return clip && Play(player, *clip, !(flags & SND_ASYNC)) ? TRUE : FALSE;
}
