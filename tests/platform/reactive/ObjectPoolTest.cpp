/*
 * Exercises an object pool through a small subclass that counts the instances it creates. Rent
 * reuses a returned instance when it can and otherwise calls CreateInstance; Return deactivates
 * the object and keeps it for later.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/reactive/ObjectPool.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

struct DamageText : Component {};

class DamagePool : public ObjectPool<DamageText> {
  public:
    int created = 0;

  protected:
    Ref<DamageText> CreateInstance() override {
        // Counting before naming makes the first object "Damage1", the name the preload test looks
        // up after Clear.
        ++created;
        return GameObject::Create("Damage" + std::to_string(created))->AddComponent<DamageText>();
    }
};

class Pools : public plat::testing::EngineFixture {};

TEST_F(Pools, RentActivatesAndReturnDeactivatesTheSameInstance) {
    DamagePool pool;
    auto a = pool.Rent();
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    pool.Return(a);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    // A second Return of the same instance must throw, or two renters could be given one object.
    EXPECT_THROW(pool.Return(a), InvalidOperationError);
    EXPECT_EQ(pool.Rent(), a);
    EXPECT_EQ(pool.created, 1);
}

TEST_F(Pools, ADestroyedInstanceIsNeverRentedAgain) {
    DamagePool pool;
    auto a = pool.Rent();
    pool.Return(a);
    Destroy(a->GetGameObject());
    // No frame runs after Destroy, so the pool has to notice the dead instance at once and create
    // another.
    auto b = pool.Rent();
    EXPECT_NE(a, b);
    EXPECT_TRUE(b);
}

TEST_F(Pools, PreloadCreatesABatchEachFrameThenEmitsOnceAndCompletes) {
    DamagePool pool;
    int emitted = 0;
    bool completed = false;
    auto sub = pool.PreloadAsync(5, 2).Subscribe([&](const Unit&) { ++emitted; }, {}, [&] { completed = true; });
    // Subscribing creates the first batch at once. Five in batches of two gives 2, 4 and 5, and
    // the signal follows one frame after the last batch.
    EXPECT_EQ(pool.Count(), 2);
    Frame();
    EXPECT_EQ(pool.Count(), 4);
    Frame();
    EXPECT_EQ(pool.Count(), 5);
    EXPECT_FALSE(completed);
    Frame();
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(completed);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    Frame();
    EXPECT_FALSE(GameObject::Find("Damage1"));
}

}  // namespace
