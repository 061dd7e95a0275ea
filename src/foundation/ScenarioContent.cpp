/*
 * Supplies what a story needs before it can be played: the manager's template, a builder for the
 * scenario scene and the pages of the sample stories. ScenarioManager later loads that scene by
 * name, finds the engine the builder put there and jumps it to a label registered here. Within the
 * scene, the view, the input handler and the manager all work on that one engine.
 */
#include "foundation/ScenarioContent.h"

#include <string>
#include <vector>

#include "foundation/AdvEventHandler.h"
#include "foundation/MainCamera.h"
#include "foundation/ScenarioManager.h"
#include "foundation/ScenarioView.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/novel/NovelEngine.h"

namespace {

constexpr float kTapSeconds = 0.2f;
constexpr float kPageSeconds = 3;

struct Story {
    const char* label;
    std::vector<std::string> pages;
};

// The sample stories of the labels that the home start, the quests and the world map's areas name.
const std::vector<Story>& Stories() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Story> stories = {
        {"Prologue1",
         {"遠い昔、ヴァンドレリスの大地は七つの光に守られていた。", "光が消えたその日から、魔物が草原にあふれ出した。",
          "そして今日、ひとりのトレーナーが旅立つ。"}},
        {"Stage1End", {"はじめての勝利だ。", "この先にも、まだ見ぬ仲間と魔物が待っている。"}},
        {"Area2Start", {"森の入り口に着いた。", "木々の奥から、冷たい風が吹いてくる。"}},
        {"Area9Start", {"海を越えて、見知らぬ島に降り立つ。", "ここから先は誰も戻ってこなかったという。"}},
        {"Stage15Start", {"大きな影が道をふさいでいる。", "山のぬしだ。気を引き締めよう。"}},
        {"Stage19End", {"ぬしは静かに森の奥へ帰っていった。", "属性の力が、道を開いてくれた。"}},
        {"Stage46Start", {"島の奥に、古い祭壇が見える。", "何かが目を覚まそうとしている。"}},
        {"Stage66End", {"嵐がやんだ。", "七つの光のひとつが、空に戻っていく。"}},
        {"Event1Start", {"今日だけの特別な冒険が始まる。", "腕試しに行ってみよう。"}},
    };
    return stories;
}

void BuildScenarioScene(plat::Scene) {
    MainCamera::CreateTagged();
    auto root = plat::GameObject::Create("AdvEngine");
    auto skipWindow = plat::GameObject::Create("SkipWindow", root->GetTransform());
    // Hidden until ScenarioView::SkipWindowPopup shows it through the reference handed over below.
    skipWindow->SetActive(false);

    auto engine = root->AddComponent<plat::NovelEngine>();
    auto view = root->AddComponent<ScenarioView>();
    view->engine = engine;
    view->SkipWindow = skipWindow;
    auto handler = root->AddComponent<AdvEventHandler>();
    handler->engine = engine;
    handler->TapSE = plat::AudioClip::Make("AdvTapSE", kTapSeconds);
    // The handler gets its engine and tap sound first, so its fields are set before input can
    // reach it.
    engine->InputTriggered().Add(handler, &AdvEventHandler::OnTrigInput);
}

}  // namespace

void ScenarioContent::Register() {
    plat::assets::Content::Instance().RegisterTemplate(ScenarioManager::Prefab());
    // LoadScene asks for the scene by this name, so Register has to run before the first
    // StartScenario.
    plat::SceneManager::Register(std::string(ScenarioManager::kScene), &BuildScenarioScene);
    // Registered without pages, so a jump to it shows no story text.
    if (!plat::NovelEngine::HasScenario("SkipScenario")) plat::NovelEngine::RegisterScenario("SkipScenario", {});
    for (const auto& story : Stories())
        if (!plat::NovelEngine::HasScenario(story.label))
            plat::NovelEngine::RegisterScenario(story.label, {story.pages, kPageSeconds});
}
