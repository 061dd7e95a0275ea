/*
 * Runs the event quest's result screen from a server answer to its settled state, then checks what
 * it displays and what it leaves in UserManager. SetUp loads the master rows and signs a player
 * in, small helpers swap single tables or records, and Show builds the popup and waits for Init to
 * finish. A test therefore arranges rows and records first, calls Show, and reads the widgets and
 * UserManager's lists afterwards. Both the master tables and UserManager are static, so a loop
 * over cases has to put back what the previous round changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"
#include "results/ResultPopup1_Daily.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/game/CallFailureTable.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

using J = nlohmann::ordered_json;

// The event result on the battle canvas, with quest 100001 of category 1 (its stage row's fixed reward is
// item 100001 x1), the party's three units of elements 1 to 3 and one event record of category 1.
class DailyResult : public GameServerFixture {
  protected:
    // Keys the stage row, the drop row, the quest row and the progress record alike, so the screen
    // can get from the one number passed to Init to all of them.
    static constexpr int kQuest = 100001;
    static constexpr std::int64_t kUserSN = 55'000'010;

    void SetUp() override {
        GameServerFixture::SetUp();
        SignInPlayer(kUserSN, "daily-result-token");
        auto& content = plat::assets::Content::Instance();
        // The sprite names repeat the Thumbnail values of the rows below. SpriteOf compares by
        // that name, so each sprite has to stay distinct for a test to tell which item a box
        // shows.
        content.AddAtlasSprites(std::string(ConstData::ItemIconAtlas), {"Herb", "Ore", "Coin", "Gem"});
        content.AddAtlasSprites(std::string(ConstData::WeaponIconAtlas), {"Sword"});
        content.AddAtlasSprites("CommonIconAtlas", {});
        content.AddAtlasSprites("UnitIconAtlas", {"U1", "U2", "U3"});
        // Item 5001 has the same ID as the weapon row that follows, which makes it the drop that
        // must stay out of Items.
        LoadRows<ClientItemData>({Item(100001, 1, "Herb"), Item(300001, 3, "Ore"), Item(210001, 2, "Coin"),
                                  Item(400001, 1, "Gem"), Item(5001, 21, "Sword")});
        LoadRows<ClientWeaponData>({{{"WeaponID", 5001}, {"Thumbnail", "Sword"}}});
        LoadRows<ClientUnitData>({Unit(1, 1), Unit(2, 2), Unit(3, 3)});
        LoadRows<ClientExpData>({{{"Level", 3}, {"Exp", 0}, {"NextExp", 100}}});
        LoadRows<ClientStageDropItemData>(
            {{{"StageID", kQuest}, {"No", 1}, {"Rate", 5000}, {"ItemID", 100001}, {"Count", 1}}});
        Stage(100001, 1);
        Category("Ev");
        // The 1000 is the starting Coin. Answer pays 300, hence the 1300 that the tests expect
        // after one result.
        UserManager::Player = std::make_shared<PlayerData>(PlayerData{"p", 1000, 5, 40, 0, false});
        // The first two values run 11 to 13 and 1 to 3, the same pairs that Answer sends back.
        // These take indices 0 to 2, so a unit added by a test sits at index 3.
        for (int i = 1; i <= 3; ++i)
            UserManager::Units.push_back(std::make_shared<UnitData>(UnitData{10 + i, i, 3, 10, 0, 0, 0}));
        Held(false);
        // Three plays of category 1, so one result leaves 2 and Rematch stays available unless a
        // test sets other records.
        Plays({{1, 3}});
        plat::EventSystem::CreateDefault();
        // The coin test finds its box by a path that starts with this name, so the two have to
        // change together.
        canvas = plat::GameObject::Create("BreltBattleCanvas");
    }
    // The tables are static and would otherwise carry their rows into the next test.
    void TearDown() override {
        UnloadAllMasterTables();
        GameServerFixture::TearDown();
    }

    static J Item(int id, int type, const char* thumbnail) {
        return J{{"ItemID", id}, {"Name", "item"}, {"ObjectType", type}, {"Thumbnail", thumbnail}};
    }
    // The thumbnail is built from the ID, so IDs 1 to 3 hit the sprites U1 to U3 registered in
    // SetUp.
    static J Unit(int id, int element) {
        return J{{"UnitID", id}, {"Element", element}, {"Rarerity", 1}, {"Thumbnail", "U" + std::to_string(id)}};
    }
    // Replaces the table's single row. The box test passes 0 as the itemID for a stage without a
    // fixed reward.
    static void Stage(int itemID, int count) {
        LoadRows<ClientMainQuestData>({{{"StageID", kQuest}, {"ItemID", itemID}, {"Count", count}}});
    }
    // Gives category 1 the code under test and ties the quest to it. Category 2 is there as the
    // other category, whose plays must not be touched.
    static void Category(const char* code) {
        LoadRows<ClientDailyCategoryData>(
            {{{"CategoryID", 1}, {"Category", code}}, {{"CategoryID", 2}, {"Category", "Co"}}});
        LoadRows<ClientDailyQuestData>({{{"CategoryID", 1}, {"QuestID", kQuest}}});
    }
    // Leaves exactly one progress record, open and with the given clear state. It has to be called
    // again before a further Show that needs an uncleared quest, because a result sets IsClear.
    static void Held(bool clear) {
        UserManager::DailyQuest.clear();
        auto record = std::make_shared<DailyQuestData>();
        record->QuestID = kQuest;
        record->IsOpen = true;
        record->IsClear = clear;
        UserManager::DailyQuest.push_back(record);
    }
    // Takes category and plays as a list, not a map, since order and duplicates matter: one case
    // holds two records of category 1.
    static void Plays(const std::vector<std::pair<int, int>>& records) {
        UserManager::DailyCategory.clear();
        for (const auto& [id, plays] : records) {
            auto record = std::make_shared<DailyCategoryData>();
            record->CategoryID = id;
            record->RemainCount = plays;
            UserManager::DailyCategory.push_back(record);
        }
    }
    // A plain win: the party with its fourth value raised from 10 to 60, and 300 coins, with no
    // drop and no rare item set. Each call builds new objects, so a test can alter its answer
    // without affecting another.
    static std::shared_ptr<DailyQuestEndRes> Answer() {
        auto res = std::make_shared<DailyQuestEndRes>();
        for (int i = 1; i <= 3; ++i)
            res->Units.push_back(std::make_shared<UnitData>(UnitData{10 + i, i, 3, 60, 0, 0, 0}));
        res->MoneyCount = 300;
        res->StageExp = 150;
        return res;
    }
    // The plain win plus two pieces of the given item. The weapon test relies on the SN 9001,
    // which it also gives to a weapon the player already holds.
    static std::shared_ptr<DailyQuestEndRes> Drop(int itemID) {
        auto res = Answer();
        res->IsItemDrop = true;
        res->DropItemID = itemID;
        res->DropItemSN = 9001;
        res->DropItemCount = 2;
        return res;
    }
    // A fresh screen on the canvas, shown to its end.
    plat::Ref<ResultPopup1_Daily> Show(std::shared_ptr<DailyQuestEndRes> res) {
        // Removes the last screen so that two popups never share the canvas. A reference kept from
        // an earlier Show must not be used after this.
        if (screen) plat::Destroy(screen->GetGameObject());
        screen =
            plat::Instantiate(ResultPopup1_Daily::Prefab(), canvas->GetTransform())->GetComponent<ResultPopup1_Daily>();
        Frame();
        // Returns once the whole presentation has run, so callers see final values. A test that
        // needs a moment in the middle has to start Init itself.
        Await(screen->Init(std::move(res), kQuest));
        return screen;
    }
    // Gives an empty string when the object has no Image or the Image has no sprite, which lets an
    // unopened box be compared with "". A child that is named has to exist.
    static std::string SpriteOf(const plat::Ref<plat::GameObject>& object, const char* child = nullptr) {
        auto target = child ? object->GetTransform()->Find(child)->GetGameObject() : object;
        const auto image = target->GetComponent<plat::Image>();
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }

    plat::Ref<plat::GameObject> canvas;
    plat::Ref<ResultPopup1_Daily> screen;
};

// The boxes spread around x = 0 by how many are shown: three stand at -200, 0 and 200, two at -150
// and 150, and one at 0. In the second row the first-clear box and the drop box are shown, so they
// get -150 and 150; in the fourth the drop box and the rare box take the same two places.
TEST_F(DailyResult, TheFixedRewardOfAwAndFirstClearsAndTheRareItemPlaceTheBoxes) {
    struct Box {
        bool shown;
        float x;
    };
    const struct {
        const char* category;
        bool wasClear, rare;
        int stageItem;
        // The x of a hidden box is not compared, so its 0 carries no meaning.
        Box first, drop, rareBox;
        // True in the two Aw rows. The last row shows the first-clear box as well, but its stage
        // has no item, so the box stays unopened.
        bool opens;
        std::size_t items;  // first-clear item and rare item stored
    } cases[] = {
        {"Aw", true, true, 100001, {true, -200}, {true, 0}, {true, 200}, true, 1},
        {"Aw", true, false, 100001, {true, -150}, {true, 150}, {false, 0}, true, 0},
        {"Ev", false, false, 0, {false, 0}, {true, 0}, {false, 0}, false, 1},
        {"Ev", true, true, 100001, {false, 0}, {true, -150}, {true, 150}, false, 1},
        {"Ev", true, false, 100001, {false, 0}, {true, 0}, {false, 0}, false, 0},
        {"Ev", false, true, 0, {true, -200}, {true, 0}, {true, 200}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " cleared " << c.wasClear << " rare " << c.rare);
        Category(c.category);
        Stage(c.stageItem, 1);
        // The previous round left the quest cleared and may have stored items, so both are set
        // afresh for this case.
        Held(c.wasClear);
        UserManager::Items.clear();
        auto res = Answer();
        // The first-clear and rare items are filled in for every case, so the earlier clear and
        // IsRareItem alone decide what is stored. The last row stores 300001 and 400001, giving 2;
        // the first row was cleared before and stores just 400001, giving 1.
        res->FirstItemSN = 700;
        res->FirstItemID = 300001;
        res->FirstItemCount = 1;
        res->IsRareItem = c.rare;
        res->RareItemList.emplace();
        res->RareItemList->push_back(std::make_shared<ItemData>(ItemData{800, 400001, 1, 1}));
        const auto shown = Show(res);
        for (const auto& [box, want] : {std::pair{shown->FirstDropBox, c.first}, std::pair{shown->DropBox, c.drop},
                                        std::pair{shown->RareDropBox, c.rareBox}}) {
            EXPECT_EQ(box->ActiveSelf(), want.shown) << box->Name();
            if (want.shown) {
                EXPECT_EQ(box->GetTransform()->LocalPosition().x, want.x) << box->Name();
                EXPECT_EQ(box->GetTransform()->LocalPosition().y, -220.0f) << box->Name();
            }
        }
        // The first-clear box opens on the stage's own item, grown to full size.
        EXPECT_EQ(SpriteOf(shown->FirstDropBox, "Item"), c.opens ? "Herb" : "");
        // The item in an unopened box sits at scale 0: it exists but cannot be seen.
        EXPECT_EQ(shown->FirstDropBox->GetTransform()->Find("Item")->LocalScale().x, c.opens ? 1.0f : 0.0f);
        EXPECT_EQ(UserManager::Items.size(), c.items);
        EXPECT_TRUE(UserManager::DailyQuestFind(kQuest)->IsClear);
        EXPECT_TRUE(shown->IsDropEff) << "no drop, and still the drop wait is over";
        EXPECT_EQ(UserManager::Player->Coin, 1300);
        // The player object lives on through the loop; without this the next round would end at
        // 1600.
        UserManager::Player->Coin = 1000;
    }
}

// The answer carries a world, two quests and a house buff with the opening flags set, so the
// checks below prove that these are ignored and not merely absent.
TEST_F(DailyResult, AWeaponDropIsShownButNeitherItNorAnyOpeningOrHostBuffIsStored) {
    // Shares the SN 9001 with the drop but has another WeaponID. A write-back by SN would turn
    // 5002 into 5001 and an append would make the list two long, so the size and ID checks catch
    // both.
    UserManager::Weapons.push_back(std::make_shared<WeaponData>(WeaponData{9001, 5002, 3, 1}));
    auto quest = std::make_shared<MainQuestData>();
    quest->StageID = 3;
    UserManager::MainQuest.push_back(quest);
    const auto buff = std::make_shared<HouseBuffData>();
    UserManager::HouseBuff = buff;
    // A copy, because the result changes the record itself and a reference would compare it with
    // its own new values.
    const auto before = *UserManager::DailyQuestFind(kQuest);
    auto res = Drop(5001);
    res->IsWorldOpen = true;
    res->WorldData = std::make_shared<MainWorldData>();
    res->IsQuestOpen = true;
    res->QuestData = std::make_shared<MainQuestData>();
    res->CurrentQuestData = std::make_shared<MainQuestData>();
    res->RemainHouseData = std::make_shared<HouseBuffData>();
    const auto shown = Show(res);
    EXPECT_EQ(SpriteOf(shown->ItemImage->GetGameObject()), "Sword");
    EXPECT_EQ(SpriteOf(shown->DropBox), "Sword");
    ASSERT_EQ(UserManager::Weapons.size(), 1u);
    EXPECT_EQ(UserManager::Weapons[0]->WeaponID, 5002);
    EXPECT_TRUE(UserManager::MainWorld.empty());
    ASSERT_EQ(UserManager::MainQuest.size(), 1u);
    // Compares pointers, so a new record with equal contents in the old one's place would fail
    // too. The house buff is checked the same way.
    EXPECT_EQ(UserManager::MainQuest[0], quest);
    EXPECT_FALSE(quest->IsWeapon1);
    EXPECT_EQ(UserManager::HouseBuff, buff);
    const auto& after = *UserManager::DailyQuestFind(kQuest);
    EXPECT_EQ(after.IsWeapon1, before.IsWeapon1);
    EXPECT_EQ(after.Drop1, before.Drop1);
    EXPECT_TRUE(after.IsClear) << "a first clear";
    // Item 5001 has an item row as well, so the empty list shows that the weapon was not stored as
    // a stackable item.
    EXPECT_TRUE(UserManager::Items.empty());

    // A stackable drop is stored.
    Show(Drop(300001));
    ASSERT_EQ(UserManager::Items.size(), 1u);
    // The 2 is Drop's DropItemCount, stored into a list that was empty before.
    EXPECT_EQ(UserManager::Items[0]->Count, 2);
}

// Only category 1 counts, and just its first record pays. In the last case the records 2, 1 and 2
// become 2, 0 and 2: the first category 1 record is used up, yet the second still has plays, so
// Rematch stays on. In the third case category 2 has 3 plays, but category 1 has no record, so
// Rematch is off.
TEST_F(DailyResult, TheResultUsesOnePlayOfTheCategoryAndRematchNeedsPlaysLeft) {
    const struct {
        std::vector<std::pair<int, int>> records;  // category, plays
        std::vector<int> after;
        bool rematch;
    } cases[] = {
        {{{1, 1}}, {0}, false},
        {{{1, 3}}, {2}, true},
        {{{2, 3}}, {3}, false},
        {{{2, 2}, {1, 1}, {1, 2}}, {2, 0, 2}, true},
    };
    for (const auto& c : cases) {
        Plays(c.records);
        const auto shown = Show(Answer());
        std::vector<int> after;
        // Read in list order, so a reordered list fails as well as a wrong count.
        for (const auto& record : UserManager::DailyCategory) after.push_back(record->RemainCount);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(shown->Rematch->IsInteractable(), c.rematch) << c.after.front();
        EXPECT_TRUE(shown->Ok->IsInteractable());
    }
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "plays left 2"));
}

TEST_F(DailyResult, TheCoinsPunchTheCoinBoxOnTheCanvasAndACoinDropWithoutCoinsCountsNothing) {
    // Built by hand because Show waits for the end of Init, and the punch can be seen only while
    // the coins are counting.
    screen =
        plat::Instantiate(ResultPopup1_Daily::Prefab(), canvas->GetTransform())->GetComponent<ResultPopup1_Daily>();
    Frame();
    auto box = plat::GameObject::Find("BreltBattleCanvas/ResultPopup_Daily(Clone)/ResultFrame/CoinBox");
    ASSERT_TRUE(box);
    // The task is kept and not awaited yet, so the presentation advances with the frames that the
    // test runs.
    auto init = screen->Init(Answer(), kQuest);
    // The first change of the text marks the start of the count. Waiting for it keeps the check
    // free of how long the earlier steps take.
    ASSERT_TRUE(RunUntil([&] { return screen->CoinText->GetText() != "0"; }));
    AdvanceGameMs(100);
    EXPECT_NE(box->GetTransform()->LocalScale().x, 1.0f) << "the box punches while the coins count";
    Await(init);
    EXPECT_EQ(screen->CoinText->GetText(), "300");

    // Zero and negative amounts leave the text alone and play no sound. ResultPopup1 differs here:
    // its test in ResultCounters counts down for -20.
    const struct {
        int add;
        const char* after;
        bool sound;
    } cases[] = {{0, "300", false}, {-20, "300", false}, {50, "350", true}};
    for (const auto& c : cases) {
        screen->CoinText->SetText("300");
        screen->Res->AddMoney = c.add;
        // The audio log keeps growing through the test, so a sound is recognised by the growth
        // since this point.
        const auto sounds = plat::AudioLog::Records().size();
        screen->AddMoneyUp();
        // Long enough for the count to have ended; reading the text earlier could catch a value on
        // the way.
        AdvanceGameMs(1100);
        EXPECT_EQ(screen->CoinText->GetText(), c.after) << c.add;
        EXPECT_EQ(plat::AudioLog::Records().size() > sounds, c.sound) << c.add;
    }
}

// The rare banners take the rates in the general format: 1.5 x 1.1 is 1.6500001 and 1.1 x 3 is 3.3000002
// in single precision, 1.65 and 3.3 at seven digits.
TEST_F(DailyResult, TheRareBannersShowTheirRatesInTheGeneralFormat) {
    screen =
        plat::Instantiate(ResultPopup1_Daily::Prefab(), canvas->GetTransform())->GetComponent<ResultPopup1_Daily>();
    Frame();
    auto res = Answer();
    res->IsRareExpUp = true;
    // Multiplied in single precision so that the rate carries the rounding error which the text
    // must not show.
    res->RareExpUpRate = 1.5f * 1.1f;
    res->IsRareMoneyUp = true;
    res->RareMoneyUpRate = 1.1f * 3.0f;
    Await(screen->Init(res, kQuest));
    EXPECT_EQ(screen->RareExpText->GetText(), "獲得経験値 1.65 倍");
    EXPECT_EQ(screen->RareMoneyText->GetText(), "獲得Quellmark 3.3 倍");
}

// Unit 99 is held and returned by the server but has no master row, which breaks the display of
// the units. The coins, item, clear mark and used play must be written regardless, and Rematch
// must end up usable.
TEST_F(DailyResult, AFaultInThePresentationStillWritesEveryRewardBack) {
    UserManager::Units.push_back(std::make_shared<UnitData>(UnitData{19, 99, 1, 0, 0, 0, 0}));
    auto res = Drop(300001);
    res->Units.push_back(std::make_shared<UnitData>(UnitData{19, 99, 4, 80, 0, 0, 0}));
    const auto shown = Show(res);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "unit 99 has no unit row"));
    // Pointer equality: the held list now contains the answer's own record for the unit.
    EXPECT_EQ(UserManager::Units[3], res->Units[3]);
    ASSERT_EQ(UserManager::Items.size(), 1u);
    EXPECT_EQ(UserManager::Player->Coin, 1300);
    EXPECT_TRUE(UserManager::DailyQuestFind(kQuest)->IsClear);
    EXPECT_EQ(UserManager::DailyCategory[0]->RemainCount, 2);
    EXPECT_TRUE(shown->Rematch->IsInteractable());
}

TEST_F(DailyResult, AQuestWithoutItsProgressRecordOrRowsStillEndsWithItsRewards) {
    UserManager::DailyQuest.clear();
    // Leaves the quest row pointing at category 1 while the category table holds just category 2.
    // The screen then has a category number but no code for it.
    LoadRows<ClientDailyCategoryData>({{{"CategoryID", 2}, {"Category", "Co"}}});
    const auto shown = Show(Answer());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Warning, "quest 100001 has no progress record"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "category 1 of quest 100001 has no row"));
    EXPECT_FALSE(shown->FirstDropBox->ActiveSelf()) << "shown as cleared before, outside Aw";
    EXPECT_EQ(UserManager::Player->Coin, 1300);
    // The quest row still names the category whose play the server used.
    EXPECT_EQ(UserManager::DailyCategory[0]->RemainCount, 2);
    EXPECT_TRUE(shown->Rematch->IsInteractable());
    EXPECT_TRUE(shown->Ok->IsInteractable());

    // Without its quest row no category is known: no play is taken and Rematch stays off.
    ClientDailyQuestData::Unload();
    // The table is filled but lacks this quest, so the lookup fails on the quest and not on an
    // empty table.
    LoadRows<ClientDailyQuestData>({{{"CategoryID", 1}, {"QuestID", 100002}}});
    const auto unknown = Show(Answer());
    // Still the 2 left by the first Show; a play taken here would have made it 1. Rematch is off
    // although plays remain, because nothing links the quest to them.
    EXPECT_EQ(UserManager::DailyCategory[0]->RemainCount, 2);
    EXPECT_FALSE(unknown->Rematch->IsInteractable());
    EXPECT_TRUE(unknown->Ok->IsInteractable());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "event quest 100001 has no quest row"));
}

TEST_F(DailyResult, RematchStartsTheSameEventQuestAgainAndKeepsTheSortie) {
    // The StageSN and the enemy ID occur nowhere in the earlier state, so finding them in
    // UserManager proves that they came from this answer.
    DailyQuestStartRes started;
    started.Units.push_back(std::make_shared<UnitData>(UnitData{11, 1, 3, 60, 0, 0, 0}));
    started.Enemies.emplace();
    started.Enemies->push_back(std::make_shared<BattleEnemyData>(BattleEnemyData{1, 3002, {}, {}}));
    started.StageSN = 424242;
    server.On<DailyQuestStartReq>().Reply(0, started);
    UserManager::SallyStageID = kQuest;
    // Has to reach the request as its SlotNo.
    UserManager::PartySelectSlot = 2;
    const auto shown = Show(Answer());
    const auto clicked = Click(shown->Rematch);
    ASSERT_TRUE(clicked) << clicked;
    // The SN is written from the server's answer, so once it appears the request has been sent and
    // handled.
    ASSERT_TRUE(RunUntil([&] { return UserManager::SallyStageSN == 424242; }));
    const auto reqs = server.RequestsOf<DailyQuestStartReq>();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]->QuestID, kQuest);
    EXPECT_EQ(reqs[0]->SlotNo, 2);
    EXPECT_EQ(UserManager::SallyStageID, kQuest);
    ASSERT_EQ(UserManager::MissionEnemyData.size(), 1u);
    EXPECT_EQ(UserManager::MissionEnemyData[0]->EnemyID, 3002);
    // An event quest must restart through its own request and never through the main quest's.
    EXPECT_TRUE(server.RequestsOf<MainQuestStartReq>().empty());
}

TEST_F(DailyResult, AFailedRematchKeepsTheScreenUsableWithNoSortieAndTheNextTryStarts) {
    DailyQuestStartRes started;
    started.Units.push_back(std::make_shared<UnitData>(UnitData{11, 1, 3, 60, 0, 0, 0}));
    started.Enemies.emplace();
    started.Enemies->push_back(std::make_shared<BattleEnemyData>(BattleEnemyData{1, 3002, {}, {}}));
    started.StageSN = 424242;
    UserManager::SallyStageID = kQuest;
    // Starts from 0 so that the success check below cannot pass on a value set earlier.
    UserManager::SallyStageSN = 0;
    // Declared outside the table because its callbacks share the screen: one creates it, another
    // clicks it and another inspects it.
    plat::Ref<ResultPopup1_Daily> shown;
    // In order, the callbacks show a screen, pick the server call to script, prepare a good
    // answer, click Rematch and let the calls settle, tell whether the sortie started, and tell
    // whether the screen is still usable with no enemies written. The last argument checks that
    // the loading overlay is gone.
    RunCallFailureTable(
        {{"the event result's rematch (DailyQuestStart)", [&] { shown = Show(Answer()); },
          [&]() -> GameTestServer::Script& { return server.On<DailyQuestStartReq>(); },
          [&] { server.On<DailyQuestStartReq>().Reply(0, started); },
          [&] {
              ASSERT_TRUE(Click(shown->Rematch));
              SettleCalls(*this);
          },
          [&] { return UserManager::SallyStageSN == 424242; },
          [&] {
              return shown && shown->Rematch->IsInteractable() && shown->Ok->IsInteractable() &&
                     UserManager::MissionEnemyData.empty();
          }}},
        Log(), [&] { EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << "the loading overlay stays up"; });
}

TEST_F(DailyResult, OkGoesHomeWithTheScreenLeftInPlaceUnderTheOverlay) {
    const auto shown = Show(Answer());
    const auto clicked = Click(shown->Ok);
    ASSERT_TRUE(clicked) << clicked;
    // Read straight after the click and before the wait for Home. ResultPopup1 behaves
    // differently: its test expects the screen to be hidden one frame later.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(RunUntil([] { return plat::SceneManager::GetActiveScene().Name() == "Home"; }));
}

}  // namespace
