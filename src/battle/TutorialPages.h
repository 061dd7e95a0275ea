#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The battle's tutorial pages, instantiated by resource path under "BreltBattleCanvas". The tutorial folder
// builds them; their last buttons end the page through these, so the battle goes on as it expects.
class TutorialPages {
  public:
    TutorialPages() = delete;

    // "Scene/BreltPrefab/Tutorial_Attribute" (stage 19 before its first clear): finishes the opening
    // (BattleManager::BStart) and destroys the page.
    static void CloseAttribute(plat::Ref<plat::GameObject> page);
    // "Scene/BreltPrefab/Tutorial_Battle" (stage 1 before its first clear): Play, and the page destroyed.
    static void CloseBattle(plat::Ref<plat::GameObject> page);
    // "Scene/BreltPrefab/Tutorial_EnemyRoulette" (stage 10 before its first clear): Play, the active unit
    // and the active trainer monster unfrozen, and the page destroyed.
    static void CloseRoulette(plat::Ref<plat::GameObject> page);
};
