/*
 * Sets up a boss battle for the test classes derived from it: master tables filled from JSON rows,
 * the battle managers as components of game objects, one player unit and a random source that
 * plays back scripted values. SetUp prepares what does not depend on the enemies. A test then
 * adjusts the rows and calls Build, which loads the enemy tables, fills the mission enemy list and
 * has BossManager set up its bosses. After that MakeActive puts one boss on stage and SetState
 * starts play. TearDown puts back the static state that outlives a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/TrainerAI.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientBossSpecialSkillRateData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "data/master/ClientEnemyPersonalityData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/ClientUnitData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/random/Random.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/ui/TextMesh.h"
#include "tests/battle/enemy/RecordingBossRoutines.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/TestLog.h"

// A boss battle's managers with the real boss side built from the sortie's enemy list, the recording
// routines in place of the boss kinds' routines, and scripted draws. Every boss row uses base status 1
// (attack 100, HP 5000, interval 3 s) and the growth row 1 (rates 0.1), special skill 1 with the trigger
// rule 1 (HP thresholds 70, 40, 10) unless a test changes the rows before Build.
class BossFixture : public ManagerFixture {
  protected:
    // The object lives as long as the test object; SetUp attaches it and TearDown only detaches
    // it. A test that calls TearDown and SetUp between its cases gets the same script back, so
    // values left over from one case are still queued in the next unless ClearScript is called.
    std::shared_ptr<plat::ScriptedRandom> draws = std::make_shared<plat::ScriptedRandom>();
    std::unique_ptr<plat::testing::TestLog> log;
    std::unique_ptr<RecordingBossRoutines> routines;
    std::unique_ptr<FakeBossTalks> talks;
    plat::Ref<BossManager> manager;
    plat::Ref<UnitManager> units;
    plat::Ref<BattleManager> battle;
    plat::Ref<DispManager> disp;
    plat::Ref<BossAI> bossAI;
    plat::Ref<UnitController> unit;
    // Gathered before Build and loaded there as a whole table. TearDown does not empty it, so rows
    // from an earlier case of the same test are loaded again; only the ids passed to Build enter
    // the sortie.
    std::vector<nlohmann::ordered_json> enemyRows;
    // This row and levelRow are read by StartBuild, so a test has to change them before building.
    nlohmann::ordered_json rateRow = {{"SpecialSkillRateID", 1}, {"Type", 1}, {"Arg1", 70}, {"Arg2", 40}, {"Arg3", 10}};
    nlohmann::ordered_json levelRow = {
        {"EnemyLevelStatusID", 1}, {"AttackRate", 0.1}, {"HpRate", 0.1}, {"SpeedRate", 0.5}};
    // When false, the special skill table is loaded empty while the default enemy rows still name
    // skill 1, which gives a boss whose skill id finds no row.
    bool withSkill = true;
    // Shared by the damage pool and the heal pool, so RisingTexts can read both kinds of number in
    // the same way.
    std::shared_ptr<plat::Template> number_ = std::make_shared<plat::Template>(
        plat::Template{"Number", [](plat::Ref<plat::GameObject> root) { root->AddComponent<plat::TextMesh>(); }});

    // The tables loaded here are the ones that do not depend on the chosen enemies. Enemy, growth,
    // boss attack rate and special skill rows wait for StartBuild, because tests change them
    // first. The scripted source and the registered content are in place before the managers are
    // created.
    void SetUp() override {
        ManagerFixture::SetUp();
        log = std::make_unique<plat::testing::TestLog>();
        draws->SetStrict(true);
        plat::Random::SetSource(draws);
        BattleContent::Register();
        BattleEnemyContent::Register();
        routines = std::make_unique<RecordingBossRoutines>();
        talks = std::make_unique<FakeBossTalks>();
        // Unit id and element are the same number in each row, which lets SetUnitElement look a
        // unit up by its element.
        LoadRows<ClientUnitData>(
            {{{"UnitID", 1}, {"Element", 1}}, {{"UnitID", 2}, {"Element", 2}}, {{"UnitID", 3}, {"Element", 3}}});
        LoadRows<ClientPlayerExpData>({{{"Level", 7}, {"AttackRate", 0.0f}}});
        // Set to the one level the experience table holds, whose attack rate is 0.
        UserManager::Player->Level = 7;
        LoadRows<ClientAbilityData>({});
        LoadRows<ClientEnemyAttackAIData>({});
        LoadRows<ClientEnemyChangeAIData>({});
        LoadRows<ClientEnemyPersonalityChangeAIData>({});
        LoadRows<ClientTrainerData>({});
        // Enemy rows name PersonalityID 1, and this row turns that into personality 2. Detail rows
        // loaded by a test therefore have to carry 2, not 1.
        LoadRows<ClientEnemyPersonalityData>({{{"PersonalityID", 1}, {"Personality", 2}}});
        LoadRows<ClientEnemyBossAttackData>({{{"BossAttackID", 1}, {"BuffCount", 1}, {"AbilityID", 0}}});
        LoadRows<ClientEnemyBaseStatusData>(
            {{{"EnemyBaseStatusID", 1}, {"Attack", 100}, {"Hp", 5000}, {"Speed", 3.0}}});
        manager = plat::GameObject::Create("BossManager")->AddComponent<BossManager>();
        units = plat::GameObject::Create("UnitManager")->AddComponent<UnitManager>();
        battle = plat::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
        disp = plat::GameObject::Create("DispManager")->AddComponent<DispManager>();
        bossAI = plat::GameObject::Create("BossAI")->AddComponent<BossAI>();
        battle->BossCountDownTimer = 180.0f;
        auto pools = plat::GameObject::Create("Pools")->GetTransform();
        battle->DamagePool.Root = pools;
        battle->DamagePool.Effect = number_;
        battle->HealPool.Root = pools;
        battle->HealPool.Effect = number_;
        unit = plat::GameObject::Create("Unit")->AddComponent<UnitController>();
        SetUnitElement(1);
        units->ActiveUnit = unit;
        UserManager::MissionEnemyData.clear();
        Frame();
    }

    // The mission list, the player's level, the random source and the master tables are static and
    // would leak into the next test, so they are reset by hand. The master tables go last, after
    // the base class has taken down the managers that were built from them.
    void TearDown() override {
        UserManager::MissionEnemyData.clear();
        UserManager::Player->Level = 0;
        routines.reset();
        talks.reset();
        plat::Random::SetSource(nullptr);
        log.reset();
        ManagerFixture::TearDown();
        UnloadAllMasterTables();
    }

    // Works for elements 1 to 3, the only ones with a unit row.
    void SetUnitElement(int element) { unit->UnitData = ClientUnitData::Instance()->Find(element); }

    // A boss row of the given id; the rest as the fixture's defaults.
    void AddEnemyRow(int id, int element = 1, int level = 1, int skill = 1) {
        // At level 1 the row ends up with the plain base HP of 5000, so a fixed hit of 300 leaves
        // 4700.
        enemyRows.push_back({{"EnemyID", id},
                             {"Name", "Boss" + std::to_string(id)},
                             {"Level", level},
                             {"BaseStatusID", 1},
                             {"LevelStatusID", 1},
                             {"BossAttackID", 1},
                             {"SkillID", skill},
                             {"Personality", 1},
                             {"Element", element},
                             {"Rarerity", 7},
                             {"Prefab", "Boss_1001"},
                             {"Thumbnail", "EnemyIcon_1001"}});
    }

    // Builds the boss side for a sortie of these enemy ids (rows added for ids that have none).
    void Build(const std::vector<int>& ids) {
        // The enemy count is set once the bosses are ready, and to the size of the sortie with
        // repeated ids included. Deaths count down from it: three bosses and one death leave 2.
        Await(StartBuild(ids));
        battle->CurrentEnemyCount.SetValue(static_cast<int>(ids.size()));
        Frame();
    }

    // The same without waiting for the set-up.
    plat::Task<> StartBuild(const std::vector<int>& ids) {
        for (int id : ids) {
            // The search runs over the rows as they grow, so an id listed twice gets one row:
            // {1002, 1002} makes one table row and two sortie entries.
            bool known = false;
            for (const auto& row : enemyRows) known = known || row["EnemyID"] == id;
            if (!known) AddEnemyRow(id);
        }
        LoadRows<ClientEnemyData>(enemyRows);
        RegisterVoices();
        std::vector<nlohmann::ordered_json> attackRows;
        // One row for each enemy row and not for each sortie entry, so bosses that share an id
        // share their attack row too.
        for (const auto& row : enemyRows) attackRows.push_back({{"EnemyID", row["EnemyID"]}, {"Rate1", 1.0}});
        LoadRows<ClientBossAttackData>(attackRows);
        LoadRows<ClientEnemyLevelStatusData>({levelRow});
        if (withSkill)
            LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1}, {"Text", "必殺技の説明"}, {"RateID", 1}}});
        else
            LoadRows<ClientBossSpecialSkillData>({});
        LoadRows<ClientBossSpecialSkillRateData>({rateRow});
        int no = 1;
        for (int id : ids) {
            auto entry = std::make_shared<BattleEnemyData>();
            // Numbered from 1 in the order of the ids, while Boss() counts the same order from 0.
            entry->No = no++;
            entry->EnemyID = id;
            // Entries are appended, so a second build without a TearDown in between would add to
            // the first sortie instead of replacing it.
            UserManager::MissionEnemyData.push_back(entry);
        }
        // Has to come last, since the tables, clips and sortie entries above are what the bosses
        // are built from.
        return manager->Initialize();
    }

    // Rows carry no sound folder, so bosses load no clips, unless a test names one ("Sound"): then every clip a
    // voice set may ask for is there under it, but the ones the test leaves out.
    std::vector<std::string> missingClips;
    void RegisterVoices() {
        static const char* const kSuffixes[] = {
            "/Attack",           "/VoAppear",       "/VoDead",          "/VoWin",
            "/VoDamage",         "/VoAttack1",      "/VoAttack2",       "/VoAttack3",
            "/VoAttack4",        "/VoAttack5",      "/VoAttack6",       "/VoCritical_Normal",
            "/VoCritical_Super", "/VoDeathblow",    "/VoDeathblow2",    "/VoDeathblow3",
            "/VoDeathblow4",     "/VoCriticalWait", "/VoCriticalWait2", "/VoCriticalWait3",
            "/VoCriticalWait4",  "/VoEtc1",         "/VoEtc2",          "/VoEtc3"};
        auto& content = plat::assets::Content::Instance();
        for (const auto& row : enemyRows) {
            if (!row.contains("Sound")) continue;
            const std::string folder = "Sound/" + row["Sound"].get<std::string>();
            for (const char* suffix : kSuffixes) {
                const std::string address = folder + suffix;
                // Compared with the full address, so a test lists "Sound/" plus the folder plus
                // the suffix, and does so before Build.
                if (std::find(missingClips.begin(), missingClips.end(), address) != missingClips.end()) continue;
                content.RegisterClip(address, 1.0f);
            }
        }
    }

    // Valid for indices of the built sortie only; there is no check for a boss that does not
    // exist.
    BossController& Boss(int index) { return *manager->Boss(index); }

    // The frame afterwards gives the components a chance to react to the new state before the test
    // goes on.
    void SetState(BattleState state) {
        battle->StateChange(state);
        Frame();
    }

    // Puts a boss on stage as the battle start would leave it.
    void MakeActive(int index) {
        // Sets the two fields directly instead of going through ActiveChange, so no entry runs and
        // no time passes. Build has to come first, as it fills the list of bosses.
        manager->ActiveBoss = manager->Bosses[index];
        Boss(index).IsAppear = true;
    }

    std::shared_ptr<BuffData> AddBuff(BossController& to, int category, float value, float time) {
        auto buff = std::make_shared<BuffData>();
        buff->Category = category;
        buff->Value = value;
        // A time of 0 or less makes the buff permanent. The returned pointer is the same object
        // the boss holds, so a test can follow or change it later.
        buff->KeepType = time > 0.0f ? BuffData::kKeepTimed : BuffData::kKeepPermanent;
        buff->Time = time;
        to.Buffs.Add(buff);
        return buff;
    }

    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        // A missing image and an image without a sprite both give an empty name, so a comparison
        // fails normally instead of reading through null.
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }

    // The texts now rising from the damage pool, as "text" lines in rent order.
    std::vector<plat::Ref<plat::TextMesh>> RisingTexts() const {
        std::vector<plat::Ref<plat::TextMesh>> out;
        // Searches the whole scene and not one pool, so heal numbers count as well. Inactive
        // objects and empty texts are left out, which drops pooled numbers that are not in use.
        for (const auto& mesh : plat::FindObjectsOfType<plat::TextMesh>())
            if (mesh->GetGameObject()->ActiveSelf() && !mesh->GetText().empty()) out.push_back(mesh);
        return out;
    }
};
