/*
 * Plays six boss stages from the intro talk to the end request that reaches the server, each once
 * with the party winning and once with it losing. Prepare forces the outcome by patching master
 * data before it is loaded, then sorties. Fight loads the battle, taps through the intro and runs
 * frames until Watch reports an end state. Watch also fills `seen` as it goes, and the stage's own
 * `cleared` checks read it afterwards, for a win only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/player/MainQuestData.h"
#include "net/QuestRecords.h"
#include "tests/battle/enemy/routines/WholeBossBattleFixture.h"

namespace {

// What the battle showed while it ran, sampled every frame.
struct Seen {
    std::vector<std::string> talk;         // boss lines during the fight, each time one opens
    std::set<int> abilitiesWhileBossDown;  // abilities on the active unit while a boss lay fallen
};

enum class Outcome { Clear, GameOver };

class BossWholeBattle;

// The rows in Stages() fill this by position, so a new or moved field has to be matched in every
// row.
struct BossStage {
    const char* name;
    int stage;
    std::vector<int> bosses;  // empty: the stage's own enemy rows
    std::vector<std::string> intro;
    // The boss's base HP on a clear run: how long the fight lasts.
    int clearHp;
    // What this boss shows on the way to its clear.
    std::function<void(BossWholeBattle&)> cleared;
};

// Prepare copies the row of stage 23 to this id, and adds the extra enemy rows only when this
// stage is played.
constexpr int kFixtureBakuhaStage = 9023;

// The test parameter is an index into Stages() plus the outcome to force. Stages() is public
// because CaseName reads it from outside the class; the `cleared` lambdas may touch the protected
// members because they are written inside a member function.
class BossWholeBattle : public WholeBossBattleFixture, public ::testing::WithParamInterface<std::tuple<int, Outcome>> {
  public:
    static const std::vector<BossStage>& Stages();

  protected:
    Seen seen;
    // The line at the previous sample, empty while the window is closed. A line that closes and
    // opens again is therefore recorded a second time.
    std::string shownLine_;

    // The party falls to a couple of boss hits; or outlasts a boss that falls to the party in time.
    void Prepare(const BossStage& s, Outcome outcome) {
        // Every patch and row copy below has to come before LoadSampleMaster(), and the load
        // before the sortie that picks the stage.
        std::vector<int> statuses = {101, 102, 103};
        if (outcome == Outcome::GameOver) {
            Patch("UnitBaseStatusData", "UnitBaseStatusID", statuses, "Hp", 40);
        } else {
            Patch("UnitBaseStatusData", "UnitBaseStatusID", statuses, "Hp", 1'000'000);
            Patch("UnitBaseStatusData", "UnitBaseStatusID", statuses, "Attack", 1'000);
            // One HP value goes to all the listed bosses, which is enough because a case plays a
            // single stage.
            Patch("EnemyBaseStatusData", "EnemyBaseStatusID", {1001, 1002, 1003, 1004, 1005, 1008, 1101}, "Hp",
                  s.clearHp);
        }
        if (s.stage == kFixtureBakuhaStage) {
            CopyRow("MainQuestData", "StageID", 23, {{"StageID", kFixtureBakuhaStage}});
            // Bosses 1006 and 1007 are copies of 1005 under another id, name and prefab, each with
            // its own copy of the attack row. The copies come before the Ext1 patches, which
            // address the attack row of 1006 by id.
            CopyRow("EnemyData", "EnemyID", 1005,
                    {{"EnemyID", 1006}, {"Name", "バクハ・ヨコクM"}, {"Prefab", "Boss_1006"}});
            CopyRow("EnemyData", "EnemyID", 1005,
                    {{"EnemyID", 1007}, {"Name", "バクハ・ヨコクL"}, {"Prefab", "Boss_1007"}});
            CopyRow("BossAttackData", "EnemyID", 1005, {{"EnemyID", 1006}});
            CopyRow("BossAttackData", "EnemyID", 1005, {{"EnemyID", 1007}});
            // The fallen throw a bomb every second.
            Patch("BossAttackData", "EnemyID", {1005, 1006}, "Ext1Speed", 1.0);
            // 1007 keeps its copied values: it is the last of the three to fight, and the clear
            // checks look for bombs from the first two only.
            Patch("BossAttackData", "EnemyID", {1005, 1006}, "Ext1Rate", 100.0);
        }
        LoadSampleMaster();
        SortieAgainst(s.stage, s.bosses);
        Cleared(19);  // the attribute page of a first stage-19 battle is another screen's
    }

    // Samples what a player sees; true once the battle has ended.
    bool Watch() {
        const std::string line =
            dialogue && dialogue->EnemyWindow->ActiveSelf() ? dialogue->EnemyText->GetText() : std::string();
        // Comparing with the previous sample records a line once, however many frames it stays
        // open.
        if (!line.empty() && line != shownLine_) seen.talk.push_back(line);
        shownLine_ = line;
        bool down = false;
        // Boss(i) tests false past the last boss, which ends the loop.
        for (int i = 0; bossSide->Boss(i); ++i) down = down || bossSide->Boss(i)->IsDead;
        // The ids go into a set that is kept for the whole fight, so an ability that has run out
        // by the end is still known, and one that lasts many frames counts once.
        if (down && units->ActiveUnit)
            for (int i = 0; i < units->ActiveUnit->Buffs.Count(); ++i)
                if (auto buff = units->ActiveUnit->Buffs[i]) seen.abilitiesWhileBossDown.insert(buff->AbilityID);
        return battle->CheckState(BattleState::StageClear) || battle->CheckState(BattleState::GameOver);
    }

    // Returns void because the ASSERT macros need it; the intro has to be tapped through before
    // the battle reaches Play.
    void Fight(const BossStage& s, Outcome outcome) {
        LoadWholeBattle();
        ASSERT_TRUE(bossSide);
        ASSERT_NE(dynamic_cast<BossRoutineSet*>(Seam<IBossRoutines>::Peek()), nullptr)
            << "the scene registered the real routines";
        Await(battle->Initialize());
        EXPECT_EQ(TapThroughIntro(), s.intro) << "one line a tap";
        ASSERT_TRUE(battle->CheckState(BattleState::Play)) << BattleStateName(battle->CurrentState());
        EXPECT_TRUE(dialogue->Overlay && !dialogue->Overlay->ActiveSelf());
        for (const auto& unit : units->Units) EXPECT_TRUE(HasRealSkill(*unit)) << "the party carries the real skill";
        battle->SpeedChange(2);
        // In microseconds, so each frame is about a thirtieth of a second.
        SetFrameStep(33'333);
        if (outcome == Outcome::Clear) {
            // The three taps give three and the hold the other two.
            EXPECT_EQ(UseSkill(), 5) << "a full combo on the sample chart: three taps and a hold";
        }
        // Watch is both the stop condition and the sampler, so `seen` is filled by the act of
        // waiting.
        ASSERT_TRUE(RunUntil([&] { return Watch(); }, 200'000)) << BattleStateName(battle->CurrentState());
    }
};

// The list is a local static, built on the first call, so it is ready even when the test names are
// made before any test runs. `spun` is static too, which lets the captureless lambdas call it.
const std::vector<BossStage>& BossWholeBattle::Stages() {
    // The attribute roulette on the boss panel: rock, scissors and paper flash with SE 49, it settles with SE 50.
    static const auto spun = [] {
        EXPECT_GE(Plays("SE_049"), 3);
        EXPECT_GE(Plays("SE_050"), 1);
    };
    static const std::vector<BossStage> stages = {
        {"Mount",
         15,
         {},
         {"E てめえら、俺様との戦いは", "E 負けたら大地獄！\nあいこでも地獄や", "U なら、全部勝てばいいだけの話よ！"},
         300,
         [](BossWholeBattle& t) {
             spun();
             EXPECT_GE(Plays("SE_040"), 1) << "the first attack's effect before its voice";
             EXPECT_GE(Plays("VoAttack1"), 1);
             EXPECT_GE(Plays("VoEtc3"), 1) << "the reaction to a winning hit";
             EXPECT_NE(std::find(t.seen.talk.begin(), t.seen.talk.end(), "アガルゥゥゥ！"), t.seen.talk.end());
             const auto& icon = t.bossSide->Boss(0)->PersonalImage;
             ASSERT_TRUE(icon && icon->GetSprite());
             // rfind with position 0 can match only at the start, so a result of 0 means the name
             // begins with this prefix.
             EXPECT_EQ(icon->GetSprite()->Name().rfind("Personal_", 0), 0u) << "the AI's drawn personality";
         }},
        {"KingVelmora",
         19,
         {},
         {},
         100,
         [](BossWholeBattle& t) {
             spun();
             EXPECT_GE(Plays("SE_040"), 1) << "the king strikes";
             EXPECT_EQ(Plays("VoAttack1"), 0) << "the king has no voices of his own, nor another boss's";
             EXPECT_LT(t.units->Units[1]->Hp, t.units->Units[1]->HpMax);
         }},
        {"Menhera",
         25,
         {},
         {"E ゥチの愛で回復させてあげる", "U それは嘘よ！\nストレスでHPが削られてくわ"},
         10000,
         [](BossWholeBattle& t) {
             // The large clearHp keeps this boss standing until the countdown has passed both the
             // 160 and the 140 mark; a quick win would leave the second flag unset.
             EXPECT_LT(t.battle->BossCountDownTimer, 140.0f);
             const auto& boss = *t.bossSide->Boss(0);
             EXPECT_TRUE(boss.IsAttackMode && boss.IsAttackMode_1) << "the 160-s and 140-s phases fired";
             EXPECT_GE(std::count(t.seen.talk.begin(), t.seen.talk.end(), "もっとウチを感じて"), 2);
             EXPECT_GE(Plays("VoEtc1"), 2);
         }},
        {"Netabare",
         46,
         {},
         {"E あー、このネタを\nみんなと共有したい", "U ネタバレを止めたら狂暴になるわ"},
         300,
         [](BossWholeBattle& t) {
             spun();
             // The three voices are summed because the check does not care which of them was
             // played.
             EXPECT_GE(Plays("VoAttack1") + Plays("VoAttack2") + Plays("VoAttack3"), 1) << "hit voices";
             EXPECT_GE(Plays("VoCritical_Super"), 1) << "its special";
             EXPECT_TRUE(t.bossSide->Boss(0)->IsAttackMode_1) << "its second phase, at a cycle end below 70 % HP";
         }},
        {"NetBenkei",
         56,
         {},
         {"E 己こそが正義！\nどんなことをしても勝つ！", "U 気をつけなさい！\nどんな妨害が来るかわからないわ"},
         100,
         [](BossWholeBattle& t) {
             // Four revivals and the final fall make five deaths, hence five death voices, while
             // each count from 1 to 4 is logged once.
             EXPECT_EQ(t.bossSide->Boss(0)->BossBenkeiDeadCount, 4) << "four revivals before the last fall";
             for (int n = 1; n <= 4; ++n) EXPECT_EQ(t.Log().Count("BenkeiDeadCount : " + std::to_string(n)), 1) << n;
             EXPECT_EQ(Plays("VoDead"), 5);
         }},
        {"BakuhaYokoku",
         kFixtureBakuhaStage,
         {1005, 1006, 1007},
         {},
         30,
         [](BossWholeBattle& t) {
             const auto& talk = t.seen.talk;
             // Gives the index of a line, or talk.size() when it was not spoken. The first check
             // alone would pass if M's line were absent; the second rules that out, and as S's
             // index is smaller still, both lines are then known to be there.
             const auto at = [&](const char* line) { return std::find(talk.begin(), talk.end(), line) - talk.begin(); };
             EXPECT_LT(at("ったく、何やってんだ。\n俺が戦うから、\n援護で痺れさせとけ"),
                       at("オレが出る。\n二人は妨害を続けろ"))
                 << "S hands over to M, then M to L";
             EXPECT_LT(at("オレが出る。\n二人は妨害を続けろ"), static_cast<long>(talk.size()));
             EXPECT_TRUE(t.seen.abilitiesWhileBossDown.count(171)) << "a bomb from the fallen S";
             EXPECT_TRUE(t.seen.abilitiesWhileBossDown.count(172)) << "a bomb from the fallen M";
             EXPECT_GE(t.Log().Count("S Dead Start"), 1);
         }},
    };
    return stages;
}

TEST_P(BossWholeBattle, RunsFromItsIntroToTheResultOnTheServer) {
    const auto [index, outcome] = GetParam();
    const BossStage& s = Stages()[static_cast<size_t>(index)];
    Prepare(s, outcome);
    Fight(s, outcome);
    ASSERT_TRUE(RunUntilRequested<MainQuestEndReq>());
    const auto reqs = server.RequestsOf<MainQuestEndReq>();
    const auto& req = *reqs.back();
    EXPECT_EQ(req.StageID, s.stage);
    if (outcome == Outcome::Clear) {
        EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
        EXPECT_EQ(req.BattleResult, BattleResult::Clear);
        EXPECT_GT(req.Time, 0);
        EXPECT_GT(req.HpRate, 0.0f);
        for (int i = 0; bossSide->Boss(i); ++i) EXPECT_TRUE(bossSide->Boss(i)->IsDead) << i;
        ASSERT_TRUE(RunUntilOpened<FakeResultPopup>());
        // Run last, when the request is in and the popup is open, so the checks see the sounds,
        // log and talk of the whole fight.
        s.cleared(*this);
    } else {
        EXPECT_EQ(battle->CurrentState(), BattleState::GameOver);
        EXPECT_EQ(req.BattleResult, BattleResult::GameOver);
        // A loss reports -1 in place of a time, where a clear reports a positive one.
        EXPECT_EQ(req.Time, -1);
        EXPECT_GT(battle->BossCountDownTimer, 0.0f) << "the party fell to the boss, not to the clock";
        for (const auto& unit : units->Units) EXPECT_TRUE(unit->IsDead);
        EXPECT_TRUE(RunUntilOpened<FakeGameOverPopup>());
    }
}

// Builds names such as MountCleared. GoogleTest accepts only unique names of letters, digits and
// underscores, so a stage's `name` can hold no spaces.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Outcome>>& info) {
    const auto& s = BossWholeBattle::Stages()[static_cast<size_t>(std::get<0>(info.param))];
    return std::string(s.name) + (std::get<1>(info.param) == Outcome::Clear ? "Cleared" : "LostToTheBoss");
}

// Range leaves out its end, so 0 to 6 covers the six rows, and with two outcomes makes twelve
// tests. A row added to Stages() is played only once the end is raised.
INSTANTIATE_TEST_SUITE_P(Stages, BossWholeBattle,
                         ::testing::Combine(::testing::Range(0, 6),
                                            ::testing::Values(Outcome::Clear, Outcome::GameOver)),
                         CaseName);

}  // namespace
