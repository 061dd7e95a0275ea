#pragma once

#include <functional>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class UnitController;

// A party unit's special skill, as the battle core drives it. The skills folder implements it and registers
// the maker that adds its component to a unit's object. While a skill plays it sets SkillActivation at time
// scale 1 and, at its end, calls BattleManager::StateBack() and restores its saved time scale.
class IUnitSkill : public plat::Component {
  public:
    // Prepares the skill of the unit row's skill id; awaited once at the end of the unit's set-up.
    virtual plat::Task<> Init(plat::Ref<UnitController> unit, int skillID) = 0;
    // Runs the skill; started without waiting. Clears the unit's IsSkillActive when it ends.
    virtual plat::Task<> Play() = 0;
    // Ends a running skill at once, sets it up again for the same id and clears IsSkillActive.
    virtual void DeadFinish() = 0;
};

// How a unit's skill component is made; registered by the skills folder.
class UnitSkillMaker {
  public:
    using Maker = std::function<plat::Ref<IUnitSkill>(plat::GameObject& unitObject)>;

    UnitSkillMaker() = delete;

    static void Register(Maker maker) { maker_ = std::move(maker); }
    static void Remove() { maker_ = nullptr; }
    // The skill added to the object; empty, logged once, while no maker is registered.
    static plat::Ref<IUnitSkill> Make(plat::GameObject& unitObject);

  private:
    static inline Maker maker_;
    static inline bool logged_ = false;
};
