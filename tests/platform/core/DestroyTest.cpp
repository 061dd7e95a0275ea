/*
 * Follows an object from the call that destroys it to the end of the frame. Destroy only marks,
 * and from then on handles and searches treat the object as absent; the next Frame runs the
 * callbacks and takes it out of its parent. Recorder components write their lifecycle calls to the
 * trace, which is how the tests see order and repetition.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class Destruction : public plat::testing::EngineFixture {
  protected:
    Trace trace;
};

TEST_F(Destruction, AHandleReadsAbsentAtOnceWhileTheObjectKeepsItsPlaceUntilTheFrameEnds) {
    auto parent = GameObject::Create("Panel");
    auto first = GameObject::Create("First", parent->GetTransform());
    auto second = GameObject::Create("Second", parent->GetTransform());
    auto rec = first->AddComponent<Recorder>(trace, "first");
    Destroy(first);

    EXPECT_FALSE(first);
    EXPECT_FALSE(rec) << "its components are marked with it";
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_THROW(first->Name(), NullReferenceError);
    EXPECT_TRUE(first == nullptr);
    // The marked child still fills its slot, so the indices of its siblings do not shift in the
    // middle of a frame.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 2);
    EXPECT_FALSE(parent->GetTransform()->GetChild(0)) << "the destroyed child reads as absent";
    EXPECT_EQ(parent->GetTransform()->GetChild(1)->GetGameObject(), second);
    EXPECT_FALSE(GameObject::Find("Panel/First"));
    EXPECT_FALSE(parent->GetComponentInChildren<Recorder>());

    // Here the marked object really leaves the hierarchy, and Second moves from index 1 to 0.
    Frame();
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(parent->GetTransform()->GetChild(0)->GetGameObject(), second);
    EXPECT_EQ(trace, (Trace{"first.Awake", "first.OnEnable", "first.OnDisable", "first.OnDestroy"}))
        << "a destroyed component gets no Start or Update";
}

TEST_F(Destruction, DestroysInMarkingOrderAndDepthFirst) {
    auto a = GameObject::Create("A");
    auto child = GameObject::Create("Child", a->GetTransform());
    auto b = GameObject::Create("B");
    a->AddComponent<Recorder>(trace, "a");
    child->AddComponent<Recorder>(trace, "child");
    b->AddComponent<Recorder>(trace, "b");
    Frame();
    trace.clear();
    Destroy(b);
    Destroy(a);
    // Marking twice must not run the callbacks twice, nor change the place in the order: b was
    // marked first and goes first.
    Destroy(a);
    Frame();
    // A parent's component gets both its disable and destroy calls before the child's component
    // gets either.
    EXPECT_EQ(trace, (Trace{"b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy", "child.OnDisable",
                            "child.OnDestroy"}));
}

TEST_F(Destruction, EngineCallsOnADestroyedObjectDoNothing) {
    auto go = GameObject::Create("Go");
    auto kept = go;
    Destroy(go);
    // Lock still yields the object after Destroy, although a handle's Get gives null. Code that
    // already holds the object can therefore go on calling it until it lets go.
    auto t = kept.Lock();
    ASSERT_TRUE(t);
    t->SetActive(false);
    t->SetName("Renamed");
    EXPECT_TRUE(t->ActiveSelf());
    EXPECT_EQ(t->Name(), "Go") << "reads return the last values";
    // Adding to a destroyed object gives back an empty handle, so callers have to test the result
    // before using it.
    EXPECT_FALSE(t->AddComponent<Recorder>(trace, "late"));
}

TEST_F(Destruction, ADelayedDestroyMarksTheObjectAfterThatManyGameSeconds) {
    auto go = GameObject::Create("Effect");
    Destroy(go, 0.05f);
    // The object outlasts four frames and is marked in the fifth. These counts depend on the time
    // the fixture advances per frame and have to change with it.
    Frame(4);
    EXPECT_TRUE(go);
    Frame();
    EXPECT_FALSE(go);
}

TEST_F(Destruction, DestroyingOneComponentLeavesTheObject) {
    auto go = GameObject::Create("Go");
    auto rec = go->AddComponent<Recorder>(trace, "r");
    Destroy(Ref<Component>(rec));
    // The request for the transform is refused with a warning, while the one for the recorder goes
    // through. An object keeps its transform for as long as it lives.
    Destroy(Ref<Component>(go->GetTransform()));
    EXPECT_FALSE(rec);
    EXPECT_FALSE(go->GetComponent<Recorder>());
    Frame();
    EXPECT_TRUE(go);
    EXPECT_TRUE(go->GetTransform()) << "the transform cannot be destroyed alone";
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "Transform"));
    EXPECT_EQ(trace.back(), "r.OnDestroy");
}

}  // namespace
