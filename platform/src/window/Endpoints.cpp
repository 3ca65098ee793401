/*
 * Carries window messages between processes over Unix stream sockets. OpenEndpoint gives a thread
 * a listening socket, and one detached thread running Serve polls the listeners, the connections
 * awaiting replies and a wake pipe. A send writes a Frame, plus any copied bytes, and waits in
 * links.pending until Serve reads the reply and Finish wakes the sender. On the receiving side
 * Accept queues a RemoteSent for the window's thread, and Reply answers and deletes it; a post
 * gets no answer. The window manager's lock guards the shared state, and Wake must follow whenever
 * a descriptor is added or retired.
 */
#include "Endpoints.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/device.h"
#include "platform/src/kernel/HostIo.h"

namespace window {

namespace {

constexpr std::uint32_t SendKind = 1;
constexpr std::uint32_t PostKind = 2;
// More than any message carries; a larger request is refused unread.
constexpr std::uint32_t MaxCopiedBytes = 64u << 20;
// How long a request or reply may take to arrive once its connection exists.
constexpr int TransferSeconds = 5;
// Serves both as the longest wait in poll and as the least time between two checks for dead peers.
constexpr int LivenessCheckMs = 200;

// Sent as raw memory, so both ends must agree on the layout. Four 32-bit fields and three 64-bit
// ones make 16 + 24 = 40 bytes without padding, which the assertion below holds fast.
struct Frame {
    std::uint32_t kind;
    std::uint32_t window;
    std::uint32_t message;
    std::uint32_t copiedBytes; // WM_COPYDATA only
    std::uint64_t wParam;
    std::uint64_t lParam;
    std::uint64_t copyTag; // WM_COPYDATA's dwData
};
static_assert(sizeof(Frame) == 40);

// A send from another process while it waits for its reply.
struct RemoteSent : SentMessage {
    int connection = -1;
    std::vector<BYTE> bytes;
    COPYDATASTRUCT copy{};
};

// The message is borrowed, not owned: it must stay alive until Finish marks it done and removes
// this entry.
struct Pending {
    SentMessage* sent;
    pid_t peer;
};

// Guarded by the window manager's lock.
struct Links {
    bool running = false;
    int wake[2] = {-1, -1};
    std::vector<int> listeners;
    std::map<int, Pending> pending; // by connection
    std::vector<int> retired;
};
// Lives as long as the process: the serving thread runs until the end.
Links& links = *new Links;

// Makes poll return so that Serve rebuilds its list. The pipe does not block; if it is full the
// write fails, but the unread bytes already there will wake the thread anyway.
void Wake()
{
    const char byte = 0;
    if (links.wake[1] >= 0)
        [[maybe_unused]] auto written = ::write(links.wake[1], &byte, 1);
}

void SetTimeouts(int fd)
{
    // The limit applies to each blocking call on the socket. A sender waiting for its reply is not
    // cut off by it, since that wait happens in poll and reading starts only when something has
    // arrived.
    const timeval limit{TransferSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool ReadAll(int fd, void* buffer, std::size_t size)
{
    std::size_t done = 0;
    return platform::ReadFully(fd, buffer, size, done) && done == size;
}

bool SendAll(int fd, const void* buffer, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(buffer);
    while (size > 0) {
        // MSG_NOSIGNAL turns a peer that has closed its end into an error here, instead of a
        // SIGPIPE that would end the process by default.
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Completes a send to another process (lock held). It runs only on the serving thread, which is
// therefore the one to close a connection it may be polling. An unknown connection is ignored, so
// a second call does nothing.
void Finish(int connection, LRESULT result)
{
    auto it = links.pending.find(connection);
    if (it == links.pending.end())
        return;
    it->second.sent->result = result;
    it->second.sent->done = true;
    it->second.sent->sender->wake.notify_all();
    links.pending.erase(it);
    ::close(connection);
}

// The process at the other end of a connection; 0 when it cannot be told.
pid_t SenderOf(int connection)
{
    ucred sender{};
    socklen_t size = sizeof sender;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &sender, &size) == 0 ? sender.pid : 0;
}

// WM_COPYDATA names the window that sends it in wParam, and a receiver
// acts on that name (the control link takes frames only from its peer): a
// request naming a window of another process than the one that sent it is
// not delivered.
bool NamesItsSender(pid_t sender, const Frame& frame)
{
    if (frame.message != WM_COPYDATA || frame.wParam == 0)
        return true;
    const std::optional<DeviceWindow> named =
        FindDeviceWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(frame.wParam)));
    // The full 64-bit wParam is compared because the lookup uses a 32-bit number: 0x100010004 must
    // not pass for window 0x00010004.
    return sender && named && frame.wParam == named->id && named->process == sender;
}

// A request that arrived on an endpoint: queued for the window's thread.
void Accept(int listener)
{
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    SetTimeouts(connection);
    Frame frame{};
    auto request = std::make_unique<RemoteSent>();
    // The size is checked before the buffer is made. Reading goes on without the manager's lock,
    // so a slow peer delays the serving thread but not the threads that need the lock.
    if (!ReadAll(connection, &frame, sizeof frame) || frame.copiedBytes > MaxCopiedBytes) {
        ::close(connection);
        return;
    }
    request->bytes.resize(frame.copiedBytes);
    if (!ReadAll(connection, request->bytes.data(), request->bytes.size())) {
        ::close(connection);
        return;
    }
    const pid_t sender = SenderOf(connection);
    if (frame.kind == SendKind && !NamesItsSender(sender, frame)) {
        const std::int64_t refused = 0;
        SendAll(connection, &refused, sizeof refused);
        ::close(connection);
        return;
    }
    const HWND handle = ToHandle(frame.window);
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    // A window may have gone since the sender looked it up; then the queue is null, a post is
    // dropped and a send is answered with 0 further down.
    ThreadQueue* queue = window ? manager.QueueOf(window->thread) : nullptr;
    if (frame.kind == PostKind) {
        ::close(connection);
        if (queue) {
            queue->posted.push_back(Posted{Stamped(manager, handle, frame.message, static_cast<WPARAM>(frame.wParam),
                                                   static_cast<LPARAM>(frame.lParam)),
                                           false});
            window::Wake(manager, *queue);
        }
        return;
    }
    request->connection = connection;
    request->window = handle;
    request->message = frame.message;
    request->wParam = static_cast<WPARAM>(frame.wParam);
    request->lParam = static_cast<LPARAM>(frame.lParam);
    // A null sender is how Reply tells a request from another process from a local one, so it must
    // stay null for every RemoteSent.
    request->sender = nullptr;
    request->senderProcess = static_cast<DWORD>(sender);
    if (frame.message == WM_COPYDATA) {
        // The sender's pointer means nothing here, so lParam is aimed at a struct inside the
        // request, whose data is the received copy. Both last until Reply deletes the request.
        request->copy = COPYDATASTRUCT{static_cast<ULONG_PTR>(frame.copyTag), frame.copiedBytes,
                                       request->bytes.empty() ? nullptr : request->bytes.data()};
        request->lParam = reinterpret_cast<LPARAM>(&request->copy);
    }
    if (!queue || frame.kind != SendKind) {
        Reply(*request.release(), 0);
        return;
    }
    // Ownership passes to the queue; from here on only Reply frees the request and closes its
    // connection, so every queued request needs exactly one Reply.
    queue->sent.push_back(request.release());
    window::Wake(manager, *queue);
}

void CheckPeers()
{
    // Collected first, because Finish erases from the map that the loop is walking. Senders to a
    // dead process get the result 0.
    std::vector<int> gone;
    for (const auto& [connection, pending] : links.pending)
        if (!ProcessAlive(pending.peer))
            gone.push_back(connection);
    for (int connection : gone)
        Finish(connection, 0);
}

void Serve()
{
    WindowManager& manager = WindowManager::Instance();
    auto lastCheck = std::chrono::steady_clock::now();
    for (;;) {
        std::vector<pollfd> watched;
        std::size_t listenerCount = 0;
        {
            Lock lock(manager.mutex);
            // Retired listeners are closed only here, before the new list is built. No poll or
            // Accept of the previous round can still be using them, nor meet a reused descriptor
            // number.
            for (int fd : links.retired)
                ::close(fd);
            links.retired.clear();
            // The order gives the positions used below: the wake pipe at 0, the listeners from 1
            // to listenerCount, the pending connections after them. With two listeners and one
            // pending send, the send is at index 3.
            watched.push_back(pollfd{links.wake[0], POLLIN, 0});
            for (int fd : links.listeners)
                watched.push_back(pollfd{fd, POLLIN, 0});
            listenerCount = links.listeners.size();
            for (const auto& [fd, pending] : links.pending)
                watched.push_back(pollfd{fd, POLLIN, 0});
        }
        ::poll(watched.data(), watched.size(), LivenessCheckMs);
        if (watched[0].revents) {
            char drain[64];
            // Empties the pipe, however many wakes have piled up; being non-blocking, the read
            // ends the loop once nothing is left.
            while (::read(watched[0].fd, drain, sizeof drain) > 0) {
            }
        }
        for (std::size_t i = 1; i <= listenerCount; ++i)
            if (watched[i].revents & POLLIN)
                Accept(watched[i].fd);
        for (std::size_t i = 1 + listenerCount; i < watched.size(); ++i) {
            // A hang-up counts as well as data. The read then falls short and the sender gets 0
            // instead of waiting on.
            if (!watched[i].revents)
                continue;
            std::int64_t result = 0;
            const bool replied = ReadAll(watched[i].fd, &result, sizeof result);
            Lock lock(manager.mutex);
            Finish(watched[i].fd, replied ? static_cast<LRESULT>(result) : 0);
        }
        if (std::chrono::steady_clock::now() - lastCheck >= std::chrono::milliseconds(LivenessCheckMs)) {
            Lock lock(manager.mutex);
            CheckPeers();
            lastCheck = std::chrono::steady_clock::now();
        }
    }
}

// Lock held.
bool EnsureRunning()
{
    if (links.running)
        return true;
    if (::pipe2(links.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    try {
        // The new thread soon needs the manager's lock, which the caller holds, so it sees running
        // and any listener added before the caller lets go.
        std::thread(Serve).detach();
    } catch (const std::system_error&) {
        ::close(links.wake[0]);
        ::close(links.wake[1]);
        // Back to -1, so that Wake writes nowhere and a later call can start afresh.
        links.wake[0] = links.wake[1] = -1;
        return false;
    }
    links.running = true;
    return true;
}

int Connect(const std::filesystem::path& endpoint)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = endpoint.string();
    // The terminating zero must fit too: with the 108 bytes of sun_path on Linux, a path of 107
    // bytes is accepted and one of 108 refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    SetTimeouts(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Connects and writes the request; -1 when the peer cannot be reached.
int Request(const DeviceWindow& target, std::uint32_t kind, UINT message, WPARAM wParam, LPARAM lParam)
{
    Frame frame{kind, target.id, message, 0, static_cast<std::uint64_t>(wParam), static_cast<std::uint64_t>(lParam), 0};
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const bool copying = kind == SendKind && message == WM_COPYDATA;
    if (copying) {
        // A null data pointer is accepted only with a size of zero. Exactly 64 MiB still passes,
        // the same limit Accept applies.
        if (!copy || copy->cbData > MaxCopiedBytes || (copy->cbData && !copy->lpData))
            return -1;
        frame.copiedBytes = copy->cbData;
        frame.copyTag = copy->dwData;
        frame.lParam = 0;
    }
    const int fd = Connect(target.endpoint);
    if (fd < 0)
        return -1;
    if (!SendAll(fd, &frame, sizeof frame) || (copying && !SendAll(fd, copy->lpData, copy->cbData))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Answers a message once. A local sender is woken and keeps its message; with no sender the object
// must be a RemoteSent, whose result goes back as the 64-bit value Serve reads. That object is
// deleted here, so the caller must not touch it afterwards.
void Reply(SentMessage& sent, LRESULT result)
{
    sent.result = result;
    sent.done = true;
    if (sent.sender) {
        sent.sender->wake.notify_all();
        return;
    }
    auto* remote = static_cast<RemoteSent*>(&sent);
    const std::int64_t value = result;
    SendAll(remote->connection, &value, sizeof value);
    ::close(remote->connection);
    delete remote;
}

bool OpenEndpoint(WindowManager&, ThreadQueue& queue)
{
    const std::filesystem::path folder = DeviceRuntimeFolder();
    // An endpoint is kept only while it lies in the current runtime folder; after a change of
    // folder it is closed and opened anew.
    if (queue.listener >= 0 && queue.endpoint.parent_path() == folder)
        return true;
    if (!EnsureRunning())
        return false;
    CloseEndpoint(queue);
    // Process and thread numbers make the name unique among running threads. A file left by an
    // earlier process with the same numbers is unlinked further down, because bind fails on a path
    // that exists.
    const std::filesystem::path endpoint =
        folder / ("ui-" + std::to_string(::getpid()) + "-" + std::to_string(queue.thread));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = endpoint.string();
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return false;
    }
    // The queue is changed only when the socket is listening, so a failure before this point
    // leaves it without an endpoint, not with a broken one.
    queue.listener = fd;
    queue.endpoint = endpoint;
    links.listeners.push_back(fd);
    Wake();
    return true;
}

void CloseEndpoint(ThreadQueue& queue)
{
    if (queue.listener < 0)
        return;
    ::unlink(queue.endpoint.c_str());
    std::erase(links.listeners, queue.listener);
    // The serving thread may be watching it: it closes it itself.
    links.retired.push_back(queue.listener);
    queue.listener = -1;
    queue.endpoint.clear();
    Wake();
}

// Connecting and writing can block, so the lock is released meanwhile; the caller must look up
// again whatever it read under the lock before. On success the result comes later through sent,
// whose sender must be set because Finish notifies it. False means that nothing was registered and
// no answer will come.
bool StartRemoteSend(Lock& lock, const DeviceWindow& target, SentMessage& sent)
{
    lock.unlock();
    const int fd = Request(target, SendKind, sent.message, sent.wParam, sent.lParam);
    lock.lock();
    if (fd < 0 || !EnsureRunning()) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // A reply that arrives before this line is not lost: it waits in the socket until Serve polls
    // the connection.
    links.pending.emplace(fd, Pending{&sent, target.process});
    Wake();
    return true;
}

bool RemotePost(const DeviceWindow& target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Its bytes would be gone before the peer could read them.
    if (message == WM_COPYDATA)
        return false;
    const int fd = Request(target, PostKind, message, wParam, lParam);
    if (fd < 0)
        return false;
    ::close(fd);
    // True says that the request was written, not that the window still exists. Closing at once
    // loses nothing, as the peer can still read what was sent.
    return true;
}

// Drops all connection state without unlinking socket files, waking senders or answering them. As
// running is false again, the next EnsureRunning makes a new pipe and thread, so this must not be
// called while a serving thread still uses these descriptors.
void ForgetEndpoints()
{
    for (int fd : links.listeners)
        ::close(fd);
    for (int fd : links.retired)
        ::close(fd);
    for (const auto& [fd, pending] : links.pending)
        ::close(fd);
    for (int fd : links.wake)
        if (fd >= 0)
            ::close(fd);
    links.~Links();
    new (&links) Links;
}

} // namespace window
