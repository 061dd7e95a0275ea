#include <gtest/gtest.h>

#include <algorithm>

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
    go->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.OnEnable"}));
    Destroy(go);
    Frame();
    EXPECT_EQ(Take(), (Trace{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, AComponentCreatedDuringAFrameStartsOnTheNextOne) {
    struct Spawner : Component {
        Trace* trace;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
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
    go->SetActive(false);
    auto r = go->AddComponent<Recorder>(trace, "r");
    r->SetEnabled(false);
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Trace{"r.Awake"}));
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Trace{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, StartsAndUpdatesRunInCreationOrder) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    b->AddComponent<Recorder>(trace, "b");
    a->AddComponent<Recorder>(trace, "a");
    Take();
    Frame();
    EXPECT_EQ(Take(), (Trace{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto go = GameObject::Create("Go");
    auto thrower = go->AddComponent<Recorder>(trace, "t");
    thrower->throwInUpdate = true;
    go->AddComponent<Recorder>(trace, "next");
    Take();
    Frame(2);
    EXPECT_EQ(Log().Count(log::Level::Error, "Unhandled exception in Recorder.Update: boom"), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "next.LateUpdate"), 2);
}

TEST_F(Lifecycle, ApplicationPauseReachesComponentsInTheNextInputPhase) {
    GameObject::Create("Go")->AddComponent<Recorder>(trace, "g");
    Take();
    Engine::QueueApplicationPause(true);
    EXPECT_EQ(Take(), Trace{});
    Frame();
    EXPECT_EQ(Take(), (Trace{"g.Pause", "g.Start", "g.Update", "g.LateUpdate"}));
}

}  // namespace
