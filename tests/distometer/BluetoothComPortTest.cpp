/*
 * Checks that GetBluetoothComPort returns the DWORD the Bluetooth stack keeps in its registry key,
 * and zero when the key or the value is absent or the value has another type. Each test sets up
 * the registry state itself under its own TempDevice.
 */
#include "distometer/BluetoothComPort.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/support/TempDevice.h"

namespace {

constexpr const char16_t* StackKey = u"SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001";

// The caller closes the key; it stays null if creation fails, so callers assert on it first.
HKEY CreateStackKey()
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, StackKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

} // namespace

TEST(GetBluetoothComPort, ReadsThePortTheStackAssigned)
{
    TempDevice device;
    HKEY key = CreateStackKey();
    ASSERT_NE(key, nullptr);
    const BYTE port[4] = {5, 0, 0, 0};
    ASSERT_EQ(RegSetValueExW(key, u"ComPortNumber", 0, REG_DWORD, port, 4), 0);
    EXPECT_EQ(GetBluetoothComPort(), 5u);

    // Little-endian bytes: 0x34, 0x12 make 0x1234, which shows that more than the first byte
    // counts.
    const BYTE large[4] = {0x34, 0x12, 0, 0};
    ASSERT_EQ(RegSetValueExW(key, u"ComPortNumber", 0, REG_DWORD, large, 4), 0);
    EXPECT_EQ(GetBluetoothComPort(), 0x1234u);
    RegCloseKey(key);
}

TEST(GetBluetoothComPort, IsZeroWithoutTheStacksEntry)
{
    TempDevice device;
    EXPECT_EQ(GetBluetoothComPort(), 0u) << "no key";

    HKEY key = CreateStackKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(GetBluetoothComPort(), 0u) << "no value";

    // With its terminator this string takes 4 bytes, as many as a DWORD, so the size cannot give
    // it away and the type has to be checked.
    const char16_t text[] = u"5";
    ASSERT_EQ(RegSetValueExW(key, u"ComPortNumber", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), 0);
    EXPECT_EQ(GetBluetoothComPort(), 0u) << "not a number";
    RegCloseKey(key);
}
