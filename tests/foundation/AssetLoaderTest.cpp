/*
 * Exercises asset loading through its observable effects: loading and cloning by address, caching
 * of sprite atlases, and tying a handle to a component's life. The fixture registers one text, one
 * template and one atlas, and the tests read the content's counters of live handles, live
 * instances and loads per address to prove what is held, freed or fetched again. Requests return
 * tasks, so a test awaits one, or runs frames until it completes and reads its result, which
 * throws if the load failed. The atlas cache is reached through static calls, and ReleaseAll
 * empties it when the next request has to load anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/AnimationSpriteChanger.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/ReleaseAssetOnDestroyExtensions.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/Content.h"
#include "platform/core/SceneManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentFixture.h"
#include "tests/support/content/ContentServer.h"

using namespace plat;
using plat::assets::Content;
using plat::testing::Child;
using plat::testing::Tree;

namespace {

// Tests start in the Home scene with a fresh loader and three known addresses: UnitData,
// TapEffect_Kelvo and UnitIconAtlas. Another address fails to load unless the test adds it.
class Loading : public plat::testing::EngineFixture {
  protected:
    Ref<AssetLoader> loader;

    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::Register("Home", [](Scene) { GameObject::Create("HomeCanvas"); });
        SceneManager::Register("Battle", [](Scene) { GameObject::Create("BreltBattleCanvas"); });
        SceneManager::LoadScene("Home");
        Frame();
        loader = GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
        Content().RegisterText("UnitData", R"({"list":[]})");
        Content().RegisterTemplate(
            Tree("TapEffect_Kelvo", {Child("Spark")}, [](Ref<GameObject> g) { g->AddComponent<ParticleSystem>(); }));
        Content().RegisterAtlas("UnitIconAtlas", {"UnitIcon_101", "UnitIcon_102"});
    }
};

TEST_F(Loading, ALoadedAssetIsHeldUntilReleased) {
    // Load returns the asset itself, and Release takes that asset back, so the live handle behind
    // it has to be found from the asset: the count goes from 1 to 0.
    auto table = Await(loader->Load<TextAsset>("UnitData"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Text(), R"({"list":[]})");
    EXPECT_EQ(Content().LiveHandles(), 1);
    loader->Release(table);
    EXPECT_EQ(Content().LiveHandles(), 0);
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty());
}

TEST_F(Loading, AFailedLoadLogsItsAddressOnceAndFailsTheCaller) {
    Content().InjectFailure("UnitData");
    // ClientMissing was never registered, while UnitData exists but has been told to fail. Both
    // must end alike, with a throw from Result and exactly one error line naming the address.
    for (std::string address : {"ClientMissing", "UnitData"}) {
        auto task = loader->Load<TextAsset>(address);
        RunUntil([&] { return task.IsCompleted(); });
        EXPECT_THROW(task.Result(), plat::Error) << address;
        EXPECT_EQ(Log().Count(log::Level::Error, "AssetBundle Load Error. AssetName : " + address), 1);
    }
    // The address exists but holds an atlas, so asking for it as audio fails too. Its line is the
    // third error, two coming from the loop, which also shows that no failure logged twice.
    auto wrongKind = loader->Load<AudioClip>("UnitIconAtlas");
    RunUntil([&] { return wrongKind.IsCompleted(); });
    EXPECT_THROW(wrongKind.Result(), plat::Error);
    EXPECT_EQ(Log().Lines(log::Level::Error).size(), 3u);
}

TEST_F(Loading, AnInstanceWithoutAParentLandsAtTheSceneRootAndReleaseInstanceDestroysIt) {
    auto clone = Await(loader->LoadInstantiate("TapEffect_Kelvo"));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Name(), "TapEffect_Kelvo(Clone)");
    EXPECT_FALSE(clone->GetTransform()->Parent());
    EXPECT_EQ(clone->GetScene(), SceneManager::GetActiveScene());

    auto holder = GameObject::Create("TapEffectManager");
    // Given a component type, LoadInstantiate returns that component of the clone instead of the
    // clone's GameObject.
    auto effect = Await(loader->LoadInstantiate<ParticleSystem>("TapEffect_Kelvo", holder->GetTransform()));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetTransform()->Parent(), holder->GetTransform());
    // A missing component yields null rather than a failure, yet the clone has been made: it is
    // the third live instance after clone and effect, and the caller gets nothing to release it
    // by.
    EXPECT_FALSE(Await(loader->LoadInstantiate<SpriteRenderer>("TapEffect_Kelvo"))) << "no such component";
    EXPECT_EQ(Content().LiveInstances(), 3);

    loader->ReleaseInstance(clone);
    // The reference reads as null straight after the release, with no frame in between.
    EXPECT_FALSE(clone);
    EXPECT_EQ(Content().LiveInstances(), 2);
}

TEST_F(Loading, AFailedCloneFailsTheCallerWithoutALogLine) {
    // BossParameter is not registered. Unlike Load, the cloning path reports the failure through
    // the task alone, so the caller has to look at the task to learn of it.
    auto task = loader->LoadInstantiate("BossParameter");
    RunUntil([&] { return task.IsCompleted(); });
    EXPECT_THROW(task.Result(), plat::Error);
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty());
}

TEST_F(Loading, TheLoaderSurvivesSceneLoads) {
    Frame();
    SceneManager::LoadScene("Battle");
    Frame();
    // The comparison is with the very loader made while Home was active, so a replacement created
    // in Battle would not pass.
    EXPECT_EQ(AssetLoader::Instance(), loader);
}

TEST_F(Loading, AnAtlasIsLoadedOnceAndServesEverySpriteFromTheCache) {
    auto first = Await(AtlasManager::Get("UnitIconAtlas", "UnitIcon_101"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "UnitIcon_101");
    auto cached = AtlasManager::Get("UnitIconAtlas", "UnitIcon_102");
    EXPECT_TRUE(cached.IsCompleted()) << "a cached atlas answers without waiting";
    EXPECT_EQ(cached.Result()->Name(), "UnitIcon_102");
    // A name the loaded atlas lacks is answered with null at once; it neither throws nor triggers
    // a reload, so the load count below is still 1 after three requests.
    auto unknown = AtlasManager::Get("UnitIconAtlas", "UnitIcon_999");
    EXPECT_TRUE(unknown.IsCompleted());
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_EQ(Content().LoadCount("UnitIconAtlas"), 1);

    AtlasManager::ReleaseAll();
    EXPECT_EQ(Content().LiveHandles(), 0);
    // ReleaseAll dropped the cache entry along with the handle, so the same request loads again
    // and the count goes from 1 to 2.
    EXPECT_TRUE(Await(AtlasManager::Get("UnitIconAtlas", "UnitIcon_101")));
    EXPECT_EQ(Content().LoadCount("UnitIconAtlas"), 2);
    AtlasManager::Release("UnitIconAtlas");
    // The first Release removed the name from the cache, so releasing it again is an argument
    // error, not a silent no-op.
    EXPECT_THROW(AtlasManager::Release("UnitIconAtlas"), ArgumentError);
    EXPECT_EQ(Content().LiveHandles(), 0);
}

TEST_F(Loading, ASpriteIsShownAtOnceFromACachedAtlasAndAfterTheLoadOtherwise) {
    auto image = GameObject::Create("Icon")->AddComponent<Image>();
    auto loading = AtlasManager::SetSprite(image, "UnitIconAtlas", "UnitIcon_101");
    // These two checks have to come before the Await: the image stays empty while the atlas loads
    // and gets its sprite by the time the task completes.
    EXPECT_FALSE(loading.IsCompleted());
    EXPECT_EQ(image->GetSprite(), nullptr);
    Await(loading);
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Name(), "UnitIcon_101");

    auto cached = AtlasManager::SetSprite(image, "UnitIconAtlas", "UnitIcon_102");
    EXPECT_TRUE(cached.IsCompleted()) << "a cached atlas answers without waiting";
    EXPECT_EQ(image->GetSprite()->Name(), "UnitIcon_102");
    Await(AtlasManager::SetSprite(image, "UnitIconAtlas", "UnitIcon_999"));
    EXPECT_EQ(image->GetSprite(), nullptr) << "an unknown sprite clears the image, as the atlas answers null";

    // An image destroyed while its atlas loads is left alone.
    AtlasManager::ReleaseAll();
    // With the cache just emptied, this request must load, and the image is destroyed before that
    // load is awaited. The task still completes without an error, and the load is the second one
    // counted in this test.
    auto gone = GameObject::Create("Gone")->AddComponent<Image>();
    auto late = AtlasManager::SetSprite(gone, "UnitIconAtlas", "UnitIcon_101");
    Destroy(gone->GetGameObject());
    Await(late);
    EXPECT_EQ(Content().LoadCount("UnitIconAtlas"), 2);
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty());
}

TEST_F(Loading, OverlappingRequestsBothLoadAndAFailedAtlasIsNotCached) {
    // Neither request is awaited before the other starts, so both miss the cache and load, giving
    // a count of 2. Overlapping requests are not merged.
    auto a = AtlasManager::Get("UnitIconAtlas", "UnitIcon_101");
    auto b = AtlasManager::Get("UnitIconAtlas", "UnitIcon_102");
    Await(a);
    Await(b);
    EXPECT_EQ(Content().LoadCount("UnitIconAtlas"), 2);
    AtlasManager::ReleaseAll();
    EXPECT_EQ(Content().LiveHandles(), 1) << "the second atlas serves only its request and stays held";

    // The injected failure hits one load only. The first Get throws and leaves nothing in the
    // cache, so the next one loads again and succeeds; the failed attempt is counted too, hence 2.
    Content().InjectFailure("ItemIconAtlas");
    Content().RegisterAtlas("ItemIconAtlas", {"Item_1"});
    auto failed = AtlasManager::Get("ItemIconAtlas", "Item_1");
    RunUntil([&] { return failed.IsCompleted(); });
    EXPECT_THROW(failed.Result(), plat::Error);
    EXPECT_EQ(Log().Count(log::Level::Error, "AssetBundle Load Error. AssetName : ItemIconAtlas"), 1);
    EXPECT_TRUE(Await(AtlasManager::Get("ItemIconAtlas", "Item_1")));
    EXPECT_EQ(Content().LoadCount("ItemIconAtlas"), 2);
}

TEST_F(Loading, TheSpriteChangerShowsItsSpritesWhenTheAnimationAsks) {
    auto holder = GameObject::Create("GachaResult");
    auto changer = holder->AddComponent<AnimationSpriteChanger>();
    changer->sprite = GameObject::Create("Standing")->AddComponent<SpriteRenderer>();
    changer->nameSprite = GameObject::Create("Name")->AddComponent<SpriteRenderer>();
    changer->animationSprites = Await(AtlasManager::Get("UnitIconAtlas", "UnitIcon_101"));
    changer->animationNameSprite = Await(AtlasManager::Get("UnitIconAtlas", "UnitIcon_102"));
    // A single event has to set both renderers, the standing picture and the name, and log one
    // line.
    ComponentHooks::RaiseAnimationEvent(*changer, {1.5f, "AnimationSpriteNext", "", 0, 0});
    EXPECT_EQ(changer->sprite->GetSprite(), changer->animationSprites);
    EXPECT_EQ(changer->nameSprite->GetSprite(), changer->animationNameSprite);
    EXPECT_EQ(Log().Count(log::Level::Info, "Call"), 1);
}

TEST_F(Loading, InitializeFetchesTheRemoteCatalogOnceAndLaterLoadsUseIt) {
    auto& server = Extension<plat::testing::ContentServer>();
    const auto content =
        plat::assets::Publish("vandrelis-test", {{plat::assets::Bundle("news").Text("Notice", "[]"), {"default"}}});
    plat::testing::PublishCatalog(server, content);
    // The remote URL must be set before Initialize, which starts the catalog request.
    Content().SetRemoteUrl(server.BaseUrl());

    FreeRunExternal(true);
    loader->Initialize();
    EXPECT_EQ(server.RequestCount("/catalog.json"), 0) << "it does not wait";
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/catalog.json") == 1; }));
    // Notice is only in the published bundle, not in the fixture's content, so this load depends
    // on the fetched catalog. The request count staying at 1 shows that loading did not fetch it
    // again.
    auto notice = Await(loader->Load<TextAsset>("Notice"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Text(), "[]");
    EXPECT_EQ(server.RequestCount("/catalog.json"), 1);
    loader->Release(notice);
}

TEST_F(Loading, AHandleTiedToAComponentIsReleasedWhenItsObjectIsDestroyed) {
    auto owner = GameObject::Create("NoticeBoard");
    auto component = owner->AddComponent<SpriteRenderer>();
    // These handles come straight from the asset system, not from the loader, so the tie to the
    // component is what must release them. Both are tied before their loads have been waited for.
    auto table = assets::AssetSystem::Load<TextAsset>("UnitData");
    auto atlas = assets::AssetSystem::Load<SpriteAtlas>("UnitIconAtlas");
    const auto tied = ReleaseAssetOnDestroyExtensions::ReleaseAssetOnDestroy(table, component);
    ReleaseAssetOnDestroyExtensions::ReleaseAssetOnDestroy(atlas, component);
    EXPECT_EQ(tied.State(), table.State()) << "the same handle comes back";
    ASSERT_TRUE(RunUntil([&] { return table.IsDone() && atlas.IsDone(); }));
    EXPECT_EQ(Content().LiveHandles(), 2);

    Frame(2);
    EXPECT_EQ(Content().LiveHandles(), 2) << "held while the object lives";
    // Destroying the owning object, without touching the component directly, must release both
    // handles: 2 down to 0.
    Destroy(owner);
    Frame();
    EXPECT_EQ(Content().LiveHandles(), 0);
}

}  // namespace
