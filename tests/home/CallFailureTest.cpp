/*
 * Puts the server calls of the home screens through one shared failure table. Each entry names a
 * call and gives the steps around it: bring the screen into position, reach the call's script, set
 * a good answer, start the call as a player would, and tell from the screen whether it worked.
 * Some entries add a check for the failed case. The fixture supplies helpers that open popups,
 * find their rows and let calls finish before anything is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/master/ClientDailyMissionData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "gacha/GachaDraw.h"
#include "home/AchieveDetail.h"
#include "home/AchievementManager.h"
#include "home/HomeBookContent.h"
#include "home/PresentDetail.h"
#include "home/PresentManager.h"
#include "home/ProfileFavoriteChangeUnitPopUp.h"
#include "home/ProfileFavoriteUnitIcon.h"
#include "home/RankingManager.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/PartyUnitRecords.h"
#include "net/QuestRecords.h"
#include "platform/ui/EventSystem.h"
#include "tests/home/HomeScreen.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

class CallFailures : public HomeScreen {
  protected:
    void BeforeOpen() override {
        using J = nlohmann::ordered_json;
        // One mission in the master data and a matching entry for the player give the mission page
        // the row that MissionRow() picks.
        LoadRows<ClientDailyMissionData>(
            {J{{"MissionID", 2}, {"Name", "ガチャを引く"}, {"Desc", "毎日"}, {"Count", 5}, {"RewardItemID", 0}}});
        UserManager::DailyMission = {std::make_shared<DailyMissionData>(DailyMissionData{2, 7, 2})};
        HomeBookContent::Register();
        // The profile starts on unit 201, so a successful change to 202 can be told from no
        // change.
        UserManager::Player->ProfileUnit = 201;
        if (!plat::EventSystem::Current()) plat::EventSystem::CreateDefault();
    }

    // Every call in flight answered and handled, its follow-ups included.
    void Settle() { SettleCalls(*this); }
    // Returns after the calls started by the press have been answered, so the next check sees
    // their result.
    void Click(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click()) << button->GetGameObject()->Name() << " takes no press";
        Settle();
    }
    // Started as a tap starts it: nobody awaits the operation.
    void Tap(plat::Task<> operation) {
        operation.Forget();
        Settle();
    }

    // Looked up on each use, because the table closes and reopens the box and a kept reference
    // would point to an old one. Gives null while no box is open.
    plat::Ref<PresentManager> Box() const {
        auto object = home->GetTransform()->Find("PresentBox(Clone)");
        return object ? object->GetGameObject()->GetComponent<PresentManager>() : nullptr;
    }
    // May be called with no box open. The frame lets a closed box disappear before the next
    // lookup.
    void CloseBox() {
        if (auto box = Box()) box->Close();
        Frame();
    }
    // Presents differ only in their serial number. The send date is a day before now, so it lies
    // in the past whenever the test runs.
    static std::shared_ptr<PresentBoxData> Present(std::int64_t sn) {
        auto entry = std::make_shared<PresentBoxData>();
        entry->MailSN = sn;
        entry->ItemID = 100001;
        entry->Count = 1;
        entry->ObjectType = 1;
        entry->Message = "プレゼント";
        entry->SendDate = plat::DateTimeOffset::Now().AddDays(-1);
        return entry;
    }
    void AnswerBox(int presents) {
        PresentBoxGetRes res;
        // The list is created even for zero presents, so the answer holds an empty list and not an
        // absent one.
        res.Presents.emplace();
        for (int i = 1; i <= presents; ++i) res.Presents->push_back(Present(i));
        server.On<PresentBoxGetReq>().Reply(0, res);
    }
    void OpenBox(int presents) {
        // An open box is closed first and the answer scripted before the tap, since opening is
        // what fetches the list.
        CloseBox();
        AnswerBox(presents);
        Tap(ui->PresentPopUp());
        ASSERT_TRUE(Box());
    }
    plat::Ref<PresentDetail> FirstPresent() const {
        auto box = Box();
        // A closed box and an empty one both give null here, so a caller has to open a box with at
        // least one present first.
        if (!box || box->PresentContent->ChildCount() == 0) return nullptr;
        return box->PresentContent->GetChild(0)->GetGameObject()->GetComponent<PresentDetail>();
    }
    plat::Ref<AchieveDetail> MissionRow() const {
        auto manager = plat::FindObjectOfType<AchievementManager>();
        // Null when the mission page is not open or has no daily rows; the table's preparation
        // asserts that a row is there.
        if (!manager || manager->DailyContent->ChildCount() == 0) return nullptr;
        return manager->DailyContent->GetChild(0)->GetGameObject()->GetComponent<AchieveDetail>();
    }
    std::string Page() const { return ui->Controller->ActiveNodeName(); }

    plat::Ref<ProfileFavoriteChangeUnitPopUp> Favourite() const {
        return plat::FindObjectOfType<ProfileFavoriteChangeUnitPopUp>();
    }
    // Taps the cell of unit 12 (unit id 202), then OK.
    void ChooseFavourite() {
        auto popup = Favourite();
        ASSERT_TRUE(popup);
        for (int i = 0; i < popup->Content->ChildCount(); ++i) {
            auto cell = popup->Content->GetChild(i)->GetGameObject()->GetComponent<ProfileFavoriteUnitIcon>();
            // The cell is found by its unit's serial number, so the order of the cells does not
            // matter. Children without the icon component or without a unit are passed over.
            if (cell && cell->_Unit && cell->_Unit->UnitSN == 12) {
                ASSERT_TRUE(cell->_Button->Click());
            }
        }
        // Tapping the cell only selects it; pressing OK sends the change.
        Click(popup->OK);
    }

    // The stone draw of gacha 1, started as its popup's play button starts it; what it came to.
    void Draw() {
        ClientGachaSettingData::Data gacha;
        gacha.GachaID = 1;
        gacha.Name = "ガチャ1";
        gacha.OneCost = 150;
        gacha.TenCost = 1500;
        // The operation is kept, not forgotten, because its result is read once the calls have
        // settled.
        auto run = GachaDraw::Run(GachaPayment::Stone, gacha, 1);
        Settle();
        // Three endings are kept apart: true for a draw that went through, false for one that
        // failed in order, and nullopt for one that threw or is still waiting. Result() is read
        // only after the first two are certain.
        drawn = run.IsCompleted() && !run.IsFaulted() ? std::optional<bool>(run.Result()) : std::nullopt;
    }
    std::optional<bool> drawn;
};

TEST_F(CallFailures, EveryFailedCallEndsOnItsScreensFailurePathAndTheScreenWorksAfter) {
    // The steps are lambdas so that they run when the table reaches them and look up the current
    // objects. The script getters spell out their reference return type; without it they would
    // hand back a copy, and scripting that would not change the server.
    const std::vector<CallSite> sites = {
        {"the present box (PresentBoxGet)", [&] { CloseBox(); },
         [&]() -> GameTestServer::Script& { return server.On<PresentBoxGetReq>(); }, [&] { AnswerBox(1); },
         [&] { Tap(ui->PresentPopUp()); }, [&] { return static_cast<bool>(Box()); }},
        {"receive all (PresentAllReceive)", [&] { OpenBox(2); },
         [&]() -> GameTestServer::Script& { return server.On<PresentAllReceiveReq>(); },
         [&] { server.On<PresentAllReceiveReq>().Reply(0, PresentAllReceiveRes{}); }, [&] { Click(Box()->Receive); },
         [&] { return Box() && Box()->PresentContent->ChildCount() == 0; }},
        {"one present (PresentReceive)", [&] { OpenBox(1); },
         [&]() -> GameTestServer::Script& { return server.On<PresentReceiveReq>(); },
         [&] { server.On<PresentReceiveReq>().Reply(0, PresentReceiveRes{}); }, [&] { Click(FirstPresent()->Receive); },
         [&] { return Box() && Box()->HistoryContent->ChildCount() == 1; }},
        {"a mission reward (DailyMissionReward)",
         [&] {
             // A box left open by an earlier entry is closed before the mission page is opened,
             // and the row has to exist before its button is pressed.
             CloseBox();
             Tap(ui->Mission());
             ASSERT_TRUE(MissionRow());
         },
         [&]() -> GameTestServer::Script& { return server.On<DailyMissionRewardReq>(); },
         [&] { server.On<DailyMissionRewardReq>().Reply(0, DailyMissionRewardRes{}); },
         [&] { Click(MissionRow()->ReceiptButton); },
         [&] { return MissionRow()->ButtonText->GetText() == "受領済み"; }},
        {"the favourite unit (FavoriteUnitChange)",
         [&] {
             // Opens the unit picker. Success is read from the player's ProfileUnit, while after a
             // failure the picker must still be open for another try.
             Tap(home->ProfileFavoriteInit());
             ASSERT_TRUE(Favourite());
         },
         [&]() -> GameTestServer::Script& { return server.On<FavoriteUnitChangeReq>(); },
         [&] { server.On<FavoriteUnitChangeReq>().Reply(0, FavoriteUnitChangeRes{}); }, [&] { ChooseFavourite(); },
         [&] { return UserManager::Player->ProfileUnit == 202; }, [&] { return static_cast<bool>(Favourite()); }},
        {"the ranking (RankingGet)",
         [&] {
             ASSERT_TRUE(RankingManager::Instance());
             // The first answer is empty, so the list starts without rows. Rows seen later can
             // then only come from the call under test, which Change(2) starts.
             server.On<RankingGetReq>().Reply(0, RankingGetRes{});
             Tap(RankingManager::Instance()->Init());
         },
         [&]() -> GameTestServer::Script& { return server.On<RankingGetReq>(); },
         [&] {
             RankingGetRes res;
             // A single ranked entry is enough, as the success check asks for more than zero rows.
             res.Ranking.push_back(std::make_shared<RankingData>());
             res.Ranking.back()->Rank = 1;
             server.On<RankingGetReq>().Reply(0, res);
         },
         [&] { Tap(RankingManager::Instance()->Change(2)); },
         [&] { return RankingManager::Instance()->_Content->ChildCount() > 0; },
         [&] { return !connecting->IsShown(); }},
        // A good draw plays its presentation, which the draw's own tests follow; here the popup stays.
        {"a stone draw (GachaPlay)", [] {}, [&]() -> GameTestServer::Script& { return server.On<GachaPlayReq>(); },
         nullptr, [&] { Draw(); }, [&] { return drawn == true; }, [&] { return drawn == false; }},
        {"the event list's refresh (DailyQuestGet)", [&] { Tap(ui->MainMenu()); },
         [&]() -> GameTestServer::Script& { return server.On<DailyQuestGetReq>(); },
         [&] { server.On<DailyQuestGetReq>().Reply(0, DailyQuestGetRes{}); }, [&] { Tap(ui->EventList()); },
         [&] { return Page() == "EventList"; }},
    };
    // These checks apply to every entry alike: whatever the call came to, neither the blocking
    // panel nor the loading overlay may be left covering the screen.
    RunCallFailureTable(sites, Log(), [&] {
        EXPECT_FALSE(home->Panel->Enabled()) << "the blocking panel stays up";
        EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << "the loading overlay stays up";
    });
}

}  // namespace
