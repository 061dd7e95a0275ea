#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/Combatant.h"
#include "battle/IUnitSkill.h"
#include "data/master/ClientUnitData.h"
#include "data/master/MasterRef.h"
#include "data/player/UnitData.h"
#include "platform/anim/Animator.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

// One of the three party units of a battle, on its footer icon. So far it holds what the director, the
// party manager and the battle rules read; its attack tick, hit reactions and skill button come with the
// party's own set-up and combat.
class UnitController : public Combatant {
  public:
    CombatantKind Kind() const final { return CombatantKind::Unit; }
    int32_t Element() const override { return UnitData->Element; }

    // The icon's state badge (dead, select, OK).
    plat::Ref<plat::Image> StateImage;
    // Dimming overlay shown while a switch is under way.
    plat::Ref<plat::Image> NonActiveImage;
    // The held unit of this slot, from the sortie.
    std::shared_ptr<::UnitData> battleUnitData;
    plat::Ref<IUnitSkill> UnitSkill;
    // The model's animation player.
    plat::Ref<plat::Animator> UnitAnim;

    bool IsParalysis = false;
    bool IsSkill = false;
    bool IsSkillActive = false;
    int32_t Level = 0;
    float Recovery = 0.0f;
    float Speed = 0.0f;
    int32_t DefaultHp = 0;
    bool AbilityIsGuts = false;
    // The unit master row.
    MasterRef<ClientUnitData::Data> UnitData;

    // The attack timer in timer seconds, and whether the next tick starts a new wait-attack animation.
    float time = 0.0f;
    bool isFirst = true;
    bool IsVoiceAttack = false;
    bool IsAttacked = false;
    // The hit being dealt now is critical.
    bool IsCriticalHit = false;

    float CurrentHpRate() const { return HpMax == 0 ? 0.0f : static_cast<float>(Hp) / static_cast<float>(HpMax); }

    // Builds the unit for party slot no (1 to 3) from the sortie's unit list: locked for switching, its held
    // unit and unit row.
    plat::Task<> Initialize(int no);

    // The first active unit's entrance: the log line "いけっ！ " + name + "！", then IsAppear.
    plat::Task<> Appear() override;
    // The entrance of a unit called in; ActiveUnit is still the outgoing unit meanwhile.
    plat::Task<> ChangeAppear();
    // Releases a bench unit at battle start: a frame later it can be called in.
    void ChangeStartCountDown();
    // Shows or hides a living unit's dimming overlay.
    void NonActiveChange(bool isFlag);

    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                            std::optional<plat::Vector3> position = std::nullopt) override;

    // The enemy side's hits on the unit.
    void Damage(float rate, int type, bool isSuperDeadly);
    void Miss();
    void DotDamage(int damage, plat::Ref<plat::Transform> target);

  private:
    std::string tmpAnimName;
    plat::Task<> StartCountDown();
};
