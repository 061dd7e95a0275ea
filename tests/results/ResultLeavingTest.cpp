/*
 * Clicks the buttons that leave a result or a game over and checks where each leads. New data
 * flagged by the server stops the way out first, then a reminder for long sessions can hold a
 * restart back, and otherwise Home loads or a start request goes out. Tests wait with RunUntil for
 * the visible outcome and then count the requests that the server received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "net/QuestRecords.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "results/BattleGameOverPopup.h"
#include "results/ResultPopup1.h"
#include "tests/results/ResultLeavingFixture.h"

namespace {

TEST_F(ResultLeaving, OkGoesHomeUnlessTheServerFlaggedNewDataWhichDestroysTheScreenAndKeepsTheScene) {
    UserManager::IsNewPatch = true;
    auto screen = Screen();
    screen->Ok->Click();
    // A destroyed screen makes its reference test false, which is how the tests recognise it.
    ASSERT_TRUE(RunUntil([&] { return !screen; }));
    EXPECT_TRUE(Shown("NewDataPopUp(Clone)"));
    // Extra frames give a wrongly started scene change time to show up before its absence is
    // checked.
    Frame(10);
    EXPECT_FALSE(plat::GameObject::Find("HomeRoot"));

    UserManager::IsNewPatch = false;
    screen = Screen();
    screen->Ok->Click();
    EXPECT_FALSE(screen->Ok->Interactable()) << "no second leave while this one runs";
    Frame();
    EXPECT_FALSE(screen && screen->GetGameObject()->ActiveSelf()) << "the screen hides before it goes";
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(plat::GameObject::Find("HomeRoot")); }));
}

TEST_F(ResultLeaving, RematchWaitsForTheReminderSendsOneStartAndOpensTheNextBattleOrStaysUsableOnAFailure) {
    // The reminder is due: it shows, the screen stays and nothing is sent.
    SignedInHoursAgo(3);
    Rand().PushInt(10);
    auto screen = Screen();
    screen->Rematch->Click();
    ASSERT_TRUE(RunUntil([&] { return Shown("Cheat1_PopUp(Clone)"); }));
    EXPECT_TRUE(RunUntil([&] { return screen && screen->Rematch->Interactable(); })) << "usable again, on screen";
    EXPECT_TRUE(server.RequestsOf<MainQuestStartReq>().empty());

    // A start the server refuses writes nothing and leaves both buttons usable.
    SignedInHoursAgo(1);
    // A non-zero reply is a refusal. The first part sent nothing, so the count of 1 belongs to
    // this click.
    server.On<MainQuestStartReq>().Reply(99);
    screen->Rematch->Click();
    ASSERT_TRUE(RunUntil([&] { return server.RequestsOf<MainQuestStartReq>().size() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return screen->Rematch->Interactable(); }));
    EXPECT_TRUE(screen->Ok->Interactable());
    EXPECT_EQ(UserManager::SallyStageSN, 0);
    // The overlay left by the refused call is put away before the buttons are used again.
    HideOverlay();

    // A double tap sends one start; the sortie is written and the new battle is set up.
    server.On<MainQuestStartReq>().Reply(0, Started());
    screen->Rematch->Click();
    screen->Rematch->Click();
    ASSERT_TRUE(RunUntil([] { return NextDirector::initialized == 1; }));
    const auto starts = server.RequestsOf<MainQuestStartReq>();
    // One request from the refused try and one from the double tap; a second tap that got through
    // would make it 3.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]->StageID, 3);
    EXPECT_EQ(UserManager::SallyStageSN, 44);
    EXPECT_EQ(UserManager::MissionUnitData.size(), 1u);
}

TEST_F(ResultLeaving, TheGameOverRetryFollowsTheServerFlagTheReminderAndTheKindOfQuest) {
    const struct {
        const char* what;
        bool newData, reminder;
        int stage;
        bool destroyed;
        size_t mainStarts, dailyStarts;
    } cases[] = {
        {"new data", true, false, 3, true, 0, 0},
        {"the reminder", false, true, 3, false, 0, 0},
        {"a main quest", false, false, 3, false, 1, 0},
        {"a daily quest", false, false, 100001, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server keeps its requests across the cases, so each case compares with the counts
        // from before its click.
        const size_t mainBefore = server.RequestsOf<MainQuestStartReq>().size();
        const size_t dailyBefore = server.RequestsOf<DailyQuestStartReq>().size();
        UserManager::IsNewPatch = c.newData;
        SignedInHoursAgo(c.reminder ? 3 : 1);
        // The alert count is shared state as well and is cleared so that an earlier reminder has
        // no bearing on this case.
        UserManager::AlertCount = 0;
        if (c.reminder) Rand().PushInt(10);
        // The stage number selects the request: 3 goes out as a main quest start and 100001 as a
        // daily one. Both replies are prepared, so a wrong choice shows in the counts.
        UserManager::SallyStageID = c.stage;
        server.On<MainQuestStartReq>().Reply(0, Started());
        DailyQuestStartRes daily;
        daily.Units = Started().Units;
        daily.Enemies = Started().Enemies;
        daily.StageSN = 45;
        server.On<DailyQuestStartReq>().Reply(0, daily);
        auto popup = plat::Instantiate(BattleGameOverPopup::Prefab(), canvas->GetTransform())
                         ->GetComponent<BattleGameOverPopup>();
        popup->Init();
        popup->RetryButton->Click();
        const bool starts = c.mainStarts + c.dailyStarts > 0;
        // Each kind of case ends on its own sign: the popup destroyed, the reminder shown, or the
        // next director initialised.
        ASSERT_TRUE(RunUntil([&] {
            if (c.destroyed) return !popup;
            if (c.reminder) return Shown("Cheat1_PopUp(Clone)");
            return NextDirector::initialized == 1;
        }));
        // A few more frames let a late or doubled request arrive before the counts are compared.
        Frame(5);
        EXPECT_EQ(server.RequestsOf<MainQuestStartReq>().size() - mainBefore, c.mainStarts);
        EXPECT_EQ(server.RequestsOf<DailyQuestStartReq>().size() - dailyBefore, c.dailyStarts);
        if (c.reminder) {
            EXPECT_TRUE(RunUntil([&] { return popup && popup->RetryButton->Interactable(); }));
        }
        if (starts) {
            // The next battle replaced the scene: a new canvas for the next case.
            NextDirector::initialized = 0;
            HideOverlay();
            canvas = plat::GameObject::Create("BreltBattleCanvas");
        } else if (popup) {
            plat::Destroy(popup->GetGameObject());
        }
        // Cases without a scene change keep the same canvas, and a popup left on it would satisfy
        // the next case's check at once.
        for (const char* name : {"Cheat1_PopUp(Clone)", "NewDataPopUp(Clone)"})
            if (auto shown = canvas->GetTransform()->Find(name)) plat::Destroy(shown->GetGameObject());
        // Lets the destroyed objects go before the next case looks for names on the canvas.
        Frame();
    }
}

}  // namespace
