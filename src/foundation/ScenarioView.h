#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/novel/NovelEngine.h"

// The scenario scene's view: the skip window that the view adds to the engine's own screen. The
// three operations are bound to the skip button and the window's two buttons.
class ScenarioView : public plat::Component {
  public:
    plat::Ref<plat::NovelEngine> engine;
    plat::Ref<plat::GameObject> SkipWindow;
    // The engine's automatic page advance, saved while the window is open.
    bool skipAutoCheck = false;

    void SkipWindowPopup();
    // Jumps to "SkipScenario" and ends the scenario at once.
    void SkipScenario();
    void SkipClose();
};
