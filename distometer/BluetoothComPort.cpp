/*
 * Reads a port number from the Bluetooth stack's registry settings, answering 0 when the key or a
 * well-formed value is missing.
 */
#include "distometer/BluetoothComPort.h"

#include "platform/errors.h"
#include "platform/registry.h"

std::uint32_t GetBluetoothComPort()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return 0;
    DWORD type = REG_NONE;
    BYTE data[4] = {};
    DWORD size = sizeof data;
    const LONG result = RegQueryValueExW(key, u"ComPortNumber", nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data)
        return 0;
    // The bytes are joined lowest first, whatever the processor's own order: 8, 0, 0, 0 gives 8.
    return static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8)
        | (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
}
