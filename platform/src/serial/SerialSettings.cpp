// Where the device's serial ports lead, read from its registry.
#include <cstddef>

#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/src/serial/SerialPorts.h"
#include "platform/strings.h"

namespace platform {
namespace {

// Host paths longer than this are not device paths anyone maps.
constexpr std::size_t HostPathUnits = 1024;

// Holds the ports' registry key open for the length of one lookup. A failed open leaves the key
// null, so callers test Get() before they query. Copying is deleted because two holders would
// close the same key twice.
class SettingsKey {
public:
    SettingsKey()
    {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SERIAL_PORTS_KEY, 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~SettingsKey()
    {
        if (key_) {
            RegCloseKey(key_);
        }
    }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

} // namespace

std::optional<std::string> SerialDevicePath(int portNumber)
{
    SettingsKey key;
    if (!key.Get()) {
        return std::nullopt;
    }
    // The port number becomes a single digit, so 3 gives "COM3:". The name is right just for 0 to
    // 9; 10 would give the character after '9'.
    const char16_t name[] = {u'C', u'O', u'M', static_cast<char16_t>(u'0' + portNumber), u':', 0};
    char16_t path[HostPathUnits] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof path - sizeof(char16_t); // keeps a terminator whatever is stored
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS ||
        type != REG_SZ || path[0] == 0) {
        return std::nullopt;
    }
    return Utf16ToUtf8(path);
}

// Falls back to all three lines up when the key is absent or the value is not a four-byte
// REG_DWORD.
DWORD SerialDefaultModemStatus()
{
    constexpr DWORD lineUp = MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON;
    SettingsKey key;
    if (!key.Get()) {
        return lineUp;
    }
    BYTE data[4] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    if (RegQueryValueExW(key.Get(), SERIAL_MODEM_STATUS_VALUE, nullptr, &type, data, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data) {
        return lineUp;
    }
    // The lowest byte comes first, whatever the host's byte order: 30 00 00 00 in hex gives 0x30.
    return static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) | (static_cast<DWORD>(data[2]) << 16) |
           (static_cast<DWORD>(data[3]) << 24);
}

} // namespace platform
