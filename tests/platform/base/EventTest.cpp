/*
 * Exercises an event as a list of handlers that run in the order they were added. Handlers append
 * to a shared trace, so one comparison shows who ran, in what order and with which argument.
 * Removal works by the id that Add returns or by an owner and method pair.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Event.h"

using namespace plat;

namespace {

// A weak handle like the engine's Ref: false once its object is gone.
template <class T>
struct Handle {
    std::weak_ptr<T> w;
    explicit operator bool() const { return !w.expired(); }
    // The shared pointer made here ends with the statement, so the raw pointer is good only while
    // someone else owns the object.
    T* Get() const { return w.lock().get(); }
};

struct Listener {
    std::vector<std::string>* trace;
    void OnTap(int n) { trace->push_back("listener" + std::to_string(n)); }
};

TEST(Event, BehavesLikeADelegateList) {
    std::vector<std::string> trace;
    Event<int> tapped;
    auto note = [&](const char* s) { return [&trace, s](int n) { trace.push_back(s + std::to_string(n)); }; };
    tapped.Add(note("a"));
    HandlerId b = tapped.Add(note("b"));
    tapped.Add(note("a"));
    // Declared before the handler exists so that the handler can capture it by reference; by the
    // time it runs, the variable holds its own id.
    HandlerId self = 0;
    self = tapped.Add([&](int n) {
        trace.push_back("once" + std::to_string(n));
        tapped.Remove(self);
        tapped.Add(note("added"));
    });
    tapped.Invoke(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "a1", "once1"})) << "the invocation runs over a snapshot";
    trace.clear();
    tapped.Remove(b);
    tapped.Invoke(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a2", "a2", "added2"}));
    // Four handlers were added at first and one during the first call; one removed itself and one
    // was removed by id, which leaves three.
    EXPECT_EQ(tapped.Count(), 3);
    tapped.Clear();
    EXPECT_EQ(tapped.Count(), 0);
}

TEST(Event, SkipsHandlersOfGoneOwnersAndRemovesTheLastMatchOfAnOwnerAndMethod) {
    std::vector<std::string> trace;
    auto owner = std::make_shared<Listener>(Listener{&trace});
    Event<int> tapped;
    tapped.Add(Handle<Listener>{owner}, &Listener::OnTap);
    tapped.Add(Handle<Listener>{owner}, &Listener::OnTap);
    // Both entries are equal, yet one removal takes out just one of them, so the next call is
    // traced once.
    tapped.Remove(Handle<Listener>{owner}, &Listener::OnTap);
    tapped.Invoke(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"listener1"}));
    owner.reset();
    tapped.Invoke(2);
    EXPECT_EQ(trace.size(), 1u);
    // The handler of a gone owner is not merely skipped: it no longer counts.
    EXPECT_EQ(tapped.Count(), 0);
}

TEST(Event, AnExceptionStopsTheInvocationAndReachesTheRaiser) {
    Event<> clicked;
    int after = 0;
    clicked.Add([] { throw std::runtime_error("handler"); });
    clicked.Add([&] { ++after; });
    EXPECT_THROW(clicked.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

}  // namespace
