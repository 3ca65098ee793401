/*
 * Subscribes small recording objects to events, raises the events and compares the log of calls
 * with the expected order. A handler wraps a callable that its copies share, and that shared
 * identity is how an event finds the handler to remove. Much of the testing concerns lists that
 * change during a raise: handlers may remove themselves or others, add new ones, or destroy a
 * subscriber or the event itself. The rule checked is that removals count at once and additions
 * from the next raise.
 */
#include "geometry/Event.h"
#include "geometry/EventArgs.h"
#include "geometry/EventHandler1.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Ventrix::System::Event;
using Ventrix::System::EventArgs;
using Ventrix::System::EventHandler1;

namespace {

using TextEvent = Event<const std::u16string&>;
using TextHandler = EventHandler1<const std::u16string&>;
using Log = std::vector<std::string>;

// A subscriber as the program's are: one handler bound in its constructor,
// added when it starts listening, removed when it stops or is destroyed.
class Listener {
public:
    // The handler keeps a pointer to this object, so a copied Listener would hold a handler that
    // calls the original; copying is therefore deleted.
    Listener(std::string name, Log& log) : name_(std::move(name)), log_(log) { handler.Bind(this, &Listener::OnText); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // Takes the handler out of the event, so that no later raise calls into a destroyed object.
    // This needs the event to be still alive.
    ~Listener() { Stop(); }

    void Listen(TextEvent& event)
    {
        // Just one event is remembered, and Stop removes one copy from it, so each Listen should
        // be paired with a Stop before the next.
        event_ = &event;
        event.Add(handler);
    }
    void Stop()
    {
        if (event_)
            event_->Remove(handler);
        // Makes a second Stop harmless, such as the one from the destructor after an explicit
        // call.
        event_ = nullptr;
    }

    TextHandler handler;
    std::function<void()> duringCall;
    std::u16string lastText;

private:
    void OnText(const std::u16string& text)
    {
        log_.push_back(name_);
        lastText = text;
        // Comes last, so that the callback already sees this call in the log; one test relies on
        // that by checking the log's size.
        if (duringCall)
            duringCall();
    }

    std::string name_;
    Log& log_;
    TextEvent* event_ = nullptr;
};

struct Distance {
    float metres = 0.0f;
};

struct Meter {
    // Keeps the address instead of the value, which lets a test prove that the argument was passed
    // by reference without a copy.
    void OnDistance(const Distance& distance) { received = &distance; }
    void OnOther(const Distance& distance) { other = &distance; }
    const Distance* received = nullptr;
    const Distance* other = nullptr;
};

struct Notified {
    void OnEvent(EventArgs args) { flags.push_back(args.flag); }
    std::vector<int> flags;
};

// Bound through a method of its base class, to show that Bind accepts an object of a derived type.
struct LaterMeter : Meter {};

TEST(EventHandler1, UnboundHandlersDoNothingAndEqualEachOther)
{
    TextHandler a;
    TextHandler b;
    a.Invoke(u"ignored");
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(EventHandler1, BindPassesTheArgumentOnAndRebindingTakesANewTarget)
{
    LaterMeter meter;
    EventHandler1<const Distance&> handler;
    handler.Bind(&meter, &Meter::OnDistance);
    const Distance distance{2.5f};
    handler.Invoke(distance);
    EXPECT_EQ(meter.received, &distance);

    // Bind gives the handler a new callable instead of changing the shared one, so this copy still
    // leads to OnDistance after the rebinding.
    const EventHandler1<const Distance&> earlier(handler);
    handler.Bind(&meter, &Meter::OnOther);
    EXPECT_FALSE(handler.IsEqual(earlier));
    const Distance second{1.0f};
    handler.Invoke(second);
    EXPECT_EQ(meter.other, &second);
    EXPECT_EQ(meter.received, &distance);
    earlier.Invoke(second);  // the copy keeps the callable it shared
    EXPECT_EQ(meter.received, &second);
}

TEST(EventHandler1, CopiesAreEqualAndSeparateBindsAreNot)
{
    Meter meter;
    EventHandler1<const Distance&> bound;
    bound.Bind(&meter, &Meter::OnDistance);
    const EventHandler1<const Distance&> copied(bound);
    EventHandler1<const Distance&> assigned;
    assigned.Assign(bound);
    EventHandler1<const Distance&> again;
    // Same object and same method, yet not equal: equality means sharing one callable. A
    // subscriber must therefore keep its handler, or a copy, to be able to remove it; binding a
    // fresh one would not match.
    again.Bind(&meter, &Meter::OnDistance);

    EXPECT_TRUE(copied.IsEqual(bound));
    EXPECT_TRUE(assigned.IsEqual(bound));
    EXPECT_FALSE(again.IsEqual(bound));
    EXPECT_FALSE(EventHandler1<const Distance&>().IsEqual(bound));
}

TEST(EventArgs, EqualityComparesTheFlagOnly)
{
    EventArgs a;
    EventArgs b;
    // A difference in value alone leaves the two equal.
    b.value = 7;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsNotEqual(b));
    b.flag = 1;
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsNotEqual(b));
}

TEST(Event, ArgumentsByValueReachEveryHandler)
{
    Notified notified;
    EventHandler1<EventArgs> handler;
    handler.Bind(&notified, &Notified::OnEvent);
    Event<EventArgs> event;
    event.Add(handler);
    event.Add(handler);
    EventArgs args;
    args.flag = 3;
    event.Raise(args);
    EXPECT_EQ(notified.flags, (std::vector<int>{3, 3}));
}

// Three listeners of one text event; the event outlives them, as a device's
// events outlive the windows that listen to them.
class TextEventTest : public ::testing::Test {
protected:
    // The order of declaration matters: members are destroyed in reverse, so the listeners go
    // first and can still remove their handlers from a living event, and the log outlasts them
    // all.
    Log log;
    TextEvent event;
    Listener a{"a", log};
    Listener b{"b", log};
    Listener c{"c", log};
};

TEST_F(TextEventTest, RaiseCallsTheHandlersInSubscriptionOrderWithTheArgument)
{
    b.Listen(event);
    a.Listen(event);
    event.Raise(u"4.25");
    EXPECT_EQ(log, (Log{"b", "a"}));
    EXPECT_EQ(a.lastText, u"4.25");
}

TEST_F(TextEventTest, RaiseWithoutSubscribersOrWithAnUnboundHandlerDoesNothing)
{
    event.Raise(u"nobody");
    event.Add(TextHandler());
    event.Raise(u"nobody");
    // A different unbound handler finds the one added, because all unbound handlers are equal. The
    // event is then equal to an empty one.
    event.Remove(TextHandler());
    EXPECT_TRUE(event.IsEqual(TextEvent()));
    EXPECT_TRUE(log.empty());
}

TEST_F(TextEventTest, AHandlerAddedTwiceIsCalledTwiceAndOneRemoveTakesOneCopy)
{
    event.Add(a.handler);
    event.Add(b.handler);
    event.Add(a.handler);
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a", "b", "a"}));

    log.clear();
    // The first match goes, not the last: a, b, a becomes b, a.
    event.Remove(TextHandler(a.handler));  // any copy finds it
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"b", "a"}));

    log.clear();
    // This handler was not in the list, and removing it changes nothing.
    event.Remove(c.handler);
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"b", "a"}));
}

TEST_F(TextEventTest, AHandlerThatRemovesItselfIsCalledByTheRunningRaiseOnly)
{
    a.Listen(event);
    b.Listen(event);
    // Removing the entry that is running must not make the raise skip the one that moves up into
    // its place, so b is still called.
    a.duringCall = [&] { a.Stop(); };
    event.Raise(u"");
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a", "b", "b"}));
}

TEST_F(TextEventTest, AHandlerAddedDuringARaiseIsCalledFromTheNextRaise)
{
    a.Listen(event);
    a.duringCall = [&] {
        // True in the first raise only, where a has logged once; otherwise the second raise would
        // subscribe b again.
        if (log.size() == 1)
            b.Listen(event);
    };
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a"}));
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a", "a", "b"}));
}

TEST_F(TextEventTest, AHandlerRemovedByAnEarlierOneIsNotCalledByTheRunningRaise)
{
    a.Listen(event);
    b.Listen(event);
    c.Listen(event);
    a.duringCall = [&] { b.Stop(); };
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a", "c"}));
}

TEST_F(TextEventTest, OneRemoveDuringARaiseSkipsOnlyOneCopy)
{
    event.Add(a.handler);
    event.Add(b.handler);
    event.Add(b.handler);
    // Two copies of b are waiting when one is removed, so exactly one call to b remains.
    a.duringCall = [&] { event.Remove(b.handler); };
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a", "b"}));
}

// The closed listener's handler would run on freed memory.
TEST_F(TextEventTest, ASubscriberDestroyedDuringARaiseIsNotCalled)
{
    auto closed = std::make_unique<Listener>("closed", log);
    a.Listen(event);
    closed->Listen(event);
    // The destructor removes the handler while the raise is under way. A raise that walked a plain
    // copy of the list would still call it.
    a.duringCall = [&] { closed.reset(); };
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a"}));
}

TEST_F(TextEventTest, AnEventDestroyedDuringItsRaiseCallsNoFurtherHandler)
{
    auto owned = std::make_unique<TextEvent>();
    // Added directly and not through Listen, so that a and b hold no pointer to the event and
    // their destructors do not reach for it after it is gone.
    owned->Add(a.handler);
    owned->Add(b.handler);
    // After this handler returns, the event's own members no longer exist, so the raise has to
    // notice that and stop before b.
    a.duringCall = [&] { owned.reset(); };
    const std::u16string text = u"gone";
    owned->Raise(text);
    EXPECT_EQ(log, (Log{"a"}));
}

// How a dialog borrows a device's event while it is open.
TEST_F(TextEventTest, AssignAndClearSaveEmptyAndRestoreAList)
{
    event.Add(a.handler);
    event.Add(b.handler);
    TextEvent saved;
    // Copies the list of handlers. The copies share their callables with the originals, which is
    // why the two events compare equal.
    saved.Assign(event);
    EXPECT_TRUE(saved.IsEqual(event));
    event.Clear();
    EXPECT_TRUE(saved.IsNotEqual(event));
    event.Add(c.handler);
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"c"}));

    log.clear();
    event.Assign(saved);
    event.Raise(u"");
    EXPECT_EQ(log, (Log{"a", "b"}));

    // The lists are copies: changing one leaves the other.
    log.clear();
    TextEvent copy(event);
    copy.Remove(a.handler);
    EXPECT_TRUE(copy.IsNotEqual(event));
    event.Raise(u"");
    copy.Raise(u"");
    // The first two entries come from the event, which still has both handlers; the last comes
    // from the copy, which lost a.
    EXPECT_EQ(log, (Log{"a", "b", "b"}));
}

TEST_F(TextEventTest, EventsCompareTheirHandlersPositionByPosition)
{
    event.Add(a.handler);
    event.Add(b.handler);
    TextEvent reversed;
    reversed.Add(b.handler);
    reversed.Add(a.handler);
    TextEvent shorter;
    shorter.Add(a.handler);
    EXPECT_FALSE(event.IsEqual(reversed));
    EXPECT_FALSE(event.IsEqual(shorter));
    reversed.Assign(event);
    EXPECT_TRUE(event.IsEqual(reversed));
    // Assigning an event to itself must keep its handlers, not empty the list before reading it.
    reversed.Assign(reversed);
    EXPECT_TRUE(event.IsEqual(reversed));
}

} // namespace
