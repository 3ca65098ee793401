// The system sounds a handheld carries in ROM, made here as short tones: the
// device folder starts empty, and the programs play them by bare name.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>

#include "platform/device.h"
#include "platform/sound.h"

namespace {

constexpr std::uint32_t SampleRate = 22050;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit mono PCM: a sine tone that fades out, so that it ends without a click.
std::string Tone(double frequency, double seconds)
{
    const auto count = static_cast<std::uint32_t>(SampleRate * seconds);
    const std::uint32_t dataBytes = count * 2;
    std::string wave = "RIFF";
    PutLittleEndian(wave, 36 + dataBytes, 4);
    wave += "WAVEfmt ";
    PutLittleEndian(wave, 16, 4);
    PutLittleEndian(wave, 1, 2); // PCM
    PutLittleEndian(wave, 1, 2); // mono
    PutLittleEndian(wave, SampleRate, 4);
    PutLittleEndian(wave, SampleRate * 2, 4);
    PutLittleEndian(wave, 2, 2);
    PutLittleEndian(wave, 16, 2);
    wave += "data";
    PutLittleEndian(wave, dataBytes, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / count;
        const double value = 0.4 * fade * std::sin(2 * std::numbers::pi * frequency * i / SampleRate);
        PutLittleEndian(wave, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
    }
    return wave;
}

bool InstallSound(std::u16string_view name, const std::string& wave)
{
    const std::filesystem::path place = DevicePathToHost(u"\\Windows\\" + std::u16string(name));
    std::error_code error;
    if (place.empty())
        return false;
    if (std::filesystem::exists(place, error))
        return true;
    std::filesystem::create_directories(place.parent_path(), error);
    std::filesystem::path partial = place;
    partial += ".new";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file.write(wave.data(), static_cast<std::streamsize>(wave.size())))
            return false;
    }
    std::filesystem::rename(partial, place, error);
    return !error;
}

} // namespace

bool InstallSystemSounds()
{
    return InstallSound(u"Default.wav", Tone(880, 0.12));
}
