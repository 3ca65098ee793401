/*
 * Checks the serial port calls against a pseudo-terminal that plays the far end of COM5:. The
 * fixture maps the port name to the terminal and opens it before a test; the test then sends or
 * receives at the terminal and reads, writes or configures through the port handle. Time-outs are
 * measured on a steady clock with generous upper bounds. The last test does without the fixture
 * and maps names that cannot be opened.
 */
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/serial.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDevice.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

HANDLE OpenPort(const WCHAR* name = u"COM5:")
{
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name has to be mapped before it is opened. A failed open leaves INVALID_HANDLE_VALUE
        // in port, which TearDown checks for before closing.
        terminal.MapPort(u"COM5:");
        port = OpenPort();
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    }
    void TearDown() override
    {
        if (port != INVALID_HANDLE_VALUE) {
            CloseHandle(port);
        }
    }

    std::string Read(DWORD count, BOOL expected = TRUE)
    {
        std::string bytes(count, '\0');
        // A count ReadFile should overwrite. If it were left alone, the result would be 99 bytes
        // long and fail the comparison, where a 0 could pass for an idle line.
        DWORD read = 99;
        EXPECT_EQ(ReadFile(port, bytes.data(), count, &read, nullptr), expected);
        bytes.resize(read);
        return bytes;
    }

    // Sets the read time-outs and fixes the write time-out at 500 ms whatever the length. A read
    // may take multiplier * count + constant in total.
    void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant)
    {
        COMMTIMEOUTS timeouts{interval, multiplier, constant, 0, 500};
        ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    }

    TempDevice device;
    PseudoTerminal terminal;
    HANDLE port = INVALID_HANDLE_VALUE;
};

long MillisecondsSince(SteadyClock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

} // namespace

TEST_F(SerialPortTest, PassesBytesUnchangedBothWays)
{
    SetTimeouts(50, 0, 500);
    terminal.Send(std::string("?\r\n\x80\x03@E204\r\n", 11));
    EXPECT_EQ(Read(11), std::string("?\r\n\x80\x03@E204\r\n", 11));

    // Five bytes go out, without the terminating null. Any echo of what the port read earlier
    // would stand before them at the far end.
    const char command[] = "N00N\r";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port, command, 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(terminal.Receive(), "N00N\r") << "no echo of the far end's bytes, no line-end translation";
}

TEST_F(SerialPortTest, ReadsWithinTheTimeouts)
{
    // The total for one byte is 0 * 1 + 150 ms. The 50 ms interval does not end the wait early,
    // since it counts from the first byte and none comes. The bound of 140 leaves room for
    // rounding.
    SetTimeouts(50, 0, 150);
    auto start = SteadyClock::now();
    EXPECT_EQ(Read(1), "") << "an idle line is a time-out, not a failure";
    EXPECT_GE(MillisecondsSince(start), 140);
    EXPECT_LT(MillisecondsSince(start), 1000);

    // The interval time-out ends a read at the first pause once bytes came.
    SetTimeouts(50, 0, 5000);
    terminal.Send("12");
    start = SteadyClock::now();
    EXPECT_EQ(Read(10), "12");
    EXPECT_LT(MillisecondsSince(start), 1000);

    SetTimeouts(MAXDWORD, 0, 0);
    start = SteadyClock::now();
    EXPECT_EQ(Read(10), "");
    EXPECT_LT(MillisecondsSince(start), 100) << "returns at once with what has come";

    SetTimeouts(MAXDWORD, MAXDWORD, 5000);
    terminal.Send("x");
    start = SteadyClock::now();
    EXPECT_EQ(Read(10), "x");
    EXPECT_LT(MillisecondsSince(start), 1000) << "returns on the first byte";
}

// Nobody reads the far end, so a megabyte cannot all be taken and the write stops after 0 * size +
// 100 ms. As with reads, running out of time is a success with a short count, so callers have to
// look at written.
TEST_F(SerialPortTest, AWriteNobodyTakesEndsAtItsTimeout)
{
    const COMMTIMEOUTS timeouts{0, 0, 0, 0, 100};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    const std::string bytes(1 << 20, 'x');
    DWORD written = 0;
    auto start = SteadyClock::now();
    EXPECT_TRUE(WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_LT(written, bytes.size());
    EXPECT_GE(MillisecondsSince(start), 90);
    EXPECT_LT(MillisecondsSince(start), 1000);
}

TEST_F(SerialPortTest, KeepsTheLineSettingsAndTimeoutsExactly)
{
    DCB state{};
    ASSERT_TRUE(GetCommState(port, &state));
    EXPECT_EQ(state.DCBlength, sizeof(DCB));
    EXPECT_EQ(state.ByteSize, 8);
    EXPECT_EQ(state.Parity, NOPARITY);
    EXPECT_EQ(state.StopBits, ONESTOPBIT);
    EXPECT_FALSE(state.fOutxCtsFlow || state.fOutX || state.fInX || state.fRtsControl == RTS_CONTROL_HANDSHAKE);

    state.BaudRate = 9600;
    state.EvtChar = 10;
    state.fTXContinueOnXoff = 1;
    // A wrong length on purpose: the call accepts it, and the next GetCommState reports the real
    // size again instead of the 12.
    state.DCBlength = 12;
    ASSERT_TRUE(SetCommState(port, &state));
    DCB again{};
    ASSERT_TRUE(GetCommState(port, &again));
    EXPECT_EQ(again.BaudRate, 9600u);
    EXPECT_EQ(again.EvtChar, 10);
    EXPECT_EQ(again.fTXContinueOnXoff, 1u);
    EXPECT_EQ(again.DCBlength, sizeof(DCB));
    // Asking the terminal itself shows that the rate reached the device and was not merely
    // remembered for GetCommState.
    termios attributes{};
    ASSERT_EQ(tcgetattr(terminal.MasterFd(), &attributes), 0);
    EXPECT_EQ(cfgetospeed(&attributes), static_cast<speed_t>(B9600)) << "the device runs at the rate set";

    using Spoil = void (*)(DCB&);
    // Each entry spoils one field of a copy of the good settings, so a refusal can be put down to
    // that field. The settings read afterwards must be untouched.
    const Spoil spoils[] = {
        [](DCB& d) { d.BaudRate = 12345; },
        [](DCB& d) { d.ByteSize = 9; },
        [](DCB& d) { d.StopBits = ONE5STOPBITS; },
        [](DCB& d) { d.Parity = 7; },
    };
    for (Spoil spoil : spoils) {
        DCB bad = again;
        spoil(bad);
        SetLastError(0);
        EXPECT_FALSE(SetCommState(port, &bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    DCB unchanged{};
    ASSERT_TRUE(GetCommState(port, &unchanged));
    EXPECT_EQ(unchanged.BaudRate, 9600u);
    EXPECT_EQ(unchanged.ByteSize, 8);

    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommTimeouts(port, &timeouts));
    // Joined with OR, the five are 0 only if each one is.
    EXPECT_EQ(timeouts.ReadIntervalTimeout | timeouts.ReadTotalTimeoutMultiplier | timeouts.ReadTotalTimeoutConstant |
                  timeouts.WriteTotalTimeoutMultiplier | timeouts.WriteTotalTimeoutConstant,
              0u);
    // Five different values, so that two swapped fields would show.
    const COMMTIMEOUTS set{50, 7, 150, 3, 500};
    ASSERT_TRUE(SetCommTimeouts(port, &set));
    ASSERT_TRUE(GetCommTimeouts(port, &timeouts));
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 50u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 7u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 150u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 3u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 500u);
}

TEST_F(SerialPortTest, ModemStatusFollowsTheFarEnd)
{
    DWORD status = 0;
    ASSERT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_EQ(status, MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, SERIAL_PORTS_KEY, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const BYTE none[4] = {0, 0, 0, 0};
    ASSERT_EQ(RegSetValueExW(key, SERIAL_MODEM_STATUS_VALUE, 0, REG_DWORD, none, 4), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_EQ(status, 0u) << "the device's setting";
    // Deleting the key takes the zero setting away again. Otherwise the 0 expected after the
    // hang-up could come from the setting and prove nothing.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, SERIAL_PORTS_KEY), ERROR_SUCCESS);

    SetTimeouts(50, 0, 150);
    terminal.HangUp();
    ASSERT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_EQ(status, 0u);
    // A line that has hung up fails the read, unlike an idle one, which succeeds with no bytes.
    Read(1, FALSE);
}

TEST_F(SerialPortTest, PurgeDropsWhatWaits)
{
    SetTimeouts(50, 0, 150);
    terminal.Send("stale");
    std::this_thread::sleep_for(50ms); // the terminal hands bytes on asynchronously
    ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR));
    terminal.Send("fresh");
    EXPECT_EQ(Read(5), "fresh");
    EXPECT_FALSE(PurgeComm(port, 0x100));
}

TEST_F(SerialPortTest, IsOpenOnceAtATimeAndClosedByCloseHandle)
{
    EXPECT_EQ(OpenPort(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenPort(u"com5:"), INVALID_HANDLE_VALUE) << "names are found whatever their case";

    ASSERT_TRUE(CloseHandle(port));
    DCB state{};
    EXPECT_FALSE(GetCommState(port, &state));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Opens again now that the handle is closed, this time in lower case. Storing it in port lets
    // TearDown close it.
    port = OpenPort(u"com5:");
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
}

TEST(SerialPorts, ThatCannotBeOpenedSayWhy)
{
    TempDevice device;
    device.WriteFile("plain.txt", "text");
    MapSerialPort(u"COM3:", "/nonexistent/rfcomm9");
    MapSerialPort(u"COM4:", device.Host("plain.txt").string());
    struct Row {
        const WCHAR* name;
        DWORD creation;
        DWORD error;
    };
    // COM2: is not mapped, COM3: leads to a missing path and COM4: to a plain file, which is no
    // terminal. The last row shows that the creation mode is judged before the path: COM3: with
    // OPEN_ALWAYS gives ERROR_INVALID_PARAMETER, not ERROR_FILE_NOT_FOUND.
    for (const Row& row : {Row{u"COM2:", OPEN_EXISTING, ERROR_FILE_NOT_FOUND}, Row{u"COM3:", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
                           Row{u"COM4:", OPEN_EXISTING, ERROR_NOT_SUPPORTED}, Row{u"COM3:", OPEN_ALWAYS, ERROR_INVALID_PARAMETER}}) {
        SetLastError(0);
        EXPECT_EQ(CreateFileW(row.name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, row.creation, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), row.error);
    }

    // Files keep their own calls: a file handle is no port, and vice versa.
    HANDLE file = CreateFileW(u"\\plain.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DCB state{};
    EXPECT_FALSE(GetCommState(file, &state));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    char text[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, text, sizeof text, &read, nullptr));
    EXPECT_EQ(std::string(text, read), "text");
    CloseHandle(file);
}
