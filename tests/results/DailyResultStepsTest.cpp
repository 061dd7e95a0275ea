/*
 * Plays the event result screen against the main one and checks that both give the same sounds,
 * store a drop at the same moment and survive a failing rank-up. The fixture adds an event quest
 * to the main result's data; DailyAnswer() turns a main answer into an event answer, so both
 * screens can be fed the same values. Init() is run to its end by Play(), which can also call a
 * probe along the way. Sound log and player data are static, so the tests clear or reset them
 * between runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/ItemData.h"
#include "results/ResultPopup1_Daily.h"
#include "shell/PlayerRankUp.h"
#include "tests/results/ResultScreenFixture.h"
#include "tests/support/TestLog.h"

namespace {

// The event result next to the main one, over the main result's small game: event quest 100001 of category 1
// ("Ev"), cleared before, with a stage row like stage 3's and three plays left.
class DailyResultSteps : public ResultScreenFixture {
  protected:
    static constexpr int kQuest = 100001;

    void SetUp() override {
        ResultScreenFixture::SetUp();
        // The event quest also needs a row in the main quest table, under its own id. The two
        // tables after it tie the quest to category 1 and that category to "Ev".
        LoadRows<ClientMainQuestData>({{{"StageID", 1}, {"ItemID", 100001}},
                                       {{"StageID", 3}, {"ItemID", 100001}},
                                       {{"StageID", kQuest}, {"ItemID", 100001}, {"Count", 1}}});
        LoadRows<ClientDailyQuestData>({{{"CategoryID", 1}, {"QuestID", kQuest}}});
        LoadRows<ClientDailyCategoryData>({{{"CategoryID", 1}, {"Category", "Ev"}}});
        auto quest = std::make_shared<DailyQuestData>();
        quest->QuestID = kQuest;
        quest->IsOpen = true;
        quest->IsClear = true;
        UserManager::DailyQuest.push_back(quest);
        auto plays = std::make_shared<DailyCategoryData>();
        plays->CategoryID = 1;
        plays->RemainCount = 3;
        UserManager::DailyCategory.push_back(plays);
    }

    // The same answer as the main screen's, for the event quest.
    static std::shared_ptr<DailyQuestEndRes> DailyAnswer(const MainQuestEndRes& main) {
        auto res = std::make_shared<DailyQuestEndRes>();
        // Only the result fields shared by both answer types are copied; what belongs to the event
        // answer alone keeps its default.
        static_cast<QuestResultFields&>(*res) = main;
        return res;
    }
    plat::Ref<ResultPopup1_Daily> OpenDaily() {
        return plat::Instantiate(ResultPopup1_Daily::Prefab(), canvas->GetTransform())
            ->GetComponent<ResultPopup1_Daily>();
    }
    // An answer with both rare bonuses and a drop of item 100001.
    static std::shared_ptr<MainQuestEndRes> Rich() {
        // Starts from the plain answer and switches on both bonuses and the drop, so that all the
        // optional steps of the showing are run.
        auto res = Answer();
        res->IsRareExpUp = true;
        res->RareExpUpRate = 1.5f;
        res->AddRareExp = 30;
        res->IsRareMoneyUp = true;
        res->RareMoneyUpRate = 2.0f;
        res->AddRareMoney = 120;
        res->IsItemDrop = true;
        res->DropItemID = 100001;
        res->DropItemSN = 900;
        res->DropItemCount = 2;
        return res;
    }
};

TEST_F(DailyResultSteps, TheEventScreenPlaysTheMainScreensSoundsInTheSameOrder) {
    const auto main = Rich();
    auto popup = Open();
    Play(popup->Init(main, 3));
    // Copied before the log is cleared, as these lists are what the event screen is measured
    // against.
    const auto mainSE = Played("SE");
    const auto mainVoices = Played("SystemVoice");
    // Rare exp mark, bars, coin box, coin count, rare coin mark, rare coin count; the item-get voice.
    EXPECT_EQ(mainSE, (std::vector<std::string>{"SE_097", "SE_081", "SE_070", "SE_098", "SE_097", "SE_098"}));
    EXPECT_EQ(mainVoices, (std::vector<std::string>{"SystemVoice_016"}));
    // The main popup is removed, and a frame is run, before the log is cleared, so that it cannot
    // add sounds to the event screen's run.
    plat::Destroy(popup->GetGameObject());
    Frame();

    plat::AudioLog::Clear();
    auto daily = OpenDaily();
    Play(daily->Init(DailyAnswer(*main), kQuest));
    EXPECT_EQ(Played("SE"), mainSE);
    EXPECT_EQ(Played("SystemVoice"), mainVoices);
    for (const auto& slot : daily->Slots) EXPECT_EQ(slot.Exp->GetText(), "130");
    EXPECT_EQ(daily->CoinText->GetText(), "240");
}

TEST_F(DailyResultSteps, BothScreensStoreTheDropAfterItsCycleAndBeforeTheDroppedItemShows) {
    const auto main = Rich();
    auto popup = Open();
    auto daily = OpenDaily();
    // Both screens are opened up front because the table holds references to their images. The
    // lambdas put off Init(), so the two showings still run one after the other.
    const struct {
        const char* screen;
        plat::Ref<plat::Image> overlay, banner;
        std::function<plat::Task<>()> init;
    } cases[] = {
        {"main", popup->OverlayImage, popup->ItemGetImage, [&] { return popup->Init(main, 3); }},
        {"event", daily->OverlayImage, daily->ItemGetImage, [&] { return daily->Init(DailyAnswer(*main), kQuest); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Emptied for each screen, so the drop stored by the first is not counted for the second.
        UserManager::Items.clear();
        // -1 means not seen yet. Only the first sighting is kept, and an image that never appears
        // leaves -1, which fails the checks below.
        int whileCycling = -1, whenShown = -1;
        Play(c.init(), [&](int64_t) {
            const auto held = static_cast<int>(UserManager::Items.size());
            if (whileCycling < 0 && c.overlay->GetGameObject()->ActiveSelf()) whileCycling = held;
            if (whenShown < 0 && c.banner->GetGameObject()->ActiveSelf()) whenShown = held;
        });
        EXPECT_EQ(whileCycling, 0) << "nothing is stored while the candidates cycle";
        EXPECT_EQ(whenShown, 1) << "the drop is stored when the dropped item shows";
        ASSERT_EQ(UserManager::Items.size(), 1u);
        // The two dropped pieces are held as one entry with a count of 2, not as two entries.
        EXPECT_EQ(UserManager::Items[0]->Count, 2);
    }
}

TEST_F(DailyResultSteps, TheEventRankUpOpensThroughTheLoaderEvenAfterAFaultAndTheRankIsStoredEitherWay) {
    Content().RegisterTemplate(PlayerRankUp::Prefab());
    // The three runs are a plain one, one where the rank-up template cannot load and one where the
    // showing breaks off early. The new rank has to be stored in all of them.
    const struct { bool fails, fault; } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "template fails " << c.fails << ", presentation fault " << c.fault);
        // A new log for each case, so the missing-unit error of one case cannot satisfy or spoil
        // the check of another.
        plat::testing::TestLog log;
        // Set back to 5 each time, because the previous case has stored level 6.
        UserManager::Player->Level = 5;
        if (c.fails) Content().InjectFailure(std::string(PlayerRankUp::kTemplate));
        auto res = Answer();
        // A unit without its row stops the showing at the first slot.
        if (c.fault) res->Units.push_back(std::make_shared<UnitData>(UnitData{19, 999, 1, 0, 0, 0, 0}));
        res->IsPlayerLevelUp = true;
        res->PlayerLevel = 6;
        res->PlayerExp = 12;
        auto daily = OpenDaily();
        Play(daily->Init(DailyAnswer(*res), kQuest));
        EXPECT_EQ(log.Contains(plat::log::Level::Error, "unit 999 has no unit row"), c.fault);
        // The search includes inactive children. The rank-up is missing only when its template
        // fails; a broken showing must not keep it from opening.
        auto rank = daily->GetGameObject()->GetComponentInChildren<PlayerRankUp>(true);
        ASSERT_EQ(static_cast<bool>(rank), !c.fails);
        if (rank) {
            // The old level is shown next to the new one, so it must be taken before the player's
            // level is overwritten with 6.
            EXPECT_EQ(rank->CurrentLevelText->GetText(), "5");
            EXPECT_EQ(rank->AfterLevelText->GetText(), "6");
        }
        EXPECT_EQ(UserManager::Player->Level, 6);
        EXPECT_EQ(UserManager::Player->Exp, 12);
        // Whatever went wrong, the screen must be left with a working button so that the player
        // can go on.
        EXPECT_TRUE(daily->Ok->Interactable());
        plat::Destroy(daily->GetGameObject());
        Frame();
    }
}

}  // namespace
