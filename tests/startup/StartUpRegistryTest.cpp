#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/master/MasterDataManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/ScenarioManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "net/Connecting.h"
#include "net/ErrorManager.h"
#include "net/ErrorNetwork.h"
#include "net/GameService.h"
#include "net/GameTime.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/engine/EngineConfig.h"
#include "platform/novel/NovelEngine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Sprite.h"
#include "startup/MainRoad.h"
#include "startup/StartUpScene.h"
#include "tests/support/EngineFixture.h"

// What the running client looks up by name has a maker in the executable's own start-up: the same calls
// app/main.cpp makes before the first scene, over the shipped content folder, and nothing else.
namespace {

namespace fs = std::filesystem;
const fs::path kSource = VD_SOURCE_DIR;

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every whole name the game code spells out that matches the pattern's first group (no name built from
// parts: those end in "/" or are followed by a "+").
std::set<std::string> NamesInCode(const std::regex& pattern) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const auto relative = entry.path().lexically_relative(kSource / "src").string();
        if (!entry.is_regular_file() || relative.starts_with("platform/")) continue;
        const auto text = FileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

// The rows of a shipped master table.
nlohmann::json Rows(const char* table) {
    return nlohmann::json::parse(FileText(kSource / "assets" / "master" / (std::string(table) + ".json")));
}

class StartUpRegistry : public plat::testing::EngineFixture {
  protected:
    void ConfigureEngine(plat::EngineConfig& config) override { config.contentDirectory = kSource / "assets"; }
    void SetUp() override {
        EngineFixture::SetUp();
        StartUpScene::RegisterContent();
        MainRoad::Register(true);
        StartUpScene::Build();
        Frame();
    }

    // Loaded in one of the kinds a resource by path comes in.
    static bool ResourceExists(const std::string& path) {
        using plat::assets::Resources;
        return Resources::Load<plat::Template>(path) || Resources::Load<plat::Sprite>(path) ||
               Resources::Load<plat::AudioClip>(path);
    }
    template <class T>
    bool AddressLoads(const std::string& address) {
        auto handle = plat::assets::AssetSystem::Load<T>(address);
        if (!RunUntil([&] { return handle.IsDone(); }, 100)) return false;
        const bool loaded = handle.GetStatus() == plat::assets::Status::Succeeded;
        plat::assets::AssetSystem::Release(handle);
        return loaded;
    }
};

TEST_F(StartUpRegistry, HoldsEveryProcessWideManagerAndTheCommunicationErrorDialog) {
    EXPECT_TRUE(GameService::Instance());
    EXPECT_TRUE(GameTime::Instance());
    EXPECT_TRUE(Connecting::Instance());
    EXPECT_TRUE(Loading::Instance());
    EXPECT_TRUE(TapEffectManager::Instance());
    EXPECT_TRUE(AssetLoader::Instance());
    EXPECT_TRUE(SoundManager::Instance());
    EXPECT_TRUE(MasterDataManager::Instance());
    EXPECT_TRUE(ScenarioManager::Instance());
    ASSERT_TRUE(ErrorManager::Instance());
    ASSERT_TRUE(ErrorNetwork::Instance()) << "made from its resource when its manager started";
    EXPECT_EQ(ErrorManager::Instance()->errNetwork(), ErrorNetwork::Instance());

    // Both live across scene loads: a battle's failure far from the start still finds them.
    Await(plat::SceneManager::LoadScene("Battle").AsTask());
    Await(plat::SceneManager::LoadScene("Title").AsTask());
    Frame();
    EXPECT_TRUE(ErrorManager::Instance());
    EXPECT_TRUE(ErrorNetwork::Instance());
    EXPECT_FALSE(Log().Contains(" is nothing"));
}

TEST_F(StartUpRegistry, RegistersEverySceneTheGameLoadsAndEachTapSceneHasATaggedCamera) {
    for (const char* scene : {"Logo", "Title", "Home", "Battle", "Scenario", "Gacha"})
        EXPECT_TRUE(plat::SceneManager::IsRegistered(scene)) << scene;
    // Tap effects and the skill openings draw on the scene's main camera.
    for (const char* scene : {"Title", "Battle", "Scenario"}) {
        Await(plat::SceneManager::LoadScene(scene).AsTask());
        Frame();
        EXPECT_TRUE(plat::Camera::Main()) << scene;
    }
}

TEST_F(StartUpRegistry, RegistersEveryResourceAndTemplateTheCodeNames) {
    const auto resources =
        NamesInCode(std::regex(R"re("((?:Scene|Prefab|TempSkill)/[A-Za-z0-9_ /]*[A-Za-z0-9_])"(?!\s*\+))re"));
    ASSERT_GT(resources.size(), 30u) << "the scan finds the resource names";
    for (const auto& path : resources) EXPECT_TRUE(ResourceExists(path)) << path;

    auto templates = NamesInCode(std::regex(R"re(kTemplate = "([^"]+)")re"));
    ASSERT_GT(templates.size(), 30u);
    // Built in place from its Prefab() by the favourite-unit popup, never looked up by its name.
    templates.erase("FavoriteUnitIcon");
    for (const auto& address : templates) EXPECT_TRUE(AddressLoads<plat::Template>(address)) << address;
}

TEST_F(StartUpRegistry, HoldsTheMusicAndBackgroundOfEveryShippedStage) {
    for (const char* table : {"MainQuestData", "DailyQuestData"}) {
        for (const auto& row : Rows(table)) {
            const std::string music = "Sound/BGM/" + row.at("BattleBGM").get<std::string>();
            EXPECT_TRUE(plat::assets::Resources::Load<plat::AudioClip>(music)) << table << " " << music;
            const auto background = row.at("BattleBG").get<std::string>();
            EXPECT_TRUE(AddressLoads<plat::Sprite>(background)) << table << " " << background;
        }
    }
}

// The story labels the code and the shipped stages start. Their content comes with the sample content's
// scenario labels; until that has landed this check stays off on its own.
TEST_F(StartUpRegistry, DISABLED_HoldsEveryScenarioLabelTheCodeAndTheShippedStagesStart) {
    std::set<std::string> labels = NamesInCode(std::regex(R"re(StartScenario\("([^"]+)"\))re"));
    EXPECT_TRUE(labels.contains("Prologue1"));
    for (const char* table : {"MainQuestData", "DailyQuestData"}) {
        for (const auto& row : Rows(table)) {
            for (const char* field : {"StartScenario", "EndScenario"}) {
                const auto label = row.at(field).get<std::string>();
                if (!label.empty()) labels.insert(label);
            }
        }
    }
    for (const auto& label : labels) EXPECT_TRUE(plat::NovelEngine::HasScenario(label)) << label;
}

}  // namespace
