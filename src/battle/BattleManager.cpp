/*
 * Drives the running battle through two channels: the battle state and the action queue. Start
 * registers the director, watches the state and starts Loop; a reported state launches its opening
 * or end routine from OnStateReported, while Loop takes queued combatants one by one and hands
 * them to Carry. Carry plays entrances and switches, freezing the opposing side for the length of
 * a switch. Once an ended state is set, StateChange and StateBack leave it in place. OnDestroy
 * gives back the assets that the set-up kept in members.
 */
#include "battle/BattleManager.h"

#include <fmt/format.h>

#include "battle/BattlePassives.h"
#include "battle/Combatant.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"
#include "platform/tween/Tweens.h"
#include "shell/Neighbour.h"

namespace {

// An empty quest row counts as no boss battle, so FreezeEnemy then looks for a trainer.
bool IsBossBattle(const MasterRef<ClientMainQuestData::Data>& quest) {
    return quest && quest->BattleType == static_cast<int32_t>(BattleType::BossBattle);
}

// The enemy side's fighting combatant, frozen around a party switch.
void FreezeEnemy(const MasterRef<ClientMainQuestData::Data>& quest, bool isStop) {
    // The fighter is looked up afresh on each call. After a switch the unfreeze therefore reaches
    // whoever is active by then, which may not be the one that was frozen.
    if (IsBossBattle(quest)) {
        if (auto* bosses = Seam<IBossManager>::Find(); bosses && bosses->ActiveBoss)
            bosses->ActiveBoss->StopAnimation(isStop);
    } else if (auto* trainers = Seam<ITrainerManager>::Find(); trainers && trainers->ActiveTrainer) {
        trainers->ActiveTrainer->StopAnimation(isStop);
    }
}

void FreezeActiveUnit(UnitManager* units, bool isStop) {
    if (units && units->ActiveUnit) units->ActiveUnit->StopAnimation(isStop);
}

}  // namespace

// Only one step is remembered: going from Play to SkillActivation stores Play, and a further
// change overwrites it with SkillActivation.
void BattleManager::StateChange(BattleState state) {
    const BattleState current = CurrentState();
    if (IsBattleEnded(current)) {
        plat::log::Warning(fmt::format("StateChange({}) ignored: the battle has ended in {}", BattleStateName(state),
                                       BattleStateName(current)));
        return;
    }
    _BeforeState = current;
    _State.SetValue(state);
}

void BattleManager::StateBack() {
    const BattleState current = CurrentState();
    if (IsBattleEnded(current)) {
        plat::log::Warning(fmt::format("StateBack({}) ignored: the battle has ended in {}",
                                       BattleStateName(_BeforeState), BattleStateName(current)));
        return;
    }
    // _BeforeState stays as it is, so a second StateBack in a row sets the same state again
    // instead of going further back.
    _State.SetValue(_BeforeState);
}

// The passive seam is there before any unit of the scene starts asking it.
void BattleManager::Awake() {
    BattlePassives::Attach(*GetGameObject());
}

void BattleManager::Start() {
    Neighbour<IBattleDirector>::Register(plat::Ref<BattleManager>(this));
    plat::ObserveEveryValueChanged(plat::Ref<BattleManager>(this), [](BattleManager& m) {
        return m.CurrentState();
    }).Subscribe([this](BattleState state) {
          OnStateReported(state);
      }).AddTo(this);
    loop_ = Loop();
}

void BattleManager::OnDestroy() {
    Neighbour<IBattleDirector>::Unregister(this);
    if (damageTemplate_ || healTemplate_ || backGround_) {
        // The loader may already be gone when the scene is torn down, so the releases are skipped
        // without it.
        if (auto loader = AssetLoader::Instance()) {
            if (damageTemplate_) loader->Release(damageTemplate_);
            if (healTemplate_) loader->Release(healTemplate_);
            if (backGround_) loader->Release(backGround_);
        }
    }
    // The music was loaded by path: its slot is emptied, and nothing goes back to the addressed assets.
    if (music_) {
        auto sound = SoundManager::Instance();
        // The slot is emptied only while it still holds this battle's clip; music that another
        // owner has put there since stays. The size check keeps the index within the table.
        if (sound && sound->BGM.size() > 3 && sound->BGM[3] == music_) sound->BGM[3] = nullptr;
    }
    plat::Tweens::KillAll(false);
    plat::Tweens::ClearCache();
    Dispose();
}

// Each reaction starts without waiting for the one before.
void BattleManager::OnStateReported(BattleState state) {
    plat::log::Debug(fmt::format("BattleState {}", BattleStateName(state)));
    switch (state) {
        case BattleState::Initialize:
            // Ready is set from inside the reaction, and the watcher reports it in turn, which
            // starts the opening.
            StateChange(BattleState::Ready);
            break;
        case BattleState::Ready:
            BattleStart().Forget();
            break;
        case BattleState::StageClear:
            BattleClear().Forget();
            break;
        case BattleState::GameOver:
            GameOver().Forget();
            break;
        case BattleState::Retire:
            Retire().Forget();
            break;
        default:
            break;
    }
}

plat::Task<> BattleManager::Loop() {
    for (;;) {
        // The wait comes before the queue check, so an empty queue still yields on each pass
        // instead of spinning.
        co_await plat::Delay(10);
        // Checked between actions only: a switch under way at the clear is finished, but what is
        // still queued behind it is not taken.
        if (CurrentState() == BattleState::StageClear) co_return;
        if (actionQueue.empty()) continue;
        action = actionQueue.front();
        actionQueue.pop_front();
        // Awaiting here is what keeps entrances and switches from overlapping, since the next
        // entry is not taken until this one has ended.
        co_await Carry(action);
    }
}

// One queued action. A combatant destroyed before its turn is skipped; kinds other than Appear and Change
// are dropped.
plat::Task<> BattleManager::Carry(Action next) {
    auto combatant = plat::RefCast<Combatant>(next.first);
    if (!combatant) co_return;
    if (next.second == ActionState::Appear) {
        co_await combatant->Appear();
        co_return;
    }
    if (next.second != ActionState::Change) co_return;

    switch (combatant->Kind()) {
        case CombatantKind::Unit: {
            auto units = UnitManager::Instance();
            auto unit = plat::RefCast<UnitController>(next.first);
            // Leaves before anything is dimmed or frozen, so there is nothing to undo.
            if (!units) co_return;
            units->ChangeNonActive(true);
            units->SkillStopEffect();
            // The enemy stands still until the new unit is in; the calls after the await undo the
            // ones before it and must stay paired with them.
            FreezeEnemy(questData, true);
            co_await units->ActiveChange(unit);
            FreezeEnemy(questData, false);
            units->ChangeNonActive(false);
            units->SkillFinishEffect();
            break;
        }
        case CombatantKind::Enemy:
            // The error passes through the await in Loop and fails its task, after which no queued
            // action is carried out.
            throw plat::InvalidOperationError("A normal enemy cannot be changed in");
        case CombatantKind::Trainer:
        case CombatantKind::Boss:
            co_await ChangeEnemySide(combatant);
            break;
    }
}

// A switch on the enemy side, with the party dimmed and its active unit frozen meanwhile.
plat::Task<> BattleManager::ChangeEnemySide(plat::Ref<Combatant> enemy) {
    auto* trainers = Seam<ITrainerManager>::Find();
    auto* bosses = Seam<IBossManager>::Find();
    const bool isTrainer = enemy->Kind() == CombatantKind::Trainer;
    // Only the manager of the arriving side is needed. Without it the switch is dropped before the
    // party is dimmed.
    if (isTrainer ? !trainers : !bosses) co_return;
    auto units = UnitManager::Instance();
    // A scene without a party still gets its enemy switch; just the dimming and freezing are left
    // out.
    if (units) {
        units->ChangeNonActive(true);
        units->SkillStopEffect();
    }
    FreezeActiveUnit(units.Get(), true);
    if (isTrainer) {
        auto trainer = plat::RefCast<ITrainerController>(enemy);
        co_await trainers->ActiveChange(trainer);
    } else {
        auto boss = plat::RefCast<IBossController>(enemy);
        co_await bosses->ActiveChange(boss);
    }
    // The unit may have changed meanwhile.
    units = UnitManager::Instance();
    FreezeActiveUnit(units.Get(), false);
    if (units) {
        units->ChangeNonActive(false);
        units->SkillFinishEffect();
    }
}
