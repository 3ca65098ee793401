/*
 * Runs DistoDevice against scripted meters and checks the commands it sends, the events it raises
 * and the state it is left in. Connect greets the meter with "c", asks its type with "N00N" and
 * sends "sm 0" to the types that want keys confirmed. After that a test pushes reply lines and
 * calls Tick, which moves the virtual clock on by one poll interval and dispatches messages, so
 * that the device polls its line and raises events. Recorder logs these in the order they arrive.
 * Further tests cover failed connects, resends, a pending quit and a device deleted in the middle
 * of Connect.
 */
#include "distometer/DistoDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time.h"
#include "platform/window.h"
#include "tests/support/FakeMeter.h"
#include "tests/support/TempDevice.h"

using Ventrix::Disto::DistoDistance;
using Ventrix::Disto::DistoError;
using Ventrix::Disto::DistoKey;
using Ventrix::System::Event;
using Ventrix::System::EventArgs;
using Ventrix::System::EventHandler1;

namespace {

// The eight digits after the plus sign split into two halves: 00730001 is type 73 and a second
// number, 1.
const std::string TypeReply73 = "13..00+00730001 \r\n";
const std::string TypeReply74 = "13..00+00740001 \r\n";
const std::string TypeReply72 = "13..00+00720001 \r\n";

// Every event of a device, in the order raised.
class Recorder {
public:
    // Without a meter, the last command at each key is not recorded.
    explicit Recorder(DistoDevice& device, FakeMeter* meter = nullptr) : meter_(meter)
    {
        Listen(device.errorEvent, &Recorder::OnError);
        Listen(device.emptyReplyEvent, &Recorder::OnEmpty);
        Listen(device.queryReplyEvent, &Recorder::OnQuery);
        Listen(device.noticeEvent, &Recorder::OnNotice);
        Listen(device.textEvent, &Recorder::OnText);
        Listen(device.distance30Event, &Recorder::OnDistance30);
        Listen(device.distance31Event, &Recorder::OnDistance31);
        Listen(device.distance32Event, &Recorder::OnDistance32);
        Listen(device.keyEvent, &Recorder::OnKey);
        Listen(device.connectionLostEvent, &Recorder::OnLost);
    }

    std::vector<std::string> log;
    std::vector<std::u16string> texts;
    std::vector<DistoError> errors;
    std::vector<DistoDistance> distances;
    std::vector<DistoKey> keys;
    // The meter's last command when each key was raised.
    std::vector<std::string> lastCommandAtKey;

private:
    // T is deduced from the event and from the method alike, so a method whose parameter does not
    // match the event fails to compile.
    template <class T>
    void Listen(Event<T>& event, void (Recorder::*method)(T))
    {
        EventHandler1<T> handler;
        handler.Bind(this, method);
        event.Add(handler);
    }

    void OnError(const DistoError& error)
    {
        log.push_back("error");
        errors.push_back(error);
    }
    void OnEmpty(EventArgs) { log.push_back("empty"); }
    void OnQuery(EventArgs) { log.push_back("query"); }
    void OnLost(EventArgs) { log.push_back("lost"); }
    void OnNotice(const std::u16string& text)
    {
        log.push_back("notice");
        texts.push_back(text);
    }
    void OnText(const std::u16string& text)
    {
        log.push_back("text");
        texts.push_back(text);
    }
    void OnDistance(const char* name, const DistoDistance& distance)
    {
        // The name tells which of the three distance events fired, since all of them store into
        // one list.
        log.push_back(name);
        distances.push_back(distance);
    }
    void OnDistance30(const DistoDistance& d) { OnDistance("distance30", d); }
    void OnDistance31(const DistoDistance& d) { OnDistance("distance31", d); }
    void OnDistance32(const DistoDistance& d) { OnDistance("distance32", d); }
    void OnKey(const DistoKey& key)
    {
        log.push_back("key");
        keys.push_back(key);
        if (meter_) {
            // Read at the moment of the event: a confirmation sent before the key was raised is
            // the last command here, one sent afterwards would not be.
            const auto commands = meter_->Commands();
            lastCommandAtKey.push_back(commands.empty() ? "" : commands.back());
        }
    }

    FakeMeter* meter_;
};

// A type-73 meter behind "COM5:", time on a virtual clock (the line's
// time-outs stay real).
class DistoDeviceTest : public ::testing::Test {
protected:
    DistoDeviceTest()
    {
        // The members are already built when this body runs, so the clock exists before it is
        // installed.
        SetClock(&clock);
        ScriptMeter(meter, TypeReply73);
    }
    // This body runs before the members are destroyed, so nothing refers to the clock by the time
    // it goes.
    ~DistoDeviceTest() override { SetClock(nullptr); }

    // No reply is scripted for "sm 0", so the device has to get through Connect without an answer
    // to it.
    static void ScriptMeter(FakeMeter& fake, const std::string& typeReply)
    {
        fake.Script("c", {"?\r\n"});
        fake.Script("N00N", {typeReply});
        fake.Script("cfm", {"?\r\n"});
    }

    // One poll interval passes and the thread's messages are dispatched.
    void Tick()
    {
        clock.Advance(250);
        MSG message;
        // Drains the queue completely, including messages that the handlers post meanwhile.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The order matters: the recorder's initialiser uses the device and the meter, so both must be
    // declared before it.
    TempDevice folder;
    VirtualClock clock;
    FakeMeter meter{u"COM5:"};
    DistoDevice disto;
    Recorder recorder{disto, &meter};
};

using Commands = std::vector<std::string>;

DistoDevice* destroyedInTimer = nullptr;

void DestroyDeviceTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    delete destroyedInTimer;
    // Set to null so that the test can tell the deletion happened.
    destroyedInTimer = nullptr;
}

} // namespace

TEST_F(DistoDeviceTest, ConnectsAsksTheTypeAndSetsTheModeOfConfirmingMeters)
{
    EXPECT_FALSE(disto.IsConnected());
    EXPECT_EQ(disto.GetPortName(), u"");
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    EXPECT_TRUE(disto.IsConnected());
    EXPECT_EQ(disto.GetPortName(), u"COM5:");
    EXPECT_EQ(meter.Commands(), (Commands{"c", "N00N", "sm 0"}));

    // A connected device refuses its own port and another one alike, sends nothing and keeps its
    // port name.
    EXPECT_FALSE(disto.Connect(u"COM5:"));
    EXPECT_FALSE(disto.Connect(u"COM6:"));
    EXPECT_EQ(meter.Commands(), (Commands{"c", "N00N", "sm 0"}));
    EXPECT_EQ(disto.GetPortName(), u"COM5:");

    FakeMeter other(u"COM6:");
    ScriptMeter(other, TypeReply72);
    DistoDevice second;
    ASSERT_TRUE(second.Connect(u"COM6:"));
    EXPECT_EQ(other.Commands(), (Commands{"c", "N00N"})) << "a type-72 meter keeps its mode";
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(DistoDeviceTest, RaisesEachReplyAsItsEventInLineOrder)
{
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    // Nine lines give ten events, because the last one carries two distances. The line with the
    // zero byte is built with an explicit length, as a plain literal would end at that byte.
    const std::vector<std::string> lines = {
        "?\r\n",
        "!hello\r\n",
        "@E204\r\n",
        "@E999\r\n",
        "xyz\r\n",
        std::string("\0\r\n", 3),
        "31..00+00012345 \r\n",
        "30..13+00012345 51..00+0000+001 \r\n",
        "31..00+00012345 32..01+00054321 \r\n",
    };
    for (const std::string& line : lines) {
        meter.Push(line);
    }
    // One tick for each line and one more, which must raise nothing further.
    for (std::size_t i = 0; i < lines.size() + 1; ++i) {
        Tick();
    }
    EXPECT_EQ(recorder.log, (Commands{"query", "notice", "error", "error", "text", "empty", "distance31", "distance30",
                                      "distance31", "distance32"}));
    ASSERT_EQ(recorder.texts.size(), 2u);
    // The leading "!" and the line feed are dropped, but the carriage return stays in the text.
    EXPECT_EQ(recorder.texts[0], u"hello\r");
    EXPECT_EQ(recorder.texts[1], u"xyz\r");
    ASSERT_EQ(recorder.errors.size(), 2u);
    EXPECT_EQ(recorder.errors[0].message, u"Dimension error");
    EXPECT_EQ(recorder.errors[0].number, 204);
    EXPECT_EQ(recorder.errors[1].message, u"Unknown error");
    EXPECT_EQ(recorder.errors[1].number, 999);

    struct Expected {
        std::int32_t kind, information, unitCode;
        float distance;
        std::int32_t firstExtra, secondExtra;
    };
    // Kinds 0, 1 and 2 belong to words 31, 32 and 30, and the two characters after the dots are
    // information and unit code. The digits 00012345 read as 12.345 under code '0'; under '3' they
    // give 123 + 45/32 = 124.40625. Under '1', 00054321 reads as 543.21. The extras come from the
    // 51 word: 0000 and 001 give 0 and 1.
    const Expected expected[] = {
        {0, '0', '0', 12.345f, 0, 0},
        {2, '1', '3', 124.40625f, 0, 1},
        {0, '0', '0', 12.345f, 0, 0},
        // Each word of a reply with two distances carries its own distance.
        {1, '0', '1', 543.21f, 0, 0},
    };
    ASSERT_EQ(recorder.distances.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const DistoDistance& d = recorder.distances[i];
        EXPECT_EQ(d.kind, expected[i].kind);
        EXPECT_EQ(d.information, expected[i].information);
        EXPECT_EQ(d.unitCode, expected[i].unitCode);
        EXPECT_FLOAT_EQ(d.distance, expected[i].distance);
        EXPECT_EQ(d.firstExtra, expected[i].firstExtra);
        EXPECT_EQ(d.secondExtra, expected[i].secondExtra);
    }
    EXPECT_EQ(meter.Commands(), (Commands{"c", "N00N", "sm 0"})) << "polling sends nothing";
}

TEST_F(DistoDeviceTest, KeysOfAConfirmingMeterAreConfirmedFirst)
{
    // The second confirmation's answer is a reading that followed the key.
    meter.Script("cfm", {"?\r\n", "31..00+00012345 \r\n"});
    // Replaces the fixture's type reply and must come before Connect, which is when the type is
    // asked.
    meter.Script("N00N", {TypeReply74});
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    meter.Push("500000+00000011 \r\n");
    Tick();
    meter.Push("500000+00000006 \r\n");
    Tick();
    // The reading that arrived as the answer to the second "cfm" is not lost: it is raised as a
    // distance, after the key it followed.
    EXPECT_EQ(recorder.log, (Commands{"key", "key", "distance31"}));
    ASSERT_EQ(recorder.keys.size(), 2u);
    EXPECT_EQ(recorder.keys[0].keyCode, 11);
    EXPECT_EQ(recorder.keys[0].deviceType, 74);
    EXPECT_EQ(recorder.keys[1].keyCode, 6);
    EXPECT_EQ(recorder.lastCommandAtKey, (Commands{"cfm", "cfm"}));
    ASSERT_EQ(recorder.distances.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.distances[0].distance, 12.345f);

    FakeMeter other(u"COM6:");
    ScriptMeter(other, TypeReply72);
    DistoDevice plain;
    Recorder plainRecorder(plain);
    ASSERT_TRUE(plain.Connect(u"COM6:"));
    other.Push("500000+00000051 \r\n");
    // Both devices are polled on this thread, but disto has nothing waiting on its line.
    Tick();
    ASSERT_EQ(plainRecorder.keys.size(), 1u);
    EXPECT_EQ(plainRecorder.keys[0].keyCode, 51);
    EXPECT_EQ(plainRecorder.keys[0].deviceType, 72);
    EXPECT_EQ(other.Commands(), (Commands{"c", "N00N"})) << "no confirmation";
}

TEST_F(DistoDeviceTest, AnIdleMeterRaisesNothingAndADisconnectedOneIsNotPolled)
{
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    Tick();
    Tick();
    EXPECT_TRUE(recorder.log.empty());

    EXPECT_TRUE(disto.Disconnect());
    EXPECT_FALSE(disto.IsConnected());
    EXPECT_EQ(disto.GetPortName(), u"");
    EXPECT_FALSE(disto.Disconnect());
    // The line arrives after the disconnect, so no event may come of it.
    meter.Push("31..00+00012345 \r\n");
    Tick();
    Tick();
    EXPECT_TRUE(recorder.log.empty());

    FakeMeter other(u"COM6:");
    ScriptMeter(other, TypeReply73);
    ASSERT_TRUE(disto.Connect(u"COM6:"));
    EXPECT_EQ(disto.GetPortName(), u"COM6:");
    other.Push("32..00+00001000 \r\n");
    Tick();
    // After reconnecting elsewhere the device reads the new port alone; the distance still waiting
    // on the first meter does not turn up.
    EXPECT_EQ(recorder.log, (Commands{"distance32"}));
}

TEST_F(DistoDeviceTest, AConnectThatFailsLeavesTheDeviceDisconnected)
{
    // Errors all through the greeting: the type is never asked.
    std::string errors;
    // Twelve error lines against the eleven sends of "c" expected below, so there is an error to
    // read for each attempt.
    for (int i = 0; i < 12; ++i) {
        errors += "@E203\r\n";
    }
    meter.Script("c", {errors});
    EXPECT_FALSE(disto.Connect(u"COM5:"));
    EXPECT_FALSE(disto.IsConnected());
    EXPECT_EQ(disto.GetPortName(), u"");
    EXPECT_EQ(meter.Commands(), Commands(11, "c"));

    // No device type.
    FakeMeter silent(u"COM6:");
    silent.Script("c", {"?\r\n"});
    // The query mark is a valid reply but holds no type, so Connect gives up after asking.
    silent.Script("N00N", {"?\r\n"});
    EXPECT_FALSE(disto.Connect(u"COM6:"));
    EXPECT_FALSE(disto.IsConnected());
    EXPECT_EQ(disto.GetPortName(), u"");
    EXPECT_EQ(silent.Commands(), (Commands{"c", "N00N"}));

    // No such port.
    EXPECT_FALSE(disto.Connect(u"COM7:"));
    EXPECT_FALSE(disto.IsConnected());

    // Nothing is held: the port opens again, and the device still connects.
    DistoPort port;
    // The open succeeds only if the failed Connect has closed its handle.
    EXPECT_TRUE(port.Open(u"COM6:"));
    port.Close();
    meter.Script("c", {"?\r\n"});
    EXPECT_TRUE(disto.Connect(u"COM5:"));
    Tick();
    // The errors read during the failed greeting were not raised as events either.
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(DistoDeviceTest, AnEmptyReplyIsSentAgainAndAQuitTakenMeanwhileIsKept)
{
    // An empty reply makes the device send "c" a second time; the next reply lets it go on.
    meter.Script("c", {std::string("\0\r\n", 3), "?\r\n"});
    // Waiting in the queue before Connect, so the dispatching done between the two sends takes it;
    // it must be back there afterwards with its exit code.
    PostQuitMessage(3);
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    EXPECT_EQ(meter.Commands(), (Commands{"c", "c", "N00N", "sm 0"}));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(DistoDeviceTest, ADeviceDestroyedWhileItWaitsForAResendIsLeftAlone)
{
    meter.Script("c", {std::string("\0\r\n", 3)});
    destroyedInTimer = new DistoDevice;
    Recorder watcher(*destroyedInTimer);
    // A second copy of the pointer, because the timer sets the global one to null while Connect is
    // still running on the object.
    DistoDevice* device = destroyedInTimer;
    // Due only in the pause after the empty reply.
    ASSERT_NE(SetTimer(nullptr, 0, 500, DestroyDeviceTimerProc), 0u);
    EXPECT_FALSE(device->Connect(u"COM5:"));
    EXPECT_EQ(destroyedInTimer, nullptr);
    // A single "c" shows that nothing was sent again once the device was gone.
    EXPECT_EQ(meter.Commands(), (Commands{"c"}));

    DistoPort port;
    EXPECT_TRUE(port.Open(u"COM5:")) << "the destroyed device closed its port";
}
