// Event types and their listeners: a type is known by its id; a listener
// answers the events of the type it subscribed to.
#pragma once

#include <cstdint>
#include <memory>

class EventType {
public:
    EventType() = default;
    virtual ~EventType() = default;

    virtual bool IsSameType(const EventType& other) const { return typeId_ == other.typeId_; }
    // A new, empty event of the same class.
    virtual std::unique_ptr<EventType> CreateInstance() const { return std::make_unique<EventType>(); }
    virtual bool Matches(const EventType& other) const { return IsSameType(other); }
    virtual std::int32_t GetTypeId() const { return typeId_; }

protected:
    explicit EventType(std::int32_t typeId) : typeId_(typeId) {}

private:
    std::int32_t typeId_ = 0;
};

class EventResponder {
public:
    virtual ~EventResponder() = default;
    virtual std::int32_t Respond(const EventType& event) = 0;
};

// Lets a listener see only some events of its type.
class EventFilter {
public:
    virtual ~EventFilter() = default;
    virtual bool Accept(const EventType& event) const = 0;
};
