/*
 * Sets up the managers, master rows and random source that tests of trainer AI and switching
 * share. SetUp installs the scripted draws before any manager exists, and tests then add monsters
 * and an active unit by element. Switches decided by the code under test land in the battle's
 * action queue, where QueuedChanges reads them back. TearDown returns the random source and
 * unloads the tables, which would otherwise carry over into later tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "battle/enemy/TrainerManager.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientUnitData.h"
#include "platform/core/GameObject.h"
#include "platform/random/Random.h"
#include "platform/random/ScriptedRandom.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"

// A trainer battle's managers, enemy rows 1 to 4 of elements 1 to 4, unit rows likewise, and scripted draws.
class TrainerFixture : public ManagerFixture {
  protected:
    // Shared with the global random source after SetUp; tests push values here in the order the
    // code is going to draw them.
    std::shared_ptr<plat::ScriptedRandom> draws = std::make_shared<plat::ScriptedRandom>();
    plat::Ref<TrainerManager> manager;
    plat::Ref<UnitManager> units;
    plat::Ref<BattleManager> battle;

    void SetUp() override {
        ManagerFixture::SetUp();
        draws->SetStrict(true);
        plat::Random::SetSource(draws);
        LoadRows<ClientUnitData>({{{"UnitID", 1}, {"Element", 1}},
                                  {{"UnitID", 2}, {"Element", 2}},
                                  {{"UnitID", 3}, {"Element", 3}},
                                  {{"UnitID", 4}, {"Element", 4}}});
        LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}},
                                   {{"EnemyID", 2}, {"Element", 2}},
                                   {{"EnemyID", 3}, {"Element", 3}},
                                   {{"EnemyID", 4}, {"Element", 4}}});
        // Both AI tables start empty, so a monster has no skill lottery or timed rule until a test
        // loads rows of its own.
        LoadRows<ClientEnemyAttackAIData>({});
        LoadRows<ClientEnemyChangeAIData>({});
        manager = plat::GameObject::Create("TrainerManager")->AddComponent<TrainerManager>();
        units = plat::GameObject::Create("UnitManager")->AddComponent<UnitManager>();
        battle = plat::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
        // The party's tick counts the battle down: a fresh director would end the battle at its first step.
        battle->BossCountDownTimer = 180.0f;
    }

    void TearDown() override {
        // The source is global, so it is detached before the rest is taken down; a later test
        // would otherwise keep drawing from this script.
        plat::Random::SetSource(nullptr);
        ManagerFixture::TearDown();
        UnloadAllMasterTables();
    }

    // The element doubles as the EnemyID in the lookup, so a test that loads its own enemy rows
    // must keep the two equal and do so before calling this. The monster joins the team but does
    // not become the active one.
    plat::Ref<TrainerController> AddTrainer(int element) {
        auto trainer = plat::GameObject::Create("TrainerUnit")->AddComponent<TrainerController>();
        trainer->TrainerData = ClientEnemyData::Instance()->Find(element);
        manager->Trainers.push_back(trainer);
        return trainer;
    }

    void SetActiveUnit(int element) {
        auto unit = plat::GameObject::Create("Unit")->AddComponent<UnitController>();
        unit->UnitData = ClientUnitData::Instance()->Find(element);
        units->ActiveUnit = unit;
    }

    // The queued switches, by the element of their monster.
    std::vector<int> QueuedChanges() const {
        std::vector<int> out;
        for (const auto& [who, what] : battle->actionQueue) {
            auto trainer = plat::Ref<TrainerController>(dynamic_cast<TrainerController*>(who.Get()));
            if (what == ActionState::Change && trainer) out.push_back(trainer->Element());
        }
        return out;
    }
};
