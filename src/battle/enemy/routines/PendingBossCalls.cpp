/*
 * Picks a boss's next attack by weighted draws over its rate row, plays its voice clips and runs
 * its buff talk. The pickers read the mode flags on the boss to choose which attacks take part,
 * and Attack turns the chosen number into a Pick of number, rate and speed. The two checks, the
 * attribute shuffle and the icon refresh change nothing, and the checks report false.
 */
#include "battle/enemy/routines/PendingBossCalls.h"

#include "battle/enemy/BossController.h"
#include "battle/enemy/BossSound.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/random/Random.h"

namespace PendingBossCalls {

namespace {

// n must be 1 to 6, as it indexes both arrays at n - 1. Without a row the rate and speed are 0 but
// the number is kept.
Pick Attack(const BossController& boss, int n) {
    const auto* row = boss.BossAttackRateData.Get();
    if (!row) return {n, 0.0f, 0.0f};
    const float attacks[] = {row->Attack1, row->Attack2, row->Attack3, row->Attack4, row->Attack5, row->Attack6};
    const float speeds[] = {row->Speed1, row->Speed2, row->Speed3, row->Speed4, row->Speed5, row->Speed6};
    return {n, attacks[n - 1], speeds[n - 1]};
}

}  // namespace

Pick AttackRand_KingVelmora(BossController& boss) {
    return Attack(boss, 1);
}

Pick AttackRand(BossController& boss) {
    const auto* row = boss.BossAttackRateData.Get();
    if (!row || (!boss.IsAttackMode && !boss.IsAttackMode_2)) return Attack(boss, 1);
    if (boss.IsAttackMode && !boss.IsAttackMode_2) {
        const float r = plat::Random::Range(0.0f, row->Rate1 + row->Rate2);
        return Attack(boss, r <= row->Rate1 ? 1 : 2);
    }
    const float r = plat::Random::Range(0.0f, row->Rate1 + row->Rate2 + row->Rate3);
    // The ranges lie in the order 3, 2, 1 and need not add up to 100. With rates 50, 30 and 20 for
    // attacks 1, 2 and 3, a draw up to 20 gives 3, up to 50 gives 2 and above that 1.
    return Attack(boss, r <= row->Rate3 ? 3 : r <= row->Rate3 + row->Rate2 ? 2 : 1);
}

Pick AttackRand_Netabare(BossController& boss) {
    const auto* row = boss.BossAttackRateData.Get();
    if (!row) return Attack(boss, 1);
    const bool m = boss.IsAttackMode, m1 = boss.IsAttackMode_1, m2 = boss.IsAttackMode_2;
    auto pair = [&](int low, float lowRate, int high, float highRate) {
        const float r = plat::Random::Range(0.0f, lowRate + highRate);
        // The higher attack takes the low end of the range: with a low rate of 70 and a high rate
        // of 30, a draw of 25 gives the high attack and 60 the low one.
        return Attack(boss, r <= highRate ? high : low);
    };
    if (m && !m1 && !m2) return pair(1, row->Rate1, 4, row->Rate4);
    if (m && m1 && !m2) return pair(2, row->Rate2, 5, row->Rate5);
    if (m && m1 && m2) return pair(3, row->Rate3, 6, row->Rate6);
    return Attack(boss, 1);
}

bool IsPersonalityElementCheck(BossController&) {
    return false;
}

bool TimeChangeEnemyAI(BossController&, int) {
    return false;
}

void ShuffleAttribute(BossController&, float, int) {}

void PlayVoice(BossController& boss, Voice voice) {
    const BossSound* s = boss.Voices;
    if (!s) return;
    int slot = 0;
    switch (voice) {
        case Voice::Attack1:
            slot = s->voiceAttack1;
            break;
        case Voice::Attack2:
            slot = s->voiceAttack2;
            break;
        case Voice::Attack3:
            slot = s->voiceAttack3;
            break;
        case Voice::Attack4:
            slot = s->voiceAttack4;
            break;
        case Voice::Attack5:
            slot = s->voiceAttack5;
            break;
        case Voice::Attack6:
            slot = s->voiceAttack6;
            break;
        case Voice::CriticalSuper:
            slot = s->voiceCritical_Super;
            break;
        case Voice::CriticalNormal:
            slot = s->voiceCritical_Normal;
            break;
        case Voice::Deathblow:
            slot = s->voiceDeathblow;
            break;
        case Voice::CriticalWait:
            slot = s->voiceCriticalWait;
            break;
        case Voice::Etc1:
            slot = s->voiceEtc1;
            break;
        case Voice::Etc2:
            slot = s->voiceEtc2;
            break;
        case Voice::Etc3:
            slot = s->voiceEtc3;
            break;
    }
    // A slot of 0 or less means the boss has no such voice, so the call stays silent.
    if (slot <= 0) return;
    if (auto sound = SoundManager::Instance()) sound->PlayVoice(slot);
}

plat::Task<> BossMenheraBuff() {
    if (menheraBuffTalk) {
        // A copy is awaited, so replacing or clearing menheraBuffTalk during the talk does not
        // destroy the callable it runs on.
        auto talk = menheraBuffTalk;
        co_await talk();
        co_return;
    }
    co_await plat::Delay(1500);
}

plat::Task<> BuffIconReplace(BossController&) {
    co_return;
}

}  // namespace PendingBossCalls
