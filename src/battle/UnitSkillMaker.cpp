/*
 * Passes a unit object to the registered maker; without one, logs a single error and returns an
 * empty reference.
 */
#include "battle/IUnitSkill.h"
#include "platform/log/Log.h"

plat::Ref<IUnitSkill> UnitSkillMaker::Make(plat::GameObject& unitObject) {
    if (maker_) return maker_(unitObject);
    if (!logged_) {
        logged_ = true;
        plat::log::Error("UnitSkillMaker is not registered");
    }
    return {};
}
