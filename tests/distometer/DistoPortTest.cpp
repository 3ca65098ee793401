/*
 * Exercises DistoPort on a pseudo-terminal that stands in for the meter: line settings, opening
 * and closing, sending commands, and cutting the incoming bytes into classified reply lines. A
 * test opens the port, lets the meter send bytes, and reads them back line by line into the shared
 * reply object, which each read fills anew. The time-outs are real, so several checks measure
 * elapsed time. Failures show as a count of zero or a false result, often with the last error set.
 */
#include "distometer/DistoPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "distometer/DistoDataWord.h"
#include "distometer/DistoErrorText.h"
#include "distometer/DistoResponse.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/serial.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDevice.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A steady clock keeps the measured spans right even if the system time is changed.
long MillisecondsSince(SteadyClock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

// A meter on a pseudo-terminal behind "COM5:".
class DistoPortTest : public ::testing::Test {
protected:
    void SetUp() override { meter.MapPort(u"COM5:"); }

    void OpenPort() { ASSERT_TRUE(port.Open(u"COM5:")) << GetLastError(); }

    TempDevice device;
    PseudoTerminal meter;
    DistoPort port;
    DistoReplyLine reply;
};

// Stores the modem lines the port will report; the tests set it before an open, which looks at
// them.
void SetModemStatus(DWORD status)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, SERIAL_PORTS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, SERIAL_MODEM_STATUS_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&status), 4);
    RegCloseKey(key);
}

} // namespace

TEST_F(DistoPortTest, OpensTheMetersLine)
{
    OpenPort();
    ASSERT_NE(port.Handle(), nullptr);
    DCB state{};
    ASSERT_TRUE(GetCommState(port.Handle(), &state));
    EXPECT_EQ(state.BaudRate, 9600u);
    EXPECT_EQ(state.ByteSize, 8);
    EXPECT_EQ(state.Parity, NOPARITY);
    EXPECT_EQ(state.StopBits, ONESTOPBIT);
    // Character 10 is the line feed, which ends a reply line.
    EXPECT_EQ(state.EvtChar, 10);
    EXPECT_EQ(state.fTXContinueOnXoff, 1u);
    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommTimeouts(port.Handle(), &timeouts));
    // A read ends after a gap of 50 ms between bytes, or after 150 ms when nothing comes; the
    // limits on elapsed time further down rest on these numbers.
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 50u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 150u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 500u);

    // Cleared first, so that the error checked below can only come from this open.
    SetLastError(0);
    EXPECT_FALSE(port.Open(u"COM5:"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(port.Handle(), nullptr) << "still open";

    EXPECT_TRUE(port.Close());
    EXPECT_EQ(port.Handle(), nullptr);
    // Both ways of closing report false on a closed port, but Close also sets an error.
    EXPECT_FALSE(port.CloseIfOpen());
    SetLastError(0);
    EXPECT_FALSE(port.Close());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(DistoPortTest, APortThatCannotServeStaysClosed)
{
    EXPECT_FALSE(port.Open(u"COM6:")) << "no such port";
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(port.Handle(), nullptr);
    MapSerialPort(u"COM6:", "/nonexistent/rfcomm0");
    EXPECT_FALSE(port.Open(u"COM6:"));
    EXPECT_EQ(port.Handle(), nullptr);

    SetModemStatus(0);
    EXPECT_FALSE(port.Open(u"COM5:")) << "no modem line up";
    EXPECT_EQ(port.Handle(), nullptr);
    SetModemStatus(MS_DSR_ON);
    // Share mode 0 asks for the port exclusively, so this would fail if the refused open still
    // held it.
    HANDLE again = CreateFileW(u"COM5:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << "the refused open let the port go";
    // Has to be closed again before the fixture's port can take it.
    CloseHandle(again);
    OpenPort();
}

TEST_F(DistoPortTest, SendsACommandAndReadsItsReply)
{
    OpenPort();
    // The reply is already waiting when the command goes out, so no second thread is needed, and
    // SendCommand must not throw away input it finds.
    meter.Send("13..00+00730001 \r\n");
    // The count covers the bytes written: four characters and the carriage return.
    EXPECT_EQ(port.SendCommand(u"N00N", reply), 5u);
    EXPECT_EQ(meter.Receive(), "N00N\r");
    EXPECT_EQ(reply.replyClass, DISTO_REPLY_DATA);
    Ventrix::Disto::DistoResponse response(reply.replyClass, reply.Text(), reply.Capacity());
    std::int32_t type = 0;
    std::int32_t second = 0;
    // The data 00730001 splits into 73 and 1.
    FindDataWord(response.GetDataWords(), DISTO_WORD_DEVICE_TYPE).GetPair(type, second);
    EXPECT_EQ(type, 73);

    EXPECT_EQ(port.SendCommand(DistoCommandText(0).c_str(), reply), 5u);
    EXPECT_EQ(meter.Receive(), "sm 0\r");
    EXPECT_EQ(reply.Length(), 0u) << "no answer within the time-outs";
    EXPECT_EQ(port.SendCommand(nullptr, reply), 0u);
}

TEST_F(DistoPortTest, ReadsAndClassifiesReplyLines)
{
    OpenPort();
    // All the lines are queued up front, and each ReadReply has to take exactly one, leaving the
    // rest for the next.
    meter.Send("?\r\n@E204\r\n!hello\r\n31..00+00012345 51..00+0000+001 \r\n");
    meter.Send(std::string(1, '\0') + "\r\n" + std::string(40, '9') + "\r\n\x80\xff\r\n");

    // The line feed is dropped and the carriage return kept, so "?" counts as 2 characters.
    ASSERT_EQ(port.ReadReply(reply), 2u);
    EXPECT_EQ(reply.replyClass, DISTO_REPLY_QUERY);
    EXPECT_EQ(std::u16string(reply.Text()), u"?\r");

    ASSERT_EQ(port.ReadReply(reply), 6u);
    std::int32_t number = 0;
    const char16_t* text = nullptr;
    EXPECT_TRUE(DistoErrorText(reply, number, text));
    EXPECT_EQ(number, 204);
    EXPECT_EQ(std::u16string(text), u"Dimension error");

    port.ReadReply(reply);
    EXPECT_EQ(reply.replyClass, DISTO_REPLY_NOTICE);
    EXPECT_EQ(std::u16string(reply.Text()), u"!hello\r");

    port.ReadReply(reply);
    Ventrix::Disto::DistoResponse distance(reply.replyClass, reply.Text(), reply.Capacity());
    auto words = distance.GetDataWords();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_FLOAT_EQ(FindDataWord(words, DISTO_WORD_DISTANCE_31).GetMeasurement(), 12.345f);

    EXPECT_EQ(port.ReadReply(reply), 2u);
    // The count is 2, a zero character and the carriage return, yet the line is classed as empty
    // since its text begins with the zero.
    EXPECT_EQ(reply.replyClass, DISTO_REPLY_EMPTY);

    // Forty digits and the carriage return make 41, and the buffer has a capacity of 64 for them.
    EXPECT_EQ(port.ReadReply(reply), 41u);
    EXPECT_EQ(reply.Capacity(), 64u);
    EXPECT_EQ(std::u16string(reply.Text()), std::u16string(40, u'9') + u"\r");

    EXPECT_EQ(port.ReadReply(reply), 3u);
    // As a signed byte 0x80 is -128, which widens to 0xFF80; 0xFF is -1 and becomes 0xFFFF.
    EXPECT_EQ(reply.Text()[0], u'\xFF80') << "bytes above 127 widen with their sign";
    EXPECT_EQ(reply.Text()[1], u'\xFFFF');

    auto start = SteadyClock::now();
    EXPECT_EQ(port.ReadReply(reply), 0u);
    // Set a little under the 150 ms time-out to allow for rounding.
    EXPECT_GE(MillisecondsSince(start), 140);
    EXPECT_EQ(reply.replyClass, DISTO_REPLY_OTHER);
    EXPECT_EQ(std::u16string(reply.Text()), u"");
}

TEST_F(DistoPortTest, AnOverlongLineIsCutAndDoesNotHoldTheReader)
{
    OpenPort();
    meter.Send(std::string(1500, 'x') + "\n?\r\n");
    // One place of the capacity is left for the terminating zero.
    EXPECT_EQ(port.ReadReply(reply), DistoReplyLine::MaxCapacity - 1);
    EXPECT_EQ(reply.Capacity(), DistoReplyLine::MaxCapacity);
    EXPECT_EQ(port.ReadReply(reply), 2u) << "the rest of the long line was dropped";
    EXPECT_EQ(reply.replyClass, DISTO_REPLY_QUERY);

    // A meter that never ends its line.
    meter.Send(std::string(3000, '7'));
    auto start = SteadyClock::now();
    EXPECT_EQ(port.ReadReply(reply), DistoReplyLine::MaxCapacity - 1);
    // No line feed ever comes, so the read has to end by itself; the wide limit allows for a slow
    // machine.
    EXPECT_LT(MillisecondsSince(start), 2000);
}

TEST_F(DistoPortTest, ClosedOrLostPortsReadNothing)
{
    SetLastError(0);
    EXPECT_EQ(port.ReadReply(reply), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_EQ(port.SendCommand(u"c", reply), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    OpenPort();
    meter.HangUp();
    auto start = SteadyClock::now();
    EXPECT_EQ(port.ReadReply(reply), 0u);
    // The limit lies below the 150 ms time-out, so a read that merely waited for that would fail
    // here.
    EXPECT_LT(MillisecondsSince(start), 100) << "a lost line fails at once";
    EXPECT_EQ(port.SendCommand(u"c", reply), 0u);
}
