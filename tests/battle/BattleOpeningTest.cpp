/*
 * Checks the order and timing of a battle's opening, from the entrance of the figures to the Play
 * state. OpenUntilPlay steps the game frame by frame while Watch notes in the shared map when each
 * thing was first seen, and the tests then compare differences between those times. The last two
 * tests do not use the map: they stop once the battle has started, show that a boss talk or a
 * tutorial page keeps it out of Play, end that, and expect Play to follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "tests/battle/BattleFixture.h"

using namespace plat;

namespace {

class BattleOpening : public BattleFixture {
  protected:
    // Game milliseconds at which each watched thing was first seen, frame by frame until Play.
    std::map<std::string, int64_t> seen;

    // Keeps the first sighting only; a later one does not move the time. Microseconds are cut to
    // whole milliseconds, so 1234567 becomes 1234.
    void See(const std::string& what, bool now) {
        if (now && !seen.count(what)) seen[what] = Time::GameMicros() / 1000;
    }
    void Watch(const std::vector<std::string>& calls) {
        See("banner on", battle->BattleStartAnim->GetBool("Is_View") || battle->BattleRareAnim->GetBool("Is_View") ||
                             battle->BossBattleAnim->GetBool("Is_View"));
        // All three banners are down before the opening as well, so this counts only after one of
        // them has been up.
        See("banner off", seen.count("banner on") && !battle->BattleStartAnim->GetBool("Is_View") &&
                              !battle->BattleRareAnim->GetBool("Is_View") &&
                              !battle->BossBattleAnim->GetBool("Is_View"));
        See("rare banner", battle->BattleRareAnim->GetBool("Is_View"));
        See("boss banner", battle->BossBattleAnim->GetBool("Is_View"));
        See("unit appeared", units->ActiveUnit && units->ActiveUnit->IsAppear);
        // The whole call list is offered again every frame. Since See keeps the first time, a call
        // gets the time of the frame in which it entered the list, and a repeated call adds
        // nothing.
        for (const auto& call : calls) See(call, true);
        See("Play", battle->CurrentState() == BattleState::Play);
    }
    // The calls of the boss side when boss, else of the trainer side.
    void OpenUntilPlay(bool boss) {
        Initialized();
        // The limit of 2000 frames ends the loop for a battle that never reaches Play; the ASSERT
        // below then names the state it is stuck in.
        for (int i = 0; i < 2000 && !seen.count("Play"); ++i) {
            Frame();
            // The caller has to name the right side, because the entries of the other side are
            // never copied into the map.
            Watch(boss ? bosses->calls : trainers->calls);
        }
        ASSERT_TRUE(seen.count("Play")) << BattleStateName(battle->CurrentState());
    }
    // Worked out from the active unit at the time of the call, so it has to be asked again after a
    // switch or a new load.
    std::vector<Ref<UnitController>> Bench() const {
        std::vector<Ref<UnitController>> bench;
        for (const auto& unit : units->Units)
            if (unit != units->ActiveUnit) bench.push_back(unit);
        return bench;
    }
    // A missing image or sprite reads as an empty name, so a test fails on the comparison instead
    // of on a null access.
    static std::string SpriteOf(const Ref<Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
};

// Follows the trainer road by its differences in time. If the banner came up at 5000, Lumo's
// entrance has to fall between 5800 and 5830, and the banner goes down about 1700 ms after that,
// some 2500 ms after it appeared.
TEST_F(BattleOpening, OpensTheTrainerRoadWithItsBannerWaitsAndBadges) {
    OpenUntilPlay(false);
    // Indexing the map yields 0 for something never seen, which then breaks the bounds below.
    const int64_t on = seen["banner on"];
    EXPECT_GE(seen["unit appeared"], seen["TrainerCharaAppearSpeech"] + 1800) << "the figures come in first";
    EXPECT_GE(on, seen["unit appeared"]);
    EXPECT_GE(seen["Appear Lumo"] - on, 800);
    EXPECT_LE(seen["Appear Lumo"] - on, 830) << "queued after 800 ms and taken by the next pass";
    EXPECT_NEAR(static_cast<double>(seen["banner off"] - seen["Appear Lumo"]), 1700.0, 30.0);
    EXPECT_GE(seen["Play"], seen["Appear Lumo"] + 100) << "Play waits for the monster's entrance";
    // Absence is asked with count, because indexing would create the entry.
    EXPECT_FALSE(seen.count("rare banner"));
    EXPECT_EQ(Plays("SE_013"), 1);
    EXPECT_EQ(std::count(trainers->calls.begin(), trainers->calls.end(), "CheckTrainerToUnitWeakness"), 1);
    EXPECT_TRUE(battle->IsBattleStart);
    EXPECT_EQ(GameObject::Find("BattleStart")->GetTransform()->LocalPosition().x, -1000.0f);

    const auto active = units->ActiveUnit;
    EXPECT_EQ(SpriteOf(active->StateImage), "Battle_UnitIcon_Select");
    EXPECT_EQ(active->StateImage->GetColor().a, 1.0f);
    // The indexes follow the order of the sortie, so 0 is the active Lumo and 1 is Brisk on the
    // bench.
    auto lumo = trainers->Trainer(0), brisk = trainers->Trainer(1);
    EXPECT_EQ(SpriteOf(lumo->DeadIconImage), "Battle_UnitIcon_Select");
    EXPECT_TRUE(lumo->DeadIconImage->Enabled());
    for (const auto& unit : Bench()) {
        EXPECT_EQ(SpriteOf(unit->StateImage), "Battle_UnitIcon_OK");
        EXPECT_FALSE(unit->StateImage->Enabled());
    }
    EXPECT_NE(BattleLog().find("いけっ！ " + active->UnitData->Name + "！\n"), std::string::npos) << BattleLog();
    EXPECT_NE(BattleLog().find("Lumo が現れた！\n"), std::string::npos) << BattleLog();

    Frame();
    for (const auto& unit : Bench()) EXPECT_FALSE(unit->IsChangeWait) << "a bench unit is free a frame after release";
    // The sides differ here: the active unit keeps its wait flag, while the active monster's is
    // clear.
    EXPECT_TRUE(active->IsChangeWait);
    EXPECT_TRUE(brisk->IsChangeWait) << "a bench monster waits 5 s";
    EXPECT_FALSE(lumo->IsChangeWait);
    // The 5 s wait plus 100 ms to spare.
    AdvanceGameMs(5100);
    EXPECT_FALSE(brisk->IsChangeWait);
}

TEST_F(BattleOpening, OpensTheBossRoadAndGivesTheBossesNoCountdown) {
    // Stage 23 has battle type 2, so the boss side is the one whose calls are watched.
    Sortie(23, {9001, 9002});
    OpenUntilPlay(true);
    const int64_t on = seen["boss banner"];
    EXPECT_GE(on, seen["unit appeared"]);
    EXPECT_GE(seen["Appear Lumo"] - on, 800);
    EXPECT_LE(seen["Appear Lumo"] - on, 830);
    EXPECT_NEAR(static_cast<double>(seen["banner off"] - seen["Appear Lumo"]), 1700.0, 30.0);
    EXPECT_EQ(Plays("SE_094"), 1);
    EXPECT_EQ(Plays("SE_013"), 0);
    EXPECT_TRUE(battle->IsBattleStart);
    EXPECT_EQ(SpriteOf(units->ActiveUnit->StateImage), "Battle_UnitIcon_Select");
    Frame();
    for (const auto& unit : Bench()) EXPECT_FALSE(unit->IsChangeWait);
    for (const auto& boss : bosses->Bosses) EXPECT_FALSE(boss->IsChangeWait) << "BStart leaves the enemy side alone";
    // In a boss battle the trainer side must not have been called at all, although its fake is in
    // the scene too.
    EXPECT_TRUE(trainers->calls.empty());
}

TEST_F(BattleOpening, PlaysTheBannerAndSoundOfTheOpponent) {
    const struct {
        std::string what;
        int stage;
        std::vector<int> enemies;
        std::string sound;
        std::string banner;
    } cases[] = {
        {"a plain team", 10, {9001, 9002}, "SE_013", "banner on"},
        {"a team with a rare monster on the bench", 10, {9001, 9003}, "SE_093", "rare banner"},
        {"a boss", 23, {9001}, "SE_094", "boss banner"},
    };
    for (const auto& c : cases) {
        // Without this the "Play" of the previous case would end OpenUntilPlay at once, and the
        // log would still hold its sounds.
        seen.clear();
        AudioLog::Clear();
        // Stores an empty enemy list and fills it below, since Sortie takes an initializer list
        // and cannot be given the vector of the case.
        Sortie(c.stage, {});
        for (int id : c.enemies) {
            auto enemy = std::make_shared<BattleEnemyData>();
            enemy->EnemyID = id;
            UserManager::MissionEnemyData.push_back(enemy);
        }
        OpenUntilPlay(c.stage == 23);
        EXPECT_EQ(Plays(c.sound), 1) << c.what;
        EXPECT_TRUE(seen.count(c.banner)) << c.what;
        // "banner on" stands for any of the three banners, so the plain team needs this to show
        // that the rare one stayed down.
        EXPECT_EQ(seen.count("rare banner"), c.banner == "rare banner" ? 1u : 0u) << c.what;
    }
}

TEST_F(BattleOpening, WaitsForTheBossTalkOfItsStageBeforePlay) {
    // Stage 23 is a boss stage too but has no entry, as its opening reaches Play without any talk
    // being finished.
    const std::pair<int, std::string> cases[] = {{15, "BossMount1"},
                                                 {25, "BossMenhera1"},
                                                 {46, "BossNetabare1"},
                                                 {56, "BossNetBenkei1"},
                                                 {66, "BossArashiKing1"}};
    for (const auto& [stage, talk] : cases) {
        Sortie(stage, {9001});
        Initialized();
        ASSERT_TRUE(RunUntil([&] { return battle->IsBattleStart; })) << stage;
        // Two seconds in which a battle that did not wait for the talk would have gone on to Play.
        AdvanceGameMs(2000);
        EXPECT_EQ(scenario->calls, std::vector<std::string>{talk}) << stage;
        EXPECT_EQ(battle->CurrentState(), BattleState::Ready) << stage << ": the talk is still open";
        for (const auto& unit : Bench()) EXPECT_TRUE(unit->IsChangeWait) << stage;

        // Ends the talk by hand; only then may the battle reach Play and release the bench.
        scenario->Finish();
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; })) << stage;
        Frame();
        for (const auto& unit : Bench()) EXPECT_FALSE(unit->IsChangeWait) << stage;
    }
}

TEST_F(BattleOpening, WaitsForTheTutorialPageOfAnUnclearedFirstStage) {
    const struct {
        int stage;
        bool cleared;
        std::string page;  // empty: straight to Play
    } cases[] = {
        {19, false, "Tutorial_Attribute(Clone)"}, {19, true, ""}, {1, false, "Tutorial_Battle(Clone)"}, {1, true, ""}};
    for (const auto& c : cases) {
        const std::string what = "stage " + std::to_string(c.stage) + (c.cleared ? " cleared" : "");
        // Cleared only adds quests, so the list is emptied to keep a cleared stage from carrying
        // over into the next case.
        UserManager::MainQuest.clear();
        if (c.cleared) Cleared(c.stage);
        Sortie(c.stage, {9001});
        Initialized();
        ASSERT_TRUE(RunUntil([&] { return battle->IsBattleStart; })) << what;
        AdvanceGameMs(500);
        auto canvas = GameObject::Find("BreltBattleCanvas")->GetTransform();
        auto page = canvas->Find(c.page);
        // A stage without a page must be in Play by now, and neither of the two pages may have
        // been made.
        if (c.page.empty()) {
            EXPECT_EQ(battle->CurrentState(), BattleState::Play) << what;
            EXPECT_FALSE(canvas->Find("Tutorial_Attribute(Clone)")) << what;
            EXPECT_FALSE(canvas->Find("Tutorial_Battle(Clone)")) << what;
            continue;
        }
        ASSERT_TRUE(page) << what;
        EXPECT_NE(battle->CurrentState(), BattleState::Play) << what;
        page->GetGameObject()->GetComponent<FakeTutorialPage>()->Close();
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; })) << what;
        Frame();
        EXPECT_FALSE(canvas->Find(c.page)) << what << ": the page is gone";
    }
}

}  // namespace
