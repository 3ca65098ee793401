// The endpoints of the UI threads for the device's other processes: one
// Unix-domain socket per thread in the device's runtime folder, and one
// thread per process that accepts requests on them and collects replies.
//
// A send is a connection: the request (a frame, then the copied bytes of
// WM_COPYDATA), then the reply (the result). The receiving thread serves it
// like a send of another thread of its own process, so calls nest across
// processes too. A peer that dies closes its end, and a peer that is gone
// for good is noticed even when its socket lingers: a pending send then
// ends with 0.
#pragma once

#include "DeviceWindows.h"

namespace window {

// Makes the thread's endpoint, or moves it to the current device (lock held).
bool OpenEndpoint(WindowManager& manager, ThreadQueue& queue);
// The thread ends (lock held).
void CloseEndpoint(ThreadQueue& queue);

// Starts a send to another process's window; false when it cannot reach
// it. The lock is released meanwhile; the reply completes sent.
bool StartRemoteSend(Lock& lock, const DeviceWindow& target, SentMessage& sent);
// Posts to another process's window.
bool RemotePost(const DeviceWindow& target, UINT message, WPARAM wParam, LPARAM lParam);

// A forked child keeps none of its parent's sockets (lock held).
void ForgetEndpoints();

} // namespace window
