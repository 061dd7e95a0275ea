#pragma once

#include <string>
#include <vector>

#include "battle/EnemySide.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"

// The enemy side as its contract describes it, for battle tests. Each manager is a scene component that
// registers itself while it lives; its team is built from the sortie's enemy list. Every call is recorded
// in `calls` ("Initialize", "ActiveChange Lumo start", ...); a call the contract does not allow fails the
// test.

// One trainer monster. Its hit on the party is not simulated; the party's hit on it is the test's `nextHit`,
// taken before the first wait as the real one computes it.
class FakeTrainerController : public ITrainerController {
  public:
    std::vector<std::string>* calls = nullptr;
    class FakeTrainerManager* manager = nullptr;
    int appearMs = 100;
    int nextHit = 0;
    std::vector<int> hitsTaken;  // as taken at the first step of each Damage
    // The active unit's IsCriticalHit at the first step of each Damage, as the damage rule reads it.
    std::vector<bool> critsSeen;
    bool isFrozen = false;

    const std::string& EnemyName() const { return TrainerData->Name; }

    plat::Task<> Appear() override;
    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3> position) override;
    plat::Task<> Damage() override;
    // Logs "Hit <name> <damage>"; HP stops at 0 and the fall waits for the dead check.
    plat::Task<> Damage(int damage) override;
    plat::Task<> Miss() override;
    void Change() override;
    void ChangeStartCountDown() override;

  private:
    plat::Task<> CountDown();
};

class FakeTrainerManager : public plat::Component, public ITrainerManager {
  public:
    std::vector<std::string> calls;
    // The length of each switch, and the matchup the weakness check reports.
    int changeMs = 200;
    bool isGood = false;

    plat::Task<> Initialize() override;
    plat::Task<> TrainerCharaAppearSpeech() override;
    void CheckTrainerToUnitWeakness() override;
    plat::Task<> ActiveChange(plat::Ref<ITrainerController> trainer) override;
    plat::Task<> DeadCheck() override;

    plat::Ref<FakeTrainerController> Trainer(int index) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

class FakeBossController : public IBossController {
  public:
    std::vector<std::string>* calls = nullptr;
    class FakeBossManager* manager = nullptr;
    int appearMs = 100;
    int nextHit = 0;
    bool isFrozen = false;

    const std::string& EnemyName() const { return BossData->Name; }

    plat::Task<> Appear() override;
    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3> position) override;
    plat::Task<> Damage() override;
    plat::Task<> Damage(int damage) override;
    plat::Task<> Miss() override;
    void Change() override;
};

class FakeBossManager : public plat::Component, public IBossManager {
  public:
    std::vector<std::string> calls;
    int changeMs = 200;
    std::string startComment = "いくぞ！";

    plat::Task<> Initialize() override;
    plat::Task<> BossCharaAppearSpeech() override;
    void CheckBossToUnitWeakness() override;
    plat::Task<> ActiveChange(plat::Ref<IBossController> boss) override;
    plat::Task<> DeadCheck() override;

    plat::Ref<FakeBossController> Boss(int index) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

// The boss intro talks: records which one started; Finish plays the last line, which calls BStart.
class FakeBattleScenario : public plat::Component, public IBattleScenario {
  public:
    std::vector<std::string> calls;

    void BossMount1() override { calls.push_back("BossMount1"); }
    void BossMenhera1() override { calls.push_back("BossMenhera1"); }
    void BossNetabare1() override { calls.push_back("BossNetabare1"); }
    void BossNetBenkei1() override { calls.push_back("BossNetBenkei1"); }
    void BossArashiKing1() override { calls.push_back("BossArashiKing1"); }
    void Finish();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
