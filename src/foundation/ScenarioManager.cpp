/*
 * Runs a story in two halves that meet in the flag IsEndScenario. StartScenario raises the loading
 * overlay, begins loading the scene and returns; once the scene is there, tap effects and music
 * are paused and CoTalk drives the engine, setting the flag at the end. CheckScenario polls the
 * flag and then calls UnLoad, which undoes the pauses, resets the state and removes the scene.
 */
#include "foundation/ScenarioManager.h"

#include "foundation/Loading.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputModule.h"

namespace {

constexpr int kEndPollMs = 100;

// The game's UI input dispatcher and its input module, switched together.
void SetUiInput(const plat::Ref<plat::GameObject>& events, bool on) {
    // Without an "EventSystem" object there is nothing to switch, and the story runs all the same.
    if (!events) return;
    if (auto dispatcher = events->GetComponent<plat::EventSystem>()) dispatcher->SetEnabled(on);
    if (auto module = events->GetComponent<plat::InputModule>()) module->SetEnabled(on);
}

}  // namespace

void ScenarioManager::Start() {
    plat::KeepAcrossSceneLoads(GetGameObject());
}

plat::Ref<plat::NovelEngine> ScenarioManager::Engine() {
    // Searches again once the remembered engine is gone, as after UnLoad.
    if (!engine) engine = plat::FindObjectOfType<plat::NovelEngine>();
    return engine;
}

void ScenarioManager::StartScenario(std::string name) {
    ScopeGuard shown;
    // The guard stays local while the load is set up, so a throw on the way lowers the overlay
    // again.
    if (auto loading = Loading::Instance()) {
        loading->On(false);
        shown = ScopeGuard([loading] {
            if (loading) loading->Off();
        });
    }
    // Cleared before returning, so that the caller's CheckScenario waits for this scenario.
    IsEndScenario = false;
    auto load = plat::SceneManager::LoadScene(kScene, plat::LoadSceneMode::Additive);
    // The load may finish after the manager is destroyed; the callback tests this reference before
    // using it.
    plat::Ref<ScenarioManager> self(this);
    auto id = load.Completed().Add([self, name](const plat::SceneOperation&) {
        if (self) self->OnScenarioLoaded(name);
    });
    disposable = plat::Subscription([load, id] { load.Completed().Remove(id); });
    // The scenario lowers the overlay once its label has started, or the manager's end does.
    loadingShown_.HandOn();
    // HandOn has just dropped any guard left from an earlier start; otherwise this assignment
    // would run it and call Off after this start's On.
    loadingShown_ = std::move(shown);
}

void ScenarioManager::OnDestroy() {
    // Covers a manager destroyed before CoTalk reached its own Lower; a guard already lowered does
    // nothing.
    loadingShown_.Lower();
}

void ScenarioManager::OnScenarioLoaded(const std::string& name) {
    if (auto tap = TapEffectManager::Instance()) tap->Pause();
    if (auto sound = SoundManager::Instance()) sound->PauseBGM();
    StartRoutine(CoTalk(name));
}

plat::Routine ScenarioManager::CoTalk(std::string name) {
    auto events = plat::GameObject::Find("EventSystem");
    SetUiInput(events, false);
    auto novel = Engine();
    if (novel) {
        novel->JumpScenario(name);
    } else {
        // Without an engine nothing would ever end the scenario, and the caller would wait for ever.
        plat::log::Error("ScenarioManager: the scene \"Scenario\" has no visual-novel engine; \"" + name +
                         "\" is skipped");
    }
    loadingShown_.Lower();
    while (novel && !novel->IsEndScenario()) co_await plat::WaitNextFrame{};
    // Input comes back and the engine is closed before the flag is set, so CheckScenario cannot
    // unload the scene in between.
    SetUiInput(events, true);
    if (novel) novel->EndScenario();
    IsEndScenario = true;
}

// The end is noticed up to about 100 ms late, because the flag is read only between delays.
plat::Task<> ScenarioManager::CheckScenario() {
    while (!IsEndScenario) co_await plat::Delay(kEndPollMs);
    co_await UnLoad();
}

plat::Task<> ScenarioManager::UnLoad() {
    if (auto tap = TapEffectManager::Instance()) tap->UnPause();
    if (auto sound = SoundManager::Instance()) sound->UnPauseBGM();
    IsEndScenario = false;
    disposable.Dispose();
    // The engine belongs to the scene being unloaded; clearing it makes Engine() search afresh for
    // the next story.
    engine = {};
    auto unload = plat::SceneManager::UnloadScene(kScene);
    co_await unload;
}

plat::Template ScenarioManager::Prefab() {
    return {"ScenarioManager", [](plat::Ref<plat::GameObject> root) { root->AddComponent<ScenarioManager>(); }};
}
