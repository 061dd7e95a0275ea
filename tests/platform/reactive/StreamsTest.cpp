/*
 * Records what reactive sources emit as short strings and compares the whole trace, so both order
 * and content are checked. Properties, collections and subjects notify during the call that
 * changes them, while value watchers and EveryUpdate work once per frame. The later tests cover
 * lifetime: a subscription ends when it is disposed, when its handle is dropped, or when the
 * object it is bound to is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/reactive/Reactive.h"
#include "platform/reactive/ReactiveCollection.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subject.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class Streams : public plat::testing::EngineFixture {
  protected:
    Trace trace;
};

struct Battle : Component {
    int state = 0;
};

TEST_F(Streams, AReactivePropertyNotifiesInSubscriptionOrderOnlyOnChange) {
    ReactiveProperty<int> state(1);
    auto a = state.Subscribe([&](const int& v) { trace.push_back("a" + std::to_string(v)); });
    auto b = state.Skip(1).Subscribe([&](const int& v) { trace.push_back("b" + std::to_string(v)); });
    state.SetValue(1);
    state.SetValue(5);
    state.SetValueAndForceNotify(5);
    // Subscribing emits the current value, which gives a1 and is what Skip(1) drops for b. Setting
    // 1 again is silent, 5 reaches both, and the forced call repeats 5 without a change.
    EXPECT_EQ(trace, (Trace{"a1", "a5", "b5", "a5", "b5"}));

    ReactiveProperty<std::string> unset;
    bool emitted = false;
    auto c = unset.Subscribe([&](const std::string&) { emitted = true; });
    EXPECT_FALSE(emitted) << "no value yet, nothing to emit";
    auto first = unset.Where([](const std::string& s) { return !s.empty(); }).Select([](const std::string& s) {
        return s.size();
    });
    size_t length = 0;
    // The empty string is filtered out and "abc" gives 3. First then completes, so "abcdef" cannot
    // change length.
    auto d = first.First().Subscribe([&](const size_t& n) { length = n; });
    unset.SetValue("");
    unset.SetValue("abc");
    unset.SetValue("abcdef");
    EXPECT_EQ(length, 3u);
}

TEST_F(Streams, AReactiveCollectionNotifiesEachChangeAfterItHappens) {
    ReactiveCollection<int> buffs;
    auto add = buffs.ObserveAdd().Subscribe([&](const CollectionAddEvent<int>& e) {
        trace.push_back("add " + std::to_string(e.Index) + ":" + std::to_string(e.Value));
    });
    auto rem = buffs.ObserveRemove().Subscribe([&](const CollectionRemoveEvent<int>& e) {
        // Count is read inside the handler to prove that the item is already gone when the event
        // arrives.
        trace.push_back("remove " + std::to_string(e.Index) + ":" + std::to_string(e.Value) + " count " +
                        std::to_string(buffs.Count()));
    });
    auto rep = buffs.ObserveReplace().Subscribe([&](const CollectionReplaceEvent<int>& e) {
        trace.push_back("replace " + std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
    });
    auto reset = buffs.ObserveReset().Subscribe([&](const Unit&) { trace.push_back("reset"); });
    auto count =
        buffs.ObserveCountChanged().Subscribe([&](const int& n) { trace.push_back("count " + std::to_string(n)); });
    buffs.Add(10);
    buffs.Add(20);
    buffs.Insert(0, 5);
    // The list is now 5, 10, 20, so index 1 replaces 10 with 11. The size stays the same and no
    // count event follows.
    buffs.Set(1, 11);
    // Going backwards keeps the indexes still to be visited valid while items are removed: 20
    // stays, then 11 and 5 go.
    for (int i = buffs.Count() - 1; i >= 0; --i)
        if (buffs[i] != 20) buffs.RemoveAt(i);
    buffs.Clear();
    EXPECT_EQ(trace, (Trace{"add 0:10", "count 1", "add 1:20", "count 2", "add 0:5", "count 3", "replace 10>11",
                            "remove 1:11 count 2", "count 2", "remove 0:5 count 1", "count 1", "reset", "count 0"}));
    EXPECT_THROW(buffs.Set(0, 1), ArgumentError);
}

TEST_F(Streams, ASubjectIsHotAndStopsAtCompletion) {
    Subject<int> hits;
    // Nobody is subscribed yet, and a subject does not replay, so this value is lost.
    hits.OnNext(1);
    bool done = false;
    auto s = hits.Subscribe([&](const int& v) { trace.push_back(std::to_string(v)); }, {}, [&] { done = true; });
    hits.OnNext(2);
    hits.OnCompleted();
    hits.OnNext(3);
    EXPECT_EQ(trace, (Trace{"2"}));
    EXPECT_TRUE(done);
}

TEST_F(Streams, ValueWatchersSampleOncePerFrameAndCompleteWithTheirOwner) {
    auto battle = GameObject::Create("Battle")->AddComponent<Battle>();
    bool completed = false;
    auto watch =
        ObserveEveryValueChanged(battle, [](Battle& b) { return b.state; })
            .Subscribe(
                [&](const int& v) { trace.push_back(std::to_string(v) + "@" + std::to_string(Time::FrameCount())); },
                {}, [&] { completed = true; });
    Frame();
    battle->state = 5;
    Frame();
    battle->state = 7;
    battle->state = 5;
    Frame();
    battle->state = 6;
    Frame();
    Destroy(battle->GetGameObject());
    Frame(2);
    // The starting value is emitted on subscribing, in frame 0. Frame 1 sees no change, frame 2
    // sees 5, frame 3 sees 5 again because the 7 was overwritten, and frame 4 sees 6.
    EXPECT_EQ(trace, (Trace{"0@0", "5@2", "6@4"})) << "a value set and replaced within a frame is never seen";
    EXPECT_TRUE(completed);
}

TEST_F(Streams, BoundSubscriptionsEndWithTheirOwnerAndDroppedOnesAtOnce) {
    auto owner = GameObject::Create("Owner");
    int bound = 0, dropped = 0, composite = 0;
    // AddTo ties the subscription to the owner. Without it the returned handle would be dropped at
    // the end of the statement and the subscription would end there.
    EveryUpdate().Subscribe([&](const int64_t&) { ++bound; }).AddTo(owner.Get());
    {
        // The handle goes out of scope before a frame runs, so this counter stays at 0.
        auto s = EveryUpdate().Subscribe([&](const int64_t&) { ++dropped; });
    }
    {
        CompositeDisposable all;
        all.Add(EveryUpdate().Subscribe([&](const int64_t&) { ++composite; }));
        // The composite is still in scope for these two frames and ends its subscriptions on
        // leaving the block.
        Frame(2);
    }
    Destroy(owner);
    Frame(3);
    // Two frames inside the block and the one in which the owner is destroyed make three; the last
    // two add nothing.
    EXPECT_EQ(bound, 3) << "the frame that destroys the owner still delivers";
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(composite, 2);
}

TEST_F(Streams, AFrameStepMayEndALaterOneOrStartAnotherWhileThePhaseRuns) {
    // Both handles live outside the callback, so it can dispose the one, and the other keeps the
    // new subscription alive after the callback returns.
    Subscription later, started;
    bool done = false;
    auto first = EveryUpdate().Subscribe([&](const int64_t& frame) {
        trace.push_back("first@" + std::to_string(frame));
        // Lets the dispose and the new subscription happen in the first frame only; later frames
        // just record.
        if (done) return;
        done = true;
        later.Dispose();
        started = EveryUpdate().Subscribe([&](const int64_t& f) { trace.push_back("started@" + std::to_string(f)); });
    });
    later = EveryUpdate().Subscribe([&](const int64_t& f) { trace.push_back("later@" + std::to_string(f)); });
    Frame(2);
    EXPECT_EQ(trace, (Trace{"first@1", "first@2", "started@2"}))
        << "ended before its turn; the new one from the next frame";
}

}  // namespace
