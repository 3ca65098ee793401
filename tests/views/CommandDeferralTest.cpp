// Commands that end or replace the document wait for the loops under way:
// kept while a modal window's loop runs, its window cancelled, carried out
// in order once the calls have returned; a host's LoadSketch likewise.
#include <cstdint>
#include <vector>

#include "controllink/ControlCodes.h"
#include "controllink/WMCommunicationEvent.h"
#include "platform/dialog.h"
#include "tests/platform/WindowFixture.h"
#include "views/CommandDeferral.h"
#include "views/RequestGate.h"

namespace {

// WM_USER + type: a message box of that type over the frame.
constexpr UINT AskMessage = WM_USER;
// The user answers Yes in the box (wParam) from now on.
constexpr UINT SayYes = WM_USER + 32;
constexpr WORD FirstCommand = 100;

class CommandDeferralTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        frame = Top(u"Frame");
        deferral.Attach(frame);
        handlers[frame] = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            const CommandDeferral::Entry entry(deferral);
            if (message == deferral.ReleaseMessage()) {
                deferral.Release(entry);
                return 0;
            }
            if (message == WM_COMMAND && LOWORD(wParam) >= FirstCommand) {
                const WORD command = LOWORD(wParam);
                if (entry.Nested())
                    deferral.Keep([this, command] { carried.push_back(command); });
                else
                    carried.push_back(command);
                return 0;
            }
            if (message >= AskMessage && message < AskMessage + 16) {
                answers.push_back(MessageBoxW(window, u"Go on?", u"Question", message - AskMessage));
                return 0;
            }
            if (message == SayYes) {
                PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDYES, 0);
                return 0;
            }
            return std::nullopt;
        };
    }

    void TearDown() override
    {
        SetModalScript({});
        WindowFixture::TearDown();
    }

    CommandDeferral deferral;
    HWND frame = nullptr;
    std::vector<WORD> carried;
    std::vector<int> answers;
};

TEST_F(CommandDeferralTest, CommandsTakenInAModalLoopWaitForItAndComeInOrder)
{
    // At the top the command is carried out at once.
    SendMessageW(frame, WM_COMMAND, FirstCommand, 0);
    EXPECT_EQ(carried, std::vector<WORD>{FirstCommand});
    carried.clear();

    SetModalScript([this](HWND) {
        PostMessageW(frame, WM_COMMAND, FirstCommand + 1, 0);
        PostMessageW(frame, WM_COMMAND, FirstCommand + 2, 0);
    });
    SendMessageW(frame, AskMessage + MB_OKCANCEL, 0, 0);
    EXPECT_EQ(answers, std::vector<int>{IDCANCEL}) << "the question is cancelled for them";
    EXPECT_TRUE(carried.empty()) << "nothing while the call that asked was under way";
    Pump();
    EXPECT_EQ(carried, (std::vector<WORD>{FirstCommand + 1, FirstCommand + 2}));
}

TEST_F(CommandDeferralTest, AQuestionWithoutCancelAndALaterLoopAreWaitedFor)
{
    // Yes and No only: the question stays for the user's answer.
    SetModalScript([this](HWND box) {
        PostMessageW(frame, WM_COMMAND, FirstCommand, 0);
        PostMessageW(frame, SayYes, reinterpret_cast<WPARAM>(box), 0);
    });
    SendMessageW(frame, AskMessage + MB_YESNO, 0, 0);
    EXPECT_EQ(answers, std::vector<int>{IDYES});
    // The kept command's release is taken by the loop of a question asked
    // before it came: that question is cancelled, and the command waits.
    SetModalScript({});
    SendMessageW(frame, AskMessage + MB_OKCANCEL, 0, 0);
    EXPECT_EQ(answers, (std::vector<int>{IDYES, IDCANCEL}));
    EXPECT_TRUE(carried.empty());
    Pump();
    EXPECT_EQ(carried, std::vector<WORD>{FirstCommand});
}

class Recorder : public EventResponder {
public:
    std::int32_t Respond(const EventType& event) override
    {
        const auto& framed = static_cast<const WMCommunicationEvent&>(event);
        received.push_back({static_cast<ControlRequest>(framed.Code()), framed.Payload()});
        return 7;
    }
    struct Request {
        ControlRequest code;
        std::vector<std::uint8_t> payload;
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> received;
};

WMCommunicationEvent Framed(ControlRequest code, const std::vector<std::uint8_t>& payload)
{
    MemoryOutStream written;
    written.WriteBytes(payload.data(), payload.size());
    WMCommunicationEvent event;
    event.SetMessage(static_cast<std::int32_t>(code), written);
    return event;
}

TEST_F(CommandDeferralTest, AHostsLoadTakenInAModalLoopWaitsTheOtherRequestsDoNot)
{
    Recorder view;
    RequestGate gate(deferral, view);
    const WMCommunicationEvent load = Framed(ControlRequest::LoadSketch, {2, 0, 0, 0, 'A', 0, 0, 0});
    const WMCommunicationEvent data = Framed(ControlRequest::GetSketchData, {});
    using Request = Recorder::Request;
    const Request loaded{ControlRequest::LoadSketch, load.Payload()};
    const Request asked{ControlRequest::GetSketchData, {}};

    EXPECT_EQ(gate.Respond(load), 7);
    EXPECT_EQ(view.received, std::vector<Request>{loaded});
    view.received.clear();
    {
        // A dialog's loop, further up, took both.
        const CommandDeferral::Entry dialog(deferral);
        EXPECT_EQ(gate.Respond(load), 0);
        EXPECT_EQ(gate.Respond(data), 7);
        EXPECT_EQ(view.received, std::vector<Request>{asked});
    }
    Pump();
    EXPECT_EQ(view.received, (std::vector<Request>{asked, loaded}));
}

} // namespace
