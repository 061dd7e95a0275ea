/*
 * Provides just enough of a battle to test the damage and buff rules without running one. The
 * enemy fakes record heals and effects, the passives return values set by the test, and every
 * other call is reported as a failure, so a rule that reaches too far is noticed. SetUp loads one
 * row per element and registers the fakes with the seams; a test then makes combatants, gives them
 * buffs and applies the rules. The Make methods look their rows up by element, so they work only
 * after SetUp.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "battle/EnemySide.h"
#include "battle/IPassiveManager.h"
#include "battle/Seam.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MasterFixture.h"

namespace battle_test {

// What an enemy combatant's fake saw of the buff rules.
struct EnemyCalls {
    std::vector<int> Heals;
    std::vector<std::pair<int, std::optional<plat::Vector3>>> Effects;  // ability id, position
};

// Shared by the trainer and the boss fake through the Base parameter. Base has to declare all of
// these methods as virtual, or the overrides do not compile.
template <class Base>
class FakeEnemy : public Base {
  public:
    EnemyCalls Calls;

    void Recover(int value) override { Calls.Heals.push_back(value); }
    // Keeps the id and not the reference, which need not outlive the call. The position stays
    // empty in the record if the caller gave none.
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3> position) override {
        Calls.Effects.emplace_back(ability.AbilityID, position);
        co_return;
    }
    // This and the other calls below that have no place in the rules report a failure and return
    // an empty task.
    plat::Task<> Appear() override {
        Unexpected("Appear");
        return {};
    }
    void StopAnimation(bool) override { Unexpected("StopAnimation"); }
    plat::Task<> Damage() override {
        Unexpected("Damage");
        return {};
    }
    plat::Task<> Miss() override {
        Unexpected("Miss");
        return {};
    }
    void Change() override { Unexpected("Change"); }

  protected:
    // ADD_FAILURE marks the test as failed but lets it go on, so one run can show several
    // unexpected calls. It is protected so that FakeTrainer can report through it too.
    static void Unexpected(const char* call) { ADD_FAILURE() << "the battle rules called " << call << " of an enemy"; }
};

// Adds the one call that the trainer interface has beyond the shared ones; the boss fake needs
// nothing more.
class FakeTrainer : public FakeEnemy<ITrainerController> {
  public:
    void ChangeStartCountDown() override { Unexpected("ChangeStartCountDown"); }
};
class FakeBoss : public FakeEnemy<IBossController> {};

// Serves the rules only through its ActiveTrainer, which MakeActiveTrainer sets. Any method call
// on it fails the test.
class FakeTrainerSide : public ITrainerManager {
  public:
    plat::Task<> Initialize() override {
        Unexpected("Initialize");
        return {};
    }
    plat::Task<> TrainerCharaAppearSpeech() override {
        Unexpected("TrainerCharaAppearSpeech");
        return {};
    }
    void CheckTrainerToUnitWeakness() override { Unexpected("CheckTrainerToUnitWeakness"); }
    plat::Task<> ActiveChange(plat::Ref<ITrainerController>) override {
        Unexpected("ActiveChange");
        return {};
    }
    plat::Task<> DeadCheck() override {
        Unexpected("DeadCheck");
        return {};
    }

  private:
    static void Unexpected(const char* call) {
        ADD_FAILURE() << "the battle rules called " << call << " of the trainer side";
    }
};

// The counterpart for bosses: only ActiveBoss, set by MakeActiveBoss, is meant to be read.
class FakeBossSide : public IBossManager {
  public:
    plat::Task<> Initialize() override {
        Unexpected("Initialize");
        return {};
    }
    plat::Task<> BossCharaAppearSpeech() override {
        Unexpected("BossCharaAppearSpeech");
        return {};
    }
    void CheckBossToUnitWeakness() override { Unexpected("CheckBossToUnitWeakness"); }
    plat::Task<> ActiveChange(plat::Ref<IBossController>) override {
        Unexpected("ActiveChange");
        return {};
    }
    plat::Task<> DeadCheck() override {
        Unexpected("DeadCheck");
        return {};
    }

  private:
    static void Unexpected(const char* call) {
        ADD_FAILURE() << "the battle rules called " << call << " of the boss side";
    }
};

// The learned passives as the damage rules read them; the others are not theirs to ask.
class FakePassives : public IPassiveManager {
  public:
    // The getters return these as they are, so a test gives the party a passive by setting a
    // field. Each test gets a new fixture object, so the values start at 1, 0 and 0 again.
    float Attack = 1.0f, TakenUp = 0.0f, CutUp = 0.0f;

    float AttackUp() override { return Attack; }
    float DamageTakenUp() override { return TakenUp; }
    float DamageCutUp() override { return CutUp; }
    void Init() override { Unexpected("Init"); }
    float AttackSpeedUp() override { return Unexpected("AttackSpeedUp"); }
    float HpMaxUp() override { return Unexpected("HpMaxUp"); }
    float RecoverUp() override { return Unexpected("RecoverUp"); }
    float SkillGuageUp() override { return Unexpected("SkillGuageUp"); }
    float SkillGuageRateUp() override { return Unexpected("SkillGuageRateUp"); }
    float DieHard() override { return Unexpected("DieHard"); }

  private:
    // Returns a number so that the float getters can report and return in a single expression;
    // Init ignores it.
    static float Unexpected(const char* call) {
        ADD_FAILURE() << "the damage rules asked the passives for " << call;
        return 0.0f;
    }
};

// A battle scene with a unit manager, party units, a trainer and a boss made on demand, the enemy
// sides and the passives registered, and one player rank row. Unit rows and enemy rows are made
// one per element: unit and enemy id e has element e (1 to 4).
class BattleRulesFixture : public plat::testing::EngineFixture {
  protected:
    // Ties the player's level to the level of the only rank row; if the two differed, the row for
    // the player would be missing.
    static constexpr int kRank = 7;

    plat::Ref<UnitManager> units;
    // The sides and the passives are plain members registered by reference, so they have to be
    // taken out of the seams before the fixture is destroyed.
    FakeTrainerSide trainerSide;
    FakeBossSide bossSide;
    FakePassives passives;

    void SetUp() override {
        EngineFixture::SetUp();
        plat::SceneManager::Register("Battle", [](plat::Scene) { plat::GameObject::Create("BreltBattleCanvas"); });
        plat::SceneManager::LoadScene("Battle");
        // Lets the scene load finish before the unit manager is created in it.
        Frame();
        // Id and element are the same number in both tables, so the Make methods can use the
        // element as the key.
        LoadRows<ClientUnitData>({{{"UnitID", 1}, {"Element", 1}},
                                  {{"UnitID", 2}, {"Element", 2}},
                                  {{"UnitID", 3}, {"Element", 3}},
                                  {{"UnitID", 4}, {"Element", 4}}});
        LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}},
                                   {{"EnemyID", 2}, {"Element", 2}},
                                   {{"EnemyID", 3}, {"Element", 3}},
                                   {{"EnemyID", 4}, {"Element", 4}}});
        // Starts from a rank rate of 0; a test that wants a rank bonus calls this again with its
        // own rate.
        SetRankAttackRate(0.0f);
        UserManager::Player->Level = kRank;
        LoadRows<ClientAbilityData>({});
        units = plat::GameObject::Create("UnitManager")->AddComponent<UnitManager>();
        Seam<ITrainerManager>::Register(trainerSide);
        Seam<IBossManager>::Register(bossSide);
        Seam<IPassiveManager>::Register(passives);
    }

    // Undoes the registrations in reverse order while the fakes still exist. The tables are
    // unloaded only after the engine has been torn down.
    void TearDown() override {
        Seam<IPassiveManager>::Remove(passives);
        Seam<IBossManager>::Remove(bossSide);
        Seam<ITrainerManager>::Remove(trainerSide);
        EngineFixture::TearDown();
        UnloadAllMasterTables();
        // The player data is static and outlives the fixture, so the level is put back for the
        // tests that follow.
        UserManager::Player->Level = 0;
    }

    void SetRankAttackRate(float rate) { LoadRows<ClientPlayerExpData>({{{"Level", kRank}, {"AttackRate", rate}}}); }

    // Returns a loose row that is not put into the ability table, which SetUp loads empty. The
    // AbilityID is left at its default.
    static ClientAbilityData::Data AbilityRow(AbilityCategory category, float value, int activateType = 1) {
        ClientAbilityData::Data row;
        row.Category = static_cast<int32_t>(category);
        row.Value = value;
        row.ActivateType = activateType;
        return row;
    }

    // The element doubles as the unit id, so only 1 to 4 have a row. The unit is neither active
    // nor entered in the manager's list; for an active one use MakeActiveUnit.
    plat::Ref<UnitController> MakeUnit(int element, int attack = 0) {
        auto unit = plat::GameObject::Create("Unit")->AddComponent<UnitController>();
        unit->UnitData = ClientUnitData::Instance()->Find(element);
        unit->Attack = attack;
        return unit;
    }
    // Made the active unit.
    plat::Ref<UnitController> MakeActiveUnit(int element, int attack = 0) {
        units->ActiveUnit = MakeUnit(element, attack);
        return units->ActiveUnit;
    }
    // Sets only the trainer side and leaves ActiveBoss as it is. A second call replaces the active
    // trainer.
    plat::Ref<FakeTrainer> MakeActiveTrainer(int element, int attack = 0) {
        auto trainer = plat::GameObject::Create("Trainer")->AddComponent<FakeTrainer>();
        trainer->TrainerData = ClientEnemyData::Instance()->Find(element);
        trainer->Attack = attack;
        trainerSide.ActiveTrainer = trainer;
        return trainer;
    }
    // As for trainers, the element picks the enemy row, here with the boss side as the owner of
    // the active enemy.
    plat::Ref<FakeBoss> MakeActiveBoss(int element, int attack = 0) {
        auto boss = plat::GameObject::Create("Boss")->AddComponent<FakeBoss>();
        boss->BossData = ClientEnemyData::Instance()->Find(element);
        boss->Attack = attack;
        bossSide.ActiveBoss = boss;
        return boss;
    }
    // Puts the buff straight into the owner's list, without going through an ability. Units,
    // trainers and bosses can all be passed as Combatant. Each call makes a new BuffData, so
    // giving the same buff twice adds two separate objects.
    static void GiveBuff(Combatant& owner, AbilityCategory category, float value, int count = 0, int abilityID = 0) {
        auto buff = std::make_shared<BuffData>();
        buff->AbilityID = abilityID;
        buff->Category = static_cast<int32_t>(category);
        buff->Value = value;
        buff->Count = count;
        owner.Buffs.Add(buff);
    }
};

}  // namespace battle_test
