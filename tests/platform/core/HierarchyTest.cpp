/*
 * Checks the object tree: building from templates, searching, ordering and moving children,
 * activity passed down from parents, and the layout of rectangles. Most tests build a small tree
 * by name, change one thing and read the effect elsewhere in the tree. Recorder components log
 * lifecycle calls to a shared trace where order matters. Layout results are worked out from
 * anchors, pivot and size, so the expected numbers in those tests depend on each other from step
 * to step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class PopupBase : public Component {};
class VersionAlertPopup : public PopupBase {};

class Hierarchy : public plat::testing::EngineFixture {
  protected:
    Trace trace;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(Hierarchy, InstantiatesATemplateAsCloneWithChildrenInIndexOrderAndWakesItAfterTheBuilder) {
    Template popup{"ResultPopup", [&](Ref<GameObject> root) {
                       // The builder may run more than once in this test, when the trace already
                       // has entries, so it compares with the size at its own start and not with
                       // zero.
                       size_t before = trace.size();
                       root->AddComponent<Recorder>(trace, "root");
                       auto frame = GameObject::Create("ResultFrame", root->GetTransform());
                       GameObject::Create("CoinBox", frame->GetTransform())->AddComponent<Recorder>(trace, "coin");
                       GameObject::Create("Close", root->GetTransform());
                       EXPECT_EQ(trace.size(), before) << "the builder runs with the lifecycle held back";
                   }};
    auto canvas = GameObject::Create("Canvas");
    auto clone = Instantiate(popup, canvas->GetTransform());
    EXPECT_EQ(clone->Name(), "ResultPopup(Clone)");
    EXPECT_EQ(clone->GetTransform()->GetChild(0)->GetGameObject()->Name(), "ResultFrame");
    EXPECT_EQ(clone->GetTransform()->GetChild(1)->GetGameObject()->Name(), "Close");
    // Each object is awakened and enabled before the one below it, so a parent's component is
    // ready when its child's wakes.
    EXPECT_EQ(trace, (Trace{"root.Awake", "root.OnEnable", "coin.Awake", "coin.OnEnable"}));
    EXPECT_TRUE(GameObject::Find("Canvas/ResultPopup(Clone)/ResultFrame/CoinBox"));

    // A clone can be instantiated in turn and gets a second suffix. The canvas was created
    // directly and not from a template, so the same call on it throws.
    auto again = Instantiate(clone);
    EXPECT_EQ(again->Name(), "ResultPopup(Clone)(Clone)");
    EXPECT_EQ(again->GetTransform()->ChildCount(), 2);
    EXPECT_THROW(Instantiate(canvas), InvalidOperationError);
}

TEST_F(Hierarchy, GetComponentFindsAComponentOfADerivedType) {
    auto go = GameObject::Create("VersionAlert");
    go->AddComponent<VersionAlertPopup>();
    EXPECT_TRUE(go->GetComponent<PopupBase>());
    // The handle found through the base type must still lead back to the derived component.
    EXPECT_TRUE(RefCast<VersionAlertPopup>(go->GetComponent<PopupBase>()));
    EXPECT_TRUE(FindObjectOfType<PopupBase>());
    EXPECT_FALSE(go->GetComponent<Recorder>());
}

TEST_F(Hierarchy, FindMatchesActiveObjectsByNameOrPathWhileTransformFindSeesInactiveChildren) {
    auto root = GameObject::Create("Root");
    auto panel = GameObject::Create("Panel A", root->GetTransform());
    auto hidden = GameObject::Create("Hidden", panel->GetTransform());
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Panel A"), panel) << "names match exactly, spaces included";
    // A slash at either end of a path makes no difference.
    EXPECT_EQ(GameObject::Find("/Root/Panel A/"), panel);
    EXPECT_FALSE(GameObject::Find("Panel"));
    EXPECT_FALSE(GameObject::Find("Hidden"));
    EXPECT_FALSE(GameObject::Find("Root/Panel A/Hidden"));
    EXPECT_EQ(root->GetTransform()->Find("Panel A/Hidden")->GetGameObject(), hidden);
    EXPECT_TRUE(root->GetComponentInChildren<Transform>(true));
    // The object itself is counted: Root and Panel A make two, and the inactive Hidden makes three
    // when inactive ones are asked for.
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
    // Root has a single child, so index 1 is out of range and throws; it does not give an empty
    // handle.
    EXPECT_THROW(root->GetTransform()->GetChild(1), ArgumentError);
}

TEST_F(Hierarchy, SiblingIndicesReorderChildren) {
    auto list = GameObject::Create("List");
    auto t = list->GetTransform();
    for (auto name : {"a", "b", "c"}) GameObject::Create(name, t);
    // Moving c to the front turns abc into cab. An index past the end is then limited to the last
    // place, so moving a from index 1 to 99 gives cba.
    t->GetChild(2)->SetAsFirstSibling();
    t->GetChild(1)->SetSiblingIndex(99);
    std::string order;
    for (int i = 0; i < t->ChildCount(); ++i) order += t->GetChild(i)->GetGameObject()->Name();
    EXPECT_EQ(order, "cba");
    EXPECT_EQ(t->GetChild(2)->GetSiblingIndex(), 2);
}

TEST_F(Hierarchy, ReparentingKeepsWorldValuesOrLocalValues) {
    auto a = GameObject::Create("A");
    a->GetTransform()->SetPosition({10, 0, 0});
    a->GetTransform()->SetLocalScale({2, 2, 2});
    a->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    auto b = GameObject::Create("B");
    b->GetTransform()->SetPosition({10, 5, 0});

    b->GetTransform()->SetParent(a->GetTransform());
    ExpectNear(b->GetTransform()->Position(), {10, 5, 0});
    // The offset from A is (0, 5, 0). Undoing A's turn of 90 degrees about Z makes it (5, 0, 0),
    // and undoing its scale of 2 makes it (2.5, 0, 0).
    ExpectNear(b->GetTransform()->LocalPosition(), {2.5f, 0, 0});
    ExpectNear(b->GetTransform()->LossyScale(), {1, 1, 1});

    // With false the local values stay and the world values follow, so the local (2.5, 0, 0)
    // becomes the world position once there is no parent.
    b->GetTransform()->SetParent(nullptr, false);
    ExpectNear(b->GetTransform()->Position(), {2.5f, 0, 0});
    EXPECT_NEAR(a->GetTransform()->EulerAngles().z, 90, 1e-3f);
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveParentDisablesTheSubtree) {
    auto hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto item = GameObject::Create("Item");
    item->AddComponent<Recorder>(trace, "item");
    // Drops the Awake and OnEnable entries, so what remains comes from the move alone.
    trace.clear();
    item->GetTransform()->SetParent(hidden->GetTransform());
    EXPECT_EQ(trace, (Trace{"item.OnDisable"}));
}

TEST_F(Hierarchy, ActiveInHierarchyFollowsEveryChangeAboveAnObject) {
    auto root = GameObject::Create("Root");
    auto middle = GameObject::Create("Middle", root->GetTransform());
    auto leaf = GameObject::Create("Leaf", middle->GetTransform());
    auto other = GameObject::Create("Other");
    std::vector<Ref<Recorder>> parts;
    for (auto* g : {&root, &middle, &leaf}) parts.push_back((*g)->AddComponent<Recorder>(trace, (*g)->Name()));
    // A component is active exactly where its object is: the frame's phases ask the component alone.
    auto state = [&] {
        std::vector<bool> active{root->ActiveInHierarchy(), middle->ActiveInHierarchy(), leaf->ActiveInHierarchy()};
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->IsActiveAndEnabled(), active[i]) << parts[i]->GetGameObject()->Name();
        return active;
    };
    using Steps = std::vector<std::pair<std::function<void()>, std::vector<bool>>>;
    // The steps build on each other, so their order matters. The flags stand for root, middle and
    // leaf. Switching leaf off under an inactive root shows nothing at first, but leaf stays off
    // when root comes back, because each object keeps its own switch apart from its parents'.
    const Steps steps = {
        {[&] { root->SetActive(false); }, {false, false, false}},
        {[&] { leaf->SetActive(false); }, {false, false, false}},
        {[&] { root->SetActive(true); }, {true, true, false}},
        {[&] { leaf->SetActive(true); }, {true, true, true}},
        {[&] { other->SetActive(false); }, {true, true, true}},
        {[&] { middle->GetTransform()->SetParent(other->GetTransform()); }, {true, false, false}},
        {[&] { other->SetActive(true); }, {true, true, true}},
        {[&] { middle->SetActive(false); }, {true, false, false}},
        {[&] { leaf->GetTransform()->SetParent(root->GetTransform()); }, {true, false, true}},
        {[&] { leaf->GetTransform()->SetParent(middle->GetTransform()); }, {true, false, false}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        EXPECT_EQ(state(), steps[i].second) << "step " << i;
    }
    // Leaf is inactive through its parent at this point, so an object or component created under
    // it must start inactive too, without any change to announce it.
    auto child = GameObject::Create("Child", leaf->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(child->GetTransform()->IsActiveAndEnabled());
    EXPECT_FALSE(child->AddComponent<Recorder>(trace, "child")->IsActiveAndEnabled());
}

// An effect under a panel's child image, held beyond the graph (as a running routine holds its object), outlives
// the panel's destruction: what it reads afterwards is its own, not the freed image's.
TEST_F(Hierarchy, ADestroyedChildHeldBeyondItsFreedParentsNoLongerPointsAtThem) {
    auto panel = GameObject::Create("Panel");
    auto image = GameObject::Create("AttackAttributeSprite", panel->GetTransform());
    auto wave = GameObject::Create("Battle_IconClashWave(Clone)", image->GetTransform());
    wave->GetTransform()->SetLocalPosition({50.0f, 0.0f, 0.0f});
    // Taken before the destruction, this shared pointer keeps the transform alive after the frame
    // has released its parents.
    std::shared_ptr<Transform> held = wave->GetTransform().Lock();
    Destroy(panel);
    Frame();
    EXPECT_FALSE(image);
    EXPECT_FALSE(wave);
    EXPECT_FALSE(held->Parent());
    // With the parent link cleared, the world position is just the local one, and reading it
    // visits no freed transform.
    ExpectNear(held->Position(), {50.0f, 0.0f, 0.0f});
    EXPECT_FALSE(held->GetGameObject());
}

TEST_F(Hierarchy, RectanglesFollowAnchorsPivotAndSize) {
    auto canvas = GameObject::Create("Canvas");
    auto ct = canvas->GetTransform();
    ct->SetSizeDelta({1080, 1920});
    auto bar = GameObject::Create("Bar", ct);
    auto t = bar->GetTransform();
    t->SetAnchorMin({0, 1});
    t->SetAnchorMax({1, 1});
    t->SetPivot({0.5f, 1});
    t->SetSizeDelta({-40, 100});
    t->SetAnchoredPosition({0, -10});
    // The bar spans the canvas width at its top edge. Its width is 1080 - 40 = 1040, centred by
    // the pivot to start at 20. Its top is its pivot, 10 below 1920, so 1910.
    Rect r = t->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.width, 1040);
    EXPECT_FLOAT_EQ(r.YMax(), 1910);
    EXPECT_FLOAT_EQ(r.height, 100);
    // Measured from the canvas pivot at its centre, (540, 960), to the bar's pivot at (540, 1910).
    ExpectNear(t->LocalPosition(), {0, 950, 0});
}

// An item anchored at its parent's corner keeps its anchored position; its local position moves with
// every change to the rectangles above it, however far up.
TEST_F(Hierarchy, ALocalPositionFollowsEveryRectangleAboveIt) {
    auto canvas = GameObject::Create("Canvas")->GetTransform();
    canvas->SetSizeDelta({1000, 600});
    auto panel = GameObject::Create("Panel", canvas)->GetTransform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    auto item = GameObject::Create("Item", panel)->GetTransform();
    item->SetAnchorMin({0, 0});
    item->SetAnchorMax({0, 0});
    item->SetAnchoredPosition({10, 20});
    auto other = GameObject::Create("Other")->GetTransform();
    other->SetSizeDelta({100, 100});
    // The panel fills the canvas and its origin is its centre, so its lower left corner is at
    // (-500, -300). The anchored offset (10, 20) gives (-490, -280).
    ExpectNear(item->LocalPosition(), {-490, -280, 0});

    auto expect = [&](const char* after, Vector3 want) {
        SCOPED_TRACE(after);
        ExpectNear(item->LocalPosition(), want);
    };
    canvas->SetSizeDelta({800, 400});
    expect("the canvas resized", {-390, -180, 0});
    // With the pivot in the lower left corner, the panel's origin coincides with the item's anchor
    // and only the offset remains.
    panel->SetPivot({0, 0});
    expect("the panel's pivot moved", {10, 20, 0});
    // The anchors now span the whole 800 by 400 panel, and the item's central pivot is measured
    // from the middle: 400 + 10 and 200 + 20.
    item->SetAnchorMin({1, 1});
    expect("the item's lower anchor moved", {410, 220, 0});
    item->SetAnchorMax({1, 1});
    expect("the item's upper anchor moved", {810, 420, 0});
    // Placing the item directly rewrites its anchored position. The anchor is at (800, 400), so
    // the offset becomes (-800, -400), and the later steps start from that. The depth of 5 is
    // untouched by layout.
    item->SetLocalPosition({0, 0, 5});
    expect("the item placed", {0, 0, 5});
    canvas->SetSizeDelta({400, 200});
    expect("the canvas resized again", {-400, -200, 5});
    // The anchored offset is kept and not the local position. The new parent's upper corner is at
    // (50, 50), which gives 50 - 800 and 50 - 400.
    item->SetParent(other, false);
    expect("the item moved to another parent", {-750, -350, 5});
    // The new parent's size does not depend on the screen yet, so nothing below it may move.
    Transform::SetRootRectSize({1000, 1000});
    expect("the screen resized under a fixed parent", {-750, -350, 5});
    // The anchors now span half of the 1000 by 1000 screen, so the parent measures 100 + 500 = 600
    // and its corner lies at 300 from its centre.
    other->SetAnchorMin({0, 0});
    expect("the parent stretched half over the screen", {-500, -100, 5});
    other->SetAnchorMax({1, 1});
    expect("the parent stretched over the screen", {-250, 150, 5});
    // The stretched parent grows to 2100 by 1100. Its corner is at (1050, 550), so x becomes 1050
    // - 800 = 250 while y stays at 150.
    Transform::SetRootRectSize({2000, 1000});
    expect("the screen resized under a stretched parent", {250, 150, 5});
    // Without a parent the item is laid out against the screen itself, whose corner is at (1000,
    // 500) from the centre.
    item->SetParent(nullptr, false);
    expect("the item made a root", {200, 100, 5});
}

}  // namespace
