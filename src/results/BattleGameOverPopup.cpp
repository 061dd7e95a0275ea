/*
 * Handles the choice after a lost battle: return to the home scene or start the same stage again.
 * Prefab builds the buttons and Init attaches their handlers. Retry locks the buttons, passes the
 * battle manager's two checks, sends the start request through StartAgain, reloads the battle
 * scene and starts the director that LoadedDirector finds in it.
 */
#include "results/BattleGameOverPopup.h"

#include <string>

#include "battle/BattleManager.h"
#include "data/player/UserManager.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "shell/InstanceNeighbours.h"
#include "shell/Neighbour.h"

namespace {

// Returns the first director in a loaded battle scene. When there is none it logs that and returns
// an empty reference, which the caller must test.
NeighbourRef<IBattleDirector> LoadedDirector() {
    for (int i = 0; i < plat::SceneManager::SceneCount(); ++i) {
        const auto scene = plat::SceneManager::GetSceneAt(i);
        if (scene.Name() != "Battle") continue;
        for (const auto& root : scene.GetRootGameObjects())
            for (const auto& object : root->GetComponentsInChildren<plat::Transform>(true))
                if (auto director = NeighbourRef<IBattleDirector>::On(object->GetGameObject())) return director;
    }
    Neighbour<IBattleDirector>::LogMissing();
    return {};
}

// Daily and event quests start through their own call.
plat::Task<bool> StartAgain(int stageID) {
    // The stage id alone picks the request. Either way a missing answer gives false without
    // touching the sortie, so true means that the sortie has begun.
    if (Sortie::IsDailyStage(stageID)) {
        auto call = Service::OrFailed(Service::DailyQuestStart(stageID));
        const auto res = co_await call;
        co_return res&& Sortie::Begin(stageID, *res);
    }
    auto call = Service::OrFailed(Service::MainQuestStart(stageID));
    const auto res = co_await call;
    co_return res&& Sortie::Begin(stageID, *res);
}

}  // namespace

void BattleGameOverPopup::Init() {
    if (RetireButton) RetireButton->Clicked().AddListener([this] { Retire(); });
    if (RetryButton) RetryButton->Clicked().AddListener([this] { Retry().Forget(); });
}

void BattleGameOverPopup::Retire() {
    plat::SceneManager::LoadScene("Home");
}

plat::Task<> BattleGameOverPopup::Retry() {
    if (retrying_) co_return;
    retrying_ = true;
    plat::Ref<BattleGameOverPopup> self(this);
    // Keeps retrying_ opposite to the buttons' state: usable(false) locks both buttons and marks a
    // retry as running, usable(true) undoes both. It tests self, so it may be called straight
    // after a wait.
    const auto usable = [self](bool on) {
        if (!self) return;
        self->retrying_ = !on;
        if (self->RetryButton) self->RetryButton->SetInteractable(on);
        if (self->RetireButton) self->RetireButton->SetInteractable(on);
    };
    usable(false);
    retrying_ = true;
    // True ends the retry for good and removes the popup, so the buttons are not unlocked.
    if (co_await BattleManager::VersionPopUp_Battle()) {
        if (self) plat::Destroy(GetGameObject());
        co_return;
    }
    if (!self) co_return;
    // True only cancels this attempt; the popup stays and can be used again.
    if (co_await BattleManager::AlertCheck()) {
        usable(true);
        co_return;
    }
    auto battle = BattleManager::Instance();
    // The running battle's quest decides the stage; the last sortie's stage id stands in when
    // there is no battle or quest data.
    const int stageID = battle && battle->questData ? battle->questData->StageID : UserManager::SallyStageID;
    const bool started = co_await StartAgain(stageID);
    if (!self) co_return;
    if (!started) {
        usable(true);
        co_return;
    }
    auto load = plat::SceneManager::LoadScene("Battle");
    co_await load;
    // The popup may have gone with the old scene, so from here on no member is used.
    if (auto next = LoadedDirector()) next->Initialize().Forget();
}

plat::Template BattleGameOverPopup::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<BattleGameOverPopup>();
                popup->ContentRoot = root;
                for (auto [name, button] :
                     {std::pair{"ContinueButton", &popup->ContinueButton},
                      std::pair{"RetryButton", &popup->RetryButton}, std::pair{"RetireButton", &popup->RetireButton}})
                    *button = plat::GameObject::Create(name, root->GetTransform())->AddComponent<plat::Button>();
            }};
}
