#pragma once

#include <memory>

#include "foundation/SingletonManager.h"
#include "net/BattleMissionData.h"

class UnitController;

// Keeps the running battle's statistics. Every battle scene starts with a fresh record, which the end calls
// read through MissionSource while the scene lives.
class MissionManager : public SingletonManager<MissionManager> {
  public:
    MissionManager();
    ~MissionManager() override;

    std::shared_ptr<BattleMissionData> mission;

    // One more completed switch of the active party unit.
    void UnitChangeCount();
    void SkillCount();
    // One damage value dealt to an enemy: the smallest and the largest, where 0 counts as none yet.
    void Damage(int damage);
    void RemainUnitHp(const UnitController& unit1, const UnitController& unit2, const UnitController& unit3);

  protected:
    // Its own set-up replaces the duplicate check: the new scene's record is the one the calls read.
    void Awake() override;
    void OnDestroy() override;
};
