/*
 * Holds the shared stages of a skill use: picking targets, freezing the fighters, hiding and
 * restoring panels, and rating a full combo. The battle type decides whether the enemy side is
 * read from the boss manager or the trainer manager. Chosen party members go into a list on
 * UnitManager, enemies into lists owned by the caller, and the target wait is driven by a flag on
 * UnitManager that a tap clears.
 */
#include "battle/skills/SkillSteps.h"

#include <utility>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/BuffManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/TrainerManager.h"
#include "battle/skills/TaviskoSkillManager.h"
#include "inn/passives/PassiveManager.h"
#include "platform/async/Delay.h"
#include "platform/input/TapGesture.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace {

// PickUnit compares a tap's sender with this exact object name, so renaming the icon's object
// makes its taps count for nothing.
constexpr const char* kUnitIcon = "HenseiUnit(Clone)";

}  // namespace

// Without a battle or quest data the answer is false, which sends the other steps to the trainer
// side.
bool SkillSteps::IsBossBattle() {
    auto battle = BattleManager::Instance();
    return battle && battle->questData && battle->questData->BattleType == 2;
}

void SkillSteps::HidePanels(std::vector<plat::Ref<plat::GameObject>>& hidden) {
    std::vector<plat::Ref<plat::GameObject>> panels;
    if (auto units = UnitManager::Instance(); units && units->battleUnitUI)
        panels.push_back(units->battleUnitUI->GetGameObject());
    // The sides' own panels; a side that is not the scene's own has none to hide.
    if (IsBossBattle()) {
        // The cast gives null for an absent manager as well as for another implementation of the
        // interface, so both cases simply add no panel.
        auto* bosses = dynamic_cast<BossManager*>(Seam<IBossManager>::Peek());
        if (bosses && bosses->battleBossUI) panels.push_back(bosses->battleBossUI->GetGameObject());
    } else if (auto* trainers = dynamic_cast<TrainerManager*>(Seam<ITrainerManager>::Peek())) {
        panels.push_back(trainers->battleTrainerUIObject);
    }
    for (auto& panel : panels) {
        // A second call before ShowPanels adds no duplicates, since the panels hidden by the first
        // are inactive and skipped here.
        if (!panel || !panel->ActiveSelf()) continue;
        panel->SetActive(false);
        hidden.push_back(panel);
    }
}

void SkillSteps::ShowPanels(std::vector<plat::Ref<plat::GameObject>>& hidden) {
    for (auto& panel : hidden)
        if (panel) panel->SetActive(true);
    // Emptied so that a repeated call does not switch on panels that something else has hidden
    // since.
    hidden.clear();
}

// Applies the same flag to the active unit and the active enemy; a side with no active fighter is
// passed over.
void SkillSteps::Freeze(bool freeze) {
    auto units = UnitManager::Instance();
    if (units && units->ActiveUnit) units->ActiveUnit->StopAnimation(freeze);
    if (IsBossBattle()) {
        auto* bosses = Seam<IBossManager>::Find();
        if (bosses && bosses->ActiveBoss) bosses->ActiveBoss->StopAnimation(freeze);
    } else {
        auto* trainers = Seam<ITrainerManager>::Find();
        if (trainers && trainers->ActiveTrainer) trainers->ActiveTrainer->StopAnimation(freeze);
    }
}

// Appends without clearing, so the caller has to start with empty lists. UnitManager must exist.
// Only target 2 waits for the player.
plat::Task<> SkillSteps::ChooseTargets(int target, plat::Ref<UnitController> unit, EnemyTargets& enemies) {
    auto units = UnitManager::Instance();
    auto& party = units->UnitSkillSelectTargets;
    const bool boss = IsBossBattle();
    // At most one of the two managers is non-null, so the enemy cases below can test both and fill
    // just the list that fits the battle.
    auto* bosses = boss ? Seam<IBossManager>::Find() : nullptr;
    auto* trainers = boss ? nullptr : Seam<ITrainerManager>::Find();
    switch (target) {
        case 1:
            party.push_back(unit);
            break;
        case 2:
            co_await PickUnit(unit);
            break;
        case 3:
            for (auto& member : units->Units)
                if (member && !member->IsDead) party.push_back(member);
            break;
        case 4:
            if (units->ActiveUnit) party.push_back(units->ActiveUnit);
            break;
        case 11:
        case 12:
            if (bosses && bosses->ActiveBoss) enemies.bosses.push_back(bosses->ActiveBoss);
            if (trainers && trainers->ActiveTrainer) enemies.trainers.push_back(trainers->ActiveTrainer);
            break;
        case 13:
            // Unlike the party case, this takes the side's whole list with no test for defeated
            // members.
            if (bosses)
                for (auto& b : bosses->Bosses) enemies.bosses.push_back(b);
            if (trainers)
                for (auto& t : trainers->Trainers) enemies.trainers.push_back(t);
            break;
        default:
            break;
    }
}

plat::Task<> SkillSteps::PickUnit(plat::Ref<UnitController> unit) {
    auto units = UnitManager::Instance();
    // This flag is the gate of the whole wait: it is raised before the handlers are added, and
    // clearing it ends the loop below.
    units->IsUnitSkillSelect = true;
    units->SkillTargetSelect();
    std::vector<std::pair<plat::Ref<plat::TapGesture>, plat::HandlerId>> taps;
    for (auto& member : units->Units) {
        if (!member) continue;
        auto tap = member->GetGameObject()->GetComponent<plat::TapGesture>();
        if (!tap) continue;
        // Each handler needs its own reference, as the loop variable only refers to a slot in the
        // unit list.
        plat::Ref<UnitController> target = member;
        auto id = tap->Tapped().Add([units, target](plat::Ref<plat::TapGesture> sender, const plat::GestureArgs&) {
            // The first valid tap lowers the flag, so later taps add no second target. Taps on a
            // dead unit are ignored and the wait goes on.
            if (!units || !units->IsUnitSkillSelect || !target || target->IsDead) return;
            if (!sender || sender->GetGameObject()->Name() != kUnitIcon) return;
            units->UnitSkillSelectTargets.push_back(target);
            units->IsUnitSkillSelect = false;
        });
        taps.emplace_back(tap, id);
    }
    const int64_t start = plat::Time::GameMicros();
    while (units && units->IsUnitSkillSelect) {
        // Both sides are in microseconds: 10000 ms becomes 10,000,000. This also ends the wait
        // when no unit had a tap component.
        if (plat::Time::GameMicros() - start >= kGiveUpMs * 1000LL) {
            plat::log::Warning("No target was chosen in time; the skill takes its own unit");
            units->UnitSkillSelectTargets.push_back(unit);
            units->IsUnitSkillSelect = false;
            break;
        }
        co_await plat::Delay(10);
    }
    // The handlers belong to this one choice; left in place, they would pile up with each use.
    for (auto& [tap, id] : taps)
        if (tap) tap->Tapped().Remove(id);
}

float SkillSteps::FullComboFactor(UnitController& unit, const TaviskoSkillManager& manager) {
    const bool full = manager.ComboCount == manager.MaxCombo;
    auto passives = PassiveManager::Instance();
    // Passive 221 is looked at first and hides 222. It adds its bonus on a full combo and keeps
    // the factor at 1 either way.
    if (auto row = passives ? passives->Get(221) : nullptr) {
        if (full) BuffManager::Add(unit, row->Value2);
        return 1.0f;
    }
    if (auto bonus = passives ? passives->Get(222) : nullptr) {
        // Passive 222 has a price: a combo of 11 out of 12 lowers the factor to 0.8, while 12 out
        // of 12 adds the bonus and keeps 1.
        if (!full) return 0.8f;
        BuffManager::Add(unit, bonus->Value2);
    }
    return 1.0f;
}
