// The window-message link: two links in one thread, and one across two
// processes of the same device.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controllink/LinkString.h"
#include "controllink/WindowsMessagingCommunication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char16_t* LinkClass = u"PV_WMConnection";
constexpr std::int32_t GetMenus = 3;
constexpr std::int32_t MenusValue = 5;
constexpr std::int32_t Stop = 99;

WMCommunicationEvent Event(std::int32_t code, const Bytes& payload = {})
{
    MemoryOutStream out;
    if (!payload.empty())
        out.WriteBytes(payload.data(), payload.size());
    WMCommunicationEvent event;
    event.SetMessage(code, out);
    return event;
}

Bytes Image(const WMCommunicationEvent& event)
{
    MemoryOutStream out;
    event.Write(out);
    return out.Bytes();
}

// Records what arrives; answers GetMenus with MenusValue 10 from inside
// its handler, as the program does.
class Recorder : public EventResponder {
public:
    explicit Recorder(WindowsMessagingCommunication* answerer = nullptr) : answerer_(answerer) {}

    std::int32_t Respond(const EventType& event) override
    {
        const auto& framed = dynamic_cast<const WMCommunicationEvent&>(event);
        received.push_back(framed);
        if (answerer_ && framed.Code() == GetMenus)
            answered = answerer_->Send(&EventWithValue());
        if (framed.Code() == Stop)
            PostQuitMessage(0);
        return 0;
    }

    static const WMCommunicationEvent& EventWithValue()
    {
        static const WMCommunicationEvent event = Event(MenusValue, {0x0A, 0, 0, 0});
        return event;
    }

    std::vector<WMCommunicationEvent> received;
    LRESULT answered = 0;

private:
    WindowsMessagingCommunication* answerer_;
};

class WindowMessageLinkTest : public ::testing::Test {
protected:
    TempDevice device_;
};

TEST_F(WindowMessageLinkTest, FramesHoldTypeCodeAndPayload)
{
    EXPECT_EQ(Image(Event(GetMenus)), (Bytes{1, 0, 0, 0, 3, 0, 0, 0}));
    MemoryOutStream path;
    WriteLinkString(path, u"A");
    WMCommunicationEvent load;
    load.SetMessage(0, path);
    EXPECT_EQ(Image(load), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x41, 0, 0, 0}));

    WMCommunicationEventFactory factory;
    const Bytes image = Image(Recorder::EventWithValue());
    MemoryInStream in(image);
    auto event = factory.Create(in);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Code(), MenusValue);
    EXPECT_EQ(event->Payload(), (Bytes{0x0A, 0, 0, 0}));
    for (const Bytes& dropped : {Bytes{1, 0, 0}, Bytes{2, 0, 0, 0, 3, 0, 0, 0}}) {
        MemoryInStream bad(dropped);
        EXPECT_FALSE(factory.Create(bad));
    }
}

TEST_F(WindowMessageLinkTest, HandshakeAcceptsOnePeerAndNoticesItsEnd)
{
    auto awaiting = std::make_unique<WindowsMessagingCommunication>(nullptr, u"PV_WMC_Await", LinkClass);
    WindowsMessagingCommunication connecting(nullptr, u"PV_WMC_Connect", LinkClass);
    const HWND await = awaiting->Window();
    ASSERT_NE(await, nullptr);
    EXPECT_EQ(awaiting->CurrentStateId(), 1);
    EXPECT_FALSE(awaiting->IsConnected());
    EXPECT_FALSE(IsWindowVisible(await));
    EXPECT_FALSE(IsWindowEnabled(await));
    RECT place{};
    GetWindowRect(await, &place);
    EXPECT_EQ(place.right - place.left, 0);

    EXPECT_EQ(connecting.ConnectByName(LinkClass, u"PV_WMC_Await"), await);
    EXPECT_EQ(connecting.CurrentStateId(), 2);
    EXPECT_EQ(awaiting->GetPeerWindow(), connecting.Window());
    EXPECT_EQ(connecting.ConnectByName(LinkClass, u"PV_WMC_Await"), await);

    // Another window is refused while connected, and cannot disconnect it.
    const UINT connectId = RegisterWindowMessageW(u"ConnectID");
    const UINT disconnectId = RegisterWindowMessageW(u"DisconnectID");
    WindowsMessagingCommunication stranger(nullptr, u"Stranger", LinkClass);
    const auto strangerHandle = reinterpret_cast<WPARAM>(stranger.Window());
    EXPECT_EQ(SendMessageW(await, connectId, strangerHandle, 0), 0);
    EXPECT_EQ(SendMessageW(await, disconnectId, strangerHandle, 0), 0);
    EXPECT_TRUE(awaiting->IsConnected());

    EXPECT_TRUE(connecting.Disconnect());
    EXPECT_FALSE(awaiting->IsConnected());
    EXPECT_FALSE(connecting.IsConnected());
    EXPECT_FALSE(connecting.Disconnect());

    EXPECT_EQ(connecting.ConnectToWindow(await), await);
    awaiting.reset();
    EXPECT_FALSE(connecting.IsConnected());
    EXPECT_EQ(connecting.GetPeerWindow(), nullptr);
    EXPECT_EQ(connecting.Send(&Recorder::EventWithValue()), 0);
}

TEST_F(WindowMessageLinkTest, ARepliedFrameIsDispatchedBeforeSendReturns)
{
    WindowsMessagingCommunication awaiting(nullptr, u"PV_WMC_Await", LinkClass);
    WindowsMessagingCommunication connecting(nullptr, u"PV_WMC_Connect", LinkClass);
    Recorder program(&awaiting);
    Recorder control;
    awaiting.Subscribe(WMCommunicationEvent(), nullptr, &program);
    connecting.Subscribe(WMCommunicationEvent(), nullptr, &control);
    ASSERT_NE(connecting.ConnectByName(LinkClass, u"PV_WMC_Await"), nullptr);

    EXPECT_EQ(connecting.Send(&Recorder::EventWithValue()), 1); // not GetMenus: no answer
    const WMCommunicationEvent request = Event(GetMenus);
    EXPECT_EQ(connecting.Send(&request), 1);
    ASSERT_EQ(program.received.size(), 2u);
    EXPECT_EQ(program.received[1].Code(), GetMenus);
    EXPECT_EQ(program.answered, 1);
    ASSERT_EQ(control.received.size(), 1u);
    EXPECT_EQ(control.received[0].Code(), MenusValue);
    EXPECT_EQ(control.received[0].Payload(), (Bytes{0x0A, 0, 0, 0}));
    EXPECT_EQ(connecting.CurrentStateId(), 2);

    // Only the peer's window is listened to; short frames are dropped.
    WindowsMessagingCommunication stranger(nullptr, u"Stranger", LinkClass);
    Bytes image = Image(request);
    COPYDATASTRUCT copy{0, static_cast<DWORD>(image.size()), image.data()};
    EXPECT_EQ(SendMessageW(awaiting.Window(), WM_COPYDATA, reinterpret_cast<WPARAM>(stranger.Window()),
                           reinterpret_cast<LPARAM>(&copy)),
              0);
    copy.cbData = 3;
    EXPECT_EQ(SendMessageW(awaiting.Window(), WM_COPYDATA, reinterpret_cast<WPARAM>(connecting.Window()),
                           reinterpret_cast<LPARAM>(&copy)),
              1);
    EXPECT_EQ(program.received.size(), 2u);
}

TEST_F(WindowMessageLinkTest, ListenersSendBufferAndTimeOut)
{
    WindowsMessagingCommunication awaiting(nullptr, u"PV_WMC_Await", LinkClass);
    Recorder first;
    Recorder second;
    EXPECT_EQ(awaiting.Subscribe(WMCommunicationEvent(), nullptr, &first), 1);
    EXPECT_EQ(awaiting.Subscribe(WMCommunicationEvent(), nullptr, &second), 2);
    EXPECT_EQ(awaiting.RemoveListener(7), 0);
    EXPECT_EQ(awaiting.RemoveListener(1), 1);
    EXPECT_EQ(awaiting.RemoveListener(1), 0);

    WindowsMessagingCommunication connecting(nullptr, u"PV_WMC_Connect", LinkClass);
    ASSERT_NE(connecting.ConnectByName(LinkClass, u"PV_WMC_Await"), nullptr);
    // The buffer is the process's: a repeated run finds it grown already.
    const std::size_t before = WindowsMessagingCommunication::SendBufferCapacity();
    const std::pair<std::size_t, std::size_t> sends[] = {{10, 16}, {100, 128}, {20, 128}};
    for (const auto& [frame, capacity] : sends) {
        const WMCommunicationEvent event = Event(1, Bytes(frame - 8, 0x55));
        EXPECT_EQ(connecting.Send(&event), 1);
        EXPECT_EQ(WindowsMessagingCommunication::SendBufferCapacity(), std::max(before, capacity)) << frame;
    }
    EXPECT_TRUE(first.received.empty());
    EXPECT_EQ(second.received.size(), 3u);

    WindowsMessagingCommunication lonely(nullptr, u"PV_WMC_Connect", LinkClass);
    lonely.SetTimeout(200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lonely.ConnectByName(LinkClass, u"Nobody"), nullptr);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(190));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(lonely.CurrentStateId(), 1);
}

// Destroys the link it listens to when an event comes.
class Destroyer : public EventResponder {
public:
    explicit Destroyer(std::unique_ptr<WindowsMessagingCommunication>& link) : link_(link) {}
    std::int32_t Respond(const EventType&) override
    {
        ++heard;
        link_.reset();
        return 0;
    }
    int heard = 0;

private:
    std::unique_ptr<WindowsMessagingCommunication>& link_;
};

// A listener may destroy its link while the link dispatches a frame, also
// one that answers the link's own send: the link touches nothing of its own
// afterwards, and the listeners after it are not called.
TEST_F(WindowMessageLinkTest, AListenerMayDestroyItsLinkWhileItDispatches)
{
    for (const bool inOwnSend : {false, true}) {
        SCOPED_TRACE(inOwnSend ? "answer to its own send" : "frame from the peer");
        WindowsMessagingCommunication awaiting(nullptr, u"PV_WMC_Await", LinkClass);
        Recorder program(&awaiting);
        awaiting.Subscribe(WMCommunicationEvent(), nullptr, &program);
        auto connecting = std::make_unique<WindowsMessagingCommunication>(nullptr, u"PV_WMC_Connect", LinkClass);
        Destroyer destroyer(connecting);
        Recorder later;
        connecting->Subscribe(WMCommunicationEvent(), nullptr, &destroyer);
        connecting->Subscribe(WMCommunicationEvent(), nullptr, &later);
        ASSERT_NE(connecting->ConnectByName(LinkClass, u"PV_WMC_Await"), nullptr);

        if (inOwnSend) {
            const WMCommunicationEvent request = Event(GetMenus);
            EXPECT_EQ(connecting->Send(&request), 1);
            EXPECT_EQ(program.answered, 1);
        } else {
            EXPECT_EQ(awaiting.Send(&Recorder::EventWithValue()), 1);
        }
        EXPECT_EQ(connecting, nullptr);
        EXPECT_EQ(destroyer.heard, 1);
        EXPECT_TRUE(later.received.empty());
        EXPECT_FALSE(awaiting.IsConnected());
    }
}

// The awaiting side in a child process, pumping until told to stop.
int RunProgramSide(ParentChannel&)
{
    WindowsMessagingCommunication awaiting(nullptr, u"PV_WMC_Await", LinkClass);
    Recorder program(&awaiting);
    awaiting.Subscribe(WMCommunicationEvent(), nullptr, &program);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    return program.answered == 1 ? 0 : 1;
}

const ChildRoutine programSide("ProgramSide", RunProgramSide);

// The program's side in a child process, and this process's link connected
// to it as the control's.
struct ChildProgram {
    ChildProgram()
    {
        if (child.AwaitWindow(LinkClass, u"PV_WMC_Await")) {
            connecting.Subscribe(WMCommunicationEvent(), nullptr, &control);
            peer = connecting.ConnectByName(LinkClass, u"PV_WMC_Await");
        }
    }

    // The program answers a request from inside its handler, then stops.
    void ExpectAnswerThenStop()
    {
        const std::size_t before = control.received.size();
        const WMCommunicationEvent request = Event(GetMenus);
        EXPECT_EQ(connecting.Send(&request), 1);
        ASSERT_EQ(control.received.size(), before + 1);
        EXPECT_EQ(control.received.back().Code(), MenusValue);
        EXPECT_EQ(control.received.back().Payload(), (Bytes{0x0A, 0, 0, 0}));
        const WMCommunicationEvent stop = Event(Stop);
        EXPECT_EQ(connecting.Send(&stop), 1);
        EXPECT_EQ(child.Wait(), 0);
        EXPECT_FALSE(connecting.IsConnected());
    }

    ChildProcess child{"ProgramSide"};
    WindowsMessagingCommunication connecting{nullptr, u"PV_WMC_Connect", LinkClass};
    Recorder control;
    HWND peer = nullptr;
};

TEST_F(WindowMessageLinkTest, TwoProcessesShakeHandsAndNestReplies)
{
    ChildProgram program;
    ASSERT_NE(program.peer, nullptr);
    program.ExpectAnswerThenStop();
}

// A third process: tries to cut each side's link in the name of the other
// side and to connect in its own; then sends a Stop frame to the program's
// link window and a MenusValue frame to the control's, each once in the name
// of the other side and once in its own. Tells 'k' when everything was refused.
int RunIntruder(ParentChannel& parent)
{
    const HWND program = FindWindowW(LinkClass, u"PV_WMC_Await");
    const HWND control = FindWindowW(LinkClass, u"PV_WMC_Connect");
    if (!program || !control)
        return 1;
    WindowsMessagingCommunication own(nullptr, u"Intruder", LinkClass);
    LRESULT accepted = 0;
    const auto claim = [&](HWND target, UINT message, HWND claimed) {
        accepted |= SendMessageW(target, message, reinterpret_cast<WPARAM>(claimed), 0);
    };
    claim(program, own.DisconnectMessage(), control);
    claim(control, own.DisconnectMessage(), program);
    claim(program, own.ConnectMessage(), own.Window());
    const auto send = [&](HWND target, HWND claimed, const WMCommunicationEvent& event) {
        Bytes image = Image(event);
        COPYDATASTRUCT copy{0, static_cast<DWORD>(image.size()), image.data()};
        accepted |= SendMessageW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(claimed), reinterpret_cast<LPARAM>(&copy));
    };
    for (const HWND claimed : {control, own.Window()})
        send(program, claimed, Event(Stop));
    for (const HWND claimed : {program, own.Window()})
        send(control, claimed, Recorder::EventWithValue());
    parent.Tell(accepted ? 'x' : 'k');
    return 0;
}

const ChildRoutine intruder("Intruder", RunIntruder);

TEST_F(WindowMessageLinkTest, FramesFromAThirdProcessAreDropped)
{
    ChildProgram program;
    ASSERT_NE(program.peer, nullptr);

    // The intruder's sends to this side arrive while it pumps.
    ChildProcess third("Intruder");
    char verdict = '\0';
    const auto limit = std::chrono::steady_clock::now() + childprocess::DefaultLimit;
    while (verdict == '\0' && std::chrono::steady_clock::now() < limit) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        verdict = third.Hear(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(verdict, 'k');
    EXPECT_EQ(third.Wait(), 0);
    EXPECT_TRUE(program.control.received.empty());
    EXPECT_EQ(program.connecting.GetPeerWindow(), program.peer);
    // The link still works both ways: the program did not stop.
    program.ExpectAnswerThenStop();
}

} // namespace
