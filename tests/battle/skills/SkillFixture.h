/*
 * Builds a small, fully scripted battle in which three party units carry the real skill, and gives
 * tests the helpers to drive it. SetUp loads master rows, default sortie, chart and skills; a test
 * may then replace any of these before Start, which loads the scene, collects the passives and
 * waits until the battle runs. After that Fire, UntilNotes, UntilNoteClock and UntilUseEnds step
 * through one use in that order. The references to battle, units and enemies are filled by
 * LoadBattle and Start, so helpers that read them need a started battle.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/UnitManager.h"
#include "battle/skills/SkillContent.h"
#include "battle/skills/TaviskoSkillManager.h"
#include "battle/skills/UnitSkill_1.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientPassiveData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "inn/passives/PassiveManager.h"
#include "net/ErrorNetwork.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/storage/SaveStore.h"
#include "platform/time/Time.h"
#include "platform/video/VideoFaults.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/battle/FakeBattlePopups.h"
#include "tests/support/battle/FakeEnemySide.h"
#include "tests/support/battle/FakePassiveManager.h"

// Loads a table from rows collected at run time. Each row passes through RowsJson by itself and
// the first element of that one-row result is kept, so three rows end up as one array of three. An
// empty vector loads the text of an empty array.
template <class Table>
void LoadSkillRows(const std::vector<nlohmann::ordered_json>& rows) {
    auto all = nlohmann::ordered_json::array();
    for (const auto& row : rows) all.push_back(nlohmann::ordered_json::parse(RowsJson<Table>({row}))[0]);
    Table::LoadText(all.dump());
}

// A running trainer battle (or a boss battle) whose party units carry the real skill: skill rows 101 to 103
// point at the sample cut-ins and videos and at a chart the test gives.
class SkillFixture : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // The store is closed and the user data reset before being set up again, so that a test
        // does not begin with the player state of an earlier one.
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
        UserManager::Player->Level = 1;
        // The tables come before the sortie, the skills and the battle, which refer to their rows
        // by ID.
        LoadTables();
        BattleContent::Register();
        FakeBattlePopups::Register();
        plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
        errorDialog = Instantiate(ErrorNetwork::Prefab())->GetComponent<ErrorNetwork>();
        Frame();
        // Stage 3, the trainer battle, is the default. A test that wants the boss battle calls
        // Sortie again before Start.
        Sortie(3);
        SkillContent::Register();
        const std::string hold = SoundManager::ClipPath(SoundManager::Table::GachaBGM, 5);
        sound->SetClip(SoundManager::Table::GachaBGM, 5, plat::assets::Resources::Load<plat::AudioClip>(hold));
        // The skill rows name TestChart, so a chart must exist under that name even for tests that
        // press nothing. This one has no notes.
        Chart(R"({"title":"t","bpm":"120","notes":[]})");
        Skills(nlohmann::ordered_json::object());
        Ability({AbilityRow(501, 1, 0), AbilityRow(502, 13, 0), AbilityRow(503, 10, 0)});
    }
    // Undoes the set-up: injected video faults are dropped so they cannot reach the next test, and
    // the passive manager goes while the base fixture is still in place. The master tables are
    // unloaded last.
    void TearDown() override {
        UnitSkillMaker::Remove();
        plat::VideoFaults::Reset();
        passives.reset();
        ManagerFixture::TearDown();
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        UnloadAllMasterTables();
    }

    // A unit row whose SkillID equals its own ID, so unit 101 carries skill 101 and its assets end
    // in 101. All units share status row 1, which keeps their numbers alike. Rarity 3 reads the R
    // column of the skill row, hence 0.05 per hit.
    static nlohmann::ordered_json Unit(int id, int element) {
        const std::string n = std::to_string(id);
        return {{"UnitID", id},
                {"Name", "U" + n},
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
    }
    // The least data a battle needs. Stage 3 has BattleType 11 and is fought against trainers;
    // stage 23 has BattleType 2 and is fought against bosses. The unit rows point at status row 1,
    // so the three status tables must hold that ID.
    static void LoadTables() {
        LoadRows<ClientMainQuestData>({{{"StageID", 3},
                                        {"BattleType", 11},
                                        {"BattleTime", 180},
                                        {"BattleBGM", "Battle01"},
                                        {"BattleBG", "Battle_BG_Forest"}},
                                       {{"StageID", 23},
                                        {"BattleType", 2},
                                        {"BattleTime", 300},
                                        {"BattleBGM", "Boss01"},
                                        {"BattleBG", "Battle_BG_Forest"}}});
        LoadRows<ClientUnitData>({Unit(101, 1), Unit(102, 2), Unit(103, 3)});
        LoadRows<ClientUnitBaseStatusData>(
            {{{"UnitBaseStatusID", 1}, {"Attack", 100}, {"Speed", 3.0}, {"Hp", 1000}, {"Recover", 0.1}}});
        LoadRows<ClientUnitLevelStatusData>({{{"UnitLevelStatusID", 1}, {"AttackRate", 0.05}, {"HpRate", 0.05}}});
        LoadRows<ClientUnitBreakThroughStatusData>({{{"UnitBreakThroughStatusID", 1}, {"Type", 1}}});
        LoadRows<ClientUnitBreakThroughStatusData_1>({});
        LoadRows<ClientUnitAbilityData>({});
        LoadRows<ClientPlayerExpData>({{{"Level", 0}}, {{"Level", 1}}});
        // These tables are loaded without rows, so weapons and passives add nothing unless a test
        // supplies some. Learn later fills the passive and skill tree tables.
        LoadRows<ClientWeaponData>({});
        LoadRows<ClientWeaponSetBuffData>({});
        LoadRows<ClientPassiveData>({});
        LoadRows<ClientSkillTreeData>({});
        LoadRows<ClientEnemyData>({{{"EnemyID", 9001}, {"Name", "Lumo"}, {"Element", 2}},
                                   {{"EnemyID", 9002}, {"Name", "Brisk"}, {"Element", 3}}});
    }
    // Units 101, 102, 103 against 9001 "Lumo" and 9002 "Brisk" on the stage.
    static void Sortie(int stageID) {
        // Writes the sortie into UserManager's static data, from which the battle is set up, so it
        // must run before Start. The lists are cleared first; otherwise a second call for another
        // stage would leave six units and four enemies.
        UserManager::SallyStageID = stageID;
        UserManager::MissionUnitData.clear();
        for (int id : {101, 102, 103}) {
            auto unit = std::make_shared<UnitData>();
            // Serial numbers are the ID times ten, such as 1010 for unit 101, so they are distinct
            // from each other and from the IDs.
            unit->UnitSN = id * 10;
            unit->UnitID = id;
            unit->Level = 1;
            UserManager::MissionUnitData.push_back(unit);
        }
        UserManager::MissionEnemyData.clear();
        int no = 1;
        for (int id : {9001, 9002}) {
            auto enemy = std::make_shared<BattleEnemyData>();
            enemy->No = no++;
            enemy->EnemyID = id;
            UserManager::MissionEnemyData.push_back(enemy);
        }
        UserManager::MissionDropData = {};
    }
    // Loads the battle scene and adds the fake enemy side to it, then lets a frame pass before
    // taking the manager instances. The steps stop short of Initialize, so a test can call this
    // directly and examine a set-up that fails.
    void LoadBattle() {
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        auto side = plat::GameObject::Create("EnemySide");
        trainers = side->AddComponent<FakeTrainerManager>();
        bosses = side->AddComponent<FakeBossManager>();
        scenario = side->AddComponent<FakeBattleScenario>();
        // Created on the first load and kept if the battle is loaded again within the same test.
        if (!passives) passives = std::make_unique<FakePassiveManager>();
        Frame();
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
    }
    // Learned passives: each (code, value1, value2) as a level-1 node.
    struct Passive {
        int code, value1, value2;
    };
    // Replaces what the player has learned. Passive 221 becomes PassiveID 5221, attached to node 1
    // at level 1, and the player's tree gets the matching entry with category 1, ID 1 and level 1.
    // Table node and tree entry must agree on all three numbers. Codes should differ within a
    // call, as the PassiveID is derived from the code. PassiveManager's Init must run afterwards.
    static void Learn(const std::vector<Passive>& learned) {
        std::vector<nlohmann::ordered_json> rows, nodes;
        UserManager::SkillTree.clear();
        int id = 1;
        for (const auto& p : learned) {
            rows.push_back(
                {{"PassiveID", 5000 + p.code}, {"Category", p.code}, {"Value1", p.value1}, {"Value2", p.value2}});
            nodes.push_back({{"Category", 1}, {"ID", id}, {"Level", 1}, {"PassiveID", 5000 + p.code}});
            UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{1, id, 1}));
            ++id;
        }
        LoadSkillRows<ClientPassiveData>(rows);
        LoadSkillRows<ClientSkillTreeData>(nodes);
    }
    // Hands over the whole list at once, so a test names every ability it needs, including 501,
    // which the skill rows refer to.
    static void Ability(std::vector<nlohmann::ordered_json> rows) { LoadSkillRows<ClientAbilityData>(rows); }
    static nlohmann::ordered_json AbilityRow(int id, int category, float value) {
        return {{"AbilityID", id}, {"Category", category}, {"ActivateType", 1}, {"Value", value}, {"KeepValue", 10}};
    }
    // An empty reference and an inactive object both count as not shown.
    static bool Shown(const plat::Ref<plat::GameObject>& object) { return object && object->ActiveSelf(); }
    // Slots count from 1 and the array from 0, so slot 3 is Units[2]. Passing 0 would wrap round
    // to a huge index in the cast.
    plat::Ref<UnitController> Slot(int no) const { return units->Units[static_cast<size_t>(no - 1)]; }

    plat::Ref<ErrorNetwork> errorDialog;
    plat::Ref<BattleManager> battle;
    plat::Ref<UnitManager> units;
    plat::Ref<FakeTrainerManager> trainers;
    plat::Ref<FakeBossManager> bosses;
    plat::Ref<FakeBattleScenario> scenario;
    std::unique_ptr<FakePassiveManager> passives;
    // Taken once at the end of Start; it does not follow later changes of the active unit.
    plat::Ref<UnitController> active;
    // The first trainer, set by Start. It stays empty when the battle has no trainers.
    plat::Ref<FakeTrainerController> lumo;

    // Skill rows 101 to 103 (effect 1 on its own unit, rarity column R 0.05) with the given changes to 101
    // (or to every row).
    static void Skills(const nlohmann::ordered_json& changes, bool everyRow = false) {
        std::vector<nlohmann::ordered_json> rows;
        for (int id : {101, 102, 103}) {
            nlohmann::ordered_json row = {{"SkillID", id},
                                          {"Cost", 40},
                                          {"IconName", "SkillIcon_" + std::to_string(id)},
                                          {"Cutin", "Cutin_" + std::to_string(id)},
                                          {"BeatIcon", "Skill_Beat"},
                                          {"NoteIcon", "Skill_Note"},
                                          {"LongNoteIcon", "Skill_LongNote"},
                                          {"EffectType", 1},
                                          {"Target", 1},
                                          {"AbilityID", 501},
                                          {"SSR", 0.07},
                                          {"SR", 0.06},
                                          {"R", 0.05},
                                          {"Arg2", "TestChart"},
                                          {"Arg3", "SkillVideo_" + std::to_string(id)},
                                          {"Arg4", "0"}};
            // The object check lets other JSON values, such as null, pass as no change.
            if ((id == 101 || everyRow) && changes.is_object()) row.update(changes);
            rows.push_back(row);
        }
        LoadSkillRows<ClientUnitSkillData>(rows);
    }
    // Puts the text under the name found in the rows' Arg2. The battle's set-up already reads the
    // chart, so call this before Start.
    void Chart(const std::string& json) { Content().RegisterText("TestChart", json); }
    // Writes chart text from pairs of type and timing. The bpm is inserted as it stands, which is
    // why the default brings its own quotes and a caller can give a bare number instead. Timings
    // are put in quotes, and nothing is escaped or checked, so a malformed timing such as x can be
    // passed on purpose.
    static std::string Notes(std::initializer_list<std::pair<const char*, const char*>> notes,
                             const char* bpm = "\"120\"") {
        std::string text = std::string(R"({"title":"t","bpm":)") + bpm + R"(,"notes":[)";
        bool first = true;
        for (const auto& [type, timing] : notes) {
            if (!first) text += ",";
            first = false;
            text += std::string(R"({"type":")") + type + R"(","timing":")" + timing + "\"}";
        }
        return text + "]}";
    }

    // The battle set up with the learned passives collected, the given slot active, running.
    void Start(int activeSlot = 1) {
        // The battle's first scripted draw picks the active unit, counted from 0, so Start(2)
        // pushes 1. It has to be queued before the battle is set up.
        Rand().PushInt(activeSlot - 1);
        LoadBattle();
        // Runs after LoadBattle, which creates the fake passive manager, and before Initialize, so
        // the battle is set up with the passives already collected.
        PassiveManager::Instance()->Init();
        Await(battle->Initialize());
        // Reaching the Play state is not enough; the battle must also report that it has started.
        // On a timeout the logged errors are printed with the failure.
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << ::testing::PrintToString(Log().Lines(plat::log::Level::Error));
        active = units->ActiveUnit;
        if (!trainers->Trainers.empty()) lumo = trainers->Trainer(0);
    }
    // The skill and its rhythm game sit as components on the unit's own game object, so both are
    // looked up through the slot.
    plat::Ref<UnitSkill_1> SkillOf(int slot) const { return Slot(slot)->GetGameObject()->GetComponent<UnitSkill_1>(); }
    plat::Ref<TaviskoSkillManager> GameOf(int slot) const {
        return Slot(slot)->GetGameObject()->GetComponent<TaviskoSkillManager>();
    }
    // The gauge filled and the slot's skill button tapped.
    void Fire(int slot = 1) {
        // A full gauge makes the skill ready, and the button is tapped after IsSkill confirms it.
        // On return the battle is in SkillActivation, but the cut-in, video and notes are still to
        // come. A failed ASSERT here leaves this helper, not the calling test.
        units->SkillGuage->SetValue(100.0f);
        ASSERT_TRUE(RunUntil([&] { return Slot(slot)->IsSkill; })) << BattleStateName(battle->CurrentState());
        ASSERT_TRUE(Tap(Slot(slot)->_skill_button));
        // A use right after the last one waits for its preparation.
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::SkillActivation; }));
    }
    // Fired and run until the note clock starts.
    void UntilNotes(int slot = 1) {
        Fire(slot);
        ASSERT_TRUE(RunUntil([&] { return GameOf(slot)->isPlaying; }));
    }
    // Game ms since the note clock started.
    float NoteClock(int slot = 1) const {
        // Game time is in microseconds and PlayTime in milliseconds, hence the division: at
        // 12500000 microseconds with a PlayTime of 12000 the clock reads 500. The result has
        // meaning once isPlaying is true.
        return static_cast<float>(plat::Time::GameMicros()) / 1000.0f - GameOf(slot)->PlayTime;
    }
    void UntilNoteClock(float ms, int slot = 1) {
        // Stops at the first check at or past the mark, so the clock may already be slightly
        // beyond it.
        ASSERT_TRUE(RunUntil([&] { return NoteClock(slot) >= ms; }));
    }
    bool UseEnded(int slot = 1) const { return !Slot(slot)->IsSkillActive; }
    void UntilUseEnds(int slot = 1) {
        // A use includes its cut-in, video and closing, so a limit of its own is passed here.
        ASSERT_TRUE(RunUntil([&] { return UseEnded(slot); }, 400'000));
    }
    std::string VideoFile(int slot = 1) const { return SkillOf(slot)->VideoFileName(); }
    static std::vector<plat::Ref<UnitSkill_1>> AllSkills() { return plat::FindObjectsOfType<UnitSkill_1>(); }
    // A fresh canvas with the given chart for the slot's rhythm game, loaded.
    plat::Ref<TaviskoSkillManager> LoadChart(const std::string& json, int slot = 1) {
        // Prepares the rhythm game outside a skill use. The canvas is put by hand into the state
        // the game works in: canvas, lane and the lane's two points active and at full scale. The
        // new chart is registered first, because Initialize loads it. The slot must exist already,
        // so a battle has to be loaded.
        Chart(json);
        auto canvas = plat::Instantiate(*plat::assets::Resources::Load<plat::Template>(UnitSkill_1::kCanvas));
        canvas->SetActive(true);
        canvas->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});  // as the opening leaves it
        auto lane = canvas->GetTransform()->GetChild(1);
        lane->GetGameObject()->SetActive(true);
        lane->SetLocalScale({1.0f, 1.0f, 1.0f});
        for (int point : {0, 1}) lane->GetChild(point)->GetGameObject()->SetActive(true);
        auto game = GameOf(slot);
        Await(game->Initialize(Slot(slot), canvas->GetTransform()));
        return game;
    }
};
