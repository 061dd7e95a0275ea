/*
 * Walks the tutorial gacha from the home start to the accepted unit, with the server's draws
 * scripted. Open finds the page, ToStart taps through the navigator to the start mask, and Played
 * waits for a draw's player to offer its buttons; there Close draws again and Retry accepts.
 * Accepting writes the flag, commits, and adds the unit to the player and the party formation. The
 * last tests make the draw or the commit fail and check that the same step can be tried again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Loading.h"
#include "platform/ui/Button.h"
#include "tests/support/game/CallFailureTable.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialGacha.h"
#include "tutorial/TutorialGachaPlayer.h"
#include "tutorial/TutorialHensei.h"

namespace {

// The tutorial gacha from the home start of a player who has drawn nothing yet; the server draws unit 202
// (an SR) unless a test says otherwise and commits it as serial 16.
class TutorialGachaWalk : public TutorialScene {
  protected:
    void SetUp() override {
        TutorialScene::SetUp();
        // The gacha flag has to be missing for the home start to show the gacha, and the party
        // flag for the party tutorial to follow it.
        Unset({"GachaTutorial1", "HenseiTutorial1"});
        Draws({202});
        TutorialGachaCommitRes commit;
        commit.unit = Unit(16, 202);
        server.On<TutorialGachaCommitReq>().Reply(0, commit);
    }
    // Answers the draws in the order of the list. Calling it again starts a new script: the film
    // test relies on getting 201 first and not the 202 given in SetUp. A list of one serves
    // repeated draws, as the redraw test needs.
    void Draws(const std::vector<int>& units) {
        auto& script = server.On<TutorialGachaPlayReq>();
        for (int id : units) {
            TutorialGachaPlayRes res;
            res.UnitID = id;
            script.Reply(0, res);
        }
    }
    plat::Ref<TutorialGacha> Open() {
        OpenHome();
        auto object = Object("Canvas/VelmoraPage/Tutorial_Gacha(Clone)");
        EXPECT_TRUE(object);
        // The failed lookup is already recorded, and callers assert on the null reference before
        // they use it.
        return object ? object->GetComponent<TutorialGacha>() : plat::Ref<TutorialGacha>();
    }
    bool OverlayShown() const {
        auto loading = Loading::Instance();
        // Having no loading object at all counts as no overlay.
        return loading && loading->GetGameObject()->ActiveSelf();
    }
    // Nothing covers the page: neither the blocking panel nor the loading overlay is up. This also
    // holds before a call has started, so waiting for it alone does not show that a call is over.
    bool Settled() const { return !home->Panel->Enabled() && !OverlayShown(); }
    // Walks from the first tap to the start mask.
    void ToStart(const plat::Ref<TutorialGacha>& t) {
        // The first tap brings up the icon mask and the second opens the gacha page, where the
        // panel blocks input for three seconds. The 3100 ms take the walk past that, and the last
        // tap brings up the start mask.
        TapOn(t->tapGesture);
        TapOn(t->tapGestureGachaIcon);
        AdvanceGameMs(3100);
        TapOn(t->tapGesture);
    }
    std::vector<plat::Ref<TutorialGachaPlayer>> Players() const {
        return plat::FindObjectsOfType<TutorialGachaPlayer>();
    }
    // Waits for the draw on screen to offer its buttons.
    plat::Ref<TutorialGachaPlayer> Played() {
        // If several players qualify, the last one found is returned; if none does in time, the
        // failure is recorded and the reference stays null.
        plat::Ref<TutorialGachaPlayer> player;
        EXPECT_TRUE(RunUntil([&] {
            for (const auto& p : Players())
                if (p->Retry && p->Retry->Interactable() && Settled()) player = p;
            return static_cast<bool>(player);
        }));
        return player;
    }
};

TEST_F(TutorialGachaWalk, TheNavigatorLeadsToTheDrawWithItsTextsAndThePanelUpForThreeSeconds) {
    auto t = Open();
    ASSERT_TRUE(t);
    TapOn(t->tapGesture);
    EXPECT_EQ(Text(t->Message), "ここまで頑張った報酬として\nガチャを引かせてあげるわ");
    EXPECT_TRUE(t->GachaIconMask->ActiveSelf());
    // Only the highlighted icon goes on now.
    Tap(t->tapGesture->GetGameObject());
    // The tap beside the icon must have changed nothing, so the home footer is still the active
    // node.
    EXPECT_EQ(ui->Controller->ActiveNodeName(), "HomeFooterButton");
    TapOn(t->tapGestureGachaIcon);
    Frame();
    EXPECT_EQ(ui->Controller->ActiveNodeName(), "TutorialGacha");
    EXPECT_TRUE(home->Panel->Enabled());
    EXPECT_FALSE(t->OlbrinObj->ActiveSelf());
    // The two steps lie on either side of three seconds: the panel is up after 2900 ms and down
    // after 3100 ms.
    AdvanceGameMs(2900);
    EXPECT_TRUE(home->Panel->Enabled());
    AdvanceGameMs(200);
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_TRUE(t->OlbrinObj->ActiveSelf());
    EXPECT_EQ(Text(t->Message), "最後のガチャくらいはSRキャラを保証してあげる");
    TapOn(t->tapGesture);
    EXPECT_EQ(Text(t->Message),
              "<size=80%>このガチャからは9種のキャラが出てくるわ\n何度も引き直せるから、とにかく引いてみなさい");
    EXPECT_TRUE(t->GachaStartMask->ActiveSelf());
    EXPECT_FALSE(t->GachaIconMask->ActiveSelf());
}

TEST_F(TutorialGachaWalk, TheFilmFollowsTheDrawnRarityAndTheScriptedDraw) {
    struct Case {
        int unit;
        int r;
        const char* film;
        int music;
    };
    // 201 is an SSR (rarity 7), 202 an SR (rarity 5).
    const Case cases[] = {{201, 24, "Gacha_Once_GtoR", 1},
                          {201, 25, "Gacha_Once_NtoGR", 2},
                          {202, 50, "Gacha_Once_G", 0},
                          {202, 51, "Gacha_Once_NtoG", 1}};
    std::vector<int> units;
    for (const auto& c : cases) units.push_back(c.unit);
    Draws(units);
    auto t = Open();
    ASSERT_TRUE(t);
    ToStart(t);
    bool first = true;
    for (const auto& c : cases) {
        // Queued before the tap or click, because the draw that follows is the one that has to
        // take this number.
        Rand().PushInt(c.r);
        // The first draw starts from the mask; the later ones are redraws from the player on
        // screen.
        if (first)
            TapOn(t->tapGestureGachaStart);
        else
            ASSERT_TRUE(Click(Played()->Close).Delivered());
        first = false;
        // A redraw can leave the old player in place for a while, so the new one is picked by its
        // film. This works because the four films differ.
        ASSERT_TRUE(RunUntil([&] {
            for (const auto& p : Players())
                if (p->clipName == c.film && p->Retry->Interactable()) return true;
            return false;
        })) << c.film;
        for (const auto& p : Players()) {
            if (p->clipName == c.film) {
                EXPECT_EQ(p->gachaBgmNo, c.music) << c.film;
            }
        }
    }
}

TEST_F(TutorialGachaWalk, RedrawsLeaveOnePlayerAndAcceptCommitsTheUnitAfterTheFlagAndStartsThePartyTutorial) {
    auto t = Open();
    ASSERT_TRUE(t);
    ToStart(t);
    TapOn(t->tapGestureGachaStart);
    // One draw from the mask and five redraws make six draws in total, after which a single player
    // may remain.
    for (int redraw = 0; redraw < 5; ++redraw) {
        auto player = Played();
        ASSERT_TRUE(player);
        ASSERT_TRUE(Click(player->Close).Delivered());
        // Waits for the old player to be destroyed, so that the next Played cannot return it
        // again.
        ASSERT_TRUE(RunUntil([&] { return !player; })) << "redraw " << redraw + 1;
    }
    auto player = Played();
    EXPECT_EQ(Players().size(), 1u);
    const auto unitsBefore = UserManager::Units.size();
    ASSERT_TRUE(Click(player->Retry).Delivered());
    ASSERT_TRUE(RunUntil([&] { return !player && Settled(); }));
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 2u);
    // The draws come earlier in the list, so only its end is compared: the flag is written first
    // and the commit follows.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"flag GachaTutorial1", "commit"}));
    EXPECT_EQ(FlagWrites().back(), "GachaTutorial1 200");
    ASSERT_EQ(UserManager::Units.size(), unitsBefore + 1);
    EXPECT_EQ(UserManager::Units.back()->UnitSN, 16);
    // The party formation keeps its units by serial, so the new one must be found under 16.
    EXPECT_TRUE(hensei->unitDic.contains(16));
    EXPECT_TRUE(hensei->unitIconDic.contains(16));
    // This holds the unit id 202, unlike the lines above, which deal with the serial 16.
    EXPECT_EQ(UserManager::TutorialUnitID, 202);
    EXPECT_EQ(ui->Controller->ActiveNodeName(), "HomeFooterButton");
    EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Object("Canvas/VelmoraPage/Tutorial_Hensei(Clone)"));
}

TEST_F(TutorialGachaWalk, AcceptWithThePartyTutorialDoneOnlyAddsTheUnit) {
    auto t = Open();
    ASSERT_TRUE(t);
    // Set after the home has opened, so the gacha is already on screen and the flag must be looked
    // at when the draw is accepted.
    UserManager::PropertyUp("HenseiTutorial1", 200);
    ToStart(t);
    TapOn(t->tapGestureGachaStart);
    auto player = Played();
    ASSERT_TRUE(Click(player->Retry).Delivered());
    ASSERT_TRUE(RunUntil([&] { return !player && Settled(); }));
    EXPECT_EQ(UserManager::TutorialUnitID, 202);
    EXPECT_EQ(ui->Controller->ActiveNodeName(), "HomeFooterButton");
    EXPECT_FALSE(Object("Canvas/VelmoraPage/Tutorial_Hensei(Clone)"));
}

TEST_F(TutorialGachaWalk, AFailedDrawKeepsTheStepWithPanelAndOverlayDown) {
    server.On<TutorialGachaPlayReq>().Reply(99);
    TutorialGachaPlayRes res;
    res.UnitID = 202;
    // The first draw gets 99 and the second gets the unit, so the same mask can be tapped twice
    // with different outcomes.
    server.On<TutorialGachaPlayReq>().Reply(99).Reply(0, res);
    auto t = Open();
    ASSERT_TRUE(t);
    ToStart(t);
    TapOn(t->tapGestureGachaStart);
    // The request count is needed as well, because the page can be settled before the draw has
    // been sent.
    ASSERT_TRUE(RunUntil([&] { return server.RequestsOf<TutorialGachaPlayReq>().size() == 1 && Settled(); }));
    Frame();
    EXPECT_TRUE(Players().empty());
    EXPECT_TRUE(t->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t->GachaStartMask->ActiveSelf());
    // The failed draw left the start mask in place, so the same tap must now lead to a player.
    TapOn(t->tapGestureGachaStart);
    EXPECT_TRUE(Played());
}

TEST_F(TutorialGachaWalk, ACommitThatBroughtNothingAddsNothingAndLeavesAcceptUsable) {
    server.On<TutorialGachaCommitReq>().Reply(99);
    auto t = Open();
    ASSERT_TRUE(t);
    ToStart(t);
    TapOn(t->tapGestureGachaStart);
    auto player = Played();
    const auto unitsBefore = UserManager::Units.size();
    ASSERT_TRUE(Click(player->Retry).Delivered());
    // Waits for the commit to reach the server, since Settled alone could be true before it is
    // sent.
    ASSERT_TRUE(RunUntil([&] { return server.RequestsOf<TutorialGachaCommitReq>().size() == 1 && Settled(); }));
    Frame();
    EXPECT_EQ(UserManager::Units.size(), unitsBefore);
    // The flag is written before the commit, so it is set although no unit came back.
    EXPECT_TRUE(UserManager::PropertyCheck("GachaTutorial1"));
    EXPECT_EQ(UserManager::TutorialUnitID, 0);
    ASSERT_TRUE(player);
    TutorialGachaCommitRes commit;
    commit.unit = Unit(16, 202);
    server.On<TutorialGachaCommitReq>().Reply(0, commit);
    // The same player accepts again with a commit that succeeds, and exactly one unit is added
    // over both tries.
    ASSERT_TRUE(Click(player->Retry).Delivered());
    ASSERT_TRUE(RunUntil([&] { return !player && Settled(); }));
    EXPECT_EQ(UserManager::Units.size(), unitsBefore + 1);
}

TEST_F(TutorialGachaWalk, EveryFailedCallKeepsItsStepWithNothingTakenAndTheNextTryWorks) {
    // The steps below share these by reference: reaching a step fills them and the checks read
    // them, so they must outlive the table run.
    plat::Ref<TutorialGacha> t;
    plat::Ref<TutorialGachaPlayer> player;
    std::size_t units = 0;
    // Reaches a finished draw and notes the number of units, against which the commit's checks are
    // made.
    const auto drawn = [&] {
        t = Open();
        ASSERT_TRUE(t);
        ToStart(t);
        TapOn(t->tapGestureGachaStart);
        ASSERT_TRUE(player = Played());
        units = UserManager::Units.size();
    };
    const auto press = [&](const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(player);
        ASSERT_TRUE(Click(button).Delivered());
        SettleCalls(*this);
    };
    // Each entry gives, in order, its name, the way to reach the step, the request's script, the
    // good answer, the action, the sign that it worked, and what must still hold after a failure.
    const std::vector<CallSite> sites = {
        {"the first draw (TutorialGachaPlay)",
         [&] {
             t = Open();
             ASSERT_TRUE(t);
             ToStart(t);
         },
         [&]() -> GameTestServer::Script& { return server.On<TutorialGachaPlayReq>(); }, [&] { Draws({202}); },
         [&] {
             // Taps directly instead of using the press helper, because there is no player before
             // the first draw.
             TapOn(t->tapGestureGachaStart);
             SettleCalls(*this);
         },
         [&] { return !Players().empty(); },
         [&] { return t->GetGameObject()->ActiveSelf() && t->GachaStartMask->ActiveSelf(); }},
        {"a redraw (TutorialGachaPlay)", drawn,
         [&]() -> GameTestServer::Script& { return server.On<TutorialGachaPlayReq>(); }, [&] { Draws({202}); },
         [&] { press(player->Close); },  // The next draw plays while this one waits hidden for it.
         [&] { return !player || !player->GetGameObject()->ActiveSelf(); },
         [&] { return player && player->GetGameObject()->ActiveSelf() && Players().size() == 1; }},
        {"the accepted draw (TutorialGachaCommit)", drawn,
         [&]() -> GameTestServer::Script& { return server.On<TutorialGachaCommitReq>(); },
         [&] {
             TutorialGachaCommitRes commit;
             // The same unit and serial as in SetUp, built anew because the script may hold a
             // failing answer by now.
             commit.unit = Unit(16, 202);
             server.On<TutorialGachaCommitReq>().Reply(0, commit);
         },
         [&] { press(player->Retry); },
         [&] { return UserManager::Units.size() == units + 1 && UserManager::TutorialUnitID == 202; },
         [&] {
             // After a failed commit the player must still be there with a usable accept button,
             // no unit added and no tutorial unit noted.
             return player && player->Retry->Interactable() && UserManager::Units.size() == units &&
                    UserManager::TutorialUnitID == 0;
         }},
    };
    // The last argument holds checks common to the three steps: a failed call must leave neither
    // the panel nor the overlay in the way of the next try.
    RunCallFailureTable(sites, Log(), [&] {
        EXPECT_FALSE(home->Panel->Enabled()) << "the blocking panel stays up";
        EXPECT_FALSE(OverlayShown()) << "the loading overlay stays up";
    });
}

}  // namespace
