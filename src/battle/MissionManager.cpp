/*
 * Publishes one battle record through MissionSource from Awake until the object goes, while the
 * battle adds its counts and damage extremes to it.
 */
#include "battle/MissionManager.h"

#include "battle/UnitController.h"
#include "net/MissionSource.h"

MissionManager::MissionManager() : mission(std::make_shared<BattleMissionData>()) {}

MissionManager::~MissionManager() {
    MissionSource::Remove(mission.get());
}

void MissionManager::Awake() {
    MissionSource::Set(mission);
}

void MissionManager::OnDestroy() {
    MissionSource::Remove(mission.get());
    Dispose();
}

void MissionManager::UnitChangeCount() {
    ++mission->UnitChangeCount;
}

void MissionManager::SkillCount() {
    ++mission->SkillCount;
}

void MissionManager::Damage(int damage) {
    // The first value sets both ends; after hits of 50, 30 and 80 the record holds 30 and 80.
    if (mission->DamageMin == 0 || mission->DamageMin > damage) mission->DamageMin = damage;
    if (mission->DamageMax == 0 || mission->DamageMax < damage) mission->DamageMax = damage;
}

void MissionManager::RemainUnitHp(const UnitController&, const UnitController&, const UnitController&) {}
