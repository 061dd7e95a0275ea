/*
 * Checks the life of an asset load from request to unload against content registered in memory.
 * Each test first registers what an address should serve, then asks AssetSystem for it, runs
 * frames until the handle is done, and reads the handle's result, status or error. Loads never
 * finish inside the call that starts them, so a frame has to pass before a result is read.
 * Counters in Content, such as live handles and live instances, show whether releases balance the
 * loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Content.h"
#include "platform/async/Launch.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentFixture.h"

using namespace plat;
using namespace plat::assets;
using plat::testing::Child;
using plat::testing::FailureReason;
using plat::testing::Tree;

namespace {

class AssetLoad : public plat::testing::EngineFixture {
  protected:
    // Runs frames until the handle is done or the bound of 1000 is reached. A failed ASSERT leaves
    // this helper but not the test that called it, so the test's own checks still run afterwards.
    template <class T>
    void Settle(const Handle<T>& h) {
        ASSERT_TRUE(RunUntil([&] { return h.IsDone(); }, 1000));
    }
};

TEST_F(AssetLoad, ALoadCompletesNextFrameRunningCompletedBeforeItsAwaiters) {
    Content().RegisterText("UnitData", R"([{"UnitID":101}])");
    std::vector<std::string> trace;
    auto handle = AssetSystem::Load<TextAsset>("UnitData");
    // Handler and awaiter are both in place before the load completes, which lets the trace show
    // their order: the handler writes first, then the waiting task resumes.
    handle.Completed().Add([&](const Handle<TextAsset>& h) { trace.push_back("completed " + h.Result()->Text()); });
    auto awaiting = Launch([&]() -> Task<> {
        auto text = co_await handle;
        trace.push_back("awaiter " + text->Name());
    });
    // The task has already run up to its co_await here, yet the load is still open, even though
    // its content sits in memory.
    EXPECT_FALSE(handle.IsDone());
    int64_t frame = Time::FrameCount();
    Frame();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(Time::FrameCount(), frame + 1);
    EXPECT_EQ(handle.GetStatus(), Status::Succeeded);
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{R"(completed [{"UnitID":101}])", "awaiter UnitData"}));
    bool late = false;
    // Add calls the handler itself when the handle is already done; no further frame is run before
    // the check.
    handle.Completed().Add([&](const Handle<TextAsset>&) { late = true; });
    EXPECT_TRUE(late) << "a handler added after completion runs at once";
    AssetSystem::Release(handle);
}

// A component whose routine waits on a load, leaving one trace entry before the wait and one after
// it.
class LoadsInARoutine : public Component {
  public:
    std::vector<std::string> trace;
    void Begin() { StartRoutine(Run()); }

  private:
    // The part before co_await runs inside StartRoutine, so "asked" is in the trace as soon as
    // Begin returns. The rest follows in a later frame, once the clip is there.
    Routine Run() {
        auto handle = AssetSystem::Load<AudioClip>("Sound/BGM/Battle1");
        trace.push_back("asked");
        auto clip = co_await handle;
        trace.push_back("got " + clip->Name());
    }
};

TEST_F(AssetLoad, ARoutineWaitsForALoad) {
    Content().RegisterClip("Sound/BGM/Battle1", 90);
    auto loader = GameObject::Create("SoundManager")->AddComponent<LoadsInARoutine>();
    loader->Begin();
    EXPECT_EQ(loader->trace, std::vector<std::string>{"asked"});
    // The clip's name is the last part of its address: Sound/BGM/Battle1 gives Battle1.
    Frame(2);
    EXPECT_EQ(loader->trace, (std::vector<std::string>{"asked", "got Battle1"}));
}

TEST_F(AssetLoad, AtlasSpritesAddedByTwoFoldersAreAllThereAndTheFirstSizeStays) {
    // Frame_5 is named in both calls. The second call adds Attribute_1_2 at 32 x 32 but leaves
    // Frame_5 at the 64 x 64 of the first, so neither the sprites nor the sizes already there are
    // replaced.
    Content().AddAtlasSprites("CommonIconAtlas", {"Frame_3", "Frame_5"}, 64, 64);
    Content().AddAtlasSprites("CommonIconAtlas", {"Frame_5", "Attribute_1_2"}, 32, 32);
    auto atlas = AssetSystem::Load<SpriteAtlas>("CommonIconAtlas");
    Frame();

    ASSERT_TRUE(atlas.Result());
    for (const char* name : {"Frame_3", "Frame_5", "Attribute_1_2"})
        EXPECT_TRUE(atlas.Result()->GetSprite(name)) << name;
    EXPECT_EQ(atlas.Result()->GetSprite("Frame_5")->PixelSize().x, 64);
    EXPECT_EQ(atlas.Result()->GetSprite("Attribute_1_2")->PixelSize().x, 32);
}

TEST_F(AssetLoad, EachKindLoadsAsItsOwnType) {
    Content().RegisterClip("Sound/Boss1/Attack", 1.25f);
    Content().RegisterAtlas("UnitIconAtlas", {"UnitIcon_101", "UnitIcon_102"}, 64, 64);
    Content().RegisterSprite("Stage_BG_1", 1080, 1920);
    Content().RegisterTexture("Frame", 32, 16);
    Content().RegisterAnimationClip("GachaSSR", 2.0f, WrapMode::Once, {{1.5f, "AnimationSpriteNext", "", 0, 0}});
    // The length is passed because the bytes begin with NULs, at which a plain C string would end.
    // The literal is split since the f of "ftyp" is a hex digit and would otherwise be read as
    // part of the \x18 escape. 4 + 4 bytes make the 8 checked below.
    Content().RegisterBytes("SkillMovie_1", std::string("\0\0\0\x18"
                                                        "ftyp",
                                                        8));
    Content().RegisterTemplate(Tree("PlayerRankUp", {Child("Frame", {Child("Level")})}));

    auto clip = AssetSystem::Load<AudioClip>("Sound/Boss1/Attack");
    auto atlas = AssetSystem::Load<SpriteAtlas>("UnitIconAtlas");
    auto sprite = AssetSystem::Load<Sprite>("Stage_BG_1");
    auto texture = AssetSystem::Load<Texture2D>("Frame");
    // The same address is asked for as two kinds. As a sprite it wraps the registered 32 x 16
    // texture, so the type in the Load call decides what comes back.
    auto textureSprite = AssetSystem::Load<Sprite>("Frame");
    auto anim = AssetSystem::Load<AnimationClip>("GachaSSR");
    auto bytes = AssetSystem::Load<TextAsset>("SkillMovie_1");
    auto prefab = AssetSystem::Load<Template>("PlayerRankUp");
    // One frame completes all eight loads, since none of them was given a latency.
    Frame();

    EXPECT_EQ(clip.Result()->Name(), "Attack");
    EXPECT_EQ(clip.Result()->Length(), 1.25f);
    ASSERT_TRUE(atlas.Result()->GetSprite("UnitIcon_102"));
    EXPECT_EQ(atlas.Result()->GetSprite("UnitIcon_102")->PixelSize().x, 64);
    // A name the atlas does not hold gives an empty result rather than an error.
    EXPECT_FALSE(atlas.Result()->GetSprite("UnitIcon_103"));
    EXPECT_EQ(sprite.Result()->PixelSize().y, 1920);
    EXPECT_EQ(texture.Result()->Width(), 32);
    EXPECT_EQ(textureSprite.Result()->GetTexture()->Height(), 16) << "a texture serves a sprite covering it";
    ASSERT_EQ(anim.Result()->Events().size(), 1u);
    EXPECT_EQ(anim.Result()->Events()[0].FunctionName, "AnimationSpriteNext");
    EXPECT_EQ(bytes.Result()->Bytes().size(), 8u);
    auto instance = Instantiate(*prefab.Result());
    EXPECT_EQ(instance->Name(), "PlayerRankUp(Clone)");
    // Find takes a path relative to the instance, so this also proves that the nested children
    // were copied from the template.
    EXPECT_TRUE(instance->GetTransform()->Find("Frame/Level"));
}

TEST_F(AssetLoad, AFailingAddressFailsItsAwaiterWithTheReason) {
    Content().RegisterClip("Sound/SE/Tap", 0.2f);
    Content().RegisterText("Chart_1", "{}");
    // The 1 limits the failure to a single load of Chart_1; the table below uses it up, and the
    // load near the end of the test then succeeds.
    Content().InjectFailure("Chart_1", 1);
    struct Case {
        std::string address;
        std::string reason;
        bool warned;
    };
    // Addresses that are merely unknown or set to fail log no refusal, while malformed ones are
    // refused with a warning. The last address is built with length 9 (4 + 1 + 4) so that the NUL
    // inside it is kept.
    const std::vector<Case> cases = {
        {"Missing", "not found", false},
        {"Chart_1", "injected failure", false},
        {"", "invalid address: empty", true},
        {"../save.db", "invalid address: contains ..", true},
        {"/etc/passwd", "invalid address: absolute", true},
        {"Scene\\Title", "invalid address: contains a backslash", true},
        {std::string("Unit\0Data", 9), "invalid address: contains NUL", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Clears earlier warnings, so the check at the end of the loop sees just what this case
        // logged.
        Log().Clear();
        auto handle = AssetSystem::Load<TextAsset>(c.address);
        std::string caught;
        auto awaiting = Launch([&]() -> Task<> {
            // Awaiting a failed handle throws, so the reason reaches the task as an exception. The
            // same failure can be read from the handle through its status and OperationException.
            try {
                co_await handle;
            } catch (const AssetLoadError& e) {
                caught = e.Reason();
            }
        });
        // Even a refused address fails a frame later and not inside Load, so callers can attach
        // handlers or await in the same way for good and bad addresses.
        EXPECT_FALSE(handle.IsDone());
        Frame();
        ASSERT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.GetStatus(), Status::Failed);
        EXPECT_EQ(caught, c.reason);
        EXPECT_FALSE(handle.Result());
        EXPECT_EQ(Log().Contains(log::Level::Warning, "refused address"), c.warned);
    }
    // The address exists but serves a clip; the error names both the kind found and the kind asked
    // for.
    auto wrongKind = AssetSystem::Load<TextAsset>("Sound/SE/Tap");
    Settle(wrongKind);
    EXPECT_EQ(FailureReason(wrongKind.OperationException()), "wrong kind: clip, not text");
    auto second = AssetSystem::Load<TextAsset>("Chart_1");
    Settle(second);
    EXPECT_EQ(second.GetStatus(), Status::Succeeded) << "the injected failure was used up";
    AssetSystem::Release(second);
    // The failed handles above were never released, yet the count is 0: a failed load holds
    // nothing, and the one that succeeded has been released.
    EXPECT_EQ(Content().LiveHandles(), 0);
}

TEST_F(AssetLoad, LoadsShareOneObjectUntilTheLastReleaseUnloadsIt) {
    Content().RegisterAtlas("ItemIconAtlas", {"Item_1"});
    auto a = AssetSystem::Load<SpriteAtlas>("ItemIconAtlas");
    auto b = AssetSystem::Load<SpriteAtlas>("ItemIconAtlas");
    Frame();
    // Both handles point at one object, while the counters still see two loads and two holders.
    // The object therefore stays loaded after the first release and goes with the second.
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_EQ(Content().LiveHandles(), 2);
    EXPECT_EQ(Content().LoadCount("ItemIconAtlas"), 2);

    AssetSystem::Release(a);
    EXPECT_TRUE(Content().IsLoaded("ItemIconAtlas"));
    AssetSystem::Release(b.Result());  // by the asset, as the game hands back a loaded template
    EXPECT_FALSE(Content().IsLoaded("ItemIconAtlas"));
    EXPECT_EQ(Content().LiveHandles(), 0);
    EXPECT_TRUE(b.Result()) << "a released handle stays readable";

    // Handle a was released before, so this is one release too many. It is logged and ignored, and
    // the count stays at 0 instead of turning negative.
    AssetSystem::Release(a);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "extra release of ItemIconAtlas ignored"));
    EXPECT_EQ(Content().LiveHandles(), 0);

    // The handle still completes with a readable result, but no reference is kept, so the atlas is
    // unloaded again by the end of the frame.
    auto c = AssetSystem::Load<SpriteAtlas>("ItemIconAtlas");
    AssetSystem::Release(c);  // before it completes: it completes holding nothing
    Frame();
    EXPECT_EQ(c.GetStatus(), Status::Succeeded);
    EXPECT_NE(c.Result(), a.Result()) << "after an unload the next load makes a new object";
    EXPECT_EQ(Content().LiveHandles(), 0);
    EXPECT_FALSE(Content().IsLoaded("ItemIconAtlas"));
}

TEST_F(AssetLoad, LatenciesInFramesAndMillisecondsAndTheRequestLog) {
    Content().RegisterText("Fast", "f");
    Content().RegisterText("ThreeFrames", "t");
    Content().RegisterText("HundredMs", "h");
    Content().SetLatency("ThreeFrames", 3);
    Content().SetLatency("HundredMs", std::chrono::milliseconds(100));
    // Requested slowest first, so the completion order comes out as the reverse of the request
    // order.
    auto slow = AssetSystem::Load<TextAsset>("HundredMs");
    auto three = AssetSystem::Load<TextAsset>("ThreeFrames");
    auto fast = AssetSystem::Load<TextAsset>("Fast");
    std::vector<int> doneAt(3, 0);
    for (int frame = 1; frame <= 12; ++frame) {
        Frame();
        const Handle<TextAsset>* handles[] = {&slow, &three, &fast};
        // Zero means not done yet, which works because frames are counted from 1. Testing it keeps
        // the first frame in which a handle was seen done.
        for (int i = 0; i < 3; ++i)
            if (handles[i]->IsDone() && !doneAt[i]) doneAt[i] = frame;
    }
    // At 10 ms a frame, 100 ms take 10 frames; the latency of 3 frames takes 3, and a load without
    // a latency takes 1.
    EXPECT_EQ(doneAt, (std::vector<int>{10, 3, 1}));
    const auto& log = Content().Requests();
    ASSERT_EQ(log.size(), 3u);
    int firstCompletion = log[0].completionOrder;
    // Finds the earliest completion. Every request must be numbered before it, which shows that
    // the three loads were open together and not run one after another. Request and completion
    // numbers are compared directly, so both have to come from one sequence.
    for (const auto& r : log) firstCompletion = std::min(firstCompletion, r.completionOrder);
    for (const auto& r : log) EXPECT_LT(r.requestOrder, firstCompletion) << r.address;
    EXPECT_EQ(log[2].completedFrame - log[2].requestedFrame, 1);
    for (auto* h : {&slow, &three, &fast}) AssetSystem::Release(*h);
}

TEST_F(AssetLoad, InstancesAreTrackedUntilReleasedOrDestroyed) {
    Content().RegisterTemplate(Tree("Battle_IconClashWave", {Child("Wave")}));
    auto canvas = GameObject::Create("BreltBattleCanvas");
    // Passing a transform makes the instance its child; without one the instance stands at the
    // root. Each instance counts both as a live instance and as a live handle.
    auto under = AssetSystem::InstantiateAsync("Battle_IconClashWave", canvas->GetTransform());
    auto atRoot = AssetSystem::InstantiateAsync("Battle_IconClashWave");
    Frame();
    ASSERT_EQ(under.GetStatus(), Status::Succeeded);
    EXPECT_EQ(under.Result()->GetTransform()->Parent(), canvas->GetTransform());
    EXPECT_EQ(under.Result()->Name(), "Battle_IconClashWave(Clone)");
    EXPECT_FALSE(atRoot.Result()->GetTransform()->Parent());
    EXPECT_EQ(Content().LiveInstances(), 2);
    EXPECT_EQ(Content().LiveHandles(), 2);

    // Takes effect at once: the result is already empty on the next line, with no frame in
    // between.
    EXPECT_TRUE(AssetSystem::ReleaseInstance(under.Result()));
    EXPECT_FALSE(under.Result());
    EXPECT_EQ(Content().LiveInstances(), 1);
    EXPECT_FALSE(AssetSystem::ReleaseInstance(canvas)) << "only instances made by address";

    auto byHandle = AssetSystem::InstantiateAsync("Battle_IconClashWave", canvas->GetTransform());
    Frame();
    EXPECT_EQ(Content().LiveInstances(), 2);
    AssetSystem::Release(byHandle);
    EXPECT_FALSE(byHandle.Result()) << "releasing an instance's handle releases the instance";

    // The ordinary Destroy needs a frame before the instance is gone, but it gives back the handle
    // as well. As the last user leaves, the template itself is unloaded.
    Destroy(atRoot.Result());
    Frame();
    EXPECT_EQ(Content().LiveInstances(), 0);
    EXPECT_EQ(Content().LiveHandles(), 0);
    EXPECT_FALSE(Content().IsLoaded("Battle_IconClashWave"));
}

TEST_F(AssetLoad, AnInstanceFailsWhenItsTemplateOrItsParentIsGone) {
    Content().RegisterTemplate(Tree("BossParameter"));
    auto parent = GameObject::Create("BreltBattleCanvas");
    auto orphan = AssetSystem::InstantiateAsync("BossParameter", parent->GetTransform());
    // The parent goes while the instance is still being loaded. The template is registered, so the
    // missing parent is the sole reason for this failure, unlike the next request, whose template
    // does not exist.
    Destroy(parent);
    auto missing = AssetSystem::InstantiateAsync("TrainerParameter");
    Frame(2);
    EXPECT_EQ(orphan.GetStatus(), Status::Failed);
    EXPECT_EQ(FailureReason(orphan.OperationException()), "the parent was destroyed");
    EXPECT_EQ(missing.GetStatus(), Status::Failed);
    EXPECT_EQ(FailureReason(missing.OperationException()), "not found");
    EXPECT_EQ(Content().LiveHandles(), 0);
    EXPECT_EQ(Content().LiveInstances(), 0);
}

}  // namespace
