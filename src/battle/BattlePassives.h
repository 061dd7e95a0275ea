#pragma once

#include "battle/IPassiveManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The battle's side of the learned passives: the passive seam answered by the scene's PassiveManager,
// which in turn reads the running battle through a BattleSituation. Lives on the director's object.
class BattlePassives : public plat::Component, public IPassiveManager {
  public:
    // Adds the wiring to the director's object when it has none and registers it for the scene.
    static plat::Ref<BattlePassives> Attach(plat::GameObject& director);

    void Init() override;
    float AttackUp() override;
    float DamageTakenUp() override;
    float DamageCutUp() override;
    float AttackSpeedUp() override;
    float HpMaxUp() override;
    float RecoverUp() override;
    float SkillGuageUp() override;
    float SkillGuageRateUp() override;
    float DieHard() override;

  protected:
    void OnDestroy() override;

  private:
    void Register();
};
