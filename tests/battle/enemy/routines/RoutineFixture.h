#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "battle/Seam.h"
#include "battle/enemy/routines/BossRoutineSet.h"
#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientMainQuestData.h"
#include "tests/battle/enemy/BossFixture.h"

// The boss fixture with the real routines in place of the recording ones, and one boss on stage in Play.
// The attack row gives attack 1 rate 1 and 3 s unless a test changes `attack` before Start.
class RoutineFixture : public BossFixture {
  protected:
    BossRoutineSet real;
    nlohmann::ordered_json attack = {{"Attack1", 1.0}, {"Rate1", 1.0}, {"Speed1", 3.0},
                                     {"Attack2", 1.0}, {"Rate2", 1.0}, {"Speed2", 3.0}};

    void SetUp() override {
        BossFixture::SetUp();
        BossRoutinesContent::Register();
        Seam<IBossRoutines>::Register(real);
        unit->HpMax = unit->Hp = 1000000;
        LoadRows<ClientMainQuestData>({{{"StageID", 1}, {"BattleType", 2}}});
        battle->questData = MasterRef<ClientMainQuestData::Data>(&ClientMainQuestData::Instance()->Find(1), "quest");
    }
    void TearDown() override {
        Seam<IBossRoutines>::Remove(real);
        BossFixture::TearDown();
    }

    // One boss of this id with the test's attack row, active and appeared, in Play.
    BossController& Start(int id) {
        Build({id});
        auto row = attack;
        row["EnemyID"] = id;
        LoadRows<ClientBossAttackData>({row});
        Boss(0).BossAttackRateData = ClientBossAttackData::Instance()->Find(id);
        if (Boss(0).BossAI) Boss(0).BossAI->rateData = Boss(0).BossAttackRateData;
        MakeActive(0);
        Boss(0).IsChangeFirst = true;  // as its entry leaves it
        SetState(BattleState::Play);
        return Boss(0);
    }

    bool Hit() const { return unit->Hp < unit->HpMax; }
    void Heal() { unit->Hp = unit->HpMax; }
    bool Playing(const char* state) { return Boss(0).BossAnim && Boss(0).BossAnim->IsPlaying(state); }
};
