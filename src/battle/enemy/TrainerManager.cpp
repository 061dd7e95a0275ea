#include "battle/enemy/TrainerManager.h"

#include "battle/DamageCalc.h"
#include "battle/Seam.h"
#include "battle/enemy/ChangeAIWalk.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "foundation/AtlasManager.h"

void TrainerManager::Awake() {
    DestroyIfDuplicate();
    Seam<ITrainerManager>::Register(*this, plat::Ref<plat::Object>(this));
}

void TrainerManager::OnDestroy() {
    Seam<ITrainerManager>::Remove(*this);
}

// The team's set-up, opening, switches and knock-outs come with the monsters' entries.
plat::Task<> TrainerManager::Initialize() {
    co_return;
}
plat::Task<> TrainerManager::TrainerCharaAppearSpeech() {
    co_return;
}
plat::Task<> TrainerManager::ActiveChange(plat::Ref<ITrainerController>) {
    co_return;
}
plat::Task<> TrainerManager::DeadCheck() {
    co_return;
}

void TrainerManager::CheckTrainerToUnitWeakness() {
    IsTimeStart = DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer) == WeaknessState::Good;
}

bool TrainerManager::StageTimeChangeAI() {
    switch (WalkChangeAI(StageChangeAI.Get(), 2, ChangeTimeWeakness)) {
        case ChangeAIWalkResult::Restart:
            ChangeTimeWeakness = 0;
            return false;
        case ChangeAIWalkResult::Won:
            return TimeChangeEnemy();
        case ChangeAIWalkResult::Quiet:
            break;
    }
    return false;
}

bool TrainerManager::TimeChangeEnemy() {
    return QueueTimedSwitch(targets);
}

plat::Task<> TrainerManager::ChangeFillImage(int type) {
    const char* sprite = nullptr;
    switch (type) {
        case 1:
            sprite = "Battle_AttackSpeed_Guage_E";
            break;
        case 2:
            sprite = "Battle_AttackSpeed_Guage_E1";
            break;
        case 3:
            sprite = "Battle_AttackSpeed_Guage_E2";
            break;
        default:
            co_return;
    }
    auto got = co_await AtlasManager::Get("CommonIconAtlas", sprite);
    if (battleTrainerUI.SliderSprite) battleTrainerUI.SliderSprite->SetSprite(got);
}
