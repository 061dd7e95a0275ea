/*
 * Picks a replacement for the active fighter and queues it as a Change action. Watch is the
 * periodic entry: it runs the checks that the trainer row switches on, and each check, once its
 * condition holds, has Candidates sort the team and Choose draw one fighter. IsAction ties the
 * steps together: Choose sets it, and both checks stop at once while it is set. Init has to supply
 * the trainer row first, or Watch does nothing.
 */
#pragma once

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitManager.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/MasterRef.h"
#include "foundation/ListExtensions.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"

// The stage-level switch AI of either enemy side: it watches the active fighter's HP and the element matchup
// and queues one switch, then keeps quiet until the side carries a switch out and clears IsAction.
template <class Fighter>
class SwitchAI {
  public:
    MasterRef<ClientTrainerData::Data> trainerData;
    std::vector<plat::Ref<Fighter>> list;   // candidates whose element beats the unit's
    std::vector<plat::Ref<Fighter>> list1;  // candidates the unit's element does not beat
    // Set by Choose and not cleared in this class; while it stays true no further switch is
    // queued.
    bool IsAction = false;

    void Init(int trainerID) { trainerData = ClientTrainerData::Instance()->Find(trainerID); }

    // One step of the watch loop.
    void Watch(const std::vector<plat::Ref<Fighter>>& team, const plat::Ref<Fighter>& active) {
        if (!trainerData || !active || active->IsDead) return;
        auto battle = BattleManager::Instance();
        if (!battle || battle->CurrentState() != BattleState::Play) return;
        // Low HP goes first. If it queues a switch, IsAction makes the element check below return,
        // so one step queues one switch at most.
        if (trainerData->IsLife) LifeCheck(team, active);
        if (trainerData->IsElemental) ElementCheck(team, active);
    }

    void LifeCheck(const std::vector<plat::Ref<Fighter>>& team, const plat::Ref<Fighter>& active) {
        if (IsAction || !trainerData || !active || active->HpMax <= 0) return;
        // Both sides are cast, as integer division would give 0 for any HP below the maximum. 30
        // of 120 gives 0.25, which passes a LifeCheck of 0.3; a rate equal to the limit does not.
        const float rate = static_cast<float>(active->Hp) / static_cast<float>(active->HpMax);
        if (!(rate < trainerData->LifeCheck)) return;
        if (!Candidates(team, active)) return;
        plat::log::Info("LifeCheck!");
        Choose();
    }

    void ElementCheck(const std::vector<plat::Ref<Fighter>>& team, const plat::Ref<Fighter>& active) {
        if (IsAction || !active) return;
        const int unit = UnitElement();
        // An active fighter whose element already beats the unit's has no reason to leave. Element
        // 0 stands for no unit to compare with.
        if (unit == 0 || DamageCalc::Weakness(active->Element(), unit)) return;
        if (!Candidates(team, active)) return;
        plat::log::Info("ElementCheck!");
        Choose();
    }

  private:
    static int UnitElement() {
        auto units = UnitManager::Instance();
        return units && units->ActiveUnit ? units->ActiveUnit->Element() : 0;
    }

    // True means that the unit's element was known and the lists are fresh, not that they hold
    // anyone.
    bool Candidates(const std::vector<plat::Ref<Fighter>>& team, const plat::Ref<Fighter>& active) {
        list.clear();
        list1.clear();
        const int unit = UnitElement();
        if (unit == 0) return false;
        for (const auto& fighter : team) {
            if (!fighter || fighter == active || fighter->IsChangeWait || fighter->IsDead) continue;
            // Three outcomes: a fighter that beats the unit goes to list, one on neutral terms to
            // list1, and one that the unit beats to neither.
            if (DamageCalc::Weakness(fighter->Element(), unit))
                list.push_back(fighter);
            else if (!DamageCalc::Weakness(unit, fighter->Element()))
                list1.push_back(fighter);
        }
        return true;
    }

    void Choose() {
        auto& from = !list.empty() ? list : list1;
        if (from.empty()) return;
        auto battle = BattleManager::Instance();
        if (!battle) return;
        // Set only once a switch is sure to be queued. With both lists empty it stays false, so a
        // later step can try again.
        IsAction = true;
        battle->Enqueue(ListExtensions::GetRandom(from), ActionState::Change);
    }
};
