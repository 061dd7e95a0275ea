/*
 * Checks a pool of text objects along its three paths: filling it ahead of time, renting and
 * giving back. Idle objects sit inactive under the root, and a rent takes one of them before it
 * clones the template. The fixture therefore sets both the root and the template before a test
 * uses the pool.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/ObjPool.h"
#include "foundation/TextPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Pools : public plat::testing::EngineFixture {
  protected:
    TextPool pool;
    Ref<GameObject> root;

    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("ObjectPool");
        pool.Root = root->GetTransform();
        pool.Effect =
            std::make_shared<Template>(Template{"DamageText", [](Ref<GameObject> g) { g->AddComponent<TextMesh>(); }});
    }
};

TEST_F(Pools, PreloadingFiftyCreatesOnePerFrameUnderTheRootInactive) {
    bool completed = false;
    // The third callback reports completion, which the test tells apart from the last object being
    // made.
    auto subscription = pool.PreloadAsync(50, 1).Subscribe([](Unit) {}, nullptr, [&] { completed = true; });
    EXPECT_EQ(pool.Count(), 1) << "the first one is made at once";
    // One object exists at once and 48 frames add 48, giving 49; the next frame makes the
    // fiftieth, and completion follows one frame later.
    Frame(48);
    EXPECT_EQ(pool.Count(), 49);
    Frame();
    EXPECT_EQ(pool.Count(), 50);
    EXPECT_FALSE(completed);
    Frame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(pool.Count(), 50);
    ASSERT_EQ(root->GetTransform()->ChildCount(), 50);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(root->GetTransform()->GetChild(i)->GetGameObject()->ActiveSelf());
}

TEST_F(Pools, RetPutsAnObjectShownElsewhereBackUnderTheRootForTheNextRent) {
    auto text = pool.Rent();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
    EXPECT_EQ(text->GetTransform()->Parent(), pool.Root);

    auto canvas = GameObject::Create("BreltBattleCanvas");
    // Moves the object away as a user of the pool may do, so that Ret has to restore the parent as
    // well as hide it.
    text->GetTransform()->SetParent(canvas->GetTransform());
    pool.Ret(text);
    EXPECT_EQ(text->GetTransform()->Parent(), pool.Root);
    EXPECT_FALSE(text->GetGameObject()->ActiveSelf());
    EXPECT_EQ(canvas->GetTransform()->ChildCount(), 0);

    EXPECT_EQ(pool.Rent(), text);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1) << "a queued object is rented before a new clone";
}

TEST_F(Pools, ARentThatNeedsACloneFailsWithoutATemplate) {
    pool.Effect = nullptr;
    // Nothing was preloaded or returned, so this rent cannot avoid the missing template.
    EXPECT_THROW((void)pool.Rent(), NullReferenceError);
}

}  // namespace
