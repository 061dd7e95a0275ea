#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/BattleState.h"
#include "battle/BuffData.h"
#include "data/master/ClientAbilityData.h"
#include "platform/async/Task.h"
#include "platform/base/Vector3.h"
#include "platform/core/Component.h"
#include "platform/reactive/ReactiveCollection.h"

// What the battle rules and the director read and call of every fighter: a party unit, a normal enemy, a
// trainer monster or a boss. The party unit lives in this folder; the enemy side derives from the
// interfaces of EnemySide.h in the folders above.
class Combatant : public plat::Component {
  public:
    using Buff = std::shared_ptr<BuffData>;

    virtual CombatantKind Kind() const = 0;
    // The element of the fighter's unit or enemy row (1 to 3 in a cycle, 4 the fourth kind).
    virtual int32_t Element() const = 0;

    int32_t Attack = 0;
    int32_t Hp = 0;
    int32_t HpMax = 0;
    // Passive abilities, totalled by category with ActivateType 1.
    std::vector<ClientAbilityData::Data> Abilities;
    // Active buffs; the fighter reacts to adds and removals.
    plat::ReactiveCollection<Buff> Buffs;

    // The entrance has ended.
    bool IsAppear = false;
    // The fighter cannot be switched in now.
    bool IsChangeWait = false;
    bool IsDead = false;

    // The entrance, run by the battle loop for a queued Appear.
    virtual plat::Task<> Appear() = 0;
    // True freezes the playing animation states and remembers the last one; false gives it its speed back.
    virtual void StopAnimation(bool isStop) = 0;
    // Heals by value, capped at HpMax, with the floating heal number.
    virtual void Recover(int value) = 0;
    // Starts the ability's effect on the fighter, at the position when one is given.
    virtual plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                                    std::optional<plat::Vector3> position = std::nullopt) = 0;
};
