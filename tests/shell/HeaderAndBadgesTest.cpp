/*
 * Checks that the home header and its badges follow the player data in UserManager. Several tests
 * change that static data on an open home scene and then ask for the redraw themselves, through
 * Init for the header or BadgeCheck for the badges, before they read the widgets. The stone
 * counter needs no such call: it follows the CoinUp event for as long as the scene lives. The last
 * test loads the scene itself, because its report has to be asked for beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/HouseData_1.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "platform/core/SceneManager.h"
#include "shell/HomeReport.h"
#include "tests/support/shell/HomeSceneFixture.h"

namespace {

class HeaderAndBadges : public HomeScene {
  protected:
    void SetUp() override {
        HomeScene::SetUp();
        OpenHome();
    }
};

TEST_F(HeaderAndBadges, TheHeaderShowsThePlayerTheStonesAndTheExperienceLeftToTheNextRank) {
    struct Case {
        int level, exp;
        std::string rankExp;
        float min, max;
    };
    // The text is the upper end of the rank's range less the exp held: rank 2 spans 100 to 300, so
    // 150 exp leaves 300 - 150 = 150, and 300 exp leaves 0.
    for (const Case& c : {Case{2, 150, "次のレベルまで 150", 100, 300}, Case{2, 300, "次のレベルまで 0", 100, 300},
                          Case{1, 0, "次のレベルまで 100", 0, 100}}) {
        UserManager::Player->Level = c.level;
        UserManager::Player->Exp = c.exp;
        Await(home->Init());
        EXPECT_EQ(home->RankExp->GetText(), c.rankExp) << c.exp;
        EXPECT_EQ(home->ExpSlider->MinValue(), c.min) << c.exp;
        EXPECT_EQ(home->ExpSlider->MaxValue(), c.max) << c.exp;
        EXPECT_EQ(home->ExpSlider->Value(), static_cast<float>(c.exp)) << c.exp;
        EXPECT_EQ(home->Rank->GetText(), std::to_string(c.level));
        EXPECT_EQ(home->pRank->GetText(), std::to_string(c.level));
    }
    EXPECT_EQ(home->Name->GetText(), "りん");
    EXPECT_EQ(home->pName->GetText(), "りん");
    EXPECT_EQ(home->Coin->GetText(), "50");
    EXPECT_EQ(home->Stone->GetText(), "50") << "paid plus free";
}

TEST_F(HeaderAndBadges, ARankWithoutItsExperienceRowLeavesTheBarAndIsLogged) {
    UserManager::Player->Level = 9;
    // A marker, so that an untouched label can be told from a redrawn one. The rank number does
    // not need the row and still changes to 9.
    home->RankExp->SetText("-");
    Await(home->Init());
    EXPECT_EQ(home->RankExp->GetText(), "-");
    EXPECT_EQ(home->Rank->GetText(), "9");
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no player-exp row for rank 9"));
}

TEST_F(HeaderAndBadges, TheStoneCounterFollowsCoinUpWhileTheSceneLivesAndCoinsFollowCoinUse) {
    // The amounts replace the held ones and are shown as a sum: 30 + 20 = 50, then 100 + 5 = 105
    // and not 155.
    UserManager::CoinUp(30, 20);
    EXPECT_EQ(home->Stone->GetText(), "50");
    UserManager::CoinUp(100, 5);
    EXPECT_EQ(home->Stone->GetText(), "105");
    home->CoinUse(20);
    EXPECT_EQ(UserManager::Player->Coin, 30);
    EXPECT_EQ(home->Coin->GetText(), "30");

    plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
    plat::SceneManager::LoadScene("Title");
    // home turns empty when its object is destroyed, so the subscribers are counted after the
    // header is gone. The CoinUp that follows would reach a subscription left behind.
    ASSERT_TRUE(RunUntil([&] { return !home; }));
    const int subscribers = UserManager::CoinUpCompleted.Count();
    UserManager::CoinUp(1, 1);
    EXPECT_EQ(subscribers, 0) << "the header let go with its scene";
    EXPECT_EQ(UserManager::TotalCash(), 2);
}

TEST_F(HeaderAndBadges, TheBadgesFollowTheInnThePassiveRankAndTheOpenDailyQuests) {
    struct Case {
        std::string what;
        int innLevel, rank, passiveRank, coin;
        std::vector<std::pair<bool, bool>> quests;  // IsOpen, IsClear
        bool inn, passive, event;
    };
    // The cases sit on both sides of the limits: 199 coins light no passive badge and 200 do, and
    // inn level 1 waits for rank 2. Inn level 10 and passive rank 20 are the last steps, so no
    // rank or coins light a badge there. One quest that is both open and uncleared is enough for
    // the event badge.
    const Case cases[] = {
        {"nothing due", 1, 1, 1, 199, {{false, false}, {true, true}}, false, false, false},
        {"the next inn row's rank reached", 1, 2, 1, 0, {}, true, false, false},
        {"inn at level 10: none, whatever the rank", 10, 99, 1, 0, {}, false, false, false},
        {"the next passive rank's coins held", 1, 1, 1, 200, {}, false, true, false},
        {"passive rank 20: none", 1, 1, 20, 999999, {}, false, false, false},
        {"an open, uncleared daily quest", 1, 1, 1, 0, {{true, true}, {true, false}}, false, false, true},
        {"no inn row for the level", 11, 99, 1, 0, {}, false, false, false},
        {"no passive row for the next rank", 1, 1, -1, 999999, {}, false, false, false},
    };
    for (const auto& c : cases) {
        UserManager::House->Level = c.innLevel;
        UserManager::Player->Level = c.rank;
        UserManager::SkillTreeProperty->Rank = c.passiveRank;
        UserManager::Player->Coin = c.coin;
        // The list is static, so quests of the case before would otherwise count in this one.
        UserManager::DailyQuest.clear();
        for (const auto& [open, clear] : c.quests) {
            auto quest = std::make_shared<DailyQuestData>();
            quest->IsOpen = open;
            quest->IsClear = clear;
            UserManager::DailyQuest.push_back(quest);
        }
        home->BadgeCheck();
        EXPECT_EQ(home->BadgeHouse->Enabled(), c.inn) << c.what;
        EXPECT_EQ(home->BadgePassive->Enabled(), c.passive) << c.what;
        EXPECT_EQ(home->BadgeEvent->Enabled(), c.event) << c.what;
    }
    // The inn message names the level held, the passive one the rank looked for: -1 + 1 = 0.
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no inn row for level 11"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no passive rank row for rank 0"));
}

TEST_F(HeaderAndBadges, ThePanelIsASingleSwitchTheLastCallWins) {
    // Raised twice and lowered once: a counter would still stand at 1, a switch is down.
    home->SetPanel(true);
    home->SetPanel(true);
    home->SetPanel(false);
    EXPECT_FALSE(PanelRaised());
}

}  // namespace

namespace {

TEST_F(HomeScene, TheReportAfterTheStartShowsHeaderActivePageMusicAndBadges) {
    // Asked for before the load, so that the report waits for the start that follows. This test
    // uses HomeScene directly, as HeaderAndBadges would already have opened a home.
    auto report = HomeReport::AfterStart();
    plat::SceneManager::LoadScene(ShellContent::kHomeScene);
    EXPECT_EQ(Await(report),
              "Home       page HomeFooterButton, music 0\n"
              "Header     りん (rank 2), 次のレベルまで 150, exp 150 of 100 to 300\n"
              "Coins      50\n"
              "Stones     50\n"
              "Badges     inn shown, passive -, event shown\n");
}

}  // namespace
