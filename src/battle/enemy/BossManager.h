#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/EnemySide.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/MasterRef.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class BattleBossUI;
class BossController;
class UnitBuffIcon;

// The enemy side of a boss battle: builds the bosses and their panel, carries out switches, and after each
// fall of the active boss revives it, hands over inside a chained group, brings in the next boss or clears
// the stage. Registers itself as the battle's boss side while it lives.
class BossManager : public SingletonManager<BossManager>, public IBossManager {
  public:
    plat::Ref<plat::Transform> BossRootTransform;
    std::shared_ptr<plat::Template> bossPrefab;
    plat::Ref<BattleBossUI> battleBossUI;
    MasterRef<ClientTrainerData::Data> bossData;
    std::vector<plat::Ref<BossController>> BossSkillSelectTargets;
    MasterRef<ClientEnemyChangeAIData::Data> StageChangeAI;
    plat::Ref<plat::Text> SpecialSkillDescText;
    plat::Ref<plat::Image> Ability1;
    plat::Ref<plat::Image> Ability2;
    plat::Ref<plat::Image> Ability3;
    std::vector<plat::Ref<UnitBuffIcon>> BuffIcons;
    int32_t ChangeTimeWeakness = 0;
    std::vector<plat::Ref<IBossController>> targets;

    BossManager() { BossSkillSelectTargets.reserve(3); }

    // The active boss as a boss controller (null before set-up).
    BossController* Active() const;
    BossController* Boss(int index) const;

    plat::Task<> Initialize() override;
    plat::Task<> BossCreate(int no);
    plat::Task<> BattleBossCreate(plat::Ref<BossController> boss);
    plat::Task<> ActiveChange(plat::Ref<IBossController> boss) override;
    plat::Task<> DeadCheck() override;
    void CheckBossToUnitWeakness() override;
    // 1 to 3: the charging attack's fill; 4 a special skill or a higher attack; anything else changes nothing.
    plat::Task<> ChangeFillImage(int type);
    bool TimeChangeEnemy();
    // A stage without a rule row never switches.
    bool StageTimeChangeAI();
    plat::Task<> BossCharaAppearSpeech() override;
    void SortIcon();
    void IconPositionChange(int) {}
    void TargetRateAttack();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool deadChecking_ = false;
    plat::Task<> DeadCheckSteps();
    plat::Task<> NetBenkeiRevival(BossController& boss);
    plat::Task<> HandOver(BossController& falling, int nextIndex, const char* appear);
    plat::Task<> RealDeath(BossController& boss);
    void Refill(BossController& boss);
    void ResetFlags(BossController& boss);
    plat::Task<> TargetRateAttackSteps();
};
