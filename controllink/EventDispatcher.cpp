/*
 * Stores subscriptions and calls matching responders synchronously, one after another. Dispatch
 * looks each listener up again by id before its turn, so one removed by an earlier responder is
 * skipped, and one added meanwhile waits for the next event.
 */
#include "controllink/EventDispatcher.h"

#include <algorithm>

std::int32_t EventDispatcher::AddListener(const EventType& type, const EventFilter* filter, EventResponder* responder)
{
    listeners_.push_back(Listener{++nextId_, type.CreateInstance(), filter, responder});
    return nextId_;
}

std::int32_t EventDispatcher::RemoveListener(std::int32_t id)
{
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end())
        return 0;
    listeners_.erase(it);
    return 1;
}

std::int32_t EventDispatcher::Dispatch(const EventType* event)
{
    if (!event)
        return 0;
    // A responder may subscribe or leave meanwhile: walk a copy of the ids.
    std::vector<std::int32_t> ids;
    for (const Listener& listener : listeners_)
        ids.push_back(listener.id);
    const Lifetime::Watch watch = Watched();
    for (std::int32_t id : ids) {
        // Tested before listeners_ is touched, since the previous responder may have destroyed
        // this object; ids and watch are locals and remain valid.
        if (watch.expired())
            break;
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end() || !it->responder || !it->type->IsSameType(*event) || !it->type->Matches(*event))
            continue;
        // The iterator must not be used after Respond, which may have changed the vector.
        if (!it->filter || it->filter->Accept(*event))
            it->responder->Respond(*event);
    }
    return 0;
}
