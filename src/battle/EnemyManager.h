#pragma once

#include <memory>

#include "battle/BattleEnemyUI.h"
#include "battle/EnemyController.h"
#include "battle/EnemySide.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/MasterRef.h"
#include "foundation/SingletonManager.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// The normal-enemy road: the sortie's enemies one at a time, each entering, fighting, dying with its drops,
// until the last one falls and the stage is cleared. No battle type starts it; tests drive it directly.
class EnemyManager : public SingletonManager<EnemyManager>, public IEnemyManager {
  public:
    plat::Ref<BattleEnemyUI> battleEnemyUI;
    MasterRef<ClientEnemyData::Data> EnemyData;
    plat::Ref<plat::Transform> _ActiveEnemyTransform;
    plat::Ref<plat::Animation> EnemyAnim;
    plat::Ref<EnemyController> _ActiveEnemy;
    int CurrentNo = 0;
    int MaxNo = 0;

    // Fails without a sortie enemy list.
    plat::Task<> Initialize();
    plat::Task<> BattleEnemyCreate();
    // The enemy at CurrentNo (no is not read), then its entrance.
    plat::Task<> EnemyCreate(int no);
    // The current enemy's death, its drops, and the next one or the clear.
    plat::Task<> Spawn();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    plat::Task<> CreateAt(int no);
};
