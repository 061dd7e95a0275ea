/*
 * Plays the battle result screen from start to end and checks what it shows, which sounds it makes
 * and what it leaves in the player's data. A test builds an answer, opens a popup and hands the
 * task returned by Init to Play, which steps frames until the task ends. Tests about timing or
 * order pass a callback that samples the screen after each frame; the others look at the final
 * state. The holdings in UserManager and the audio log outlive a single case of a loop, so a case
 * resets what an earlier one changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/WeaponData.h"
#include "foundation/AtlasManager.h"
#include "platform/core/Transform.h"
#include "shell/PlayerRankUp.h"
#include "tests/results/ResultScreenFixture.h"
#include "tests/support/TestLog.h"

namespace {

using ResultPresentation = ResultScreenFixture;

TEST_F(ResultPresentation, SlotsFollowTheElementAndTheBoxesFollowTheClearAndTheRareItem) {
    const struct {
        int stage;
        bool rare;
        bool first;
        // A hidden box has 0 here as a filler, and its position is not checked. Two visible boxes
        // sit at -150 and 150, three at -200, 0 and 200, and a lone one is centred.
        float firstX, dropX, rareX;
        bool rematch;
    } cases[] = {
        {1, false, true, -150, 150, 0, false},
        {1, true, true, -200, 0, 200, false},
        {3, false, false, 0, 0, 0, true},
        {3, true, false, 0, -150, 150, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.rare ? " rare" : ""));
        // A first clear marks the held record as cleared, so without this reset the second case
        // would no longer count as a first clear of stage 1. Stage 3 is held as cleared, which is
        // why its cases expect no first-clear box.
        UserManager::MainQuestFind(1)->IsClear = false;
        // Elements 3, 1, 2 in answer order.
        auto res = Answer({{13, 103, 3, 280, 0, 0, 0}, {11, 101, 3, 280, 0, 0, 0}, {12, 102, 3, 280, 0, 0, 0}});
        // The rare list is filled in all cases, so the box has to follow this flag and not the
        // list.
        res->IsRareItem = c.rare;
        res->RareItemList = RecordList<ItemData>{std::make_shared<ItemData>(ItemData{77, 300001, 1, 1})};
        auto popup = Open();
        // Read before Init runs: without a rematch button the OK button is moved to the middle,
        // and with one its height must stay as it was here.
        const auto ok = popup->Ok->GetTransform()->LocalPosition();
        Play(popup->Init(res, c.stage));
        for (int slot = 0; slot < 3; ++slot) {
            // Slot 0 must show unit 101 with element 1 although the answer names unit 103 first.
            EXPECT_EQ(SpriteOf(popup->Slots[slot].Image), "Unit_10" + std::to_string(slot + 1));
            EXPECT_EQ(SpriteOf(popup->Slots[slot].Attribute), "Element_" + std::to_string(slot + 1));
        }
        const std::pair<plat::Ref<plat::GameObject>, std::pair<bool, float>> boxes[] = {
            {popup->FirstDropBox, {c.first, c.firstX}},
            {popup->DropBox, {true, c.dropX}},
            {popup->RareDropBox, {c.rare, c.rareX}}};
        for (const auto& [box, expected] : boxes) {
            EXPECT_EQ(box->ActiveSelf(), expected.first) << box->Name();
            if (!expected.first) continue;
            EXPECT_FLOAT_EQ(box->GetTransform()->LocalPosition().x, expected.second) << box->Name();
            EXPECT_FLOAT_EQ(box->GetTransform()->LocalPosition().y, -220.0f) << box->Name();
        }
        EXPECT_EQ(popup->Rematch->GetGameObject()->ActiveSelf(), c.rematch);
        const auto okNow = popup->Ok->GetTransform()->LocalPosition();
        if (c.rematch) {
            EXPECT_FLOAT_EQ(okNow.y, ok.y);
        } else {
            EXPECT_FLOAT_EQ(okNow.x, 0.0f);
            EXPECT_FLOAT_EQ(okNow.y, -478.0f);
        }
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(ResultPresentation, EachLevelCrossedTakesOneBarSegmentAndNothingIsStoredWhileTheScreenShows) {
    // Slot 1 stays at level 3, slot 2 climbs from level 2 to 4, slot 3 from 3 to 4.
    UserManager::Units[1]->Level = 2;
    // 150 lies inside level 2, which runs from 100 to 200. The held unit is changed because the
    // bar starts from it, while the end, 320 in level 4, comes from the answer.
    UserManager::Units[1]->Exp = 150;
    auto res = Answer({{11, 101, 3, 280, 0, 0, 0}, {12, 102, 4, 320, 0, 0, 0}, {13, 103, 4, 330, 0, 0, 0}});
    auto popup = Open();
    struct Seen {
        float min, max;
        std::string level;
        int64_t at;
    };
    std::vector<Seen> slot2;
    std::vector<std::pair<float, float>> slot1;
    int countingFrames = 0;
    Play(popup->Init(res, 3), [&](int64_t ms) {
        const auto& bar = popup->Slots[1];
        const Seen now{bar.Slider->MinValue(), bar.Slider->MaxValue(), bar.Level->GetText(), ms};
        if (now.level.empty()) return;  // not filled yet
        // An entry is added when either the lower bound or the text changes. If the two changed in
        // different frames, an extra pair such as 200 with "2" would be recorded and the
        // comparison below would fail.
        if (slot2.empty() || now.min != slot2.back().min || now.level != slot2.back().level) slot2.push_back(now);
        const auto range = std::pair{popup->Slots[0].Slider->MinValue(), popup->Slots[0].Slider->MaxValue()};
        if (slot1.empty() || slot1.back() != range) slot1.push_back(range);
        // While the coins count, nothing is stored yet.
        const auto coins = popup->CoinText->GetText();
        // 120 is the answer's MoneyCount, so a text other than 0 and 120 means the count is under
        // way.
        if (coins != "0" && coins != "120") {
            ++countingFrames;
            EXPECT_EQ(UserManager::Player->Coin, 1000);
            EXPECT_EQ(UserManager::Units[1]->Level, 2);
        }
    });
    // Without this, the checks inside the callback could pass by not running at all.
    EXPECT_GT(countingFrames, 0);
    // The first segment restarts at the start of the old level; the text rises after the first two.
    std::vector<std::pair<float, std::string>> shown;
    for (const auto& s : slot2) shown.emplace_back(s.min, s.level);
    const std::vector<std::pair<float, std::string>> expected = {{100.0f, "2"}, {200.0f, "3"}, {300.0f, "4"}};
    EXPECT_EQ(shown, expected);
    // A fatal check, since the next line indexes the third entry.
    ASSERT_EQ(slot2.size(), 3u);
    // The second entry begins the segment from 200 to 300 and the third the one from 300, so the
    // gap is the time of one full segment.
    EXPECT_NEAR(slot2[2].at - slot2[1].at, 300, 20);
    EXPECT_FLOAT_EQ(popup->Slots[1].Slider->Value(), 320.0f);
    // Without a level-up the bar moves inside its level and the text stays.
    EXPECT_EQ(slot1, (std::vector<std::pair<float, float>>{{200.0f, 300.0f}}));
    EXPECT_FLOAT_EQ(popup->Slots[0].Slider->Value(), 280.0f);
    EXPECT_EQ(popup->Slots[0].Level->GetText(), "3");
    EXPECT_EQ(popup->Slots[2].Level->GetText(), "4");
}

TEST_F(ResultPresentation, TheRareExpBannerCountsEveryExpTextOnInOneSecondWithItsSoundsInOrder) {
    const struct {
        bool rare;
        float rate;
        const char* banner;
        std::vector<std::string> sounds;
    } cases[] = {
        {true, 1.5f, "獲得経験値 1.5 倍", {"SE_097", "SE_081", "SE_070", "SE_098"}},
        {true, 2.0f, "獲得経験値 2 倍", {"SE_097", "SE_081", "SE_070", "SE_098"}},
        // 1.5 x 1.1 is 1.6500001 in single precision: seven digits give 1.65.
        {true, 1.5f * 1.1f, "獲得経験値 1.65 倍", {"SE_097", "SE_081", "SE_070", "SE_098"}},
        {false, 1.5f, "", {"SE_081", "SE_070", "SE_098"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        // Played returns what was logged since the last clear, so the former case's sounds would
        // otherwise stand in front of this one's.
        plat::AudioLog::Clear();
        auto res = Answer();
        // The rate and the 30 extra points are set in the plain case too. With the flag off they
        // must not show: the banner stays empty and the exp texts stay at 100.
        res->IsRareExpUp = c.rare;
        res->RareExpUpRate = c.rate;
        res->AddRareExp = 30;
        auto popup = Open();
        int64_t leftHundred = -1, barsStart = -1;
        Play(popup->Init(res, 3), [&](int64_t ms) {
            const auto text = popup->Slots[2].Exp->GetText();
            // The first frame whose text has left the stage's 100 exp marks the start of the
            // count. An empty text means the slot is not filled yet, and with the flag off the
            // value stays at -1.
            if (leftHundred < 0 && !text.empty() && text != "100") leftHundred = ms;
            const auto sounds = Played("SE");
            // SE_081 is expected once the count is over, so the first frame that has it in the log
            // closes the measured second.
            if (barsStart < 0 && std::find(sounds.begin(), sounds.end(), "SE_081") != sounds.end()) barsStart = ms;
        });
        EXPECT_EQ(Played("SE"), c.sounds);
        EXPECT_EQ(popup->RareExpText->GetText(), c.banner);
        EXPECT_EQ(popup->RareExpText->GetGameObject()->ActiveSelf(), c.rare);
        EXPECT_EQ(popup->Unit1UpIcon->GetGameObject()->ActiveSelf(), c.rare);
        // 100 from StageExp plus 30 from AddRareExp.
        for (const auto& slot : popup->Slots) EXPECT_EQ(slot.Exp->GetText(), c.rare ? "130" : "100");
        if (c.rare) {
            EXPECT_NEAR(barsStart - leftHundred, 1000, 30) << "the count takes one second";
        } else {
            EXPECT_EQ(leftHundred, -1);
        }
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(ResultPresentation, TheDropCyclesItsListTwiceThenShowsTheDroppedThingWithItsVoice) {
    // Stage 3 lists its item, its first weapon (from the weapon atlas) and the extra row of the dropped id.
    const std::string exp = "Item_ExpS", weapon = "Weapon_5001";
    const struct {
        int itemID;
        std::string voice;
        std::string picture;
        float scale;
        int coins;
        std::vector<std::string> shown;
    } cases[] = {
        {210001,
         "SystemVoice_019",
         "Item_CoinS",
         200.0f / 128,
         130,
         {exp, weapon, "Item_CoinS", exp, weapon, "Item_CoinS"}},
        {210002,
         "SystemVoice_020",
         "Item_CoinM",
         200.0f / 128,
         130,
         {exp, weapon, "Item_CoinM", exp, weapon, "Item_CoinM"}},
        {210003,
         "SystemVoice_021",
         "Item_CoinL",
         200.0f / 128,
         130,
         {exp, weapon, "Item_CoinL", exp, weapon, "Item_CoinL"}},
        // The weapon's extra row asks the item atlas, which has no weapon pictures.
        {5001, "SystemVoice_017", weapon, 2.0f, 120, {exp, weapon, exp, weapon}},
        {100001, "SystemVoice_016", exp, 200.0f / 128, 120, {exp, weapon, exp, weapon, exp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemID);
        plat::AudioLog::Clear();
        auto res = Answer();
        res->IsItemDrop = true;
        res->DropItemID = c.itemID;
        res->DropItemSN = 900;
        res->DropItemCount = 1;
        // Set for all five drops, yet the coin text follows it for the coin ids alone: 120 + 10 =
        // 130, while the weapon and item 100001 leave it at 120.
        res->AddMoney = 10;
        auto popup = Open();
        std::vector<std::string> pictures;
        Play(popup->Init(res, 3), [&](int64_t) {
            const auto now = SpriteOf(popup->ItemImage);
            // Equal neighbours are merged and frames without a picture are skipped. For 100001 the
            // two passes give exp, weapon, exp, exp, weapon, exp; the extra row of the first pass
            // meets the first row of the second, so five entries are left.
            if (!now.empty() && (pictures.empty() || pictures.back() != now)) pictures.push_back(now);
        });
        EXPECT_EQ(pictures, c.shown);
        // The cycling picture and its overlay must be hidden by the time the drop itself is in the
        // box.
        EXPECT_FALSE(popup->ItemImage->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(popup->OverlayImage->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Played("SystemVoice"), std::vector<std::string>{c.voice});
        auto box = popup->DropBox->GetComponent<plat::Image>();
        EXPECT_EQ(SpriteOf(box), c.picture);
        // Pictures are scaled to 200 wide: 200 / 128 = 1.5625 for the item atlas and 200 / 100 = 2
        // for the weapon atlas.
        EXPECT_NEAR(popup->DropBox->GetTransform()->LocalScale().x, c.scale, 1e-4);
        const bool isWeapon = c.itemID == 5001;
        EXPECT_EQ(popup->Star_Ga->ActiveSelf(), isWeapon);
        if (isWeapon) {
            // The stars and the ability follow the weapon's master row, which has Star 2 and
            // AbilityID 7.
            EXPECT_EQ(SpriteOf(popup->Star_Sp), "rare_star02");
            ASSERT_TRUE(popup->abilityData);
            EXPECT_EQ(popup->abilityData->AbilityID, 7);
        }
        // The coin text may still be counting when Init's task is done, so game time moves on
        // before the sum is read.
        AdvanceGameMs(1100);
        EXPECT_EQ(popup->CoinText->GetText(), std::to_string(c.coins)) << "a coin drop counts AddMoney on";
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(ResultPresentation, TheFirstClearAndRareBoxesOpenAndTheirItemsGrowTo200Wide) {
    auto res = Answer();
    res->IsRareItem = true;
    res->RareItemList = RecordList<ItemData>{std::make_shared<ItemData>(ItemData{77, 300001, 1, 1})};
    auto popup = Open();
    Play(popup->Init(res, 1));
    // The first-clear box holds its two images directly, while the rare box has an inner box
    // around them, hence the longer paths.
    const struct {
        const char* what;
        plat::Ref<plat::Image> closed, item;
        const char* picture;
    } boxes[] = {
        {"first clear", ImageAt(popup->FirstDropBox, {0}), ImageAt(popup->FirstDropBox, {1}), "Item_ExpS"},
        {"rare", ImageAt(popup->RareDropBox, {0, 0}), ImageAt(popup->RareDropBox, {0, 1}), "Item_Rare"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(SpriteOf(b.closed), "DropBox_Open");
        // The opened box ends at scale 0 and leaves the item in its place. The item keeps its
        // width of 128 and grows by scale alone: 128 x 1.5625 = 200.
        EXPECT_FLOAT_EQ(b.closed->GetTransform()->LocalScale().x, 0.0f);
        EXPECT_EQ(SpriteOf(b.item), b.picture);
        EXPECT_FLOAT_EQ(b.item->GetTransform()->SizeDelta().x, 128.0f);
        EXPECT_NEAR(b.item->GetTransform()->LocalScale().x, 200.0f / 128, 1e-4);
    }
    const auto inner = popup->RareDropBox->GetTransform()->GetChild(0)->LocalPosition();
    EXPECT_FLOAT_EQ(inner.y, 0.0f) << "the rare box's inner box jumps home";
    EXPECT_TRUE(Log().Contains("FirstDrop : 100001"));
    EXPECT_TRUE(Log().Contains("FirstDrop : Item_ExpS"));
    EXPECT_TRUE(popup->Ok->Interactable());
}

TEST_F(ResultPresentation, AFirstClearWithoutAnItemLeavesItsBoxClosedAndTheDropIsStillShown) {
    LoadRows<ClientMainQuestData>({{{"StageID", 3}, {"ItemID", 0}}});
    // Stage 3 is held as cleared, so this is what makes the run a first clear. With ItemID 0 the
    // box is active but gets no picture, and the sequence must still go on to the drop.
    UserManager::MainQuestFind(3)->IsClear = false;
    auto res = Answer();
    res->IsItemDrop = true;
    res->DropItemID = 100001;
    res->DropItemCount = 2;
    auto popup = Open();
    Play(popup->Init(res, 3));
    EXPECT_TRUE(popup->FirstDropBox->ActiveSelf());
    EXPECT_EQ(SpriteOf(ImageAt(popup->FirstDropBox, {0})), "");
    EXPECT_FALSE(Log().Contains(plat::log::Level::Error, "presentation failed"));
    EXPECT_EQ(SpriteOf(popup->DropBox->GetComponent<plat::Image>()), "Item_ExpS");
    EXPECT_EQ(Played("SystemVoice"), std::vector<std::string>{"SystemVoice_016"});
}

TEST_F(ResultPresentation, ARankUpOpensThePopupThroughTheLoaderAndTheRankIsStoredEitherWay) {
    Content().RegisterTemplate(PlayerRankUp::Prefab());
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the template fails" : "the template loads");
        // The former pass stored level 6, so the old level has to be put back.
        UserManager::Player->Level = 5;
        if (fails) Content().InjectFailure(std::string(PlayerRankUp::kTemplate));
        auto res = Answer();
        res->IsPlayerLevelUp = true;
        res->PlayerLevel = 6;
        res->PlayerExp = 12;
        auto popup = Open();
        Play(popup->Init(res, 3));
        auto rank = popup->GetGameObject()->GetComponentInChildren<PlayerRankUp>(true);
        // A failed template leaves no rank popup, but the task must still end without an
        // exception, or Play would rethrow it.
        EXPECT_EQ(static_cast<bool>(rank), !fails);
        if (rank) {
            // The popup shows 5 and 6, so the old level has to be read before the new one is
            // written to the player.
            EXPECT_EQ(rank->CurrentLevelText->GetText(), "5");
            EXPECT_EQ(rank->AfterLevelText->GetText(), "6");
        }
        EXPECT_EQ(UserManager::Player->Level, 6);
        EXPECT_EQ(UserManager::Player->Exp, 12);
        EXPECT_TRUE(popup->Ok->Interactable());
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(ResultPresentation, AFailingPictureStopsTheShowingButEveryRewardIsStillStoredAndTheButtonsArm) {
    // The weapon atlas fails in the drop's cycle, the unit atlas at the first slot.
    for (const char* atlas : {"WeaponIconAtlas", "UnitIconAtlas"}) {
        SCOPED_TRACE(atlas);
        // Holdings appends units and quests, so the reset comes first; otherwise the second pass
        // would hold them twice.
        UserManager::Reset();
        Holdings();
        // The first pass gets beyond the slots and so has used the unit atlas already. Releasing
        // the atlases lets the second pass meet the failure when it asks for that atlas again.
        AtlasManager::ReleaseAll();
        Content().InjectFailure(atlas, -1);
        // Made anew in each pass, so the first pass's error cannot satisfy the second pass's
        // check.
        plat::testing::TestLog log;
        auto res = Answer({{11, 101, 4, 330, 0, 0, 0}, {12, 102, 3, 280, 0, 0, 0}, {13, 103, 3, 280, 0, 0, 0}});
        res->IsItemDrop = true;
        res->DropItemID = 5001;
        res->DropItemSN = 900;
        res->AddMoney = 5;
        res->IsPlayerLevelUp = true;
        res->PlayerLevel = 6;
        res->PlayerExp = 3;
        res->RemainHouseData = std::make_shared<HouseBuffData>();
        auto popup = Open();
        Play(popup->Init(res, 3));
        EXPECT_TRUE(log.Contains(plat::log::Level::Error, "The result presentation failed"));
        // Compared by pointer: the answer's own object becomes the held unit, as its quest record
        // and house data do below.
        EXPECT_EQ(UserManager::Units[0], res->Units[0]);
        ASSERT_EQ(UserManager::Weapons.size(), 1u);
        EXPECT_EQ(UserManager::Weapons[0]->WeaponSN, 900);
        EXPECT_EQ(UserManager::MainQuestFind(3), res->CurrentQuestData);
        // 1000 + 120 + 5. AddMoney is stored with a weapon drop too, although the coin text does
        // not count it.
        EXPECT_EQ(UserManager::Player->Coin, 1125);
        EXPECT_EQ(UserManager::Player->Level, 6);
        EXPECT_EQ(UserManager::HouseBuff, res->RemainHouseData);
        EXPECT_TRUE(popup->IsDropEff);
        EXPECT_TRUE(popup->Ok->Interactable());
        EXPECT_TRUE(popup->Rematch->Interactable());
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

}  // namespace
