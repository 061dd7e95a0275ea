/*
 * Tests the mission screen: its daily and achievement rows, the tab toggles, and the claiming of a
 * reward. The fixture loads three missions of each kind together with the player's progress before
 * the home screen opens, chosen so that every row label occurs. Show then opens the page and waits
 * until the rows exist. Claims go to the fake server, whose answer can be held back to look at a
 * row between tap and reply. Player data is compared as well as widgets, because a rebuilt screen
 * would read from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "home/AchieveDetail.h"
#include "home/AchievementManager.h"
#include "net/HomeRecords.h"
#include "tests/home/HomeScreen.h"

namespace {

using J = nlohmann::ordered_json;

// The fixture player's missions: daily 1 (3 of 5, in progress), 2 (7 of 5, completed, no reward) and 3
// (claimed); achievements 11 (not clear), 12 (cleared and received) and 13 (cleared, no reward).
class Missions : public HomeScreen {
  protected:
    // Runs before the home screen opens, so both the master rows and the player's progress are in
    // place when the mission page reads them.
    void BeforeOpen() override {
        // Count is the target that a row shows as its maximum and uses as the end of its gauge. A
        // RewardItemID of 0 means there is no reward to show.
        LoadRows<ClientDailyMissionData>({
            J{{"MissionID", 1},
              {"Name", "クエストを5回クリア"},
              {"Desc", "毎日"},
              {"Count", 5},
              {"RewardItemID", 200001}},
            J{{"MissionID", 2}, {"Name", "ガチャを引く"}, {"Desc", "毎日"}, {"Count", 5}, {"RewardItemID", 0}},
            J{{"MissionID", 3}, {"Name", "ログイン"}, {"Desc", "毎日"}, {"Count", 1}, {"RewardItemID", 200001}},
        });
        LoadRows<ClientAchievementData>({
            J{{"AchievementID", 11}, {"Name", "1-10"}, {"Desc", "クリア"}, {"Value", 10}, {"RewardID", 200001}},
            J{{"AchievementID", 12}, {"Name", "1-20"}, {"Desc", "クリア"}, {"Value", 20}, {"RewardID", 200001}},
            J{{"AchievementID", 13}, {"Name", "1-30"}, {"Desc", "クリア"}, {"Value", 30}, {"RewardID", 0}},
        });
        // The values are mission ID, progress and state, where state 1 is in progress, 2 is
        // claimable and 3 is claimed. Mission 2 has progress 7 against a target of 5 to exercise
        // the full gauge.
        UserManager::DailyMission = {std::make_shared<DailyMissionData>(DailyMissionData{1, 3, 1}),
                                     std::make_shared<DailyMissionData>(DailyMissionData{2, 7, 2}),
                                     std::make_shared<DailyMissionData>(DailyMissionData{3, 1, 3})};
        // The values are achievement ID, progress, cleared and received. Unlike the daily missions
        // there is no single state: the label follows from the two flags together, so cleared
        // without received is the claimable case.
        UserManager::Achievement = {std::make_shared<AchievementData>(AchievementData{11, 4, false, false}),
                                    std::make_shared<AchievementData>(AchievementData{12, 20, true, true}),
                                    std::make_shared<AchievementData>(AchievementData{13, 30, true, false})};
    }

    // Opens the mission page and waits for the three daily rows, then runs one more frame before
    // handing the manager over. EXPECT is used because ASSERT cannot return from a function with a
    // result, so callers must check the manager for null themselves.
    plat::Ref<AchievementManager> Show() {
        Await(ui->Mission());
        auto manager = plat::FindObjectOfType<AchievementManager>();
        EXPECT_TRUE(RunUntil([&] { return manager && manager->DailyContent->ChildCount() == 3; }));
        Frame();
        return manager;
    }
    // The index is the position in the list, which follows the order of the player data above. It
    // must be below the child count.
    static plat::Ref<AchieveDetail> Row(const plat::Ref<plat::Transform>& content, int i) {
        return content->GetChild(i)->GetGameObject()->GetComponent<AchieveDetail>();
    }
    // True when at least one of the three reward widgets is active. A false result therefore
    // proves that all three are hidden, while a true result does not prove that all are shown.
    static bool RewardShown(const AchieveDetail& row) {
        return row.ItemIcon->GetGameObject()->ActiveSelf() || row.ItemCountText->GetGameObject()->ActiveSelf() ||
               row.ItemXText->GetGameObject()->ActiveSelf();
    }
};

TEST_F(Missions, DailyRowsShowProgressTargetGaugeAndTheirLabel) {
    auto manager = Show();
    ASSERT_TRUE(manager);
    auto first = Row(manager->DailyContent, 0);
    EXPECT_EQ(first->MissionNameText->GetText(), "クエストを5回クリア");
    EXPECT_EQ(first->CurrentRateText->GetText(), "3");
    EXPECT_EQ(first->MaxRateText->GetText(), "5");
    EXPECT_EQ(first->GuageSlider->MinValue(), 0.f);
    EXPECT_EQ(first->GuageSlider->MaxValue(), 5.f);
    EXPECT_EQ(first->GuageSlider->Value(), 3.f);
    EXPECT_EQ(first->ButtonText->GetText(), "進行中");
    EXPECT_FALSE(first->ReceiptButton->Interactable());
    EXPECT_TRUE(RewardShown(*first));

    // Mission 2 stands at 7 of 5: the gauge stops at 5, the button is live, and with reward ID 0
    // the reward widgets are hidden.
    auto over = Row(manager->DailyContent, 1);
    EXPECT_EQ(over->GuageSlider->Value(), 5.f) << "above the target the gauge is full";
    EXPECT_EQ(over->ButtonText->GetText(), "受領する");
    EXPECT_TRUE(over->ReceiptButton->Interactable());
    EXPECT_FALSE(RewardShown(*over));
    EXPECT_EQ(Row(manager->DailyContent, 2)->ButtonText->GetText(), "受領済み");
    EXPECT_TRUE(manager->DailyObj->ActiveSelf());
    EXPECT_FALSE(manager->AchieveObj->ActiveSelf());
    // No event missions are set up, so the third tab stays without rows.
    EXPECT_EQ(manager->EventContent->ChildCount(), 0);
}

TEST_F(Missions, AchievementRowsReadTheirStateAndTarget) {
    auto manager = Show();
    ASSERT_TRUE(manager);
    // Show waits for the daily rows alone, so the achievement rows are counted before they are
    // indexed.
    ASSERT_EQ(manager->AchieveContent->ChildCount(), 3);
    struct Case {
        std::string label;
        bool live, reward;
        std::string target;
    };
    // Same order as the rows: 11 is not cleared, 12 is received, 13 is claimable. Only 13 has a
    // live button, and only 13 lacks a reward.
    const Case cases[] = {
        {"進行中", false, true, "10"}, {"受領済み", false, true, "20"}, {"受領する", true, false, "30"}};
    for (int i = 0; i < 3; ++i) {
        auto row = Row(manager->AchieveContent, i);
        EXPECT_EQ(row->ButtonText->GetText(), cases[i].label) << i;
        EXPECT_EQ(row->ReceiptButton->Interactable(), cases[i].live) << i;
        EXPECT_EQ(RewardShown(*row), cases[i].reward) << i;
        EXPECT_EQ(row->MaxRateText->GetText(), cases[i].target) << i;
    }
    // The test sets both toggles itself, so it does not depend on one switching the other off.
    manager->AchieveToggle->SetIsOn(true);
    manager->DailyToggle->SetIsOn(false);
    Frame();
    EXPECT_TRUE(manager->AchieveObj->ActiveSelf());
    EXPECT_FALSE(manager->DailyObj->ActiveSelf());
}

TEST_F(Missions, AClaimSendsTheMissionIsOffAtTheTapAndReadsClaimedWhenTheCallReturns) {
    auto manager = Show();
    ASSERT_TRUE(manager);
    auto row = Row(manager->DailyContent, 1);
    server.On<DailyMissionRewardReq>().Reply(0, DailyMissionRewardRes{});
    // Holding the answer keeps the claim in flight, so the checks after the tap see the row before
    // any reply can arrive. The reply must be registered before Release lets it through.
    server.Hold();
    ASSERT_TRUE(row->ReceiptButton->Click());
    // Turned off at the tap, so a second tap cannot send the claim twice. The label keeps its
    // claimable text until the server has agreed.
    EXPECT_FALSE(row->ReceiptButton->Interactable());
    EXPECT_EQ(row->ButtonText->GetText(), "受領する");
    server.Release();
    ASSERT_TRUE(RunUntil([&] { return row->ButtonText->GetText() == "受領済み"; }));
    const auto sent = server.RequestsOf<DailyMissionRewardReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->MissionID, 2);
    EXPECT_FALSE(row->ReceiptButton->Interactable());
    // Index 1 is mission 2. The player's copy moves from 2 to 3 along with the row.
    EXPECT_EQ(UserManager::DailyMission[1]->State, 3) << "a rebuild shows it claimed";
}

TEST_F(Missions, AFailedClaimLeavesTheRowClaimable) {
    auto manager = Show();
    ASSERT_TRUE(manager);
    auto row = Row(manager->DailyContent, 1);
    // A result other than 0, with no body, is the refusal.
    server.On<DailyMissionRewardReq>().Reply(99);
    ASSERT_TRUE(row->ReceiptButton->Click());
    // The tap itself turns the button off, so its coming back on marks the moment at which the
    // refusal has been handled.
    ASSERT_TRUE(RunUntil([&] { return row->ReceiptButton->Interactable(); }));
    EXPECT_EQ(row->ButtonText->GetText(), "受領する");
    EXPECT_EQ(UserManager::DailyMission[1]->State, 2);
}

// The pages take their toggles' first values as the screen builds, then follow each change within a frame.
TEST_F(Missions, EachTabPageFollowsItsToggleFromTheFirstValue) {
    auto manager = Show();
    ASSERT_TRUE(manager);
    // Active state of the daily, achievement and event pages, in that order, read anew at each
    // call.
    const auto shown = [&] {
        return std::vector<bool>{manager->DailyObj->ActiveSelf(), manager->AchieveObj->ActiveSelf(),
                                 manager->EventObj->ActiveSelf()};
    };
    // Compared with the toggles' own values rather than with fixed ones, so the check holds
    // whichever tab the prefab starts on.
    EXPECT_EQ(shown(), (std::vector<bool>{manager->DailyToggle->IsOn(), manager->AchieveToggle->IsOn(),
                                          manager->EventToggle->IsOn()}));
    // All three toggles are set explicitly to leave exactly one on; one frame is then enough for
    // the pages to follow.
    manager->EventToggle->SetIsOn(true);
    manager->DailyToggle->SetIsOn(false);
    manager->AchieveToggle->SetIsOn(false);
    Frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    manager->DailyToggle->SetIsOn(true);
    manager->EventToggle->SetIsOn(false);
    Frame();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Missions, TheScreenBuildsOnceHoweverOftenThePageShows) {
    auto manager = Show();
    ASSERT_TRUE(manager);
    // Leaving and returning shows the page a second time, and the direct Init call below asks for
    // a build once more. Were any of these to build again, the counts would rise from 3 to 6.
    Await(ui->Other());  // elsewhere and back
    Await(ui->Mission());
    Await(manager->Init());
    Frame();
    EXPECT_EQ(manager->DailyContent->ChildCount(), 3);
    EXPECT_EQ(manager->AchieveContent->ChildCount(), 3);
}

}  // namespace
