#include "foundation/ScenarioContent.h"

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

void BuildScenarioScene(plat::Scene) {
    MainCamera::CreateTagged();
    auto root = plat::GameObject::Create("AdvEngine");
    auto skipWindow = plat::GameObject::Create("SkipWindow", root->GetTransform());
    skipWindow->SetActive(false);

    auto engine = root->AddComponent<plat::NovelEngine>();
    auto view = root->AddComponent<ScenarioView>();
    view->engine = engine;
    view->SkipWindow = skipWindow;
    auto handler = root->AddComponent<AdvEventHandler>();
    handler->engine = engine;
    handler->TapSE = plat::AudioClip::Make("AdvTapSE", kTapSeconds);
    engine->InputTriggered().Add(handler, &AdvEventHandler::OnTrigInput);
}

}  // namespace

void ScenarioContent::Register() {
    plat::assets::Content::Instance().RegisterTemplate(ScenarioManager::Prefab());
    plat::SceneManager::Register(std::string(ScenarioManager::kScene), &BuildScenarioScene);
    if (!plat::NovelEngine::HasScenario("SkipScenario")) plat::NovelEngine::RegisterScenario("SkipScenario", {});
}
