// A host's requests on their way to the view. LoadSketch replaces the
// document: one that comes while a call into the program is under way (a
// dialog's loop took it) is answered at once and handed to the view when the
// calls have returned; the host learns the outcome from the notices, as it
// does for every load. Every other request goes to the view at once.
#pragma once

#include <cstdint>

#include "controllink/EventType.h"
#include "views/CommandDeferral.h"

class RequestGate : public EventResponder {
public:
    RequestGate(CommandDeferral& deferral, EventResponder& view) : deferral_(deferral), view_(view) {}

    std::int32_t Respond(const EventType& event) override;

private:
    CommandDeferral& deferral_;
    EventResponder& view_;
};
