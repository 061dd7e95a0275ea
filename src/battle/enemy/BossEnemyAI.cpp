#include "battle/enemy/BossEnemyAI.h"

void BossEnemyAI::Init(BossController& boss, const ClientEnemyData::Data& enemy,
                       MasterRef<ClientBossAttackData::Data> rate) {
    bossController = &boss;
    if (enemy.DamageAI >= 1) attackAI = ClientEnemyAttackAIData::Instance()->Find(enemy.DamageAI);
    if (enemy.ChangeAI >= 1) changeAI = ClientEnemyChangeAIData::Instance()->Find(enemy.ChangeAI);
    if (enemy.PChangeAI >= 1) pChangeAI = ClientEnemyPersonalityChangeAIData::Instance()->Find(enemy.PChangeAI);
    rateData = rate;
}
