/*
 * Times eight bonus reads of PassiveManager against a fixed battle situation and a skill tree of
 * twenty learned nodes. LoadFullTree fills the two master tables and the player's tree first; then
 * the manager is created, given the situation and initialised, and the timed loop does nothing but
 * read from it. Tree and tables are process-wide, so they are emptied at the end.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UserManager.h"
#include "inn/passives/IBattleSituation.h"
#include "inn/passives/PassiveManager.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"

namespace {

// A battle late in a fight: one unit down, low HP, a skill attack coming in.
class Situation : public IBattleSituation {
  public:
    // The answers are constants, except that this one depends on the slot, so each iteration meets
    // the same conditions.
    bool IsUnitDead(int32_t slot) const override { return slot == 2; }
    float ActiveUnitHpRate() const override { return 0.3f; }
    float UnitCurrentHpPer() const override { return 0.75f; }
    float UnitCurrentAliveHpPer() const override { return 0.3f; }
    int32_t HighestUnitLevel() const override { return 30; }
    int32_t UnitBattleLevelDiff() const override { return 0; }
    int32_t QuestLevel() const override { return 30; }
    int32_t BattleType() const override { return 1; }
    float BossCountDownTimer() const override { return 25.0f; }
    float GameSpeed() const override { return 2.0f; }
    WeaknessState CheckWeaknessState(TargetState) const override { return WeaknessState::Weak; }
    EnemyAttackCategory ActiveBossAttackCategory() const override { return EnemyAttackCategory::SkillAttack15; }
    EnemyAttackCategory ActiveTrainerAttackCategory() const override { return EnemyAttackCategory::SkillAttack15; }
};

// The whole tree learned to level 4: twenty nodes whose passives cover the battle codes.
void LoadFullTree() {
    // One code per node: the loop below runs to 20 and must change with the length of this list.
    const int32_t codes[] = {1, 2, 11, 12, 21, 31, 41, 42, 101, 102, 111, 121, 122, 131, 132, 141, 142, 201, 211, 212};
    // ordered_json keeps the keys in the order written, where plain json would sort them by name.
    auto passives = nlohmann::ordered_json::array();
    auto nodes = nlohmann::ordered_json::array();
    UserManager::SkillTree.clear();
    for (int i = 0; i < 20; ++i) {
        // Four categories of five nodes: i = 7 gives category 2, id 3 and, from code 42, PassiveID
        // 1042.
        const int32_t category = i / 5 + 1, id = i % 5 + 1, passiveID = 1000 + codes[i];
        passives.push_back({{"PassiveID", passiveID},
                            {"Name", ""},
                            {"Conditions", ""},
                            {"EffectContent", ""},
                            {"Cost", 0},
                            {"PopupText", ""},
                            {"Category", codes[i]},
                            {"Value1", 10},
                            {"Value2", 5},
                            {"Value3", 0},
                            {"Value4", 0},
                            {"Value5", 0},
                            {"Value6", 0},
                            {"Value7", 0},
                            {"Value8", 0},
                            {"Value9", 0},
                            {"Value10", 0},
                            {"Icon", ""}});
        // Four rows per node, 80 in total, with the same PassiveID at each level, so the level
        // held does not change which passive a node names.
        for (int32_t level = 1; level <= 4; ++level) {
            nodes.push_back({{"Category", category},
                             {"Name", ""},
                             {"ID", id},
                             {"Level", level},
                             {"Cost", 0},
                             {"PassiveID", passiveID},
                             {"Icon", ""}});
        }
        // Level 4 is the highest that has a row above.
        UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{category, id, 4}));
    }
    ClientPassiveData::LoadText(passives.dump());
    ClientSkillTreeData::LoadText(nodes.dump());
}

// The passive reads of one 0.1 s step with an enemy hit: three attack timers, the countdown's
// gauge, the hit's damage rules and the bench heal.
void BM_OneStep(benchmark::State& state) {
    plat::EngineConfig config;
    plat::Engine::Start(config);
    LoadFullTree();
    auto manager = plat::GameObject::Create("PassiveManager")->AddComponent<PassiveManager>();
    manager->RegisterSituation(std::make_shared<Situation>());
    manager->Init();
    for (auto _ : state) {
        float total = 0;
        // The call takes no unit, so the three timers are three equal reads.
        for (int unit = 0; unit < 3; ++unit) total += manager->AttackSpeedUp();
        total += manager->SkillGuageRateUp();
        total += manager->AttackUp();
        total += manager->DamageCutUp();
        total += manager->DamageTakenUp();
        total += manager->RecoverUp();
        // Summing the results and handing over the sum keeps the compiler from dropping reads
        // whose values nothing else uses.
        benchmark::DoNotOptimize(total);
    }
    // The library may call this function several times while it looks for an iteration count, so
    // each call leaves the shared state empty for the next.
    UserManager::SkillTree.clear();
    ClientPassiveData::Unload();
    ClientSkillTreeData::Unload();
    plat::Engine::Stop();
}

BENCHMARK(BM_OneStep)->Unit(benchmark::kNanosecond);

}  // namespace
