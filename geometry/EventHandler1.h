// A delegate: calls one member function of one object with one argument.
// Copies share the callable, so a handler and its copies compare equal and
// any of them removes the others from an event (Event.h).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace Ventrix::System {

template <class T>
class EventHandler1 final {
public:
    using ArgumentType = T;
    using Callable = std::function<void(T)>;

    EventHandler1() = default;
    EventHandler1(const EventHandler1&) = default;
    EventHandler1& operator=(const EventHandler1& other) { return Assign(other); }
    ~EventHandler1() = default;

    virtual EventHandler1& Assign(const EventHandler1& other)
    {
        callable_ = other.callable_;
        return *this;
    }

    // The very same callable, or both unbound.
    virtual bool IsEqual(const EventHandler1& other) const { return callable_ == other.callable_; }

    virtual void Invoke(T argument) const
    {
        if (callable_ && *callable_)
            (*callable_)(std::forward<T>(argument));
    }

    // A fresh callable each time: two handlers bound apart never compare equal.
    template <class Object, class Owner>
        requires std::derived_from<Object, Owner>
    void Bind(Object* object, void (Owner::*method)(T))
    {
        callable_ = std::make_shared<Callable>(
            [object, method](T argument) { (object->*method)(std::forward<T>(argument)); });
    }

private:
    std::shared_ptr<Callable> callable_;
};

} // namespace Ventrix::System
