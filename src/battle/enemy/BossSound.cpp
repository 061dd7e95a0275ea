#include "battle/enemy/BossSound.h"

#include "battle/enemy/BossController.h"
#include "foundation/SoundManager.h"

plat::Task<> BossSound::Init(BossController& boss, int) {
    enemyID_ = boss.BossData ? boss.BossData->EnemyID : 0;
    co_return;
}

void BossSound::PlayVoice(int slot) {
    if (slot <= 0) return;
    if (auto sound = SoundManager::Instance()) sound->PlayVoice(slot);
}
