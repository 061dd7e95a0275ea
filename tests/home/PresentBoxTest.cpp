/*
 * Tests the present box: the split into unreceived and history rows, the count, the time left, and
 * what a receipt does to the player and the home screen. A test opens the box with a list from the
 * fake server, registers the answer to the receipt, presses a button and waits for the home panel
 * to go down, which marks the end of the receipt. It then compares the player data, the header,
 * the rows and the journal of the recording catalogs and rank-up popup. Clock and time zone are
 * fixed so that the dates come out the same everywhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "home/PresentDetail.h"
#include "home/PresentManager.h"
#include "net/HomeRecords.h"
#include "party/PartyWidgets.h"
#include "platform/device/Device.h"
#include "shell/PlayerRankUp.h"
#include "tests/home/HomeScreen.h"

namespace {

using SNs = std::vector<std::int64_t>;
using plat::DateTime;
using plat::DateTimeOffset;

// Adds a fixed clock and helpers for building presents, opening the box and reading its rows. The
// player starts with 50 coins, at rank 1.
class PresentBox : public HomeScreen {
  protected:
    void BeforeOpen() override {
        // Nine hours ahead of UTC, given in minutes. The wall clock of 03:00 UTC is therefore
        // 12:00 on the device, the same moment the time-left test writes out by hand.
        plat::Device::SetTimeZone(plat::TimeZone::Fixed(9 * 60));
        SetWallClock(DateTime(2026, 5, 10, 3, 0, 0, plat::DateTimeKind::Utc));
    }
    void TearDown() override {
        // The time zone is set on the device as a whole, not on this fixture, so it is put back
        // for the tests that follow.
        plat::Device::SetTimeZone(plat::TimeZone::System());
        HomeScreen::TearDown();
    }

    // Builds one present; kind is the ObjectType that decides how the row looks up its name and
    // icon. It is sent two days before the fixed clock, so by default 28 of the 30 days are left.
    // The clock must be set before this is called.
    static std::shared_ptr<PresentBoxData> Entry(std::int64_t sn, std::int32_t item, std::int32_t count,
                                                 std::int32_t kind, bool received = false) {
        auto entry = std::make_shared<PresentBoxData>();
        entry->MailSN = sn;
        entry->ItemID = item;
        entry->Count = count;
        entry->ObjectType = kind;
        entry->Message = "プレゼント" + std::to_string(sn);
        entry->State = received;
        entry->SendDate = DateTimeOffset::Now().AddDays(-2);
        return entry;
    }

    // Opens the box through the home menu's operation with the server holding these presents.
    plat::Ref<PresentManager> Open(std::optional<RecordList<PresentBoxData>> presents) {
        if (!presents) {
            // The menu opens no box without a list; the box itself is asked directly.
            auto object = plat::Instantiate(PresentManager::Prefab(), home->GetTransform());
            auto box = object->GetComponent<PresentManager>();
            // An empty optional is not the same as an empty list: it stands for an answer that
            // carried no list at all.
            Await(box->Init(std::optional<RecordList<PresentBoxData>>()));
            return box;
        }
        PresentBoxGetRes res;
        res.Presents = std::move(presents);
        // Registered anew on each call, so a test can open the box several times with different
        // presents.
        server.On<PresentBoxGetReq>().Reply(0, res);
        Await(ui->PresentPopUp());
        // An instantiated object bears its template's name with "(Clone)" added. The result is
        // null when the menu opened no box.
        auto object = home->GetTransform()->Find("PresentBox(Clone)");
        return object ? object->GetGameObject()->GetComponent<PresentManager>() : nullptr;
    }

    void Press(const plat::Ref<plat::Button>& button) {
        // Click reports whether the button took the press, so a disabled button fails here under
        // its own name. The ASSERT leaves this helper, and the test itself goes on.
        ASSERT_TRUE(button->Click()) << button->GetGameObject()->Name() << " takes no press";
    }

    // Serial numbers in display order, so one comparison checks both which rows a list holds and
    // how they are sorted.
    static SNs Rows(const plat::Ref<plat::Transform>& content) {
        SNs sns;
        for (int i = 0; i < content->ChildCount(); ++i)
            sns.push_back(content->GetChild(i)->GetGameObject()->GetComponent<PresentDetail>()->mailSN);
        return sns;
    }
    static plat::Ref<PresentDetail> Row(const plat::Ref<plat::Transform>& content, int i) {
        return content->GetChild(i)->GetGameObject()->GetComponent<PresentDetail>();
    }
    // The count as shown: the visible digits.
    static std::string Count(const PresentManager& box) {
        std::string shown;
        // Goes from the hundreds to the ones and skips hidden digits: for 42 the hundreds digit is
        // hidden and the result is "42". A hidden digit's text does not matter.
        for (const auto& digit : {box.PresentNum_100th_Place, box.PresentNum_10th_Place, box.PresentNum_1_Place})
            if (digit->GetGameObject()->ActiveSelf()) shown += digit->GetText();
        return shown;
    }

    // One of each gain, in the answer's order.
    template <class Res>
    static Res Gains() {
        // One answer type serves a single receipt and the other serves receive-all; both have the
        // same fields, so one template fills either.
        Res res;
        auto item = [](std::int64_t sn, std::int32_t id, std::int32_t count) {
            // The values are serial number, item ID and count.
            return std::make_shared<ItemData>(ItemData{sn, id, count, 0});
        };
        // Three potions, 40 stones and 500 coins, followed by weapon 25 and unit 16. With the
        // starting 50 coins the player ends at 550, a number several tests below expect. Neither
        // serial number is held beforehand, so finding one later proves that it was gained.
        res.Items = RecordList<ItemData>{item(901, 100001, 3), item(902, 300001, 40), item(903, 300002, 500)};
        res.Weapons = RecordList<WeaponData>{std::make_shared<WeaponData>(WeaponData{25, 301, 1, 0})};
        res.Units = RecordList<UnitData>{std::make_shared<UnitData>(UnitData{16, 202, 1, 0, 0, 0, 0})};
        return res;
    }
};

TEST_F(PresentBox, TheCountShowsUpToThreeDigitsCappedAtAHundred) {
    // Covers none, two digits, exactly the cap, and above it: both 100 and 150 must read "100".
    // Zero still shows a single "0".
    for (const int n : {0, 42, 100, 150}) {
        SCOPED_TRACE(n);
        RecordList<PresentBoxData> list;
        // Item 999 of kind 99 has no row in the item table; the count must not depend on a present
        // being known.
        for (int i = 0; i < n; ++i) list.push_back(Entry(i + 1, 999, 1, 99));
        auto box = Open(list);
        ASSERT_TRUE(box);
        EXPECT_EQ(Count(*box), n == 0 ? "0" : n == 42 ? "42" : "100");
        // The old box is closed and a frame is run before the next round, so that looking a box up
        // by name does not find the previous one.
        box->Close();
        Frame();
    }
}

// Only unreceived rows carry the recount; the history keeps no count of its own.
TEST_F(PresentBox, AnUnreceivedRowsCallbackRecountsAndTheHistoryCountsNothing) {
    // Two unreceived presents and one received, so the count starts at 2.
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 999, 1, 99), Entry(2, 999, 1, 99), Entry(3, 999, 1, 99, true)});
    ASSERT_TRUE(box);
    EXPECT_EQ(Count(*box), "2");
    EXPECT_FALSE(Row(box->HistoryContent, 0)->OnGetItem);
    const auto row = Row(box->PresentContent, 0);
    ASSERT_TRUE(row->OnGetItem);
    // Moves the row by hand, without a receipt, so that nothing but the calls below can change the
    // count.
    row->GetTransform()->SetParent(box->HistoryContent, false);
    // The number stays at 2 although one row has already left the list: setting up the history
    // does not recount. The row's own callback does, and it finds the one row that remains.
    box->SetupHistoryNumber();
    EXPECT_EQ(Count(*box), "2");
    row->OnGetItem();
    EXPECT_EQ(Count(*box), "1");
    // The recount reads the rows as they are, so running it a second time changes nothing.
    box->UpdateContentNumber();
    EXPECT_EQ(Count(*box), "1");
}

TEST_F(PresentBox, TimeLeftCountsThirtyDaysFromTheSendDateInDaysFromADayOnElseInHours) {
    const DateTimeOffset now(DateTime(2026, 5, 10, 12, 0, 0), 9 * 60);
    struct Case {
        double sentHoursAgo;
        std::string shown;
        double limit;
    };
    // A present lasts 30 days. Sent 29 days ago it has 24 hours left, shown as 1 day; with 23.5
    // hours left it shows 23 hours; sent 48 hours ago it shows 28 days; with half an hour left it
    // shows 0 hours. Fractions are dropped, not rounded.
    for (const auto& c : {Case{29 * 24, "あと1日", 1}, Case{30 * 24 - 23.5, "あと23時間", 23}, Case{48, "あと28日", 28},
                          Case{30 * 24 - 0.5, "あと0時間", 0}}) {
        // Starts at a value no case expects, so a call that leaves it unwritten fails. On return
        // it holds the number in the text, in days or in hours.
        double limit = -1;
        EXPECT_EQ(PresentDetail::LimitText(now.AddHours(-c.sentHoursAgo), now, &limit), c.shown) << c.sentHoursAgo;
        EXPECT_EQ(limit, c.limit);
    }
    // On the device's own clock, a row sent a little under 29 days ago.
    auto fresh = Entry(1, 100001, 1, 1);
    // Ten minutes less than 29 days ago leaves just over one day. The spare minutes keep the row
    // on the "days" side of the border even if some time passes while the box opens.
    fresh->SendDate = DateTimeOffset::Now().AddDays(-29).AddMinutes(10);
    auto late = Entry(2, 100001, 1, 1);
    // Leaves 23.5 hours, half an hour away from the next change of the number in either direction.
    late->SendDate = DateTimeOffset::Now().AddDays(-30).AddHours(23.5);
    auto box = Open(RecordList<PresentBoxData>{fresh, late});
    EXPECT_EQ(Row(box->PresentContent, 0)->Limit->GetText(), "あと1日");
    EXPECT_EQ(Row(box->PresentContent, 1)->Limit->GetText(), "あと23時間");
}

TEST_F(PresentBox, RowsSplitByStateAndShowTheirKindsIcons) {
    // An item, a received unit, a weapon, and a kind (77) that the box does not know. Just the
    // second one is received, so it alone belongs in the history.
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 3, 1), Entry(2, 202, 1, 20, true), Entry(3, 301, 1, 21),
                                               Entry(4, 100001, 7, 77)});
    ASSERT_TRUE(box);
    EXPECT_EQ(Rows(box->PresentContent), (SNs{1, 3, 4}));
    EXPECT_EQ(Rows(box->HistoryContent), (SNs{2}));
    EXPECT_EQ(Count(*box), "3");
    auto history = Row(box->HistoryContent, 0);
    // A history row has neither a live button nor a time limit.
    EXPECT_FALSE(history->Receive->Interactable());
    EXPECT_FALSE(history->Limit_GO->ActiveSelf());
    EXPECT_TRUE(Row(box->PresentContent, 0)->Receive->Interactable());

    struct Shown {
        plat::Ref<PresentDetail> row;
        std::string name, frame, icon;
    };
    // The unit's name and icon cannot come from HomeScreen's item rows, which hold no 202. The
    // potion, with Rarerity 3, gets the R frame, and the sword, whose item row has 5, gets the SR
    // frame.
    for (const auto& s : {Shown{Row(box->PresentContent, 0), "経験値ポーション小", "Item_Frame_R", "Item_ExpS"},
                          Shown{history, "ミナ", "Item_Frame_SR", "UnitIcon_102"},
                          Shown{Row(box->PresentContent, 1), "草原の剣", "Item_Frame_SR", "Weapon_5001"}}) {
        EXPECT_EQ(s.row->Name->GetText(), s.name);
        EXPECT_EQ(party::SpriteName(s.row->Frame), s.frame) << s.name;
        EXPECT_EQ(party::SpriteName(s.row->Icon), s.icon) << s.name;
    }
    // Message and count only.
    auto unknown = Row(box->PresentContent, 2);
    EXPECT_EQ(unknown->Message->GetText(), "プレゼント4");
    EXPECT_EQ(unknown->Count->GetText(), "7");
    EXPECT_EQ(unknown->Name->GetText(), "");
    EXPECT_EQ(party::SpriteName(unknown->Icon), "");
    EXPECT_EQ(unknown->Limit->GetText(), "");
}

TEST_F(PresentBox, ASingleReceiptAppliesItemsStonesCoinsThenTheWeaponThenTheUnitAndMovesTheRow) {
    // Two kinds of stones with different amounts show which one is credited: the 40 gained stones
    // raise BonusCash from 10 to 50, while the header shows the sum, 100 + 50 = 150.
    UserManager::RealCash = 100;
    UserManager::BonusCash = 10;
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 3, 1), Entry(2, 100001, 1, 1)});
    server.On<PresentReceiveReq>().Reply(0, Gains<PresentReceiveRes>());
    // Kept from before the press. The checks on it afterwards work because the row is moved to the
    // history, not destroyed and created again.
    auto row = Row(box->PresentContent, 0);
    Press(row->Receive);
    // The panel is up for as long as the receipt runs, so once it is down the gains are applied
    // and the row has moved.
    ASSERT_TRUE(RunUntil([&] { return !home->Panel->Enabled(); }));

    ASSERT_EQ(server.RequestsOf<PresentReceiveReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<PresentReceiveReq>()[0]->MailSN, 1);
    ASSERT_TRUE(UserManager::ItemGet(100001));
    EXPECT_EQ(UserManager::ItemGet(100001)->Count, 3);
    EXPECT_EQ(UserManager::BonusCash, 50);
    EXPECT_EQ(home->Stone->GetText(), "150");
    EXPECT_EQ(UserManager::Player->Coin, 550);
    EXPECT_EQ(home->Coin->GetText(), "550");
    EXPECT_EQ(UserManager::Weapons.back()->WeaponSN, 25);
    EXPECT_EQ(UserManager::Units.back()->UnitSN, 16);
    // The gains must also reach the party screen's lookups, which are keyed by serial number,
    // besides the player's lists.
    EXPECT_TRUE(hensei->weaponDic.contains(25));
    EXPECT_TRUE(hensei->unitDic.contains(16));
    // The order matters here: weapon before unit, each exactly once. Items, stones and coins leave
    // no entry.
    EXPECT_EQ(SeamJournal(), (std::vector<std::string>{"weapon catalog 25", "unit catalog 16"}));
    EXPECT_EQ(Rows(box->PresentContent), (SNs{2}));
    EXPECT_EQ(Rows(box->HistoryContent), (SNs{1}));
    EXPECT_FALSE(row->Limit_GO->ActiveSelf());
    EXPECT_EQ(Count(*box), "1");
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "PresentReceive"));
}

TEST_F(PresentBox, ReceiveAllMovesTheRowsInReverseOrderWithTheReceivedLook) {
    // Present 2 is already in the history, so the test also shows that moved rows are added behind
    // what is there.
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1), Entry(2, 100001, 1, 1, true),
                                               Entry(3, 100001, 1, 1), Entry(4, 100001, 1, 1)});
    server.On<PresentAllReceiveReq>().Reply(0, Gains<PresentAllReceiveRes>());
    Press(box->Receive);
    ASSERT_TRUE(RunUntil([&] { return !home->Panel->Enabled(); }));
    EXPECT_EQ(Rows(box->PresentContent), SNs{});
    // Rows 1, 3 and 4 are taken from the end of the list, so they arrive as 4, 3, 1 after the
    // existing 2.
    EXPECT_EQ(Rows(box->HistoryContent), (SNs{2, 4, 3, 1}));
    // Starts at 1 because index 0 is present 2, which was built as a received row and not moved.
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(Row(box->HistoryContent, i)->Receive->Interactable());
        EXPECT_FALSE(Row(box->HistoryContent, i)->Limit_GO->ActiveSelf());
    }
    EXPECT_EQ(Count(*box), "0");
    EXPECT_EQ(UserManager::Player->Coin, 550);
    EXPECT_EQ(home->Coin->GetText(), "550");
    EXPECT_EQ(SeamJournal(), (std::vector<std::string>{"weapon catalog 25", "unit catalog 16"}));
    // The button takes presses again even though no unreceived present is left.
    EXPECT_TRUE(box->Receive->Interactable());
}

TEST_F(PresentBox, ARankUpOpensThePopupWithBothRanksBeforeTheHeaderShowsTheNewOne) {
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1)});
    // Carries a new rank and no gains, so the rank-up is the only entry in the journal.
    PresentReceiveRes res;
    res.IsPlayerLevelUp = true;
    res.PlayerLevel = 2;
    res.PlayerExp = 150;
    server.On<PresentReceiveReq>().Reply(0, res);
    Press(Row(box->PresentContent, 0)->Receive);
    ASSERT_TRUE(RunUntil([&] { return !home->Panel->Enabled(); }));
    // "header 1" is the rank label as it read when the popup was initialised. The label shows 2
    // only afterwards, so refreshing the header first would break this line.
    EXPECT_EQ(SeamJournal(), (std::vector<std::string>{"rank-up 1 to 2, header 1"}));
    EXPECT_EQ(UserManager::Player->Level, 2);
    EXPECT_EQ(UserManager::Player->Exp, 150);
    EXPECT_EQ(home->Rank->GetText(), "2");
    // The player holds 150 experience and has 150 to go; the slider takes the held amount.
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 150");
    EXPECT_EQ(home->ExpSlider->Value(), 150.f);
}

TEST_F(PresentBox, AnAnswerWithoutRankUpAndExperienceZeroLeavesTheExperience) {
    UserManager::Player->Exp = 40;
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1), Entry(2, 100001, 1, 1)});
    // An answer with default fields has PlayerExp 0. That counts as "no value", not as a new
    // total, so the 40 points stay.
    server.On<PresentReceiveReq>().Reply(0, PresentReceiveRes{});
    Press(Row(box->PresentContent, 0)->Receive);
    ASSERT_TRUE(RunUntil([&] { return !home->Panel->Enabled(); }));
    EXPECT_EQ(UserManager::Player->Exp, 40);
    EXPECT_EQ(SeamJournal(), std::vector<std::string>{});
    PresentReceiveRes gained;
    gained.PlayerExp = 70;
    server.On<PresentReceiveReq>().Reply(0, gained);
    // The first row has moved to the history, so index 0 is now present 2.
    Press(Row(box->PresentContent, 0)->Receive);
    // The panel is already down from the first receipt, so the number of requests is part of the
    // condition; it ties the wait to the second one.
    ASSERT_TRUE(
        RunUntil([&] { return server.RequestsOf<PresentReceiveReq>().size() == 2 && !home->Panel->Enabled(); }));
    EXPECT_EQ(UserManager::Player->Exp, 70);
    // PlayerExp is a new total and is not added to the 40: with 70 held, 30 remain to the 100 that
    // ends rank 1.
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 30");
}

TEST_F(PresentBox, ARowNotYetInitialisedSendsNothingAndANullListMakesNoRows) {
    auto box = Open(std::nullopt);
    EXPECT_FALSE(box->Receive->Interactable());
    EXPECT_EQ(box->PresentContent->ChildCount() + box->HistoryContent->ChildCount(), 0);

    // Created straight from the prefab without Init, so it has no present behind it. Its button is
    // off, which is why GetItem is called directly.
    auto row = plat::Instantiate(PresentDetail::Prefab(), box->PresentContent)->GetComponent<PresentDetail>();
    Await(row->GetItem());
    EXPECT_TRUE(server.RequestsOf<PresentReceiveReq>().empty());
    // The refused call must also not leave the panel covering the home screen.
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_FALSE(row->Receive->Interactable());
}

// A refusal, even with a body, and an answer of nothing credit nothing and leave the row live.
TEST_F(PresentBox, AReceiptThatFailedAppliesNothingMovesNoRowAndLowersThePanel) {
    struct Case {
        std::string name;
        std::int16_t result;
        bool body;
    };
    // The last case has a result of 0 but no body. Success therefore takes both, a result of 0 and
    // a body to apply.
    for (const auto& c : {Case{"refused with a body", -1032, true}, Case{"refused without a body", -1032, false},
                          Case{"no body", 0, false}}) {
        SCOPED_TRACE(c.name);
        // Read anew in each round, so the comparison does not depend on the rounds before it.
        const auto coins = UserManager::Player->Coin;
        auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1)});
        if (c.body)
            server.On<PresentReceiveReq>().Reply(c.result, Gains<PresentReceiveRes>());
        else
            server.On<PresentReceiveReq>().Reply(c.result);
        // Requests add up over the rounds. Waiting for more than this number makes sure that the
        // answer being waited for belongs to this press.
        const auto sent = server.RequestsOf<PresentReceiveReq>().size();
        auto row = Row(box->PresentContent, 0);
        Press(row->Receive);
        ASSERT_TRUE(
            RunUntil([&] { return server.RequestsOf<PresentReceiveReq>().size() > sent && !home->Panel->Enabled(); }));
        Frame();
        EXPECT_EQ(UserManager::Player->Coin, coins);
        // Unit 16 is part of the refused body, so finding it here would mean that the body was
        // applied despite the result.
        EXPECT_FALSE(hensei->unitDic.contains(16));
        EXPECT_EQ(Rows(box->PresentContent), (SNs{1}));
        EXPECT_TRUE(row->Receive->Interactable());
        EXPECT_EQ(SeamJournal(), std::vector<std::string>{});
        // Closed before the next round opens a box of the same name.
        box->Close();
        Frame();
    }
}

TEST_F(PresentBox, AReceiveAllThatWasRefusedWithABodyMovesNoRowAndCreditsNothing) {
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1), Entry(2, 100001, 1, 1)});
    // The body holds real gains, so a receive-all that looked at the body and not at the result
    // would raise the coins to 550.
    server.On<PresentAllReceiveReq>().Reply(-1032, Gains<PresentAllReceiveRes>());
    Press(box->Receive);
    ASSERT_TRUE(
        RunUntil([&] { return !server.RequestsOf<PresentAllReceiveReq>().empty() && !home->Panel->Enabled(); }));
    Frame();
    // The untouched starting amount.
    EXPECT_EQ(UserManager::Player->Coin, 50);
    EXPECT_FALSE(hensei->weaponDic.contains(25));
    EXPECT_EQ(Rows(box->PresentContent), (SNs{1, 2}));
    EXPECT_EQ(Count(*box), "2");
    EXPECT_TRUE(box->Receive->Interactable());
}

TEST_F(PresentBox, ARankWithoutAPlayerRankRowLogsAndLowersThePanel) {
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1)});
    PresentReceiveRes res;
    res.IsPlayerLevelUp = true;
    // Rank 9 has no row in the rank table the fixture loads, so the header cannot work out how
    // much experience is left.
    res.PlayerLevel = 9;
    res.PlayerExp = 5000;
    server.On<PresentReceiveReq>().Reply(0, res);
    Press(Row(box->PresentContent, 0)->Receive);
    // Waits for the new rank rather than for the panel: the level is stored even though its row is
    // missing, and the frame after it gives the receipt time to end.
    ASSERT_TRUE(RunUntil([&] { return UserManager::Player->Level == 9; }));
    Frame();
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "PresentReceipt: no player-exp row for rank 9"));
}

}  // namespace

namespace {

// Runs a receipt against the real rank-up popup and the party side's catalogs instead of the
// recorders, to show that the present box reaches both through the same interfaces.
TEST_F(PresentBox, WithTheSharedRankUpPopupAndThePartyCatalogsAReceiptReachesBoth) {
    Content().RegisterTemplate(PlayerRankUp::Prefab());  // the shared popup in place of the recording one
    // Removes the recorder that SetUp registered; otherwise it would still be the one found.
    Neighbour<IGainedCatalogs>::Unregister(Neighbour<IGainedCatalogs>::Find());
    auto box = Open(RecordList<PresentBoxData>{Entry(1, 100001, 1, 1)});
    auto res = Gains<PresentReceiveRes>();
    res.IsPlayerLevelUp = true;
    res.PlayerLevel = 2;
    res.PlayerExp = 150;
    server.On<PresentReceiveReq>().Reply(0, res);
    Press(Row(box->PresentContent, 0)->Receive);
    ASSERT_TRUE(RunUntil([&] { return !home->Panel->Enabled(); }));

    EXPECT_TRUE(plat::FindObjectOfType<PlayerRankUp>());
    // An empty journal proves that neither recorder was called. The log checks below prove the
    // other half: the receipt did find a popup and catalogs to call.
    EXPECT_TRUE(SeamJournal().empty());
    EXPECT_FALSE(Log().Contains(plat::log::Level::Error, "PlayerRankUp is nothing"));
    EXPECT_FALSE(Log().Contains(plat::log::Level::Error, "catalogs is nothing"));
    EXPECT_FALSE(Log().Contains(plat::log::Level::Error, "rank-up popup failed"));
    EXPECT_EQ(home->Rank->GetText(), "2");
    EXPECT_TRUE(hensei->unitDic.contains(16));
}

}  // namespace
