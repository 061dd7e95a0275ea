/*
 * Builds a trainer battle in memory for the tests that derive from TrainerTeamFixture. SetUp fills
 * the master tables first, since the unit made later is looked up in them, then wires the
 * director, party, team, switch AI, message area, ball and number pools together. A test then
 * calls Team, or Sortie followed by Initialize, to get monsters, and reads the outcome through
 * Monster, Active, BattleLog and Numbers. The master tables and UserManager are shared static
 * state, which TearDown empties again.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/TrainerBall.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/TrainerAI.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/UserManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextMesh.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"

// The party's rows: units 101 "Tavi", 102 "Kel", 103 "Quim" of elements 1 to 3 with the sample content's
// models, voices and icons, base attack 100 and HP 1000, skills of cost 40; no abilities, no weapons.
inline void LoadPartyRows() {
    // The id is used throughout the row, so a unit and its assets stay in step: 101 gives SkillID
    // 101, the prefab Unit_101 and the sound name Unit101, without an underscore.
    const auto unit = [](int id, const std::string& name, int element) {
        const std::string n = std::to_string(id);
        return nlohmann::ordered_json{{"UnitID", id},
                                      {"Name", name},
                                      {"BaseStatusID", 1},
                                      {"LevelStatusID", 1},
                                      {"BTStatusID", 1},
                                      {"SkillID", id},
                                      {"Rarerity", 3},
                                      {"Element", element},
                                      {"PersonType", 1},
                                      {"Prefab", "Unit_" + n},
                                      {"Thumbnail", "UnitIcon_" + n},
                                      {"Sound", "Unit" + n}};
    };
    const auto skill = [](int id) {
        return nlohmann::ordered_json{{"SkillID", id}, {"Cost", 40}, {"IconName", "SkillIcon_" + std::to_string(id)}};
    };
    LoadRows<ClientUnitData>({unit(101, "Tavi", 1), unit(102, "Kel", 2), unit(103, "Quim", 3)});
    LoadRows<ClientUnitBaseStatusData>(
        {{{"UnitBaseStatusID", 1}, {"Attack", 100}, {"Speed", 3.0}, {"Hp", 1000}, {"Recover", 0.1}}});
    LoadRows<ClientUnitLevelStatusData>({{{"UnitLevelStatusID", 1}, {"AttackRate", 0.05}, {"HpRate", 0.05}}});
    LoadRows<ClientUnitBreakThroughStatusData>({{{"UnitBreakThroughStatusID", 1}, {"Type", 1}}});
    LoadRows<ClientUnitBreakThroughStatusData_1>({});
    LoadRows<ClientUnitSkillData>({skill(101), skill(102), skill(103)});
    LoadRows<ClientUnitAbilityData>({});
    LoadRows<ClientAbilityData>({});
    LoadRows<ClientPlayerExpData>({{{"Level", 0}}, {{"Level", 1}}});
    LoadRows<ClientWeaponData>({});
    LoadRows<ClientWeaponSetBuffData>({});
}

// A trainer battle's director, party and trainer side without the scene: the real team manager, its switch
// AI, the message area, the enemy ball and the number pools. Monsters 3001 "Lumo" (element 2), 3002
// "Brisk" (3) and 3003 "Cedar" (1), each 100 HP, attack 50, speed 3 s; stages by their BattleNo:
// 31 (1), 32 (2), 30 (0), 33 (3), 37 (7). The battle stays stopped: no tick runs unless a test plays.
class TrainerTeamFixture : public ManagerFixture {
  protected:
    plat::Ref<BattleManager> battle;
    plat::Ref<UnitManager> units;
    plat::Ref<TrainerManager> team;
    plat::Ref<TrainerAI> switchAI;
    plat::Ref<DispManager> disp;
    plat::Ref<TrainerBall> ball;
    plat::Ref<UnitController> unit;

    void SetUp() override {
        ManagerFixture::SetUp();
        UserManager::Reset();
        UserManager::SetUp();
        LoadPartyRows();
        LoadRows<ClientEnemyData>({Monster(3001, "Lumo", 2), Monster(3002, "Brisk", 3), Monster(3003, "Cedar", 1)});
        LoadRows<ClientEnemyBaseStatusData>({{{"EnemyBaseStatusID", 1}, {"Attack", 50}, {"Speed", 3.0}, {"Hp", 100}}});
        // The row carries no growth rates; the monsters are level 1 and show the plain base
        // values.
        LoadRows<ClientEnemyLevelStatusData>({{{"EnemyLevelStatusID", 1}}});
        LoadRows<ClientEnemyAttackAIData>({});
        LoadRows<ClientEnemyChangeAIData>({});
        LoadRows<ClientTrainerData>({});
        // The BattleNo sets the team size the tests expect: 1 and 2 give that many monsters, while
        // 0, 3 and 7 give three.
        LoadRows<ClientMainQuestData>({Stage(30, 0), Stage(31, 1), Stage(32, 2), Stage(33, 3), Stage(37, 7)});
        BattleContent::Register();
        BattleEnemyContent::Register();

        plat::GameObject::Create(std::string(BattleManager::kBattleCanvas))->AddComponent<plat::Canvas>();
        battle = plat::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
        // The party's tick counts the battle down: a fresh director would end the battle at its first step.
        battle->BossCountDownTimer = 180.0f;
        units = plat::GameObject::Create("UnitManager")->AddComponent<UnitManager>();
        team = plat::GameObject::Create("TrainerManager")->AddComponent<TrainerManager>();
        team->TrainerRootTransform = plat::GameObject::Create("TrainerIcons")->GetTransform();
        switchAI = plat::GameObject::Create("TrainerAI")->AddComponent<TrainerAI>();
        auto messages = plat::GameObject::Create("BattleMessage");
        disp = messages->AddComponent<DispManager>();
        disp->LogText = plat::GameObject::Create("LogText", messages->GetTransform())->AddComponent<plat::Text>();
        ball = plat::GameObject::Create("TrainerBall")->AddComponent<TrainerBall>();
        ball->basePos = {3.0f, -2.0f, 0.0f};
        ball->path = {{1.0f, 3.0f, 0.0f}, {-2.8f, 5.0f, 0.0f}};
        // The way back has one point, equal to basePos, so the two have to be changed together.
        ball->back = {{3.0f, -2.0f, 0.0f}};
        battle->trainerBall = ball;
        auto pools = plat::GameObject::Create("ObjectPool")->GetTransform();
        // Both pools share one root and need their template before a hit or a heal can show a
        // number, so the loads are awaited here.
        battle->DamagePool.Root = pools;
        battle->DamagePool.Effect = Await(loader->Load<plat::Template>("DamageText"));
        battle->HealPool.Root = pools;
        battle->HealPool.Effect = Await(loader->Load<plat::Template>("HealText"));
        unit = plat::GameObject::Create("Unit")->AddComponent<UnitController>();
        // Tavi has element 1, which fixes the matchups in the tests: the unit wins against Lumo,
        // loses to Brisk and ties with Cedar. Attack and HP are set by hand to the base values of
        // the status row, so no growth enters the numbers.
        unit->UnitData = ClientUnitData::Instance()->Find(101);
        unit->Attack = 100;
        unit->Hp = unit->HpMax = 1000;
        units->ActiveUnit = unit;
        Frame();
    }

    void TearDown() override {
        ManagerFixture::TearDown();
        // User data and tables live outside the fixture object, so the sortie and the rows would
        // otherwise stay for the next test in the process.
        UserManager::Reset();
        UnloadAllMasterTables();
    }

    // Builds a table row, unlike the overload that takes a team number and returns a live monster.
    // Asset names come from the id: 3001 gives Enemy_3001, TrainerIcon_3001 and Enemy3001.
    static nlohmann::ordered_json Monster(int id, const std::string& name, int element) {
        const std::string n = std::to_string(id);
        return {{"EnemyID", id},       {"Name", name},           {"Level", 1},
                {"BaseStatusID", 1},   {"LevelStatusID", 1},     {"Element", element},
                {"Rarerity", 3},       {"Prefab", "Enemy_" + n}, {"BattleIcon", "TrainerIcon_" + n},
                {"Sound", "Enemy" + n}};
    }
    static nlohmann::ordered_json Stage(int stageID, int battleNo) {
        return {{"StageID", stageID}, {"BattleType", 3}, {"BattleNo", battleNo}, {"BattleTime", 180}};
    }

    // The sortie's enemies and the stage; then the team is built.
    void Sortie(int stageID, std::initializer_list<int> enemies) {
        // The stage must already be in the loaded table, because the reference is built from the
        // address of its row.
        battle->questData = MasterRef<ClientMainQuestData::Data>(&ClientMainQuestData::Instance()->Find(stageID),
                                                                 ClientMainQuestData::ClassName);
        // The list is static, so a second Sortie in one test has to empty it or the enemies would
        // add up.
        UserManager::MissionEnemyData.clear();
        // Numbers start at 1 and follow the list order, so {3001, 3002, 3003} become 1, 2 and 3
        // and match Monster(no).
        int no = 1;
        for (int id : enemies) {
            auto enemy = std::make_shared<BattleEnemyData>();
            enemy->No = no++;
            enemy->EnemyID = id;
            UserManager::MissionEnemyData.push_back(enemy);
        }
        // The count follows the enemies listed, not the stage: stage 31 with three enemies sets 3
        // here, although its team has one monster.
        battle->CurrentEnemyCount.SetValue(static_cast<int32_t>(enemies.size()));
    }
    // A team of three with monster `first` (1 to 3) fighting.
    void Team(int first = 1) {
        Sortie(33, {3001, 3002, 3003});
        // The draw counts from 0 and must be waiting before Initialize takes it: first = 2 pushes
        // 1, which makes the second monster fight.
        Rand().PushInt(first - 1);
        Await(team->Initialize());
    }
    // The number counts from 1. A number outside the team makes at() throw std::out_of_range, 0
    // included, because -1 turns into a huge index. A trainer of another type comes back as null.
    plat::Ref<TrainerController> Monster(int no) const {
        return plat::Ref<TrainerController>(dynamic_cast<TrainerController*>(team->Trainers.at(no - 1).Get()));
    }
    plat::Ref<TrainerController> Active() const {
        return plat::Ref<TrainerController>(dynamic_cast<TrainerController*>(team->ActiveTrainer.Get()));
    }
    std::string BattleLog() const { return disp->LogText ? disp->LogText->GetText() : ""; }

    // The floating numbers now shown, as "text r,g,b size".
    static std::vector<std::string> Numbers() {
        std::vector<std::string> shown;
        for (const auto& text : plat::FindObjectsOfType<plat::TextMesh>()) {
            // Numbers back in the pool are inactive, so they do not count as shown.
            if (!text->GetGameObject()->ActiveInHierarchy() || text->GetText().empty()) continue;
            shown.push_back(Number(text->GetText(), text->GetColor(), text->CharacterSize()));
        }
        return shown;
    }
    // std::to_string writes six decimals, so 120 in (1, 0.92, 0.016) at size 10 gives "120
    // 1.000000,0.920000,0.016000 10.000000". Alpha is left out, and the size stands after the
    // final space, so that a test can cut it off.
    static std::string Number(const std::string& text, plat::Color c, float size) {
        return text + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " " +
               std::to_string(size);
    }
};
