/*
 * Pins down when the engine calls component hooks and in what order. Recorder components append
 * lines such as "a.Awake" to the fixture's shared trace, and Take hands over what has gathered
 * since the last call and empties it. Tests change objects, read the hooks that ran at once, then
 * call Frame to step the engine and read the rest. Components local to a test act from inside
 * Update, which shows what happens when objects change in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class Lifecycle : public plat::testing::EngineFixture {
  protected:
    Trace trace;
    // The exchange leaves an empty trace behind, so an expectation sees just the hooks since the
    // previous Take. Calling it without using the result discards set-up noise.
    Trace Take() { return std::exchange(trace, {}); }
};

TEST_F(Lifecycle, RunsAwakeAndOnEnableAtOnceStartOnTheNextUpdateAndTheRestEachFrame) {
    auto go = GameObject::Create("Unit");
    go->AddComponent<Recorder>(trace, "a");
    EXPECT_EQ(Take(), (Trace{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Trace{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Trace{"a.Update", "a.LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"a.OnDisable"}));
    Frame();
    EXPECT_EQ(Take(), Trace{});
    // Awake and Start belong to a component's first run, so a second activation gives OnEnable
    // alone and the next frame would go straight to Update.
    go->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.OnEnable"}));
    // The expected trace has no a.Update or a.LateUpdate: a destroyed object takes no further part
    // in the frame.
    Destroy(go);
    Frame();
    EXPECT_EQ(Take(), (Trace{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, AComponentCreatedDuringAFrameStartsOnTheNextOne) {
    struct Spawner : Component {
        // Update dereferences this pointer, so it must be set before the first Frame.
        Trace* trace;
        bool spawned = false;
        void Update() override {
            // Without the guard the second frame would create another Recorder and add its Awake
            // and OnEnable to the trace.
            if (spawned) return;
            spawned = true;
            // Awake and OnEnable run inside AddComponent, so they show up in this frame. Start,
            // Update and even the LateUpdate pass still to come leave the newcomer out until the
            // next frame.
            GameObject::Create("Late")->AddComponent<Recorder>(*trace, "late");
        }
    };
    auto spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    spawner->trace = &trace;
    Frame();
    EXPECT_EQ(Take(), (Trace{"late.Awake", "late.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Trace{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, AnInactiveObjectWakesItsComponentsOnItsFirstActivation) {
    auto parent = GameObject::Create("Parent");
    // The parent goes inactive before the child exists, so AddComponent finds the child inactive
    // in the hierarchy and holds back Awake.
    parent->SetActive(false);
    auto child = GameObject::Create("Child", parent->GetTransform());
    child->AddComponent<Recorder>(trace, "c");
    Frame();
    EXPECT_EQ(Take(), Trace{});
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"c.Awake", "c.OnEnable"}));
}

TEST_F(Lifecycle, ADisabledComponentIsAwakeButNotEnabledOrStarted) {
    auto go = GameObject::Create("Go");
    // On an active object AddComponent would run OnEnable at once. Adding while inactive leaves
    // room to disable the component before its Awake.
    go->SetActive(false);
    auto r = go->AddComponent<Recorder>(trace, "r");
    r->SetEnabled(false);
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Trace{"r.Awake"}));
    // OnEnable comes from SetEnabled itself; Start was held back by the disabled state and comes
    // with the next frame.
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Trace{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, StartsAndUpdatesRunInCreationOrder) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    // The components are added in the opposite order to their objects, so the expected "b" before
    // "a" shows that component creation counts, not object creation. Each pass also finishes for
    // both before the next begins.
    b->AddComponent<Recorder>(trace, "b");
    a->AddComponent<Recorder>(trace, "a");
    Take();
    Frame();
    EXPECT_EQ(Take(), (Trace{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

// Only what runs is walked each frame, so turning components off and on must not change their order.
TEST_F(Lifecycle, UpdatesKeepCreationOrderAsComponentsAreTurnedOffAndOnAgain) {
    struct Toggler : Component {
        std::function<void()> onUpdate;
        void Update() override {
            // The callback is cleared before it runs, so it fires in one Update and later frames
            // do nothing.
            if (auto f = std::exchange(onUpdate, nullptr)) f();
        }
    };
    // Created first, so its Update comes before those of b, c and d.
    auto toggler = GameObject::Create("T")->AddComponent<Toggler>();
    auto a = GameObject::Create("A");
    auto b = a->AddComponent<Recorder>(trace, "b");
    auto c = GameObject::Create("C")->AddComponent<Recorder>(trace, "c");
    auto d = GameObject::Create("D")->AddComponent<Recorder>(trace, "d");
    Frame();
    Take();

    // Two ways of switching off are covered: b through its object, c by its own flag.
    a->SetActive(false);
    c->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Trace{"b.OnDisable", "c.OnDisable", "d.Update", "d.LateUpdate"}));

    // Turned on in the order c, b. If re-enabling appended to the list, c.Update would come before
    // b.Update below.
    c->SetEnabled(true);
    a->SetActive(true);
    Take();
    Frame();
    EXPECT_EQ(Take(), (Trace{"b.Update", "c.Update", "d.Update", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));

    // Turned on by an earlier component in the same pass: it runs in its place; off and on again: once.
    c->SetEnabled(false);
    // Runs during toggler's Update, ahead of the places of c and d. So c still gets its Update in
    // this pass, and d, removed and put back, must not be walked twice.
    toggler->onUpdate = [&] {
        c->SetEnabled(true);
        d->SetEnabled(false);
        d->SetEnabled(true);
    };
    Take();
    Frame();
    EXPECT_EQ(Take(), (Trace{"c.OnEnable", "d.OnDisable", "d.OnEnable", "b.Update", "c.Update", "d.Update",
                             "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));

    // Turned on by a later one after its place has passed: from the next frame.
    struct Late : Component {
        std::function<void()> onUpdate;
        void Update() override {
            if (auto f = std::exchange(onUpdate, nullptr)) f();
        }
    };
    // Created last, so when its Update runs the place of b has already gone by.
    auto late = GameObject::Create("E")->AddComponent<Late>();
    Frame();
    b->SetEnabled(false);
    // b misses this frame's Update pass but is enabled before the LateUpdate pass begins, so
    // b.LateUpdate is expected without b.Update.
    late->onUpdate = [&] { b->SetEnabled(true); };
    Take();
    Frame();
    EXPECT_EQ(Take(), (Trace{"c.Update", "d.Update", "b.OnEnable", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Trace{"b.Update", "c.Update", "d.Update", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto go = GameObject::Create("Go");
    auto thrower = go->AddComponent<Recorder>(trace, "t");
    thrower->throwInUpdate = true;
    go->AddComponent<Recorder>(trace, "next");
    Take();
    // The component throws in both frames, giving two log entries: an exception does not disable
    // it. The other component still reaches LateUpdate twice, so neither the pass nor the later
    // phases are cut short.
    Frame(2);
    EXPECT_EQ(Log().Count(log::Level::Error, "Unhandled exception in Recorder.Update: boom"), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "next.LateUpdate"), 2);
}

TEST_F(Lifecycle, ApplicationPauseReachesComponentsInTheNextInputPhase) {
    GameObject::Create("Go")->AddComponent<Recorder>(trace, "g");
    Take();
    // Queuing calls no hook by itself. The next frame delivers the pause ahead of Start, so a
    // component can be paused before it has started.
    Engine::QueueApplicationPause(true);
    EXPECT_EQ(Take(), Trace{});
    Frame();
    EXPECT_EQ(Take(), (Trace{"g.Pause", "g.Start", "g.Update", "g.LateUpdate"}));
}

}  // namespace
