/*
 * Plays the enemy half of a battle for tests, once with trainer monsters and once with bosses.
 * Initialize builds the team from UserManager::MissionEnemyData; a fatal Damage lowers the
 * battle's enemy count and runs DeadCheck, which either lets the next living enemy queue a Change
 * or clears the stage. ActiveChange then carries out a switch, moving the battle through
 * UnitChange and back to Play. Managers and the scenario register with Seam in Awake and leave it
 * in OnDestroy. Controllers hold plain pointers to their manager and its call list, so the manager
 * has to outlive them.
 */
#include "tests/support/battle/FakeEnemySide.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "data/master/ClientEnemyData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/UserManager.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"

namespace {

// Each enemy starts with this HP whatever its row says, so hits of 40 take it from 100 to 60, 20
// and 0.
constexpr int kEnemyHp = 100;

// A controller that no manager has set up has a null list and logs nothing.
void Log(std::vector<std::string>* calls, std::string line) {
    if (calls) calls->push_back(std::move(line));
}

void AddLine(const std::string& line) {
    if (auto disp = DispManager::Instance()) disp->strings.Add(line);
}

// A missing row is reported here by its ID, because EnemyName later reads the name straight
// through this reference.
MasterRef<ClientEnemyData::Data> EnemyRow(int enemyID) {
    auto row = ClientEnemyData::Instance()->Find(enemyID);
    if (!row) ADD_FAILURE() << "The fake enemy side has no enemy row " << enemyID;
    return row;
}

template <class C>
bool Contains(const std::vector<plat::Ref<C>>& list, const plat::Ref<C>& one) {
    return std::find(list.begin(), list.end(), one) != list.end();
}

// The death of one enemy: the count goes down and the side checks what is left.
template <class C>
void TakeHit(C& enemy, int hit) {
    // HP stops at 0: a hit of 50 on 30 HP leaves 0, not -20.
    enemy.Hp = std::max(enemy.Hp - hit, 0);
    // IsDead makes the fall count once. Damage(int) can bring HP to 0 without setting it, and the
    // next hit that comes through here then marks the fall.
    if (enemy.Hp > 0 || enemy.IsDead) return;
    enemy.IsDead = true;
    if (auto battle = BattleManager::Instance())
        battle->CurrentEnemyCount.SetValue(battle->CurrentEnemyCount.Value() - 1);
}

}  // namespace

// Trainer monsters.

plat::Task<> FakeTrainerController::Appear() {
    Log(calls, "Appear " + EnemyName());
    if (IsAppear) ADD_FAILURE() << EnemyName() << " appears twice";
    AddLine(EnemyName() + " が現れた！");
    co_await plat::Delay(appearMs);
    // Set only after the wait, so a test can look at the battle while the monster is still
    // appearing.
    IsAppear = true;
}

void FakeTrainerController::StopAnimation(bool isStop) {
    Log(calls, (isStop ? "Freeze " : "Unfreeze ") + EnemyName());
    isFrozen = isStop;
}

// Capped at HpMax, so 90 plus 30 gives 100. IsDead is left alone, so recovery does not revive a
// fallen monster.
void FakeTrainerController::Recover(int value) {
    Hp = std::min(Hp + value, HpMax);
}

plat::Task<> FakeTrainerController::PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3>) {
    Log(calls, "PlayEffect " + EnemyName() + " " + std::to_string(ability.AbilityID));
    co_return;
}

plat::Task<> FakeTrainerController::Damage() {
    if (IsDead) ADD_FAILURE() << "A hit on " << EnemyName() << ", who is dead";
    // Copied before the wait: a nextHit the test sets during the 100 ms counts for the following
    // hit, not this one.
    const int hit = nextHit;
    hitsTaken.push_back(hit);
    auto units = UnitManager::Instance();
    // With no unit manager or no active unit this records false, which keeps critsSeen in step
    // with hitsTaken, entry for entry.
    critsSeen.push_back(units && units->ActiveUnit && units->ActiveUnit->IsCriticalHit);
    co_await plat::Delay(100);
    TakeHit(*this, hit);
    // Awaited, so Damage ends only after the dead check has chosen the next step.
    if (IsDead && manager) co_await manager->DeadCheck();
}

plat::Task<> FakeTrainerController::Damage(int damage) {
    Log(calls, "Hit " + EnemyName() + " " + std::to_string(damage));
    Hp = std::max(Hp - damage, 0);
    co_return;
}

plat::Task<> FakeTrainerController::Miss() {
    Log(calls, "Miss " + EnemyName());
    co_return;
}

// Only queues the request; the switch itself is made by the manager's ActiveChange.
void FakeTrainerController::Change() {
    if (auto battle = BattleManager::Instance())
        battle->Enqueue(plat::Ref<ITrainerController>(this), ActionState::Change);
}

// A frame, then 5 s of game time.
void FakeTrainerController::ChangeStartCountDown() {
    // The countdown runs on its own and the caller goes on at once; IsChangeWait drops when it
    // ends.
    CountDown().Forget();
}

plat::Task<> FakeTrainerController::CountDown() {
    co_await plat::NextFrame();
    co_await plat::Delay(5000);
    IsChangeWait = false;
}

// From here the battle code can reach this manager through the interface alone.
void FakeTrainerManager::Awake() {
    Seam<ITrainerManager>::Register(*this, plat::Ref<plat::Object>(this));
}

// Removed on destruction so that no lookup finds a dead manager.
void FakeTrainerManager::OnDestroy() {
    Seam<ITrainerManager>::Remove(*this);
}

plat::Task<> FakeTrainerManager::Initialize() {
    calls.push_back("Initialize");
    Trainers.clear();
    for (const auto& enemy : UserManager::MissionEnemyData) {
        // Empty entries are skipped, so a list index need not match No: entries 1, empty, 3 give
        // Trainer1 at index 0 and Trainer3 at index 1.
        if (!enemy) continue;
        auto trainer = plat::GameObject::Create("Trainer" + std::to_string(enemy->No), GetTransform())
                           ->AddComponent<FakeTrainerController>();
        // Controllers write into the manager's own list, so their lines and the manager's stand in
        // one sequence in the order they happened.
        trainer->calls = &calls;
        trainer->manager = this;
        trainer->TrainerData = EnemyRow(enemy->EnemyID);
        trainer->HpMax = trainer->Hp = kEnemyHp;
        trainer->DeadIconImage =
            plat::GameObject::Create("DeadIconImage", trainer->GetTransform())->AddComponent<plat::Image>();
        trainer->DeadIconImage->SetEnabled(false);
        Trainers.push_back(trainer);
    }
    co_await plat::NextFrame();
    // Set a frame after the team is built, so a caller must await Initialize before it reads
    // ActiveTrainer. An empty team leaves it unchanged.
    if (!Trainers.empty()) ActiveTrainer = Trainers.front();
}

plat::Task<> FakeTrainerManager::TrainerCharaAppearSpeech() {
    calls.push_back("TrainerCharaAppearSpeech");
    // The three waits add up to 1800 ms.
    co_await plat::Delay(500);
    co_await plat::Delay(500);
    co_await plat::Delay(800);
}

void FakeTrainerManager::CheckTrainerToUnitWeakness() {
    calls.push_back("CheckTrainerToUnitWeakness");
    // The matchup is not worked out from the elements; the test's isGood is taken as the result.
    IsTimeStart = isGood;
}

plat::Task<> FakeTrainerManager::ActiveChange(plat::Ref<ITrainerController> trainer) {
    auto fake = plat::RefCast<FakeTrainerController>(trainer);
    // Rejected before the state changes, so a bad call does not leave the battle in UnitChange.
    if (!fake || !Contains(Trainers, trainer)) {
        ADD_FAILURE() << "ActiveChange of a monster that is not on the team";
        co_return;
    }
    calls.push_back("ActiveChange " + fake->EnemyName() + " start");
    auto battle = BattleManager::Instance();
    // The battle stays in UnitChange for the whole wait and returns to Play only once the new
    // monster is active and the weakness check has run.
    battle->StateChange(BattleState::UnitChange);
    if (auto outgoing = plat::RefCast<FakeTrainerController>(ActiveTrainer))
        AddLine("戻れ！ " + outgoing->EnemyName() + "！");
    co_await plat::Delay(changeMs);
    ActiveTrainer = trainer;
    // The switch counts as the entrance, so a later Appear on this monster fails the test.
    trainer->IsAppear = true;
    CheckTrainerToUnitWeakness();
    battle->StateChange(BattleState::Play);
    // The start and end lines enclose whatever was logged during the switch, so a test can check
    // what happened within it.
    calls.push_back("ActiveChange " + fake->EnemyName() + " end");
}

plat::Task<> FakeTrainerManager::DeadCheck() {
    calls.push_back("DeadCheck");
    auto battle = BattleManager::Instance();
    // The first living monster in team order comes next: with the first of three dead, the second
    // queues its Change. With none left, or an empty team, the stage is cleared.
    for (const auto& trainer : Trainers) {
        if (!trainer || trainer->IsDead) continue;
        battle->StateChange(BattleState::TrainerDead);
        trainer->Change();
        co_return;
    }
    battle->StateChange(BattleState::StageClear);
}

// An index out of range gives an empty reference: for a team of three, both -1 and 3 do.
plat::Ref<FakeTrainerController> FakeTrainerManager::Trainer(int index) const {
    if (index < 0 || index >= static_cast<int>(Trainers.size())) return {};
    return plat::RefCast<FakeTrainerController>(Trainers[index]);
}

// Bosses.

plat::Task<> FakeBossController::Appear() {
    // Logged before the wait, while IsAppear is still false.
    Log(calls, "Appear " + EnemyName());
    if (IsAppear) ADD_FAILURE() << EnemyName() << " appears twice";
    AddLine(EnemyName() + " が現れた！");
    co_await plat::Delay(appearMs);
    IsAppear = true;
}

void FakeBossController::StopAnimation(bool isStop) {
    Log(calls, (isStop ? "Freeze " : "Unfreeze ") + EnemyName());
    isFrozen = isStop;
}

void FakeBossController::Recover(int value) {
    Hp = std::min(Hp + value, HpMax);
}

plat::Task<> FakeBossController::PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3>) {
    Log(calls, "PlayEffect " + EnemyName() + " " + std::to_string(ability.AbilityID));
    co_return;
}

plat::Task<> FakeBossController::Damage() {
    if (IsDead) ADD_FAILURE() << "A hit on " << EnemyName() << ", who is dead";
    // Fixed before the wait, as for the trainers, but bosses keep no record of hits taken or
    // criticals seen.
    const int hit = nextHit;
    co_await plat::Delay(100);
    TakeHit(*this, hit);
    if (IsDead && manager) co_await manager->DeadCheck();
}

plat::Task<> FakeBossController::Damage(int damage) {
    Log(calls, "Hit " + EnemyName() + " " + std::to_string(damage));
    // Only lowers HP; IsDead, the enemy count and the dead check are left to the other Damage.
    Hp = std::max(Hp - damage, 0);
    co_return;
}

plat::Task<> FakeBossController::Miss() {
    Log(calls, "Miss " + EnemyName());
    co_return;
}

void FakeBossController::Change() {
    if (auto battle = BattleManager::Instance()) battle->Enqueue(plat::Ref<IBossController>(this), ActionState::Change);
}

void FakeBossManager::Awake() {
    Seam<IBossManager>::Register(*this, plat::Ref<plat::Object>(this));
}

void FakeBossManager::OnDestroy() {
    Seam<IBossManager>::Remove(*this);
}

// Same build as for the trainers: empty entries are skipped, and ActiveBoss is set a frame after
// the list is filled.
plat::Task<> FakeBossManager::Initialize() {
    calls.push_back("Initialize");
    Bosses.clear();
    for (const auto& enemy : UserManager::MissionEnemyData) {
        if (!enemy) continue;
        auto boss = plat::GameObject::Create("Boss" + std::to_string(enemy->No), GetTransform())
                        ->AddComponent<FakeBossController>();
        boss->calls = &calls;
        boss->manager = this;
        boss->BossData = EnemyRow(enemy->EnemyID);
        boss->HpMax = boss->Hp = kEnemyHp;
        Bosses.push_back(boss);
    }
    co_await plat::NextFrame();
    if (!Bosses.empty()) ActiveBoss = Bosses.front();
}

plat::Task<> FakeBossManager::BossCharaAppearSpeech() {
    calls.push_back("BossCharaAppearSpeech");
    auto disp = DispManager::Instance();
    // Needs Initialize to have run: without a first boss the call is recorded but nothing is said.
    auto boss = Boss(0);
    if (!disp || !boss) co_return;
    // The challenge line is awaited, so the start comment follows it and does not overlap.
    co_await disp->Speech(boss->EnemyName() + "チームが勝負を仕掛けてきた！", 0.5f);
    co_await disp->Speech(startComment, 0.5f);
}

// Only recorded; unlike the trainer check, it sets no flag.
void FakeBossManager::CheckBossToUnitWeakness() {
    calls.push_back("CheckBossToUnitWeakness");
}

plat::Task<> FakeBossManager::ActiveChange(plat::Ref<IBossController> boss) {
    auto fake = plat::RefCast<FakeBossController>(boss);
    // A boss this manager did not build is refused before the battle state is touched.
    if (!fake || !Contains(Bosses, boss)) {
        ADD_FAILURE() << "ActiveChange of a boss that is not on the side";
        co_return;
    }
    calls.push_back("ActiveChange " + fake->EnemyName() + " start");
    auto battle = BattleManager::Instance();
    battle->StateChange(BattleState::UnitChange);
    if (auto outgoing = plat::RefCast<FakeBossController>(ActiveBoss))
        AddLine("戻れ！ " + outgoing->EnemyName() + "！");
    co_await plat::Delay(changeMs);
    // ActiveBoss changes only after the wait, so during the switch it is still the outgoing boss.
    ActiveBoss = boss;
    boss->IsAppear = true;
    CheckBossToUnitWeakness();
    battle->StateChange(BattleState::Play);
    calls.push_back("ActiveChange " + fake->EnemyName() + " end");
}

plat::Task<> FakeBossManager::DeadCheck() {
    calls.push_back("DeadCheck");
    auto battle = BattleManager::Instance();
    // Bosses follow one another in list order; StageClear comes only when none is left alive.
    for (const auto& boss : Bosses) {
        if (!boss || boss->IsDead) continue;
        battle->StateChange(BattleState::BossDead);
        boss->Change();
        co_return;
    }
    battle->StateChange(BattleState::StageClear);
}

plat::Ref<FakeBossController> FakeBossManager::Boss(int index) const {
    if (index < 0 || index >= static_cast<int>(Bosses.size())) return {};
    return plat::RefCast<FakeBossController>(Bosses[index]);
}

void FakeBattleScenario::Awake() {
    Seam<IBattleScenario>::Register(*this, plat::Ref<plat::Object>(this));
}

void FakeBattleScenario::OnDestroy() {
    Seam<IBattleScenario>::Remove(*this);
}

void FakeBattleScenario::Finish() {
    // One of the intro talks must have been recorded first. The failure does not stop the call, so
    // BStart still follows.
    if (calls.empty()) ADD_FAILURE() << "The talk ends before it has started";
    // Recorded before BStart, so code that it runs already finds the entry.
    calls.push_back("Finish");
    if (auto battle = BattleManager::Instance()) battle->BStart();
}
