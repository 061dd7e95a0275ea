#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "battle/EnemySide.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/MasterRef.h"
#include "platform/core/Ref.h"

class TrainerEnemyAI;
class TrainerSound;

// One monster of the enemy trainer's team: its stats, its gauge and the flags its tick and its switches share.
// Hits, entries and the tick's visible parts arrive with the monster's full set-up.
class TrainerController : public ITrainerController {
  public:
    int32_t Level = 0;
    float Speed = 0.0f;
    float BaseSpeed = 0.0f;
    MasterRef<ClientEnemyBaseStatusData::Data> BaseTrainerData;
    MasterRef<ClientEnemyLevelStatusData::Data> LevelTrainerData;
    int32_t MyNumber = 0;
    TrainerEnemyAI* EnemyAI = nullptr;
    int32_t localChangeAITime = 0;
    float time = 0.0f;
    bool isFirst = true;
    bool IsChangeFirst = false;
    std::pair<bool, float> SkillCheck{false, 0.0f};
    bool IsChangeReserve = false;

    // Level-scaled stats from the monster's enemy row; false when a row is missing.
    bool ApplyStats(MasterRef<ClientEnemyData::Data> enemy);

    plat::Task<> Appear() override;
    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                            std::optional<plat::Vector3> position = std::nullopt) override;
    plat::Task<> Damage() override;
    plat::Task<> Miss() override;
    void Change() override;
    void ChangeStartCountDown() override;
};
