/*
 * Checks how a scene-bound singleton is found, missed, duplicated and replaced. Instance finds the
 * manager that exists at that moment, and a miss returns an empty reference and logs an error. The
 * scenes build differently named holder objects, so the tests can tell which scene's manager came
 * back. The error log serves as evidence throughout, both for lines that must appear and for those
 * that must not.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/SingletonManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class StageManager : public SingletonManager<StageManager> {};

class Singletons : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Each holder is named after its scene, for example "HomeStage", which the later checks
        // compare with.
        for (std::string name : {"Home", "Battle"})
            SceneManager::Register(name,
                                   [name](Scene) { GameObject::Create(name + "Stage")->AddComponent<StageManager>(); });
        SceneManager::Register("Empty", [](Scene) { GameObject::Create("Nothing"); });
    }
    void Load(std::string_view scene) {
        SceneManager::LoadScene(scene);
        // The scene change needs a frame to take effect before its manager can be looked up.
        Frame();
    }
};

TEST_F(Singletons, InstanceReturnsTheManagerOfTheLoadedScene) {
    Load("Home");
    auto manager = StageManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Name(), "HomeStage");
    EXPECT_EQ(StageManager::Instance(), manager);
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty());
}

TEST_F(Singletons, EveryAccessWithoutAManagerSearchesAndLogsAgain) {
    // Three misses must give three log lines, so neither the lookup nor its error is suppressed
    // after the first.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StageManager::Instance());
    EXPECT_EQ(Log().Count(log::Level::Error, "StageManager is nothing"), 3);

    auto late = GameObject::Create("Late")->AddComponent<StageManager>();
    EXPECT_EQ(StageManager::Instance(), late) << "a miss is not remembered";
}

TEST_F(Singletons, ASecondCopyLosesOnlyItsComponentWithOneErrorNamingTheHolder) {
    Load("Home");
    auto first = StageManager::Instance();
    auto copy = GameObject::Create("CopyHolder");
    auto second = copy->AddComponent<StageManager>();

    // The reference is already empty when AddComponent returns, so the duplicate was rejected
    // during the add and not in a later frame.
    EXPECT_FALSE(second) << "the copy's component is destroyed";
    EXPECT_TRUE(copy) << "its object stays";
    EXPECT_EQ(StageManager::Instance(), first);
    auto errors = Log().Lines(log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "StageManagerは既に他のGameObject（HomeStage）にアタッチされているため、コンポーネントを破棄しました。");
    // Looks again after a frame, in case a delayed destruction would still take the object along.
    Frame();
    EXPECT_TRUE(copy);
    EXPECT_FALSE(copy->GetComponent<StageManager>());
}

TEST_F(Singletons, AfterASceneChangeTheNewScenesManagerIsFound) {
    Load("Home");
    EXPECT_EQ(StageManager::Instance()->Name(), "HomeStage");
    Load("Battle");
    ASSERT_TRUE(StageManager::Instance());
    // A reference kept from the Home scene must not be returned once Battle has replaced it.
    EXPECT_EQ(StageManager::Instance()->Name(), "BattleStage");
    Load("Empty");
    EXPECT_FALSE(StageManager::Instance());
    // The one line comes from the Empty scene; the lookups in Home and Battle succeeded and logged
    // nothing.
    EXPECT_EQ(Log().Count(log::Level::Error, "StageManager is nothing"), 1);
}

TEST_F(Singletons, DisposeSetsTheFlagOnceAndChangesNothingElse) {
    auto manager = GameObject::Create("Holder")->AddComponent<StageManager>();
    EXPECT_FALSE(manager->IsDisposed());
    manager->Dispose();
    manager->Dispose();
    EXPECT_TRUE(manager->IsDisposed());
    // A disposed manager is still the one that Instance returns, so callers that care have to ask
    // IsDisposed.
    EXPECT_EQ(StageManager::Instance(), manager);
}

}  // namespace
