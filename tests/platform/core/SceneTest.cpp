/*
 * Checks loading and unloading scenes by name. Set-up registers a builder for each scene that
 * creates a manager object with a Recorder, so the trace shows when its hooks run. LoadScene and
 * UnloadScene are requests: tests call Frame before looking at the result.
 */
#include <gtest/gtest.h>

#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class Scenes : public plat::testing::EngineFixture {
  protected:
    Trace trace;
    void SetUp() override {
        EngineFixture::SetUp();
        // The name is captured by copy because the builder runs at load time, long after this loop
        // variable is gone.
        for (std::string name : {"Title", "Home", "Gacha"})
            SceneManager::Register(name, [this, name](Scene) {
                GameObject::Create(name + "Manager")->AddComponent<Recorder>(trace, name);
            });
    }
};

TEST_F(Scenes, ALoadHappensInTheNextFrameAndItsComponentsStartInThatFrame) {
    auto op = SceneManager::LoadScene("Title");
    EXPECT_FALSE(op.IsDone());
    EXPECT_TRUE(trace.empty());
    bool completedFirst = false;
    // A size of 2 means Awake and OnEnable have run and Start has not, which places Completed
    // between building the scene and starting its components.
    op.Completed().Add([&](const SceneOperation&) { completedFirst = trace.size() == 2; });
    bool awaited = false;
    auto awaiter = [&]() -> Task<> {
        co_await op;
        // Copies the handler's finding, so it ends up true only if the handler ran before this
        // coroutine resumed.
        awaited = completedFirst;
    };
    awaiter().Forget();
    Frame();
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(awaited) << "Completed handlers run first, then awaiters";
    EXPECT_EQ(trace, (Trace{"Title.Awake", "Title.OnEnable", "Title.Start", "Title.Update", "Title.LateUpdate"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Title");
}

TEST_F(Scenes, ASingleLoadDestroysEveryObjectButThoseKeptAcrossLoads) {
    SceneManager::LoadScene("Title");
    Frame();
    auto kept = GameObject::Create("Sound");
    KeepAcrossSceneLoads(kept);
    auto child = GameObject::Create("Child", kept->GetTransform());
    // Only a root object can be kept on its own, so this call logs a warning; the child belongs to
    // a kept parent anyway.
    KeepAcrossSceneLoads(child);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "root"));
    trace.clear();

    SceneManager::LoadScene("Home");
    Frame();
    // The old scene is torn down before the new one is built, so its hooks come ahead of Home's
    // Awake.
    EXPECT_EQ(trace.front(), "Title.OnDisable");
    EXPECT_EQ(trace[1], "Title.OnDestroy");
    EXPECT_FALSE(GameObject::Find("TitleManager"));
    EXPECT_TRUE(GameObject::Find("HomeManager"));
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept->GetScene().Name(), "DontDestroyOnLoad");
    // The scene holding kept objects is not counted.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Scenes, AnAdditiveLoadBuildsBesideTheOthersUntilItIsUnloaded) {
    SceneManager::LoadScene("Home");
    Frame();
    SceneManager::LoadScene("Gacha", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // An additive load leaves the active scene as it was; the newcomer takes the next index.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Home");
    EXPECT_EQ(SceneManager::GetSceneAt(1).Name(), "Gacha");
    EXPECT_TRUE(GameObject::Find("GachaManager"));
    SceneManager::UnloadScene("Gacha");
    Frame();
    EXPECT_FALSE(GameObject::Find("GachaManager"));
    EXPECT_TRUE(GameObject::Find("HomeManager"));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Scenes, AnUnknownSceneNameThrows) {
    // The name is checked in the call itself, so the error reaches the caller without a Frame.
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), ArgumentError);
    EXPECT_THROW(SceneManager::UnloadScene("Nowhere"), ArgumentError);
}

}  // namespace
