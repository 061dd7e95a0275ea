#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Seam.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/BattleScenario.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/BossRoutineSet.h"
#include "battle/skills/UnitSkill_1.h"
#include "data/master/MasterTables.h"
#include "data/player/PlayerData.h"
#include "tests/battle/RealSkillFixture.h"

// Whole boss battles on the sample master data: the scene's own boss side, routines, dialogue and unit skills,
// the sortie from the stage's enemy rows, the game test server answering the end call. A test may patch
// sample rows before they load (a fragile boss, a frail party) and adds fixture stages of its own.
class WholeBossBattleFixture : public RealSkillFixture {
  protected:
    using Rows = nlohmann::ordered_json;
    // Per table asset name: changes made to its sample rows before they load.
    std::map<std::string, std::function<void(Rows&)>> patches;

    void SetUp() override {
        RealSkillFixture::SetUp();
        BattleEnemyContent::Register();
        BossRoutinesContent::Register();
    }

    static Rows SampleRows(std::string_view asset) { return Rows::parse(SampleAsset(asset)); }
    // Every table from the sample set, with the test's patches.
    void LoadSampleMaster() {
        UnloadAllMasterTables();
        for (const MasterTableInfo& table : MasterTableInfos()) {
            auto rows = SampleRows(table.AssetName);
            if (auto patch = patches.find(std::string(table.AssetName)); patch != patches.end()) patch->second(rows);
            table.LoadText(rows.dump());
        }
    }
    // Sets a field on the rows of a table whose key field holds one of the ids.
    void Patch(const std::string& asset, const std::string& key, std::vector<int> ids, const std::string& field,
               nlohmann::ordered_json value) {
        auto before = patches[asset];
        patches[asset] = [=](Rows& rows) {
            if (before) before(rows);
            for (auto& row : rows)
                if (std::find(ids.begin(), ids.end(), row[key].get<int>()) != ids.end()) row[field] = value;
        };
    }
    // Adds rows copied from the row whose key is `from`, with the key and the given fields changed.
    void CopyRow(const std::string& asset, const std::string& key, int from, const nlohmann::ordered_json& changes) {
        auto before = patches[asset];
        patches[asset] = [=](Rows& rows) {
            if (before) before(rows);
            for (const auto& row : Rows(rows))
                if (row[key] == from) {
                    auto copy = row;
                    copy.update(changes);
                    rows.push_back(copy);
                    return;
                }
        };
    }

    // The sortie of the sample party against the given bosses (the stage's enemy rows when none are given).
    void SortieAgainst(int stage, std::vector<int> bossIDs) {
        Sortie(stage, {});
        if (!UserManager::Player) UserManager::Player = std::make_shared<PlayerData>();
        UserManager::Player->Level = 1;
        if (bossIDs.empty())
            for (const auto& row : SampleRows("StageEnemyData"))
                if (row["StageID"] == stage) bossIDs.push_back(row["EnemyID"].get<int>());
        int no = 1;
        for (int id : bossIDs) {
            auto enemy = std::make_shared<BattleEnemyData>();
            enemy->No = no++;
            enemy->EnemyID = id;
            UserManager::MissionEnemyData.push_back(enemy);
        }
        for (const char* end : {"Stage19End", "Stage66End"}) UserManager::PropertyUp(end, 200);
    }

    // Loads the battle scene with the scene's own sides; the passives are the test's.
    void LoadWholeBattle() {
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        if (!passives) passives = std::make_unique<FakePassiveManager>();
        Frame();
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
        disp = DispManager::Instance();
        bossSide = BossManager::Instance();
        dialogue = plat::FindObjectOfType<BattleScenario>();
    }

    // Runs the intro: each line shown is recorded, then tapped; ends when the battle plays.
    std::vector<std::string> TapThroughIntro() {
        std::vector<std::string> lines;
        for (int guard = 0; guard < 20; ++guard) {
            const bool ready = RunUntil(
                [&] { return battle->CheckState(BattleState::Play) || (dialogue && dialogue->Overlay->ActiveSelf()); });
            if (!ready || battle->CheckState(BattleState::Play)) break;
            lines.push_back(ShownLine());
            Tap(dialogue->Overlay);
            Frame();
        }
        return lines;
    }
    std::string ShownLine() const {
        if (dialogue->EnemyWindow->ActiveSelf()) return "E " + dialogue->EnemyText->GetText();
        if (dialogue->UnitWindow->ActiveSelf()) return "U " + dialogue->UnitText->GetText();
        return "";
    }

    plat::Ref<BossManager> bossSide;
    plat::Ref<BattleScenario> dialogue;
};
