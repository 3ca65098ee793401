// The recording tool controller of the store fixture as the program's own,
// so that the editors find it, queue themselves on it and ask it the unit.
#pragma once

#include <cstdint>
#include <vector>

#include "editing/ControlSelector.h"
#include "tests/document/StoreFixture.h"

class RecordingTools : public RecordingControllerOf<CONTROL_SELECTOR> {
public:
    void QueueRemoval(INPUT_RESPONDER* editor) override { queuedRemovals.push_back(editor); }
    std::int32_t GetUnit() override { return unit; }

    std::vector<INPUT_RESPONDER*> queuedRemovals;
    std::int32_t unit = 0;
};

using ToolStoreWorld = BasicStoreWorld<ProbeStore, RecordingTools>;
