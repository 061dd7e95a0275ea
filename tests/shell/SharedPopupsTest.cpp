/*
 * Puts the rank-up and item-detail popups on a home scene and checks their texts, sprites, voices
 * and timing against small fixed tables. The fixture loads six rank rows and registers the sprite
 * names before it opens the home scene, since the expected texts come from those rows. Popups are
 * instantiated directly or opened through PlayerRankStep. A test starts Init without waiting for
 * it, runs a frame to read the texts, then moves game time on to bracket the end of the opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientItemData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/Template.h"
#include "shell/ItemDetailPopup.h"
#include "shell/PlayerRankStep.h"
#include "shell/PlayerRankUp.h"
#include "tests/support/shell/HomeSceneFixture.h"

namespace {

class SharedPopups : public HomeScene {
  protected:
    void SetUp() override {
        HomeScene::SetUp();
        // Ranks 1 to 6: HP 1.0 + 0.05 a rank from rank 2 on, rank 4 at 1.2; a skill gauge of 2.58 a rank.
        std::string rows;
        // Level L starts at (L - 1) x 100 experience and ends at L x 100, so rank 3 covers 200 to
        // 300. The attack rate leaves 1.0 only at rank 6, which keeps the two sides of the 4 to 6
        // popup apart.
        for (int level = 1; level <= 6; ++level) {
            const float hp = level == 4 ? 1.2f : 1.0f + 0.05f * static_cast<float>(level - 1);
            // Doubled braces are literal ones for fmt. The first argument puts a comma before each
            // object but the first, so the joined rows form a valid JSON array once the brackets
            // are added.
            rows += fmt::format(
                R"({}{{"Level": {}, "Exp": {}, "NextExp": {}, "Stamina": 10, "AttackRate": {}, "HpRate": {}, )"
                R"("SkillGuage": 2.58}})",
                rows.empty() ? "" : ", ", level, (level - 1) * 100, level * 100, level == 6 ? 1.05 : 1.0, hp);
        }
        ClientPlayerExpData::LoadText("[" + rows + "]");
        Content().RegisterAtlas("CommonIconAtlas", {"Rarity_R", "Rarity_SR", "Rarity_SSR"});
        Content().RegisterAtlas("ItemIconAtlas", {"Item_TicketSR"});
        Content().RegisterAtlas("WeaponIconAtlas", {"Weapon_5001"});
        OpenHome();
    }
    void TearDown() override {
        ClientItemData::Unload();
        HomeScene::TearDown();
    }
    // Lists the slots of the three voices of interest in the order they were played. A record is
    // matched by clip name, other clips are skipped, and an unset slot is passed over before its
    // name is read.
    std::vector<std::string> Voices() const {
        std::vector<std::string> played;
        for (const auto& r : plat::AudioLog::Records())
            if (r.Kind == plat::AudioAction::Play)
                for (int slot : {14, 44, 45})
                    if (sound->SystemVoice[slot] && r.Clip == sound->SystemVoice[slot]->Name())
                        played.push_back(std::to_string(slot));
        return played;
    }
    // Leaves Init to the caller, so a test can hold the unfinished opening and look at the popup
    // in between.
    plat::Ref<PlayerRankUp> Place() {
        auto prefab = Await(AssetLoader::Instance()->Load<plat::Template>(std::string(PlayerRankUp::kTemplate)));
        return plat::Instantiate(*prefab, home->_CanvasTransform)->GetComponent<PlayerRankUp>();
    }
    plat::Ref<ItemDetailPopup> Detail(const ClientItemData::Data& row) {
        auto prefab =
            Await(AssetLoader::Instance()->Load<plat::Template>(std::string(ItemDetailPopup::TemplateFor(row))));
        return plat::Instantiate(*prefab, home->_transform)->GetComponent<ItemDetailPopup>();
    }
};

TEST_F(SharedPopups, TheRankUpShowsBothRanksWithTheirRatesAndOpensBeforeOK) {
    auto popup = Place();
    ASSERT_TRUE(popup);
    // Voices() reads the whole log, so anything played while the home scene opened would otherwise
    // be counted too.
    plat::AudioLog::Clear();
    auto init = popup->Init(4, 6);
    Frame();
    EXPECT_EQ(popup->CurrentLevelText->GetText(), "4");
    EXPECT_EQ(popup->AfterLevelText->GetText(), "6");
    // Rank 4 breaks the 0.05 pattern on purpose of the table: a formula would give 115%, the row
    // gives 1.2 and so 120%. Rank 6 is back on the pattern, 1.0 + 5 x 0.05 = 125%.
    EXPECT_EQ(popup->HpBefore->GetText(), "120%");
    EXPECT_EQ(popup->HpAfter->GetText(), "125%");
    EXPECT_EQ(popup->AttackAfter->GetText(), "105%");
    EXPECT_EQ(popup->SkillBefore->GetText(), "10%");  // 4 x 2.58 = 10.32
    EXPECT_EQ(popup->SkillAfter->GetText(), "15%");   // 15.48
    EXPECT_EQ(Voices(), (std::vector<std::string>{"14", "44"}));
    // Together the two steps place the end of the opening between 100 and 140 ms of game time.
    // Init ends there and the popup stays up until OK is pressed.
    AdvanceGameMs(100);
    EXPECT_FALSE(init.IsCompleted());
    AdvanceGameMs(40);
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_TRUE(popup);
    ASSERT_TRUE(popup->OKButton->Click());
    EXPECT_EQ(Voices().back(), "45");
    // Closing has the same bracket: still present after 100 ms, gone after 140 ms and two more
    // frames.
    AdvanceGameMs(100);
    EXPECT_TRUE(popup);
    AdvanceGameMs(40);
    Frame(2);
    EXPECT_FALSE(popup);
}

TEST_F(SharedPopups, TheRankStepOpensThePopupUnderTheHomePageThenWritesRankAndHeader) {
    UserManager::Player->Level = 2;
    auto step = PlayerRankStep::Apply(true, 3, 250);
    plat::Ref<PlayerRankUp> popup;
    // The step loads and places the popup itself, so the test polls until one is found and keeps
    // the reference from inside the condition.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(popup = plat::FindObjectOfType<PlayerRankUp>()); }));
    EXPECT_EQ(popup->GetTransform()->Parent()->GetGameObject()->Name(), "VelmoraPage");
    // The old rank must still be stored while the popup is up. Nobody presses OK below, so the
    // step has to finish without waiting for the button.
    EXPECT_EQ(UserManager::Player->Level, 2);
    Await(step);
    EXPECT_EQ(UserManager::Player->Level, 3);
    EXPECT_EQ(UserManager::Player->Exp, 250);
    EXPECT_EQ(home->Rank->GetText(), "3");
    // Rank 3 ends at 300, so 300 - 250 leaves 50; the slider starts at the row's own Exp of 200.
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 50");
    EXPECT_EQ(home->ExpSlider->MinValue(), 200);
}

TEST_F(SharedPopups, ARankWithoutARowGetsNoPopupButRankAndExperienceAreWritten) {
    UserManager::Player->Level = 6;
    Await(PlayerRankStep::Apply(true, 7, 640));
    EXPECT_FALSE(plat::FindObjectOfType<PlayerRankUp>());
    EXPECT_EQ(UserManager::Player->Level, 7);
    EXPECT_EQ(UserManager::Player->Exp, 640);
    EXPECT_EQ(home->Rank->GetText(), "7");
    // Callers whose answers send 0 for "no change" keep the experience.
    UserManager::Player->Level = 2;
    UserManager::Player->Exp = 150;
    // The last argument makes a zero experience mean "unchanged", so 150 survives. The next call
    // leaves it out and its 120 is shown as 200 - 120 = 80 for rank 2, the rank argument 0 being
    // ignored as no rank-up is flagged.
    Await(PlayerRankStep::Apply(false, 0, 0, true));
    EXPECT_EQ(UserManager::Player->Exp, 150);
    Await(PlayerRankStep::Apply(false, 0, 120));
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 80");
}

// One item and its expected display. An empty icon or rarityMark means no sprite, an empty count
// means a blank text.
struct DetailCase {
    int objectType, rarity, remain, total;
    std::string icon, rarityMark, remainText, totalText;
};

TEST_F(SharedPopups, TheItemDetailWritesCountsOnlyForItemsWithSomethingLeft) {
    // Cached, so that each sprite comes in the frame it is asked for.
    for (const char* atlas : {"CommonIconAtlas", "ItemIconAtlas", "WeaponIconAtlas"})
        Await(AtlasManager::Get(atlas, ""));
    // The second case differs from the first only in having nothing left, which blanks the total
    // as well. Type 21 shows no counts even with 3 left, and rarity 4 gets no mark while its
    // counts still appear.
    for (const auto& c : {DetailCase{3, 5, 3, 10, "Item_TicketSR", "Rarity_SR", "3", "10"},
                          DetailCase{3, 5, 0, 10, "Item_TicketSR", "Rarity_SR", "", ""},
                          DetailCase{21, 7, 3, 10, "Weapon_5001", "Rarity_SSR", "", ""},
                          DetailCase{3, 4, 1, 2, "Item_TicketSR", "", "1", "2"}}) {
        ClientItemData::Data row;
        row.ItemID = 200003;
        row.Name = "SR覚醒チケット";
        row.Desc = "SRユニットを覚醒させる";
        row.ObjectType = c.objectType;
        row.Rarerity = c.rarity;
        row.Thumbnail = c.objectType == 21 ? "Weapon_5001" : "Item_TicketSR";
        auto popup = Detail(row);
        auto init = popup->Init(row, c.remain, c.total);
        Frame();
        EXPECT_EQ(popup->Name->GetText(), "SR覚醒チケット");
        EXPECT_EQ(popup->Item->GetSprite() ? popup->Item->GetSprite()->Name() : "", c.icon);
        EXPECT_EQ(popup->Rarerity->GetSprite() ? popup->Rarerity->GetSprite()->Name() : "", c.rarityMark);
        EXPECT_EQ(popup->Remain->GetText(), c.remainText) << c.objectType << "/" << c.remain;
        EXPECT_EQ(popup->Total->GetText(), c.totalText);
        // This popup opens more slowly than the rank-up: unfinished at 180 ms, finished by 220 ms.
        AdvanceGameMs(180);
        EXPECT_FALSE(init.IsCompleted());
        AdvanceGameMs(40);
        EXPECT_TRUE(init.IsCompleted());
        // The popup has to be gone before the next case places its own, and this also checks that
        // Close removes it within 110 ms and two frames.
        popup->Close();
        AdvanceGameMs(110);
        Frame(2);
        EXPECT_FALSE(popup);
    }
}

}  // namespace
