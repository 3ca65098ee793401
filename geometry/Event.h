// An event: the handlers subscribed to it, called in subscription order.
//
// A raise calls the handlers subscribed when it began, never one added
// during it. A handler removed during a raise (by Remove, Clear, Assign or
// the event's destruction) is not called by it any more: its subscriber may
// be gone by then, since subscribers unsubscribe when they are destroyed.
// Each subscription is flagged when it ends, and the running raise checks the
// flag of its own copy, so it never touches an event destroyed under it.
#pragma once

#include "geometry/EventHandler1.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Ventrix::System {

template <class T>
class Event;

template <class Handler>
class Event1 {
public:
    using ArgumentType = typename Handler::ArgumentType;
    using EventType = Event<ArgumentType>;

    virtual void Add(const Handler& handler) = 0;
    virtual void Remove(const Handler& handler) = 0;
    virtual void Raise(ArgumentType argument) = 0;
    virtual EventType& Assign(const EventType& other) = 0;
    virtual bool IsEqual(const EventType& other) const = 0;
    virtual bool IsNotEqual(const EventType& other) const = 0;
    virtual void Clear() = 0;

protected:
    Event1() = default;
    Event1(const Event1&) = default;
    Event1& operator=(const Event1&) = default;
    ~Event1() = default;
};

template <class T>
class Event final : public Event1<EventHandler1<T>> {
public:
    using Handler = EventHandler1<T>;

    Event() = default;
    Event(const Event& other) : Event1<Handler>(other), subscriptions_(CopyOf(other)) {}
    Event& operator=(const Event& other) { return Assign(other); }
    ~Event() { EndAll(); }

    // A handler may be added more than once; each copy is called.
    void Add(const Handler& handler) override
    {
        subscriptions_.push_back(std::make_shared<Subscription>(Subscription{handler, true}));
    }

    // Only the first equal handler goes.
    void Remove(const Handler& handler) override
    {
        const auto found = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                                        [&](const auto& s) { return s->handler.IsEqual(handler); });
        if (found == subscriptions_.end())
            return;
        (*found)->subscribed = false;
        subscriptions_.erase(found);
    }

    void Raise(T argument) override
    {
        // The copy keeps every callable alive until the raise is over.
        const std::vector<std::shared_ptr<Subscription>> running = subscriptions_;
        for (const auto& s : running) {
            if (s->subscribed)
                s->handler.Invoke(argument);
        }
    }

    Event& Assign(const Event& other) override
    {
        if (&other != this) {
            auto copy = CopyOf(other);
            EndAll();
            subscriptions_ = std::move(copy);
        }
        return *this;
    }

    bool IsEqual(const Event& other) const override
    {
        return std::equal(subscriptions_.begin(), subscriptions_.end(), other.subscriptions_.begin(),
                          other.subscriptions_.end(),
                          [](const auto& a, const auto& b) { return a->handler.IsEqual(b->handler); });
    }

    bool IsNotEqual(const Event& other) const override { return !this->IsEqual(other); }

    void Clear() override { EndAll(); }

private:
    struct Subscription {
        Handler handler;
        bool subscribed = true;
    };

    static std::vector<std::shared_ptr<Subscription>> CopyOf(const Event& other)
    {
        std::vector<std::shared_ptr<Subscription>> copy;
        copy.reserve(other.subscriptions_.size());
        for (const auto& s : other.subscriptions_)
            copy.push_back(std::make_shared<Subscription>(Subscription{s->handler, true}));
        return copy;
    }

    void EndAll()
    {
        for (const auto& s : subscriptions_)
            s->subscribed = false;
        subscriptions_.clear();
    }

    std::vector<std::shared_ptr<Subscription>> subscriptions_;
};

} // namespace Ventrix::System
