#pragma once

#include <string>
#include <string_view>

#include "foundation/ScopeGuard.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/novel/NovelEngine.h"
#include "platform/reactive/Subscription.h"

// Plays one story scenario by its label in the additive scene "Scenario", with the game's music
// and tap effects paused and its UI input off, and lets the caller wait until the scenario has
// ended and its scene is gone. Callers pair StartScenario with an awaited CheckScenario. It lives
// for the whole process.
class ScenarioManager : public SingletonManager<ScenarioManager> {
  public:
    static constexpr std::string_view kScene = "Scenario";

    std::string scenarioLabel;
    // True from the end of the running scenario until UnLoad.
    bool IsEndScenario = false;

    // The visual-novel engine of the loaded scenes, found on first use and remembered.
    plat::Ref<plat::NovelEngine> Engine();

    // Returns at once; the scenario starts once its scene has loaded.
    void StartScenario(std::string name);
    // Completes after the running scenario has ended and its scene has been unloaded.
    plat::Task<> CheckScenario();
    // Restores music and tap effects, resets the state and unloads the scenario's scene.
    plat::Task<> UnLoad();
    // Runs the label and watches, once per frame, for its end.
    plat::Routine CoTalk(std::string name);

    // "ScenarioManager": the manager's object.
    static plat::Template Prefab();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnScenarioLoaded(const std::string& name);

    plat::Ref<plat::NovelEngine> engine;
    plat::Subscription disposable;
    // The loading overlay raised by StartScenario, until the scenario has started.
    ScopeGuard loadingShown_;
};
