/*
 * Gives the routines one place to reach the boss's AI, panel, voices and talk lines, each of which
 * may be absent. A missing AI yields attack 1 or a false draw, a missing panel a warning, and
 * missing voices silence. The talk lines go through TimedLine, which plays a replacement, the
 * scene's own line or a plain delay, in that order. Callers can therefore await a line without
 * checking whether there is a scene to show it.
 */
#include "battle/enemy/routines/BossSideCalls.h"

#include <string>

#include "battle/Seam.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BattleScenario.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossEnemyAI.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/BossSound.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"

namespace BossSideCalls {

namespace {

// Attack numbers start at 1 and the arrays at 0, so n must lie between 1 and 6: n = 1 reads
// Attack1 and Speed1. Without a data row the number is kept and both values are 0.
Pick Attack(const BossController& boss, int n) {
    const auto* row = boss.BossAttackRateData.Get();
    if (!row) return {n, 0.0f, 0.0f};
    const float attacks[] = {row->Attack1, row->Attack2, row->Attack3, row->Attack4, row->Attack5, row->Attack6};
    const float speeds[] = {row->Speed1, row->Speed2, row->Speed3, row->Speed4, row->Speed5, row->Speed6};
    return {n, attacks[n - 1], speeds[n - 1]};
}

// Takes the AI method as a member pointer, so every picker below shares the same fallback.
template <class F>
Pick FromAI(BossController& boss, F pick) {
    if (!boss.BossAI) return Attack(boss, 1);
    return (boss.BossAI->*pick)();
}

}  // namespace

Pick AttackRand_KingVelmora(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_KingVelmora);
}

Pick AttackRand(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand);
}

Pick AttackRand_Netabare(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_Netabare);
}

Pick AttackRand_Mount(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_Mount);
}

Pick AttackRand_NetBenkei(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_NetBenkei);
}

Pick AttackRand_BakuhaYokoku_S(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_BakuhaYokoku_S);
}

Pick AttackRand_BakuhaYokoku_M(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_BakuhaYokoku_M);
}

Pick AttackRand_BakuhaYokoku_L(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_BakuhaYokoku_L);
}

Pick AttackRand_ArashiKing(BossController& boss) {
    return FromAI(boss, &BossEnemyAI::AttackRand_ArashiKing);
}

bool IsPersonalityElementCheck(BossController& boss) {
    // Without an AI the answer is false and nothing is drawn, so in ArashiKing's Lottery both
    // tries fail.
    return boss.BossAI && boss.BossAI->IsPersonalityElementCheck();
}

bool TimeChangeEnemyAI(BossController& boss, int count) {
    return boss.BossAI && boss.BossAI->TimeChangeEnemyAI(count);
}

// The boss is not used: the panel comes from BossManager. The spin is started and left running, so
// the caller goes on before it ends.
void ShuffleAttribute(BossController&, float seconds, int checkType) {
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI) {
        plat::log::Warning("The attribute roulette has no boss panel to spin on");
        return;
    }
    manager->battleBossUI->ShuffleAttribute(seconds, checkType).Forget();
}

void HyperShuffleAttribute(BossController&, float seconds, int checkType) {
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI) {
        plat::log::Warning("The attribute roulette has no boss panel to spin on");
        return;
    }
    manager->battleBossUI->HyperShuffleAttribute(seconds, checkType).Forget();
}

void PlayVoice(BossController& boss, Voice voice) {
    // A boss without a voice set stays silent, so callers need no check of their own.
    BossSound* s = boss.Voices;
    if (!s) return;
    switch (voice) {
        case Voice::Attack1:
            return s->VoiceAttack1();
        case Voice::Attack2:
            return s->VoiceAttack2();
        case Voice::Attack3:
            return s->VoiceAttack3();
        case Voice::Attack4:
            return s->VoiceAttack4();
        case Voice::Attack5:
            return s->VoiceAttack5();
        case Voice::Attack6:
            return s->VoiceAttack6();
        case Voice::CriticalSuper:
            return s->VoiceCritical_Super();
        case Voice::CriticalNormal:
            return s->VoiceCritical_Normal();
        case Voice::Deathblow:
            return s->VoiceDeathblow();
        case Voice::CriticalWait:
            return s->VoiceCriticalWait();
        case Voice::Etc1:
            return s->VoiceEtc1();
        case Voice::Etc2:
            return s->VoiceEtc2();
        case Voice::Etc3:
            return s->VoiceEtc3();
        case Voice::Deathblow2:
            return s->VoiceDeathblow2();
        case Voice::Deathblow3:
            return s->VoiceDeathblow3();
        case Voice::Deathblow4:
            return s->VoiceDeathblow4();
        case Voice::CriticalWait2:
            return s->VoiceCriticalWait2();
        case Voice::CriticalWait3:
            return s->VoiceCriticalWait3();
        case Voice::CriticalWait4:
            return s->VoiceCriticalWait4();
    }
}

namespace {

// A timed talk line of the battle scene, or the test's talk in its place.
plat::Task<> TimedLine(const std::function<plat::Task<>()>& replaced, plat::Task<> (BattleScenario::*line)(),
                       const char* name) {
    // A replacement wins even when the scene has its own talks.
    if (replaced) {
        // The copy lives in this coroutine's frame, so the talk survives if the shared variable is
        // reassigned while it runs.
        auto talk = replaced;
        co_await talk();
        co_return;
    }
    // The cast gives null both when nothing is registered and when the registered object is not a
    // BattleScenario; both cases take the timed fallback.
    auto* scenario = dynamic_cast<BattleScenario*>(Seam<IBattleScenario>::Find());
    if (!scenario) {
        // Without the scene's talks the line's time still passes, so the phase keeps its length.
        plat::log::Warning(std::string("BattleScenario is nothing: the ") + name + " line is not shown");
        co_await plat::Delay(1500);
        co_return;
    }
    auto shown = (scenario->*line)();
    co_await shown;
}

}  // namespace

plat::Task<> BossMenheraBuff() {
    // The replacement is passed by reference, which works here because the variable is global.
    return TimedLine(menheraBuffTalk, &BattleScenario::BossMenheraBuff, "Menhera");
}

plat::Task<> BossMountBuff() {
    return TimedLine(mountBuffTalk, &BattleScenario::BossMountBuff, "Mount");
}

// The name is taken by value, so the coroutine keeps its own copy across the wait.
plat::Task<> BossArashiKingLine(std::string line) {
    std::function<plat::Task<>()> replaced;
    if (arashiKingTalk) {
        auto talk = arashiKingTalk;
        // Binds the line name so that the one-argument talk fits TimedLine, which calls its
        // replacement without arguments. With no talk set, replaced stays empty and TimedLine
        // turns to the scene.
        replaced = [talk, line] { return talk(line); };
    }
    // Only "P2_1" and "P3_1" are compared; any other text, not just "P3_2", selects the last line.
    auto shown = line == "P2_1"   ? &BattleScenario::BossArashiKingP2_1
                 : line == "P3_1" ? &BattleScenario::BossArashiKingP3_1
                                  : &BattleScenario::BossArashiKingP3_2;
    // Must be awaited here and not returned as in BossMountBuff: TimedLine holds a reference to
    // the local replaced, which would be gone once this function had returned.
    co_await TimedLine(replaced, shown, "ArashiKing");
}

plat::Task<> BuffIconReplace(BossController& boss, const std::shared_ptr<BuffData>& buff) {
    auto refresh = boss.BuffIconReplace(buff, false);
    co_await refresh;
}

}  // namespace BossSideCalls
