/*
 * Drives the ranking page against a scripted game server and reads back what its cards, comment
 * text and chooser show. The fixture opens the home page and runs Init with one prepared row, so a
 * test starts with one card on the page and a request for kind 1 already logged. Tests of the
 * drawing go through Show, which sets the server's answer, awaits the change of kind and lets
 * frames pass before Cards reads the page. Tests of refusals, overlapping requests and entry
 * points work the server or the chooser directly and compare the request log before and after.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/master/ClientMainQuestData.h"
#include "home/HomeBookContent.h"
#include "home/RankingIconData.h"
#include "home/RankingManager.h"
#include "net/Connecting.h"
#include "net/HomeRecords.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Sprite.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/home/HomeFixture.h"

namespace {

using J = nlohmann::ordered_json;

// The defaults stand for no stage and no units; a unit ID of 0 leaves its slot empty, so a test
// names only the fields it looks at.
RankingData Row(int rank, std::string name, int point, int stage = 0, int unit1 = 0, int unit2 = 0, int unit3 = 0) {
    RankingData row;
    row.Rank = rank;
    row.Name = std::move(name);
    row.Point = point;
    row.Stage = stage;
    row.UnitID1 = unit1;
    row.UnitID2 = unit2;
    row.UnitID3 = unit3;
    return row;
}

// The rows are taken by value so each can be moved into its own shared record. Their order is
// kept, which lets tests compare cards by index, and an empty list gives a successful answer
// without rows.
RankingGetRes Answer(std::vector<RankingData> rows) {
    RankingGetRes res;
    for (auto& row : rows) res.Ranking.push_back(std::make_shared<RankingData>(std::move(row)));
    return res;
}

class Rankings : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        HomeBookContent::Register();
        // This is the one stage loaded: 205 is number 5 of area 2, so it reads as "2-5", and any
        // other ID, such as 999, is unknown to the page.
        LoadRows<ClientMainQuestData>({J{{"AreaID", 2}, {"StageID", 205}, {"No", 5}}});
        // Init sends a request of its own, so its answer has to be scripted before the page
        // starts.
        server.On<RankingGetReq>().Reply(0, Answer({Row(1, "あお", 10)}));
        OpenHome();
        ranking = RankingManager::Instance();
        Await(ranking->Init());
    }
    void TearDown() override {
        // The stage rows are static data, so they are dropped here to keep them out of later
        // tests.
        ClientMainQuestData::Unload();
        HomeFixture::TearDown();
    }

    // The cards in order: the template each came from, and its texts.
    struct Card {
        std::string from, rank, name, progress, count;
    };
    std::vector<Card> Cards() const {
        std::vector<Card> cards;
        for (int i = 0; i < ranking->_Content->ChildCount(); ++i) {
            auto object = ranking->_Content->GetChild(i)->GetGameObject();
            // A destroyed card can still be listed among the children; counting it would mix the
            // previous list into the current one.
            if (object->IsDestroyed()) continue;
            auto card = object->GetComponent<RankingIconData>();
            cards.push_back({object->Name(), card->Rank->GetText(), card->Name->GetText(), card->Progress->GetText(),
                             card->Count->GetText()});
        }
        return cards;
    }
    std::vector<int> AskedKinds() {
        std::vector<int> kinds;
        // The log also holds the request made in SetUp, so tests note its size first and then
        // check the growth or the last entry.
        for (const auto& req : server.RequestsOf<RankingGetReq>()) kinds.push_back(req->Type);
        return kinds;
    }
    void Show(int type, RankingGetRes answer) {
        server.On<RankingGetReq>().Reply(0, std::move(answer));
        Await(ranking->Change(type));
        Frame(5);
    }
    static std::string SpriteName(const plat::Ref<plat::Image>& image) {
        // A missing image and an image without a sprite both give an empty name.
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }

    plat::Ref<RankingManager> ranking;
};

TEST_F(Rankings, TheFirstThreePlacesHaveTheirOwnCardsAndTheOthersShowTheirNumber) {
    Show(5, Answer({Row(1, "a", 50), Row(2, "b", 40), Row(3, "c", 30), Row(4, "d", 20), Row(5, "e", 10)}));
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 5u);
    const char* from[] = {"RankingCard_1(Clone)", "RankingCard_2(Clone)", "RankingCard_3(Clone)",
                          "RankingCard_N(Clone)", "RankingCard_N(Clone)"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cards[i].from, from[i]);
    // The card for first place leaves the number text empty; from the fourth place on, the shared
    // template writes the rank as text.
    EXPECT_EQ(cards[0].rank, "");
    EXPECT_EQ(cards[3].rank, "4");
    EXPECT_EQ(cards[4].rank, "5");
    EXPECT_EQ(cards[4].name, "e");
}

// The template follows the row's rank, not its position: the second row sits at index 1 but still
// gets the first card.
TEST_F(Rankings, TwoRowsSharingFirstPlaceBothTakeTheFirstCard) {
    Show(2, Answer({Row(1, "a", 50), Row(1, "b", 50)}));
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].from, "RankingCard_1(Clone)");
    EXPECT_EQ(cards[1].from, "RankingCard_1(Clone)");
}

TEST_F(Rankings, TheMainStoryKindShowsTheStageReachedAndOtherKindsThePoints) {
    // For kind 1 the stage takes the progress text and the 7 points move to the count text. For
    // kind 9 below, the points take the progress text and the count stays empty.
    Show(1, Answer({Row(1, "a", 7, 205)}));
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].progress, "達成ステージ 2-5");
    EXPECT_EQ(cards[0].count, "7P");

    Show(9, Answer({Row(4, "b", 12)}));
    cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].progress, "12P");
    EXPECT_EQ(cards[0].count, "");
}

TEST_F(Rankings, AnUnknownStageKeepsItsPlaceAndNameWhileTheOtherCardsFill) {
    // Stage 999 has no loaded row, so its progress stays blank. The valid row comes second to show
    // that the failed lookup does not stop the loop.
    Show(1, Answer({Row(4, "a", 7, 999), Row(5, "b", 8, 205)}));
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].rank, "4");
    EXPECT_EQ(cards[0].name, "a");
    EXPECT_EQ(cards[0].progress, "");
    EXPECT_EQ(cards[1].progress, "達成ステージ 2-5");
}

TEST_F(Rankings, OnlyTheUnitSlotsWithAnIdShowAUnit) {
    // The middle ID is 0, which must leave slot 2 blank without moving the third unit into it.
    Show(5, Answer({Row(1, "a", 50, 0, 201, 0, 203)}));
    auto card = ranking->_Content->GetChild(0)->GetGameObject()->GetComponent<RankingIconData>();
    EXPECT_EQ(SpriteName(card->Unit1Icon), "UnitIcon_101");
    EXPECT_EQ(SpriteName(card->Unit2Icon), "");
    EXPECT_EQ(SpriteName(card->Unit3Icon), "UnitIcon_103");
}

TEST_F(Rankings, EachKindWritesItsCommentAndKindTwelveKeepsThePrevious) {
    Show(2, Answer({}));
    EXPECT_EQ(
        ranking->Comment->GetText(),
        "Quimbelキャラの強さを競うランキング。\n対象キャラクターのレベル5につき1P。\n覚醒1段階ごとに1P加算される。");
    Show(10, Answer({}));
    const std::string ten =
        "装備の獲得数を競うランキング。\n装備の数につき１P 。所持装備の\nレアリティで追加点。SR2点、SSR3点";
    EXPECT_EQ(ranking->Comment->GetText(), ten);
    // Kind 12 still draws its row, so the card list changes while the comment of kind 10 stays.
    Show(12, Answer({Row(1, "a", 1)}));
    EXPECT_EQ(ranking->Comment->GetText(), ten);
    EXPECT_EQ(Cards().size(), 1u);
}

TEST_F(Rankings, InitShowsKindOneAndPutsTheChooserBackOnItsFirstEntry) {
    // The chooser is moved without raising its event, so the one request counted below comes from
    // Init alone.
    ranking->dropDown->SetValueWithoutNotify(4);
    const auto asked = AskedKinds().size();
    Await(ranking->Init());
    EXPECT_EQ(ranking->dropDown->Value(), 0);
    ASSERT_EQ(AskedKinds().size(), asked + 1);  // the reset raised no change of its own
    EXPECT_EQ(AskedKinds().back(), 1);
}

TEST_F(Rankings, TheChooserAsksForTheKindOfItsEntry) {
    server.On<RankingGetReq>().Reply(0, Answer({Row(1, "a", 1)}));
    // Entries count from 0 and kinds from 1, so entry 6 asks for kind 7. Unlike the silent setter,
    // this one starts the request itself, and with nothing to await the test runs frames.
    ranking->dropDown->SetValue(6);
    Frame(30);
    EXPECT_EQ(AskedKinds().back(), 7);
}

// The newer change fails here, so an older answer drawn in its place would stay on the screen.
TEST_F(Rankings, AnOlderAnswerAfterANewerChangeIsDropped) {
    // Replies are used in order: two rows for kind 2, then a refusal for kind 3.
    server.On<RankingGetReq>().Reply(0, Answer({Row(1, "old", 1), Row(2, "old", 1)})).Reply(99);
    FreeRunExternal();  // the frames go on while the answers are held
    server.Hold();
    const auto asked = AskedKinds().size();
    // Answers go out in arrival order, so the older request must be in before the newer is sent.
    auto older = ranking->Change(2);
    ASSERT_TRUE(RunUntil([&] { return AskedKinds().size() == asked + 1; }, 100000));
    auto newer = ranking->Change(3);
    ASSERT_TRUE(RunUntil([&] { return AskedKinds().size() == asked + 2; }, 100000));
    server.Release();
    Await(std::move(older));
    Await(std::move(newer));
    Frame(120);
    const auto cards = Cards();
    // Drawing the older answer would have left two cards named "old".
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].name, "あお");  // kind 1 from the page's start
    // Only the comment of kind 2 among those tested here names Quimbel, so its absence shows that
    // the older change left no text behind either.
    EXPECT_EQ(ranking->Comment->GetText().find("Quimbel"), std::string::npos);
    EXPECT_FALSE(Connecting::Instance()->IsShown());
}

TEST_F(Rankings, AnAnswerOfNothingDrawsNothingAndHidesTheOverlay) {
    Show(5, Answer({Row(1, "a", 1)}));
    // The refusal must leave the card from the previous kind in place rather than clear the list.
    server.On<RankingGetReq>().Reply(99);
    Await(ranking->Change(6));
    Frame(120);
    EXPECT_EQ(Cards().size(), 1u);
    auto connecting = Connecting::Instance();
    ASSERT_TRUE(connecting);
    EXPECT_FALSE(connecting->IsShown());
}

TEST_F(Rankings, TheRankingPageOpensOnKindOne) {
    const auto asked = AskedKinds().size();
    Await(ui->Ranking());
    ASSERT_EQ(AskedKinds().size(), asked + 1);
    EXPECT_EQ(AskedKinds().back(), 1);
    // Searching backwards from position 0 can only match at the start, so this tests how the
    // comment begins.
    EXPECT_EQ(ranking->Comment->GetText().rfind("メインシナリオ進行度で競うランキング。", 0), 0u);
    EXPECT_EQ(Cards().size(), 1u);
}

}  // namespace
