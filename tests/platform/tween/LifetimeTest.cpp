/*
 * Plays short tweens frame by frame and checks what becomes of them, their callbacks and their
 * awaiters when they complete, are killed, lose their target or throw. Callbacks and the popup's
 * coroutines append to one shared list of strings, so comparing that list shows both what ran and
 * in what order. A frame is 10 ms and the first one only starts a tween, so a 0.1 s tween
 * completes on frame 11. A coroutine still waiting shows in the count of live frames, measured
 * against a baseline taken before it starts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// A popup that waits for its own tween, as popups wait for their opening scale.
class Popup : public Component {
  public:
    std::vector<std::string>* events = nullptr;
    Task<> Open(Tween tween) {
        auto done = co_await tween;
        events->push_back(done.Core() == tween.Core() ? "awaiter got the tween" : "awaiter got another");
    }
    Routine Watch(Tween tween) {
        co_await tween;
        events->push_back("routine resumed");
    }
};

class TweenLifetimes : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        popup = GameObject::Create("Popup")->AddComponent<Popup>();
        popup->events = &events;
        // The box sits on the popup's own object, so destroying the popup takes away the tweens'
        // target as well as the coroutines' owner.
        box = popup->GetTransform();
    }
    std::function<void()> Noting(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    Ref<Popup> popup;
    Ref<Transform> box;
    std::vector<std::string> events;
};

TEST_F(TweenLifetimes, CompletionRunsTheCallbackThenTheListenersInOrderThenTheAwaiter) {
    // OnComplete holds one callback, so the next call takes this one's place and "replaced" must
    // not show up in the events.
    auto t = Tweens::Scale(box, 0, 0.1f).OnComplete(Noting("replaced"));
    t.OnComplete(Noting("primary"));
    t.AddCompleteListener(Noting("listener 1"));
    // The id must exist before the listener that captures it by reference, since its value is only
    // known once AddCompleteListener returns.
    Tween::ListenerId second = 0;
    second = t.AddCompleteListener([&] {
        events.push_back("listener 2 removes itself");
        t.RemoveCompleteListener(second);
    });
    auto dropped = t.AddCompleteListener(Noting("removed before"));
    t.RemoveCompleteListener(dropped);
    t.AddCompleteListener([] { throw std::runtime_error("boom"); });
    t.AddCompleteListener(Noting("listener after the failure"));
    int baseline = LiveFrames();
    popup->Open(t).Forget();
    EXPECT_EQ(LiveFrames(), baseline + 1);
    // Ten frames are the start frame plus 90 ms, one step short of the 100 ms duration; the
    // eleventh completes the tween.
    Frame(10);
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"primary", "listener 1", "listener 2 removes itself",
                                                "listener after the failure", "awaiter got the tween"}));
    EXPECT_TRUE(Log().Contains(log::Level::Error, "Unhandled exception in Tween.OnComplete: boom"));
    EXPECT_EQ(LiveFrames(), baseline);
    EXPECT_EQ(box->LocalScale(), (Vector3{0, 0, 0}));
}

TEST_F(TweenLifetimes, AKilledTweenNeverResumesItsAwaiterAndTheFrameGoesWithItsOwner) {
    int baseline = LiveFrames();
    auto t = Tweens::Scale(box, 0, 0.1f).OnComplete(Noting("completed"));
    popup->Open(t).Forget();
    Frame(5);
    // A plain kill leaves the awaiter suspended: its frame stays allocated until the popup's
    // object is destroyed, which frees it without running the rest of Open.
    t.Kill();
    Frame(20);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(LiveFrames(), baseline + 1) << "waiting for ever while its owner lives";
    popup->Open(t).Forget();
    EXPECT_EQ(LiveFrames(), baseline + 2) << "awaiting a killed tween waits for ever too";
    Destroy(popup->GetGameObject());
    Frame();
    EXPECT_EQ(LiveFrames(), baseline);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenLifetimes, AwaitingACompletedTweenContinuesAtOnce) {
    // With auto-kill off the finished tween stays active, which is why KillAll still counts it at
    // the end. No frame runs between Open and the check, so the await has to go through without
    // suspending.
    auto t = Tweens::Scale(box, 0, 0.05f).SetAutoKill(false);
    Frame(6);
    ASSERT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()) << "kept: auto-kill is off";
    popup->Open(t).Forget();
    EXPECT_EQ(events, (std::vector<std::string>{"awaiter got the tween"}));
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TweenLifetimes, KillAllStopsEveryTweenAndSequenceAndCompletesNone) {
    auto a = Tweens::LocalMoveX(box, 100, 1).OnComplete(Noting("a"));
    auto b = Tweens::Scale(box, 3, 1).OnComplete(Noting("b"));
    auto inner = Tweens::ScaleY(box, 9, 1).OnComplete(Noting("inner"));
    auto seq = Tweens::NewSequence().Append(inner).OnComplete(Noting("seq"));
    popup->Open(a).Forget();
    // Thirty frames put the one-second tweens 290 ms in, so the box has moved and a later write
    // would show against the saved position and scale.
    Frame(30);
    Vector3 position = box->LocalPosition();
    Vector3 scale = box->LocalScale();
    EXPECT_EQ(Tweens::KillAll(), 3) << "two tweens and a sequence; its item goes with it";
    Frame(200);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(box->LocalPosition(), position);
    EXPECT_EQ(box->LocalScale(), scale);
    for (auto* t : {&a, &b, &inner}) EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 0);
    Tweens::ClearCache();
}

TEST_F(TweenLifetimes, KillingWithCompleteJumpsToTheEndFiringWhatItSkips) {
    auto t = Tweens::LocalMoveX(box, 100, 1).SetDelay(1).OnStart(Noting("start")).OnComplete(Noting("end"));
    auto seq = Tweens::NewSequence()
                   .Append(Tweens::ScaleY(box, 2, 1).OnComplete(Noting("item end")))
                   .AppendCallback(Noting("callback"))
                   .OnComplete(Noting("seq end"));
    popup->Open(t).Forget();
    // Three frames leave t inside its one-second delay, so not even OnStart has run. KillAll(true)
    // has to fire start, end and the awaiter before it turns to the sequence, and do it all before
    // returning, as no frame follows.
    Frame(3);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start", "end", "awaiter got the tween", "item end", "callback", "seq end"}));
    EXPECT_EQ(box->LocalPosition().x, 100.0f);
    EXPECT_EQ(box->LocalScale().y, 2.0f);
}

TEST_F(TweenLifetimes, ATweenWhoseTargetIsDestroyedIsKilledAndNeverTouchesIt) {
    auto other = GameObject::Create("Other")->GetTransform();
    auto t = Tweens::LocalMoveX(other, 100, 1).OnComplete(Noting("completed"));
    popup->Open(t).Forget();
    Frame(10);
    float x = other->LocalPosition().x;
    // A strong handle keeps the transform readable after the destroy, so a stray write could be
    // seen.
    auto dead = other.Lock();
    Destroy(other->GetGameObject());
    Frame(200);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(dead->LocalPosition().x, x) << "not written after the destroy";
    EXPECT_TRUE(events.empty());
}

// Game code running inside the tween phase (a callback) destroys the object a tween is about to write.
TEST_F(TweenLifetimes, AnObjectDestroyedFromACallbackInTheTweenPhaseIsNeverWrittenAgain) {
    struct Case {
        const char* name;
        bool byOwnCallback;  // the tween's own step callback, else an earlier tween's update
    };
    for (const Case& c : {Case{"an earlier tween's update", false}, Case{"its own step callback", true}}) {
        SCOPED_TRACE(c.name);
        auto link = GameObject::Create("Link");
        bool destroyed = false;
        int writesAfter = 0;
        int frames = 0;
        auto killer = [&, link] {
            Destroy(link);
            destroyed = true;
        };
        Tween earlier;
        // Created before t so that its update comes earlier in the same phase: on its fifth call
        // the link dies while t is still waiting for its turn in that frame.
        if (!c.byOwnCallback)
            earlier = Tweens::To([] { return 0.0f; }, [](float) {}, 1, 10).OnUpdate([&] {
                if (++frames == 5) killer();
            });
        // Adds 1 only for a write made once the link is gone. The endless loop cannot finish by
        // itself, so the destroyed link has to end it; its first 50 ms step falls on frame 6,
        // within the 12 played.
        auto t = Tweens::To([] { return 0.0f; }, [&](float) { writesAfter += destroyed; }, 1, 0.05f)
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetLink(link);
        if (c.byOwnCallback) t.OnStepComplete(killer);
        Frame(12);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(writesAfter, 0);
        // Its callback refers to locals of this pass of the loop, so it must be killed before they
        // go out of scope.
        earlier.Kill();
    }
}

TEST_F(TweenLifetimes, ATweenLinkedToADestroyedObjectIsKilledBeforeItsNextWrite) {
    auto link = GameObject::Create("Link");
    int writes = 0;
    auto t = Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).SetLink(link);
    Frame(10);
    int before = writes;
    Destroy(link);
    Frame(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(writes, before);
}

TEST_F(TweenLifetimes, ASequenceGoesOnWhenOneItemsTargetIsDestroyed) {
    auto other = GameObject::Create("Other")->GetTransform();
    auto seq = Tweens::NewSequence()
                   .Append(Tweens::LocalMoveX(other, 100, 0.1f).OnComplete(Noting("lost item")))
                   .Join(Tweens::LocalMoveX(box, 100, 0.1f).OnComplete(Noting("item")))
                   .OnComplete(Noting("seq"));
    Frame(5);
    Destroy(other->GetGameObject());
    Frame(10);
    EXPECT_EQ(events, (std::vector<std::string>{"item", "seq"}));
    EXPECT_EQ(box->LocalPosition().x, 100.0f);
}

TEST_F(TweenLifetimes, AFailingCallbackIsLoggedAndTheTweenGoesOn) {
    int updates = 0;
    auto t = Tweens::LocalMoveX(box, 100, 0.1f)
                 .OnStart([] { throw std::runtime_error("bad start"); })
                 .OnUpdate([&] { ++updates; })
                 .OnComplete(Noting("completed"));
    Frame(11);
    EXPECT_TRUE(Log().Contains(log::Level::Error, "Unhandled exception in Tween.OnStart: bad start"));
    EXPECT_EQ(events, (std::vector<std::string>{"completed"}));
    // The start frame and the ten steps after it each call OnUpdate, the completing one included,
    // so the exception in OnStart cost no update.
    EXPECT_EQ(updates, 11);
}

TEST_F(TweenLifetimes, AFrameRoutineWaitsForATweenAndResumesInTheRoutinesPhaseAfter) {
    auto t = Tweens::Scale(box, 2, 0.05f).OnComplete(Noting("completed"));
    popup->StartRoutine(popup->Watch(t));
    Frame(6);
    EXPECT_EQ(events, (std::vector<std::string>{"completed"})) << "the tween phase comes after the routines";
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"completed", "routine resumed"}));
}

TEST_F(TweenLifetimes, ACallbackThatCompletesItsOwnTweenCompletesItOnce) {
    Tween t;
    // The callback uses t by reference, so t is declared first. Completing from inside the update
    // must not report a second step or end when the outer update carries on.
    t = Tweens::LocalMoveX(box, 100, 1).SetAutoKill(false).OnUpdate([&] { t.Complete(); });
    t.OnStepComplete(Noting("step")).OnComplete(Noting("completed"));
    Frame(3);
    EXPECT_EQ(events, (std::vector<std::string>{"step", "completed"}));
    EXPECT_EQ(box->LocalPosition().x, 100.0f);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
}

}  // namespace
