// Windows and messages between two processes of one device: the test
// process and a child.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace {

constexpr UINT AddUp = WM_USER + 5;    // returns wParam + lParam
constexpr UINT Quit = WM_USER + 6;     // posted: ends the peer's loop
constexpr UINT Hang = WM_USER + 7;     // never returns
constexpr UINT Note = WM_USER + 8;     // posted to the caller while it waits
constexpr UINT WhoSent = WM_USER + 9;  // returns the sender's process id
constexpr const char16_t* PeerClass = u"PeerWindow";

// ---- The peer (child process) side. ----
UINT peerAlpha = 0;
UINT peerBeta = 0;
int peerFailures = 0;

LRESULT PeerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == AddUp)
        return static_cast<LRESULT>(wParam) + lParam;
    if (message == Quit) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == Hang) {
        for (;;)
            ::pause();
    }
    if (message == WhoSent)
        return static_cast<LRESULT>(GetMessageSenderProcessId());
    if (message == peerAlpha)
        return 1;
    if (message == peerBeta)
        return 2;
    if (message == WM_COPYDATA && reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData == 9) {
        // A checksum of the bytes received, with their count.
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const unsigned char*>(copy->lpData);
        std::uint32_t sum = copy->cbData;
        for (DWORD i = 0; i < copy->cbData; ++i)
            sum = sum * 31 + bytes[i];
        return static_cast<LRESULT>(sum);
    }
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::string text(static_cast<const char*>(copy->lpData), copy->cbData);
        if (copy->dwData != 7 || text != "hello")
            ++peerFailures;
        PostMessageW(reinterpret_cast<HWND>(wParam), Note, 0, 0);
        // Answers before replying: the caller serves this while it waits.
        std::string reversed(text.rbegin(), text.rend());
        COPYDATASTRUCT back{8, static_cast<DWORD>(reversed.size()), reversed.data()};
        const LRESULT answered =
            SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                         reinterpret_cast<LPARAM>(&back));
        if (answered != 99)
            ++peerFailures;
        return static_cast<LRESULT>(copy->cbData);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The peer: a hidden, disabled window, served until told to quit.
int RunPeer(ParentChannel&)
{
    peerAlpha = RegisterWindowMessageW(u"Alpha");
    peerBeta = RegisterWindowMessageW(u"Beta");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PeerProcedure;
    windowClass.lpszClassName = PeerClass;
    if (!RegisterClassW(&windowClass))
        return 10;
    if (!CreateWindowExW(0, PeerClass, u"Peer", WS_POPUP | WS_DISABLED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr))
        return 11;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    return peerFailures == 0 ? 0 : 12;
}

const ChildRoutine peerRoutine("Peer", RunPeer);

// ---- The test process side. ----
class CrossProcessTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (home_)
            DestroyWindow(home_);
        UnregisterClassW(u"HomeWindow", nullptr);
    }

    HWND AwaitPeerWindow() { return peer_.AwaitWindow(PeerClass, u"Peer"); }

    HWND MakeHome(WNDPROC procedure)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = u"HomeWindow";
        RegisterClassW(&windowClass);
        home_ = CreateWindowExW(0, u"HomeWindow", u"Home", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        return home_;
    }

    TempDevice device_;
    ChildProcess peer_{"Peer"};
    HWND home_ = nullptr;
};

std::string homeReceived;
ULONG_PTR homeTag = 0;
LRESULT homeNested = 0;
HWND homePeer = nullptr;
DWORD homeSender = 0;
int homeNotes = 0;

LRESULT HomeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == Note)
        ++homeNotes;
    if (message != WM_COPYDATA)
        return DefWindowProcW(window, message, wParam, lParam);
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    homeReceived.assign(static_cast<const char*>(copy->lpData), copy->cbData);
    homeTag = copy->dwData;
    // One level deeper: the peer is waiting for this very call.
    homeNested = SendMessageW(homePeer, AddUp, 40, 2);
    homeSender = GetMessageSenderProcessId();
    return 99;
}

TEST_F(CrossProcessTest, PeerWindowsAreFoundAndServeSentAndPostedMessages)
{
    HWND peer = AwaitPeerWindow();
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"Peer"), peer); // hidden and disabled, yet found
    EXPECT_EQ(FindWindowW(u"peerwindow", nullptr), peer);
    EXPECT_EQ(FindWindowW(PeerClass, u"peer"), nullptr);
    EXPECT_TRUE(IsWindow(peer));
    DWORD process = 0;
    EXPECT_NE(GetWindowThreadProcessId(peer, &process), 0u);
    EXPECT_EQ(process, static_cast<DWORD>(peer_.Id()));

    EXPECT_EQ(SendMessageW(peer, AddUp, 20, 22), 42);

    // Registered in the other order here: the numbers still agree.
    const UINT beta = RegisterWindowMessageW(u"BETA");
    const UINT alpha = RegisterWindowMessageW(u"alpha");
    EXPECT_NE(alpha, beta);
    EXPECT_EQ(SendMessageW(peer, alpha, 0, 0), 1);
    EXPECT_EQ(SendMessageW(peer, beta, 0, 0), 2);

    // Copied bytes both ways, with the peer calling back before it replies,
    // and this process calling the peer again from inside that call.
    homePeer = peer;
    homeNotes = 0;
    HWND home = MakeHome(HomeProcedure);
    ASSERT_NE(home, nullptr);
    char hello[] = "hello";
    COPYDATASTRUCT copy{7, 5, hello};
    EXPECT_EQ(SendMessageW(peer, WM_COPYDATA, reinterpret_cast<WPARAM>(home), reinterpret_cast<LPARAM>(&copy)), 5);
    EXPECT_EQ(homeReceived, "olleh");
    EXPECT_EQ(homeTag, 8u);
    EXPECT_EQ(homeNested, 42);
    // Who sent the message being handled, also after a nested call.
    EXPECT_EQ(homeSender, static_cast<DWORD>(peer_.Id()));
    EXPECT_EQ(SendMessageW(peer, WhoSent, 0, 0), static_cast<LRESULT>(::getpid()));
    EXPECT_EQ(GetMessageSenderProcessId(), static_cast<DWORD>(::getpid()));
    // A posted message waits for the loop, also across processes.
    EXPECT_EQ(homeNotes, 0);
    MSG note;
    ASSERT_TRUE(PeekMessageW(&note, home, Note, Note, PM_REMOVE));
    DispatchMessageW(&note);
    EXPECT_EQ(homeNotes, 1);

    // Blocks of any size arrive intact.
    for (const DWORD size : {0u, 8u, 65536u}) {
        std::vector<unsigned char> block(size);
        std::uint32_t expected = size;
        for (DWORD i = 0; i < size; ++i) {
            block[i] = static_cast<unsigned char>(i * 7 + 3);
            expected = expected * 31 + block[i];
        }
        COPYDATASTRUCT data{9, size, size ? block.data() : nullptr};
        EXPECT_EQ(SendMessageW(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), static_cast<LRESULT>(expected)) << size;
    }
    EXPECT_FALSE(PostMessageW(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)));

    // The sender's window in wParam is vouched for: data naming a window of
    // another process, or none at all, is not delivered.
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    COPYDATASTRUCT named{9, sizeof block, block};
    std::uint32_t sum = sizeof block;
    for (const unsigned char byte : block)
        sum = sum * 31 + byte;
    const auto sendNaming = [&](HWND sender) {
        return SendMessageW(peer, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&named));
    };
    EXPECT_EQ(sendNaming(home), static_cast<LRESULT>(sum));
    EXPECT_EQ(sendNaming(peer), 0);
    EXPECT_EQ(sendNaming(reinterpret_cast<HWND>(std::uintptr_t{0x7FFFFFF0})), 0);
    EXPECT_EQ(sendNaming(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(home) | (std::uintptr_t{1} << 40))), 0);

    EXPECT_TRUE(PostMessageW(peer, Quit, 0, 0));
    EXPECT_EQ(peer_.Wait(), 0);
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_EQ(FindWindowW(PeerClass, nullptr), nullptr);
    EXPECT_EQ(SendMessageW(peer, AddUp, 1, 1), 0);
    EXPECT_FALSE(PostMessageW(peer, AddUp, 1, 1));
}

TEST_F(CrossProcessTest, APeerThatDiesDuringASendEndsItWithZeroAtOnce)
{
    HWND peer = AwaitPeerWindow();
    ASSERT_NE(peer, nullptr);
    const pid_t child = peer_.Id();
    std::thread killer([child] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(child, SIGKILL);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendMessageW(peer, Hang, 0, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    killer.join();
    EXPECT_EQ(peer_.Wait(), -1);
    EXPECT_FALSE(IsWindow(peer));
}

} // namespace
