/*
 * Static front for the learned passives: each value query goes through Ask, which looks the
 * manager up anew every time, so nothing here holds on to a manager whose scene has ended.
 */
#pragma once

#include "battle/IPassiveManager.h"
#include "battle/Seam.h"

// The passive queries as the battle uses them: through the registered manager, or neutral without one.
class PassiveValues {
  public:
    PassiveValues() = delete;

    static void Init() {
        if (auto* m = Seam<IPassiveManager>::Find()) m->Init();
    }
    static float AttackUp() { return Ask(&IPassiveManager::AttackUp, 1.0f); }
    static float DamageTakenUp() { return Ask(&IPassiveManager::DamageTakenUp, 0.0f); }
    static float DamageCutUp() { return Ask(&IPassiveManager::DamageCutUp, 0.0f); }
    static float AttackSpeedUp() { return Ask(&IPassiveManager::AttackSpeedUp, 0.0f); }
    static float HpMaxUp() { return Ask(&IPassiveManager::HpMaxUp, 0.0f); }
    static float RecoverUp() { return Ask(&IPassiveManager::RecoverUp, 1.0f); }
    static float SkillGuageUp() { return Ask(&IPassiveManager::SkillGuageUp, 0.0f); }
    static float SkillGuageRateUp() { return Ask(&IPassiveManager::SkillGuageRateUp, 1.0f); }
    static float DieHard() { return Ask(&IPassiveManager::DieHard, 0.0f); }

  private:
    // neutral has to leave the caller's formula unchanged: 1 for a factor, 0 for an added
    // fraction. The call through the member pointer is still virtual, so the registered
    // implementation answers.
    static float Ask(float (IPassiveManager::*query)(), float neutral) {
        auto* m = Seam<IPassiveManager>::Find();
        return m ? (m->*query)() : neutral;
    }
};
