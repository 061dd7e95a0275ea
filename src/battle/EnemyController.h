#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/EnemySide.h"
#include "data/player/BattleEnemyData.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

// One enemy of the normal-enemy road: its animation cycle with the attack bar, its entrance, the active
// unit's hits and its death. The road leaves its stats, clip lengths and animation player unassigned; whoever
// starts it sets them.
class EnemyController : public IEnemyController {
  public:
    std::shared_ptr<BattleEnemyData> battleEnemyData;
    float guage = 0.0f;
    int32_t Defence = 0;
    plat::Ref<plat::Animation> EnemyAnim;
    plat::Ref<plat::Transform> _ActiveEnemyTransform;
    bool IsAttackWait = false;
    float WaitClipLength = 0.0f;
    float WaitRemainClipLength = 0.0f;
    float AttackClipLength = 0.0f;
    float AttackRemainClipLength = 0.0f;
    float AttackTimingLength = 0.0f;
    float WaitWait = 0.0f;
    float time = 0.0f;
    bool isBattleFirst = true;
    bool isFirst = true;
    bool isAttack = false;
    bool isWaiting = false;

    // The sortie's enemy at no and its row; level is not read. An index beyond the list throws.
    plat::Task<> Initialize(int level, int no);
    // One 100 ms step of the animation cycle; deals no damage.
    void Count();
    // Queues the attack once the gauge is full.
    plat::Task<> CountUp();
    plat::Task<> Appear() override;
    // The active unit's hit: the number, the log line, the HP and, at 0, the manager's Spawn.
    plat::Task<> Damage() override;
    plat::Task<> Miss() override { co_return; }
    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data&, std::optional<plat::Vector3>) override { co_return; }
    // Waits 0.4 s.
    plat::Task<> Wait();

  protected:
    void Start() override;

  private:
    void PlayState(std::string_view name);
    plat::Task<> ShowDamage(int damage);
};
