// Where the stylus was for a message: MSG.pt and MSG.time as it was posted,
// GetMessagePos for the message being handled, GetCursorPos for now.
#include "WindowFixture.h"
#include "platform/time.h"

namespace {

class MessagePositionTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        SetClock(&clock);
        // Partly off the screen, so that screen points left of and above it
        // land on it too.
        frame = CreateWindowExW(0, ClassName, u"Frame", WS_VISIBLE, -40, -30, 200, 150, nullptr, nullptr, nullptr,
                                nullptr);
        created.push_back(frame);
        Pump();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        SetClock(nullptr);
    }

    static POINT Unpacked(DWORD position)
    {
        return POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    }

    static POINT Cursor()
    {
        POINT at{};
        EXPECT_TRUE(GetCursorPos(&at));
        return at;
    }

    VirtualClock clock;
    HWND frame = nullptr;
};

bool operator==(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

} // namespace

TEST_F(MessagePositionTest, EachMessageKeepsWhereTheStylusWasWhenItWasPosted)
{
    // Stylus input at a point, or a message the program posts: it keeps the
    // point the stylus last had. All are posted before any is retrieved.
    struct Step {
        UINT message;
        bool stylus;
        POINT at; // the stylus's point, and the message's pt
        std::uint64_t later; // milliseconds after the step before
    };
    const Step steps[] = {
        {WM_LBUTTONDOWN, true, {30, 40}, 3},
        {WM_USER, false, {30, 40}, 5},
        {WM_MOUSEMOVE, true, {-10, -20}, 7},
        {WM_USER + 1, false, {-10, -20}, 0},
        {WM_LBUTTONUP, true, {150, 100}, 11},
    };
    std::uint64_t tick = 0;
    std::vector<DWORD> times;
    for (const Step& step : steps) {
        clock.Advance(step.later);
        tick += step.later;
        times.push_back(static_cast<DWORD>(tick));
        if (step.stylus)
            ASSERT_TRUE(InjectStylus(step.message, step.at.x, step.at.y));
        else
            ASSERT_TRUE(PostMessageW(frame, step.message, 0, 0));
    }
    const POINT last{150, 100};
    EXPECT_TRUE(Cursor() == last);
    EXPECT_FALSE(GetCursorPos(nullptr));

    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        MSG message{};
        ASSERT_TRUE(GetMessageW(&message, frame, 0, 0));
        EXPECT_EQ(message.message, steps[i].message);
        EXPECT_TRUE(message.pt == steps[i].at);
        EXPECT_EQ(message.time, times[i]);
        EXPECT_TRUE(Unpacked(GetMessagePos()) == steps[i].at);
        // Looking ahead without taking leaves it with the message in hand.
        MSG next{};
        PeekMessageW(&next, frame, 0, 0, PM_NOREMOVE);
        EXPECT_TRUE(Unpacked(GetMessagePos()) == steps[i].at);
        EXPECT_TRUE(Cursor() == last);
    }
}

TEST_F(MessagePositionTest, MessagesMadeWhenRetrievedTakeTheStylusAsItIsThen)
{
    ASSERT_TRUE(InjectStylus(WM_MOUSEMOVE, 20, 25));
    Pump();
    ASSERT_TRUE(InjectStylus(WM_MOUSEMOVE, -5, 60)); // left waiting
    SetTimer(frame, 1, 10, nullptr);
    clock.Advance(10);
    InvalidateRect(frame, nullptr, TRUE);
    for (UINT kind : {WM_PAINT, WM_TIMER}) {
        SCOPED_TRACE(kind);
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, frame, kind, kind, PM_REMOVE));
        EXPECT_TRUE(message.pt == (POINT{-5, 60}));
        EXPECT_EQ(message.time, 10u);
        EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(static_cast<WORD>(-5), 60)));
        DispatchMessageW(&message);
    }
    KillTimer(frame, 1);
}
