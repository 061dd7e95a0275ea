/*
 * Checks how a folder on disk becomes loadable content. The fixture writes a small folder with a
 * content.json, an ordinary bundle and a resources bundle, registers the trees its templates need,
 * and adds the folder to Content. Tests then load by address through AssetSystem, which takes
 * frames, or by path through Resources, which answers at once. The two kinds of names are kept
 * apart, and a broken file or folder must not disturb the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Content.h"
#include "platform/assets/ContentFolder.h"
#include "platform/assets/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentFixture.h"
#include "tests/support/content/TestImages.h"

using namespace plat;
using namespace plat::assets;
namespace fs = std::filesystem;

namespace {

// Shares one sample folder among the tests. It is written anew under the app data directory for
// each of them.
class ContentDir : public plat::testing::EngineFixture {
  protected:
    // The base SetUp comes first because the folder is placed inside AppDataDir.
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = AppDataDir() / "content";
        // The main bundle has no folder entry and its files lie in a directory of the same name,
        // while the second names its directory, Resources. Its "resources" flag is what makes its
        // files reachable through Resources and not by address.
        Write("content.json", R"({"id": "local", "bundles": [
            {"name": "main", "labels": ["default"]},
            {"name": "resources", "folder": "Resources", "resources": true}]})");
        Write("main/UnitData.json", R"([{"UnitID": 101}])");
        Write("main/README.md", "not an asset");
        Write("main/Sound/Boss1/Attack.clip.json", R"({"length": 0.75})");
        // A sprite may be given as a bare name or as an object with its own size; UnitIcon_102 is
        // 96 wide.
        Write("main/UnitIconAtlas.atlas.json",
              R"({"sprites": ["UnitIcon_101", {"name": "UnitIcon_102", "width": 96}]})");
        Write("main/GachaSSR.anim.json",
              R"({"length": 2, "wrap": "loop", "events": [{"time": 1.5, "function": "AnimationSpriteNext"}]})");
        Write("main/Notice.template.json", R"({"builder": "Notice"})");
        // Built with an explicit length since it starts with NULs: 4 + 8 = 12 bytes. The split
        // literal keeps the f of "ftyp" out of the hex escape.
        Write("main/SkillMovie_1.mp4", std::string("\0\0\0\x18"
                                                   "ftypmp42",
                                                   12));
        // The length is a string where a number belongs. Adding the folder still works; the error
        // shows up when this one address is loaded.
        Write("main/Broken.clip.json", R"({"length": "long"})");
        Write("Resources/Scene/Other/icon_c.png", plat::testing::MakePng(40, 30));
        Write("Resources/Prefab/PatchDownloads_PopUp.template.json", R"({"builder": "PatchDownloads_PopUp"})");
        // Template files hold just a builder's name, so the tree itself has to be registered in
        // code under that same name.
        Content().RegisterBuilder(plat::testing::Tree("Notice", {plat::testing::Child("Title")}));
        Content().RegisterBuilder(plat::testing::Tree("PatchDownloads_PopUp"));
        // Comes after the writes because content.json is looked for during this call; a folder
        // without one is skipped.
        Content().AddContentDir(dir_);
    }

    // Binary mode keeps the bytes unchanged on each platform. The stream is a temporary, so the
    // file is closed at the end of the statement and can be read by the next step.
    void Write(const std::string& relative, const std::string& bytes) {
        auto path = dir_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Returns the settled handle, whether it succeeded or failed. It uses EXPECT because gtest's
    // ASSERT macros need a function that returns void, so on a timeout the handle comes back
    // unfinished.
    template <class T>
    Handle<T> Loaded(std::string_view address) {
        auto h = AssetSystem::Load<T>(address);
        EXPECT_TRUE(RunUntil([&] { return h.IsDone(); }, 100));
        return h;
    }

    fs::path dir_;
};

TEST_F(ContentDir, EveryFileLoadsAsTheKindItsNameTells) {
    // The address is the path inside the bundle's folder without its suffix:
    // main/Sound/Boss1/Attack.clip.json becomes Sound/Boss1/Attack, and .clip.json tells that it
    // is an audio clip.
    EXPECT_EQ(Loaded<TextAsset>("UnitData").Result()->Text(), R"([{"UnitID": 101}])");
    EXPECT_EQ(Loaded<AudioClip>("Sound/Boss1/Attack").Result()->Length(), 0.75f);
    auto atlas = Loaded<SpriteAtlas>("UnitIconAtlas").Result();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("UnitIcon_102")->PixelSize().x, 96);
    auto anim = Loaded<AnimationClip>("GachaSSR").Result();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->IsLooping());
    EXPECT_EQ(anim->Events().at(0).FunctionName, "AnimationSpriteNext");
    auto notice = Loaded<Template>("Notice").Result();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(Instantiate(*notice)->GetTransform()->Find("Title"));
    // A movie file is served as a TextAsset with its raw bytes, all 12 of them, NULs included. The
    // .md file is no known kind, so its address fails.
    EXPECT_EQ(Loaded<TextAsset>("SkillMovie_1").Result()->Bytes().size(), 12u);
    EXPECT_EQ(Loaded<TextAsset>("README").GetStatus(), Status::Failed);
}

TEST_F(ContentDir, ABrokenFileFailsItsLoadWithTheReason) {
    auto broken = Loaded<AudioClip>("Broken");
    ASSERT_EQ(broken.GetStatus(), Status::Failed);
    // The search looks for a part of the reason, so text around it, such as a longer path, does
    // not matter. File and field are both named in it.
    auto reason = plat::testing::FailureReason(broken.OperationException());
    EXPECT_NE(reason.find("Broken.clip.json: \"length\" is not a number"), std::string::npos) << reason;
}

TEST_F(ContentDir, ResourcesLoadSynchronouslyFromTheirOwnNamespace) {
    // No frame is run before the result is used; the pixel size comes from the 40 x 30 PNG that
    // SetUp wrote.
    auto icon = Resources::Load<Sprite>("Scene/Other/icon_c");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->PixelSize().x, 40);
    EXPECT_EQ(icon->PixelSize().y, 30);
    EXPECT_EQ(Resources::Load<Sprite>("Scene/Other/icon_c"), icon) << "one object per path";
    auto popup = Resources::Load<Template>("Prefab/PatchDownloads_PopUp");
    ASSERT_TRUE(popup);
    EXPECT_EQ(Instantiate(*popup)->Name(), "PatchDownloads_PopUp(Clone)");

    // Resources can also be registered from code, and these are found by the same lookup as those
    // read from a folder.
    Content().RegisterResource("Scene/Result/DropBox_Open", Sprite::Create("DropBox_Open", 64, 64));
    EXPECT_EQ(Resources::Load<Sprite>("Scene/Result/DropBox_Open")->Name(), "DropBox_Open");
    // Load answers a wrong kind, an unknown path, a plain address or a refused path with an empty
    // result, not with an exception. The refused path also leaves a warning.
    EXPECT_FALSE(Resources::Load<AudioClip>("Scene/Result/DropBox_Open")) << "another kind";
    EXPECT_FALSE(Resources::Load<Sprite>("Scene/Other/icon_x"));
    EXPECT_FALSE(Resources::Load<TextAsset>("UnitData")) << "addresses are not resource paths";
    EXPECT_FALSE(Resources::Load<Sprite>("../Scene/Other/icon_c"));
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "refused resource path (contains ..)"));
    auto missing = Loaded<Sprite>("Scene/Other/icon_c");
    EXPECT_EQ(missing.GetStatus(), Status::Failed) << "resource paths are not addresses";
}

TEST_F(ContentDir, TheSampleContentShippedWithTheGameReadsAsAContentFolder) {
    // The path is relative, so the test has to run from the directory that contains the game's
    // assets folder.
    Content().AddContentDir("assets");
    auto units = Loaded<TextAsset>("UnitData");
    ASSERT_EQ(units.GetStatus(), Status::Succeeded);
    EXPECT_NE(units.Result()->Text().find("\"UnitID\": 101"), std::string::npos);
    auto folder = ContentFolder::Read("assets");
    ASSERT_EQ(folder.groups.size(), 1u);
    EXPECT_EQ(folder.groups[0].labels, std::vector<std::string>{"default"});
    // Counts the files of the shipped group, so adding or removing a master table means changing
    // this number too.
    EXPECT_EQ(folder.groups[0].files.size(), 59u) << "one text asset per master table";
}

TEST_F(ContentDir, AFolderWithoutItsContentFileIsLoggedAndSkipped) {
    // The directory does not exist. The call logs a warning and returns, and the content added in
    // SetUp goes on serving UnitData.
    Content().AddContentDir(AppDataDir() / "nowhere");
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "skipped"));
    EXPECT_EQ(Loaded<TextAsset>("UnitData").GetStatus(), Status::Succeeded) << "what was added earlier stays";
}

}  // namespace
