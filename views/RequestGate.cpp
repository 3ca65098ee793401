/*
 * Passes events to the view and returns its answer, except for a nested LoadSketch, which is
 * copied, kept for later and answered with 0.
 */
#include "views/RequestGate.h"

#include <memory>

#include "controllink/ControlCodes.h"
#include "controllink/WMCommunicationEvent.h"

namespace {

const WMCommunicationEvent* LoadRequest(const EventType& event)
{
    if (event.GetTypeId() != WMCommunicationEvent::TypeId)
        return nullptr;
    const auto& framed = static_cast<const WMCommunicationEvent&>(event);
    return framed.Code() == static_cast<std::int32_t>(ControlRequest::LoadSketch) ? &framed : nullptr;
}

} // namespace

std::int32_t RequestGate::Respond(const EventType& event)
{
    // Held until Respond returns, so that a request arriving while the view is still handling this
    // one finds itself nested.
    const CommandDeferral::Entry entry(deferral_);
    const WMCommunicationEvent* load = LoadRequest(event);
    if (!load || !entry.Nested())
        return view_.Respond(event);
    // A copy: the link's event lives for this call only.
    auto kept = std::make_shared<const WMCommunicationEvent>(*load);
    // The closure holds the gate's bare pointer, so the gate and the view must outlive the kept
    // call.
    deferral_.Keep([this, kept] { view_.Respond(*kept); });
    return 0;
}
