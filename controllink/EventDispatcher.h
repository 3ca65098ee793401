// Hands events to the listeners subscribed to their type, in subscription
// order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controllink/EventType.h"
#include "controllink/Lifetime.h"

class EventDispatcher {
public:
    virtual ~EventDispatcher() = default;

    // Listens for events of the type (a copy is kept); the filter and the
    // responder are the caller's. Returns the listener's id (1 for the first).
    virtual std::int32_t AddListener(const EventType& type, const EventFilter* filter, EventResponder* responder);
    // 1 when removed, 0 for an unknown id.
    virtual std::int32_t RemoveListener(std::int32_t id);
    // Results of the responders are not kept; always 0. A responder may
    // destroy the dispatcher: nobody after it is called.
    virtual std::int32_t Dispatch(const EventType* event);

    // Expires when the dispatcher (or the object it is part of) is destroyed.
    Lifetime::Watch Watched() const { return life_.Watched(); }

private:
    struct Listener {
        std::int32_t id;
        std::unique_ptr<EventType> type;
        const EventFilter* filter;
        EventResponder* responder;
    };

    std::int32_t nextId_ = 0;
    std::vector<Listener> listeners_;
    Lifetime life_;
};
