/*
 * Plays gacha draws from the row button to the result presentation against a scripted server, and
 * checks the request sent and what the answer changes in the player's data and on screen. A test
 * scripts the reply and the holdings, presses a row button and the popup's play button, then waits
 * for the results. UserManager, the page and the home header are shared by the cases of a loop, so
 * a case that changes the holdings runs page->Init again before it presses a button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerData.h"
#include "foundation/AssetLoader.h"
#include "gacha/GachaOpen.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiUnitIcon.h"
#include "shell/PlayerRankUp.h"
#include "tests/gacha/GachaFixture.h"

namespace {

class GachaDraws : public GachaPage {
  protected:
    void SetUp() override {
        GachaPage::SetUp();
        // A default answer with one draw, for tests that care about the flow more than the result;
        // a later Reply takes its place.
        server.On<GachaPlayReq>().Reply(0, Answer({{501, 203}}));
    }
    bool OverlayShown() const { return loading->GetGameObject()->ActiveSelf(); }
    // Opens the popup from the row button and presses its play button.
    template <class Popup>
    plat::Ref<Popup> PlayFrom(const plat::Ref<plat::Button>& rowButton) {
        // ASSERT cannot be used in a function that returns a value, so a missing popup is recorded
        // as a failure and the press is skipped.
        auto popup = Open<Popup>(rowButton);
        EXPECT_TRUE(popup);
        if (popup) Press(popup->PlayButton);
        return popup;
    }
    // Looks for a clone of the popup type's template under the page. It is also true for a type
    // that was never opened, so a loop can wait on several types without knowing which one its
    // case used.
    template <class Popup>
    bool Gone(const std::string&) const {
        return !Under<Popup>("Canvas/VelmoraPage/" + std::string(Popup::kTemplate) + "(Clone)");
    }
    // Serial numbers in display order. Children without the icon component are skipped, but an
    // icon with no unit yields -1, so an empty icon shows up in a comparison.
    std::vector<std::int64_t> ListSNs() const {
        std::vector<std::int64_t> sns;
        for (int i = 0; i < hensei->_UnitContent->ChildCount(); ++i)
            if (auto icon = hensei->_UnitContent->GetChild(i)->GetGameObject()->GetComponent<HenseiUnitIcon>())
                sns.push_back(icon->_Unit ? icon->_Unit->UnitSN : -1);
        return sns;
    }
    std::vector<std::int64_t> CatalogSNs() const {
        std::vector<std::int64_t> sns;
        for (int i = 0; i < hensei->_UnitCatalogContent->ChildCount(); ++i)
            if (auto icon =
                    hensei->_UnitCatalogContent->GetChild(i)->GetGameObject()->GetComponent<HenseiCatalogUnitIcon>())
                sns.push_back(icon->_Unit ? icon->_Unit->UnitSN : -1);
        return sns;
    }
    // Nine units (serial numbers 601 to 609) and, tenth, the item.
    static GachaPlayRes NineUnitsAndAnItem(int itemID, int count) {
        std::vector<Draw> draws;
        for (int i = 1; i <= 9; ++i) draws.push_back({600 + i, i % 2 ? 203 : 202});
        draws.push_back({610, 203, itemID, count});
        return Answer(draws);
    }
};

TEST_F(GachaDraws, SendTheGachaThePlayTypeAndThePaymentOfTheirPopup) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> free;
        int tickets;
        bool ten;
        GachaPlayType type;
        PaymentType payment;
    } cases[] = {
        {"free single", {{1, 1}}, 0, false, GachaPlayType::FreeSingle, PaymentType::FreeGacha},
        {"free ten", {{2, 1}}, 0, true, GachaPlayType::FreeMulti, PaymentType::FreeGacha},
        {"ticket single", {}, 3, false, GachaPlayType::TicketSingle, PaymentType::GachaTicket},
        {"ticket ten", {}, 12, true, GachaPlayType::TicketMulti, PaymentType::GachaTicket},
        {"stone single", {}, 0, false, GachaPlayType::Single, PaymentType::Stone},
        {"stone ten", {}, 0, true, GachaPlayType::Multi, PaymentType::Stone},
    };
    OpenGacha();
    std::int64_t sn = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Free(c.free);
        Tickets(c.tickets);
        // A new serial number for each case, from 701 on, keeps the drawn units distinct.
        server.On<GachaPlayReq>().Reply(0, Answer({{++sn, 203}}));
        // Init makes the page take up the holdings just set; the row is fetched afterwards so that
        // the button belongs to the refreshed page.
        Run(page->Init());
        auto row = page->Contents[0];
        const auto button = c.ten ? row->TenButton : row->OneButton;
        // The expected popup type follows from the case's holdings, so this also checks which
        // popup the row button opens.
        if (!c.free.empty())
            PlayFrom<GachaFreePopup>(button);
        else if (c.tickets > 0)
            PlayFrom<GachaTicketPopup>(button);
        else
            PlayFrom<GachaStonePopup>(button);
        RevealAll();
        const auto sent = server.RequestsOf<GachaPlayReq>();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()->GatyaId, 1);
        EXPECT_EQ(sent.back()->GachaPlayType, c.type);
        EXPECT_EQ(sent.back()->PaymentType, c.payment);
        // The popup has closed under the presentation.
        ASSERT_TRUE(RunUntil(
            [&] { return Gone<GachaFreePopup>("") && Gone<GachaTicketPopup>("") && Gone<GachaStonePopup>(""); }));
        // The presentation must be gone before the next case, or its wait could find this old one.
        Press(Presentation()->Close);
        ASSERT_TRUE(RunUntil([&] { return !Presentation(); }));
    }
}

TEST_F(GachaDraws, PreviewWhatRemainsSpendingFreeStonesFirst) {
    OpenGacha();
    auto first = Open<GachaStonePopup>(page->Contents[0]->OneButton);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GachaText1->GetText(), "神界羽を150個消費して1回引きますか？");
    EXPECT_EQ(first->CurrentReal->GetText(), "1000");
    EXPECT_EQ(first->CurrentBonus->GetText(), "150");
    // One draw costs 150, which the 150 free stones cover in full, so the paid 1000 stay
    // untouched.
    EXPECT_EQ(first->AfterBonus->GetText(), "0");
    EXPECT_EQ(first->AfterReal->GetText(), "1000");
    plat::Destroy(first->GetGameObject());
    Frame();
    auto second = Open<GachaStonePopup>(page->Contents[1]->OneButton);
    ASSERT_TRUE(second);
    // This row takes 300 in all: the 150 free stones first, then 150 of the paid ones, leaving
    // 850.
    EXPECT_EQ(second->AfterBonus->GetText(), "0");
    EXPECT_EQ(second->AfterReal->GetText(), "850");
    plat::Destroy(second->GetGameObject());
    // No ticket held, a ten-draw: the preview goes below zero and the draw is still offered.
    auto placed = Await(AssetLoader::Instance()->LoadInstantiate<GachaTicketPopup>(
        std::string(GachaTicketPopup::kTemplate), gacha::PageRoot()));
    // With 0 tickets held and 10 draws asked for, the preview is 0 - 10 = -10. The popup is placed
    // by hand because a row without tickets or free draws opens the stone popup.
    Run(placed->Init(page->Contents[0]->data, 10));
    EXPECT_EQ(placed->GachaText1->GetText(), "チケットを10枚消費してガチャを利用しますか？");
    EXPECT_EQ(placed->CurrentReal->GetText(), "0");
    EXPECT_EQ(placed->AfterReal->GetText(), "-10");
    EXPECT_TRUE(placed->PlayButton->Interactable());
}

TEST_F(GachaDraws, AddUnitsToTheListsAndCatalogInOrderAndItemsWithTheirKind) {
    server.On<GachaPlayReq>().Reply(0, NineUnitsAndAnItem(100001, 3));
    OpenGacha();
    // Taken before the draw, so the checks do not depend on what the player starts with.
    const auto units = UserManager::Units.size();
    const auto listed = ListSNs(), cataloged = CatalogSNs();
    PlayFrom<GachaStonePopup>(page->Contents[0]->TenButton);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Presentation()); }));
    // All in place before the presentation starts.
    std::vector<std::int64_t> drawn;
    for (int i = 601; i <= 609; ++i) drawn.push_back(i);
    // Nine and not ten: the tenth draw is an item and adds no unit to the player or to either
    // list.
    EXPECT_EQ(UserManager::Units.size(), units + 9);
    auto expectList = listed, expectCatalog = cataloged;
    expectList.insert(expectList.end(), drawn.begin(), drawn.end());
    expectCatalog.insert(expectCatalog.end(), drawn.begin(), drawn.end());
    EXPECT_EQ(ListSNs(), expectList);
    EXPECT_EQ(CatalogSNs(), expectCatalog);
    ASSERT_TRUE(UserManager::ItemGet(100001));
    EXPECT_EQ(UserManager::ItemGet(100001)->Count, 3);
    EXPECT_EQ(UserManager::ItemGet(100001)->ObjectType, 1);
    // The balances come from the answer and are not worked out from the price: a single draw,
    // which costs 150 free stones, also ends at 700 in a later test.
    EXPECT_EQ(UserManager::RealCash, 700);
    EXPECT_EQ(UserManager::BonusCash, 0);
    EXPECT_EQ(home->Stone->GetText(), "700");
    RevealAll();
    EXPECT_EQ(Presentation()->ResultIconList.size(), 10u);
    EXPECT_TRUE(Presentation()->ResultIconList[9]->IsItem);
}

TEST_F(GachaDraws, SetTheTicketsBeforeTheirResultsAndLeaveTheStonesAlone) {
    Tickets(10);
    server.On<GachaPlayReq>().Reply(0, [] {
        auto res = NineUnitsAndAnItem(200001, 2);
        res.RemainGachaTicketCount = 5;
        return res;
    }());
    OpenGacha();
    PlayFrom<GachaTicketPopup>(page->Contents[0]->TenButton);
    RevealAll();
    // The drawn item is the ticket itself. The remaining count of 5 is set first and the 2 drawn
    // are added to it, giving 7; in the reverse order the 5 would overwrite them.
    EXPECT_EQ(UserManager::ItemCheck(200001), 7);
    EXPECT_EQ(UserManager::RealCash, 1000);
    EXPECT_EQ(UserManager::BonusCash, 150);
}

TEST_F(GachaDraws, OpenTheRankUpAfterTheLastRevealThenShowTheNewRank) {
    server.On<GachaPlayReq>().Reply(0, [] {
        auto res = Answer({{501, 203}, {502, 202}});
        res.IsPlayerLevelUp = true;
        res.PlayerLevel = 3;
        res.PlayerExp = 320;
        return res;
    }());
    OpenGacha();
    PlayFrom<GachaStonePopup>(page->Contents[0]->TenButton);
    const std::string rankUp = "Canvas/VelmoraPage/PlayerRankUp(Clone)";
    bool earlyRankUp = false;
    ASSERT_TRUE(RunUntil([&] {
        // Close becomes pressable once the last result is revealed. Polling both in the same
        // condition catches a rank-up popup that appears before that moment.
        auto player = Presentation();
        if (Under<PlayerRankUp>(rankUp) && !(player && player->Close->Interactable())) earlyRankUp = true;
        return player && player->Close->Interactable();
    }));
    EXPECT_FALSE(earlyRankUp);
    // The header shows the new rank only once the popup is up.
    std::string headerWhenShown;
    ASSERT_TRUE(RunUntil([&] {
        // Keeps the header text from the first poll that sees the popup, which must still be the
        // old rank 1; the wait itself ends only when it reads 3.
        if (headerWhenShown.empty() && Under<PlayerRankUp>(rankUp)) headerWhenShown = home->Rank->GetText();
        return home->Rank->GetText() == "3";
    }));
    EXPECT_EQ(headerWhenShown, "1");
    EXPECT_TRUE(Under<PlayerRankUp>(rankUp));
    EXPECT_EQ(UserManager::Player->Level, 3);
    EXPECT_EQ(UserManager::Player->Exp, 320);
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 280");
}

TEST_F(GachaDraws, KeepTheExperienceOnAStoneDrawThatSendsNoneButNotOnAFreeDraw) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> free;
        int expected;
    } cases[] = {{"stone", {}, 40}, {"free", {{1, 1}}, 0}};
    OpenGacha();
    std::int64_t sn = 800;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case so that both start from 40. The answer carries no experience:
        // the stone draw then leaves the 40 alone, while the free draw ends at 0.
        UserManager::Player->Exp = 40;
        Free(c.free);
        server.On<GachaPlayReq>().Reply(0, Answer({{++sn, 203}}));
        Run(page->Init());
        if (c.free.empty())
            PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
        else
            PlayFrom<GachaFreePopup>(page->Contents[0]->OneButton);
        RevealAll();
        ASSERT_TRUE(RunUntil([&] { return Gone<GachaFreePopup>("") && Gone<GachaStonePopup>(""); }));
        EXPECT_EQ(UserManager::Player->Exp, c.expected);
        Press(Presentation()->Close);
        ASSERT_TRUE(RunUntil([&] { return !Presentation(); }));
    }
}

TEST_F(GachaDraws, ThatTheServerRefusesLowerOverlayAndPanelAndKeepThePopupOpen) {
    for (std::int16_t refusal : {std::int16_t{-1038}, std::int16_t{-1039}}) {
        SCOPED_TRACE(refusal);
        server.On<GachaPlayReq>().Reply(refusal);
        // The first refusal opens the page and the second reuses it.
        if (!page) OpenGacha();
        const auto units = UserManager::Units.size();
        auto popup = PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
        ASSERT_TRUE(RunUntil([&] { return server.RequestsOf<GachaPlayReq>().size() >= 1 && !OverlayShown(); }));
        // Gives a late presentation or a late closing of the popup time to happen before their
        // absence is checked.
        AdvanceGameMs(1500);
        EXPECT_TRUE(popup);
        EXPECT_FALSE(home->Panel->Enabled());
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(Presentation());
        EXPECT_EQ(UserManager::Units.size(), units);
        EXPECT_EQ(UserManager::RealCash, 1000);
        // A refused draw leaves its popup open, so it is removed by hand before the next refusal
        // opens another.
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(GachaDraws, WithoutTheirDrawListsApplyOnlyTheBalancesAndShowNothing) {
    GachaPlayRes res = Answer({{501, 203}});
    res.UnitList->push_back(nullptr);  // the lists no longer pair
    server.On<GachaPlayReq>().Reply(0, res);
    OpenGacha();
    const auto units = UserManager::Units.size();
    PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
    // The call itself succeeded, so the popup closes and the balance moves from 1000 to 700, but
    // results that cannot be paired add no unit.
    ASSERT_TRUE(RunUntil([&] { return Gone<GachaStonePopup>(""); }));
    AdvanceGameMs(1500);
    EXPECT_FALSE(Presentation());
    EXPECT_EQ(UserManager::Units.size(), units);
    EXPECT_EQ(UserManager::RealCash, 700);
    EXPECT_EQ(home->Stone->GetText(), "700");
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Log().Contains("came without its results"));
}

TEST_F(GachaDraws, AddAnItemMissingFromTheItemTableWithNoKind) {
    server.On<GachaPlayReq>().Reply(0, Answer({{501, 203, 999999, 4}}));
    OpenGacha();
    PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
    RevealAll();
    ASSERT_TRUE(UserManager::ItemGet(999999));
    EXPECT_EQ(UserManager::ItemGet(999999)->Count, 4);
    // An unknown item is still added with its count; -1 marks that no kind was found for it.
    EXPECT_EQ(UserManager::ItemGet(999999)->ObjectType, -1);
    EXPECT_TRUE(Log().Contains("item 999999 is not in the item table"));
    EXPECT_EQ(Presentation()->ResultIconList.size(), 1u);
}

TEST_F(GachaDraws, DestroyTheEarlierPresentationBeforeTheNextRequest) {
    OpenGacha();
    PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
    RevealAll();
    const auto earlier = Presentation();
    Press(earlier->Retry);
    const std::string stone = "Canvas/VelmoraPage/GachaStonePopup(Clone)";
    // The retry has to bring up a new stone popup and lower the blocking panel before its play
    // button is pressed.
    ASSERT_TRUE(RunUntil([&] { return Under<GachaStonePopup>(stone) && !home->Panel->Enabled(); }));
    server.On<GachaPlayReq>().Reply(0, Answer({{502, 202}}));
    // With the answer held back, the earlier presentation can disappear only through the press
    // itself and not through the arrival of new results.
    server.Hold();
    FreeRunExternal();
    const auto sent = server.Requests().size();
    Press(Under<GachaStonePopup>(stone)->PlayButton);
    ASSERT_TRUE(RunUntil([&] { return !earlier; }));
    EXPECT_TRUE(server.WaitForRequests(sent + 1));
    server.Release();
    FreeRunExternal(false);
    RevealAll();
    // One icon shows that the new presentation holds the new draw alone, without the earlier
    // result.
    EXPECT_EQ(Presentation()->ResultIconList.size(), 1u);
}

}  // namespace
