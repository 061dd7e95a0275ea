#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UserManager.h"
#include "inn/passives/IBattleSituation.h"
#include "inn/passives/PassiveManager.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MasterFixture.h"

// The battle as the battle core and the enemy side describe it. It answers only the questions the
// running battle type allows (the boss's matchup and attack in a boss battle, the trainer's
// otherwise) and fails the test on any other.
class FakeSituation : public IBattleSituation {
  public:
    std::array<bool, 3> dead{false, false, false};
    float activeHpRate = 0.5f;
    float totalHpRate = 0.5f;
    float aliveHpRate = 0.5f;
    int32_t highestLevel = 20;
    int32_t questLevel = 20;
    float timeLeft = 120.0f;
    int32_t battleType = 1;
    float speed = 1.0f;
    WeaknessState unitToEnemy = WeaknessState::Weak;
    WeaknessState enemyToUnit = WeaknessState::Normal;
    EnemyAttackCategory attack = EnemyAttackCategory::NormalAttack;

    // The first `count` slots live, the others are dead.
    void Living(int count) {
        for (int slot = 0; slot < kUnitSlots; ++slot) dead[slot] = slot >= count;
    }

    bool IsUnitDead(int32_t slot) const override {
        if (slot < 0 || slot >= kUnitSlots) {
            ADD_FAILURE() << "IsUnitDead asked for slot " << slot;
            return true;
        }
        return dead[slot];
    }
    float ActiveUnitHpRate() const override { return activeHpRate; }
    float UnitCurrentHpPer() const override { return totalHpRate; }
    float UnitCurrentAliveHpPer() const override { return aliveHpRate; }
    int32_t HighestUnitLevel() const override { return highestLevel; }
    int32_t UnitBattleLevelDiff() const override { return highestLevel - questLevel; }
    int32_t QuestLevel() const override { return questLevel; }
    int32_t BattleType() const override { return battleType; }
    float BossCountDownTimer() const override { return timeLeft; }
    float GameSpeed() const override { return speed; }

    WeaknessState CheckWeaknessState(TargetState state) const override {
        const bool boss = battleType == kBossBattle;
        if (state == (boss ? TargetState::UnitToBoss : TargetState::UnitToTrainer)) return unitToEnemy;
        if (state == (boss ? TargetState::BossToUnit : TargetState::TrainerToUnit)) return enemyToUnit;
        ADD_FAILURE() << "CheckWeaknessState(" << static_cast<int>(state) << ") in a battle of type " << battleType;
        return WeaknessState::None;
    }
    EnemyAttackCategory ActiveBossAttackCategory() const override {
        if (battleType != kBossBattle) ADD_FAILURE() << "the boss's attack asked in a trainer battle";
        return attack;
    }
    EnemyAttackCategory ActiveTrainerAttackCategory() const override {
        if (battleType == kBossBattle) ADD_FAILURE() << "the trainer's attack asked in a boss battle";
        return attack;
    }
};

// Skill-tree records. Node (1, code, 1) of the fixture tree gives the passive of that code; node
// (1, code, 2) its second row where there is one; nodes 1 to 6 of categories 1 to 3 at levels 3 and 4 give
// a passive without battle effect (code 112).
inline SkillTreeData Learn(int32_t code) {
    return {1, code, 1};
}
inline SkillTreeData LearnSecond(int32_t code) {
    return {1, code, 2};
}
// Nodes 1 to 5 of a category at level 4, the last at `lastLevel`.
inline std::vector<SkillTreeData> Complete(int32_t category, int32_t lastLevel = 4) {
    return {{category, 1, 4}, {category, 2, 4}, {category, 3, 4}, {category, 4, 4}, {category, 5, lastLevel}};
}
inline std::vector<SkillTreeData> Tree(std::initializer_list<std::vector<SkillTreeData>> parts) {
    std::vector<SkillTreeData> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The fixture's passives: the main row of each code (PassiveID 1000 + code) with its two values,
// chosen so that every sum shows which rows went into it.
struct FixturePassive {
    int32_t code;
    int32_t value1;
    int32_t value2;
};
inline constexpr FixturePassive kMainPassives[] = {
    {1, 3, 0},     {2, 5, 0},       {11, 7, 0},      {12, 9, 0},        {21, 15, 0},        {31, 11, 0},
    {41, 13, 0},   {42, 17, 10},    {101, 19, 0},    {102, 23, 0},      {111, 29, 31},      {112, 37, 41},
    {121, 43, 0},  {122, 47, 53},   {131, 59, 0},    {132, 61, 0},      {141, 67, 0},       {142, 71, 0},
    {201, 73, 0},  {211, 79, 0},    {212, 83, 89},   {221, 97, 500001}, {222, 101, 500002}, {231, 103, 0},
    {232, 107, 0}, {241, 109, 113}, {242, 127, 131}, {301, 137, 0},     {311, 139, 0},      {321, 149, 0},
    {322, 151, 0}, {331, 157, 0},   {332, 163, 0}};
// Second rows of two codes (PassiveID 2000 + code), learned through node (1, code, 2).
inline constexpr FixturePassive kSecondPassives[] = {{131, 5, 0}, {42, 19, 0}};

inline nlohmann::ordered_json PassiveRow(int32_t passiveID, int32_t code, int32_t value1, int32_t value2 = 0) {
    return {{"PassiveID", passiveID}, {"Category", code}, {"Value1", value1}, {"Value2", value2}};
}
inline nlohmann::ordered_json NodeRow(int32_t category, int32_t id, int32_t level, int32_t passiveID) {
    return {{"Category", category}, {"ID", id}, {"Level", level}, {"PassiveID", passiveID}};
}

// LoadRows for rows made in a loop.
template <class Table>
void LoadRowList(const std::vector<nlohmann::ordered_json>& rows) {
    auto all = nlohmann::ordered_json::array();
    for (const auto& row : rows) all.push_back(nlohmann::ordered_json::parse(RowsJson<Table>({row}))[0]);
    Table::LoadText(all.dump());
}

// A fresh engine, the fixture tables and an empty skill tree; `manager` is the battle scene's.
class PassiveTest : public plat::testing::EngineFixture {
  protected:
    plat::Ref<PassiveManager> manager;
    std::shared_ptr<FakeSituation> situation = std::make_shared<FakeSituation>();

    void SetUp() override {
        EngineFixture::SetUp();
        UnloadAllMasterTables();
        UserManager::SkillTree.clear();
        std::vector<nlohmann::ordered_json> passives;
        std::vector<nlohmann::ordered_json> nodes;
        for (const auto& p : kMainPassives) {
            passives.push_back(PassiveRow(1000 + p.code, p.code, p.value1, p.value2));
            nodes.push_back(NodeRow(1, p.code, 1, 1000 + p.code));
        }
        for (const auto& p : kSecondPassives) {
            passives.push_back(PassiveRow(2000 + p.code, p.code, p.value1, p.value2));
            nodes.push_back(NodeRow(1, p.code, 2, 2000 + p.code));
        }
        for (int32_t category = 1; category <= 3; ++category) {
            for (int32_t id = 1; id <= 6; ++id) {
                for (int32_t level = 3; level <= 4; ++level) nodes.push_back(NodeRow(category, id, level, 1112));
            }
        }
        LoadRowList<ClientPassiveData>(passives);
        LoadRowList<ClientSkillTreeData>(nodes);
        manager = plat::GameObject::Create("PassiveManager")->AddComponent<PassiveManager>();
    }
    void TearDown() override {
        UserManager::SkillTree.clear();
        UnloadAllMasterTables();
        EngineFixture::TearDown();
    }

    static void SetTree(const std::vector<SkillTreeData>& nodes) {
        UserManager::SkillTree.clear();
        for (const auto& node : nodes) UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(node));
    }
};
