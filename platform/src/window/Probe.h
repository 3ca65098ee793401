// The test probe (window.h): requests another process posts to this one's
// windows, and the snapshots taken when the thread has nothing left to do.
#pragma once

#include "WindowState.h"

namespace window {

// Whether this process takes part (VELUMAR_TEST_PROBE is set).
bool ProbeOn();
// Takes a probe request out of the dispatch; false for any other message.
bool DispatchProbe(const MSG& message);
// Writes the thread's pending snapshots; false when there were none. Called
// with the lock held, where GetMessageW would wait.
bool TakeIdleSnapshots(Lock& lock);
// Whether the thread has snapshots waiting (lock held).
bool SnapshotsPending();

} // namespace window
