/*
 * Decides what follows when the active boss falls: a revival, a handover to the next boss, or a
 * final death. DeadCheck lets one check run at a time, and DeadCheckSteps picks the path by the
 * boss's kind and fall count. The battle enters BossDead first; revivals and handovers end by
 * returning it to Play, and a final death either queues the next living boss or clears the stage.
 * Refill and ResetFlags ready a boss to fight again.
 */
#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/BossRoutines.h"
#include "battle/enemy/BossSound.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"

namespace {

void SetState(BattleState state) {
    if (auto battle = BattleManager::Instance()) battle->StateChange(state);
}

void Play(const plat::Ref<plat::Animation>& player, const char* state) {
    if (player) player->Play(state);
}

// One NetBenkei fall and revival: the fall's animation, the revival's, and the flags it comes back with.
struct BenkeiLife {
    const char* fall;
    const char* revival;
    int extraVoice;  // 0 none, 1 or 2
    int flags;       // IsAttackMode .. IsAttackMode_(flags - 1)
};

// Indexed by fall number minus 1. The second fall, for example, plays "Dead_Defense", then
// "Appear_Attack" with the first extra voice, and sets three attack-mode flags.
constexpr BenkeiLife kBenkeiLives[] = {
    {"Dead_Attack", "Appear_Defense", 0, 2},
    {"Dead_Defense", "Appear_Attack", 1, 3},
    {"Dead_Attack", "Appear_Defense", 0, 4},
    {"Dead_Defence", "Appear_3", 2, 5},
};

}  // namespace

plat::Task<> BossManager::DeadCheck() {
    // A second check on the same fall would take a second life.
    if (deadChecking_) co_return;
    // Set before the first wait, so a call that arrives while the steps are suspended returns at
    // once.
    deadChecking_ = true;
    plat::Ref<BossManager> self(this);
    try {
        co_await DeadCheckSteps();
    } catch (...) {
        // Without this reset an exception would leave the flag set, and later checks would all
        // return without doing anything.
        if (self) deadChecking_ = false;
        throw;
    }
    if (self) deadChecking_ = false;
}

plat::Task<> BossManager::DeadCheckSteps() {
    plat::Ref<BossController> boss(Active());
    if (!boss) co_return;
    SetState(BattleState::BossDead);
    if (auto units = UnitManager::Instance(); units && units->ActiveUnit) units->ActiveUnit->StopAnimation(true);

    switch (boss->Kind_()) {
        case BossKind::NetBenkei:
            // Counts 0 to 3 revive, which makes four revivals, one per row of kBenkeiLives. The
            // fifth fall goes on to RealDeath.
            if (boss->BossBenkeiDeadCount <= 3) {
                co_await NetBenkeiRevival(*boss);
                co_return;
            }
            break;
        case BossKind::BakuhaYokoku_S:
            // A lone S has nobody to hand over to: it falls for good.
            if (boss->BossBakuhaYokokuDeadCount <= 1 && Bosses.size() >= 2) {
                ++boss->BossBakuhaYokokuDeadCount;
                boss->IsDead = true;
                // The first fall hands over to the second boss. On the second fall this boss stays
                // active and just has its timer, speed bar and panel reset; a third fall is final.
                if (boss->BossBakuhaYokokuDeadCount == 1) {
                    co_await HandOver(*boss, 1, "Appear");
                    co_return;
                }
                if (battleBossUI && battleBossUI->AttackSpeedSlider) battleBossUI->AttackSpeedSlider->SetValue(0.0f);
                ResetFlags(*boss);
                if (battleBossUI) co_await battleBossUI->Change(boss);
                if (auto* talks = Seam<IBossTalks>::Find()) co_await talks->BossBakuhaYokoku_S1();
                SetState(BattleState::Play);
                co_return;
            }
            break;
        case BossKind::BakuhaYokoku_M:
            // With a third boss in the list, M hands over to it. Otherwise M dies like an ordinary
            // boss.
            if (Bosses.size() >= 3) {
                ++boss->BossBakuhaYokokuDeadCount;
                boss->IsDead = true;
                co_await HandOver(*boss, 2, "Appear2");
                co_return;
            }
            break;
        case BossKind::BakuhaYokoku_L:
            // HandOver left the first two models standing in "Wait", so they fall together with L.
            if (auto* first = Boss(0)) Play(first->BossAnim, "Dead");
            if (auto* second = Boss(1)) Play(second->BossAnim, "Dead");
            break;
        default:
            break;
    }
    co_await RealDeath(*boss);
}

plat::Task<> BossManager::NetBenkeiRevival(BossController& fallen) {
    plat::Ref<BossManager> self(this);
    plat::Ref<BossController> boss(&fallen);
    // Counted up before the lookup, so count runs from 1 to 4 and count - 1 stays inside the
    // table.
    const int count = ++boss->BossBenkeiDeadCount;
    plat::log::Info("BenkeiDeadCount : " + std::to_string(count));
    const BenkeiLife& life = kBenkeiLives[count - 1];
    if (count == 1 && boss->BenkeiCounter1Animation) boss->BenkeiCounter1Animation->Stop();
    Play(boss->BossAnim, life.fall);
    if (auto sound = SoundManager::Instance()) sound->PlaySE(10);
    if (boss->Voices) boss->Voices->VoiceDead();
    co_await plat::Delay(1000);
    if (!self || !boss) co_return;
    // HP is refilled before the revival animation starts, so the boss already shows full HP as it
    // rises.
    Refill(*boss);
    Play(boss->BossAnim, life.revival);
    if (boss->Voices) {
        if (life.extraVoice == 1) boss->Voices->VoiceEtc1();
        if (life.extraVoice == 2) boss->Voices->VoiceEtc2();
    }
    co_await plat::Delay(1333);
    if (!self || !boss) co_return;
    if (count == 2) {
        if (boss->RouletteProb) boss->RouletteProb->Play();
        co_await plat::Delay(100);
        if (!self || !boss) co_return;
    }
    bool* flags[] = {&boss->IsAttackMode, &boss->IsAttackMode_1, &boss->IsAttackMode_2, &boss->IsAttackMode_3,
                     &boss->IsAttackMode_4};
    // Flags are switched on from the front and never off here: the first revival sets IsAttackMode
    // and IsAttackMode_1, the fourth sets all five.
    for (int i = 0; i < life.flags; ++i) *flags[i] = true;
    // Must precede the return to Play, so that the fight resumes with the attack timer at zero.
    ResetFlags(*boss);
    SetState(BattleState::Play);
}

// nextIndex is the 0-based place in Bosses. The fallen boss's model goes back to "Wait" and stays
// on stage while the next one is moved to the origin at full scale and takes over as ActiveBoss.
plat::Task<> BossManager::HandOver(BossController& falling, int nextIndex, const char* appear) {
    plat::Ref<BossManager> self(this);
    Play(falling.BossAnim, "Wait");
    plat::Ref<BossController> next(Boss(nextIndex));
    if (!next) co_return;
    ActiveBoss = next;
    if (next->_ActiveBossTransform) {
        next->_ActiveBossTransform->SetPosition({0.0f, 0.0f, 0.0f});
        next->_ActiveBossTransform->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    Play(next->BossAnim, appear);
    if (next->Voices) next->Voices->VoiceAppear();
    co_await plat::Delay(667);
    if (!self || !next) co_return;
    Refill(*next);
    if (battleBossUI && battleBossUI->AttackSpeedSlider) battleBossUI->AttackSpeedSlider->SetValue(0.0f);
    ResetFlags(*next);
    if (battleBossUI) co_await battleBossUI->Change(next);
    if (!self) co_return;
    if (auto* talks = Seam<IBossTalks>::Find()) {
        // The talk belongs to the boss that fell: index 1 follows S, index 2 follows M.
        if (nextIndex == 1)
            co_await talks->BossBakuhaYokoku_S1();
        else
            co_await talks->BossBakuhaYokoku_M1();
    }
    SetState(BattleState::Play);
}

plat::Task<> BossManager::RealDeath(BossController& fallen) {
    plat::Ref<BossManager> self(this);
    plat::Ref<BossController> boss(&fallen);
    co_await boss->Dead();
    if (!self || !boss) co_return;
    // Each slot gets its own blank BuffData instead of null, so code that reads the slots still
    // finds an object.
    for (int i = 0; i < boss->Buffs.Count(); ++i) boss->Buffs.Set(i, std::make_shared<BuffData>());
    for (const auto& next : Bosses) {
        // S and M were marked dead when they fell, so they are passed over. The first living boss
        // in list order comes in through the action queue, and the state is not set here in that
        // case.
        if (!next || next->IsDead) continue;
        if (auto battle = BattleManager::Instance()) battle->Enqueue(next, ActionState::Change);
        co_return;
    }
    co_await plat::Delay(100);
    if (!self) co_return;
    // Reached when no living boss is left in the list.
    SetState(BattleState::StageClear);
}

void BossManager::Refill(BossController& boss) {
    boss.Hp = boss.HpMax;
    boss.ShowHp(true);
}

// Puts the attack routine back to its starting point. Revival, handover and the second fall of S
// call it just before play resumes; without it the boss would carry on with its old timer.
void BossManager::ResetFlags(BossController& boss) {
    boss.IsChangeFirst = true;
    boss.isFirst = true;
    boss.time = 0.0f;
}
