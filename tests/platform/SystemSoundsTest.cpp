// The system sounds a fresh device is given.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/sound.h"
#include "tests/support/TempDevice.h"

namespace {

// Reads the bytes unchanged in binary mode; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(SystemSounds, AFreshDeviceGetsADefaultSoundThatDecodesAndAUsersOwnIsKept)
{
    TempDevice device;
    ASSERT_TRUE(InstallSystemSounds());
    const std::filesystem::path sound = DevicePathToHost(u"\\Windows\\Default.wav");
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // SDL reads the host file, hence the translated path. It allocates the samples, which
    // SDL_FreeWAV must release.
    ASSERT_NE(SDL_LoadWAV(sound.c_str(), &format, &samples, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(format.channels, 1);
    EXPECT_GT(length, 0u);
    SDL_FreeWAV(samples);
    EXPECT_TRUE(PlaySoundW(u"Default.wav", nullptr, SND_FILENAME | SND_ASYNC));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // second installation, which must succeed without overwriting it.
    std::ofstream(sound, std::ios::binary | std::ios::trunc) << "the user's own";
    ASSERT_TRUE(InstallSystemSounds());
    EXPECT_EQ(Contents(sound), "the user's own");
}

} // namespace
