/*
 * Tests the main quest popup from opening to battle: enemies, party, rewards, tutorial, drop icons
 * and the start call. Tests of finished behaviour use OpenPopup, which goes through the screen;
 * tests of timing and faults use Place and call Init themselves, so they can act while it runs or
 * look at its failure. The chosen party lives in UserManager::PartySelectSlot, shared by popup,
 * dropdown and party page, and much of the suite checks that these agree. Drawing and calls are
 * asynchronous, so results are awaited or polled with RunUntil before they are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/UnitData.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "party/HenseiParty.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/Transform.h"
#include "platform/ui/Sprite.h"
#include "shell/ItemDetailPopup.h"
#include "tests/quests/QuestScreen.h"

namespace {

class QuestPopupTest : public QuestScreen {
  protected:
    void SetUp() override {
        QuestScreen::SetUp();
        OpenHome();
    }

    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    static std::vector<std::string> Levels(const plat::Ref<QuestPopup>& popup) {
        std::vector<std::string> levels;
        for (const auto& text : popup->UnitLevels) levels.push_back(text->GetText());
        return levels;
    }
    // Counts how often the system voice in slot 44 has been played, comparing by clip name; it is
    // 0 if that clip is not loaded. A rise in this count is taken as the sign that the popup has
    // opened, so callers compare with an earlier count.
    int OpenVoices() const {
        int n = 0;
        for (const auto& r : plat::AudioLog::Records())
            n +=
                r.Kind == plat::AudioAction::Play && sound->SystemVoice[44] && r.Clip == sound->SystemVoice[44]->Name();
        return n;
    }
    // Creates the popup under the quest list without running Init, leaving the task to the test.
    // The flag picks the trainer or the boss variant of the prefab.
    plat::Ref<QuestPopup> Place(bool trainer = true) {
        auto instance = plat::Instantiate(QuestPopup::Prefab("QuestSelectPopup", trainer), List()->GetTransform());
        return instance->GetComponent<QuestPopup>();
    }
    // A good answer with one default unit and one default enemy; the sortie checks count exactly
    // these two.
    static MainQuestStartRes Started(std::int64_t stageSN) {
        MainQuestStartRes res;
        res.Units.push_back(std::make_shared<UnitData>());
        res.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
        res.StageSN = stageSN;
        return res;
    }
};

TEST_F(QuestPopupTest, ThePopupOpensWithTheSavedPartyAndTheStagesEnemiesScaledByLevel) {
    const auto popup = OpenPopup(1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 1.0f);
    // The home screen has to know the open popup, as the way back from the party page relies on
    // it.
    EXPECT_EQ(home->QuestPopup, popup->GetGameObject());
    EXPECT_EQ(popup->StageName->GetText(), "ステージ1");
    EXPECT_EQ(popup->HintText->GetText(), "ヒント");
    EXPECT_EQ(popup->_DropDown->Options().size(), 3u);
    EXPECT_EQ(popup->_DropDown->Value(), 0);
    EXPECT_EQ(Levels(popup), (std::vector<std::string>{"10", "20", "5"}));
    EXPECT_EQ(SpriteOf(popup->DeckUnits[0].Frame), "RarityFrame_SSR");
    // Party 101 holds weapons 21 | 0 | 23: the empty slot hides its icon.
    EXPECT_TRUE(popup->DeckWeapons[0].Icon->Enabled());
    EXPECT_FALSE(popup->DeckWeapons[1].Icon->Enabled());
    EXPECT_EQ(SpriteOf(popup->DeckWeapons[1].Frame), "Item_Frame_None");
    // Values are compared as text, so the format counts too: a whole speed reads "2" and not
    // "2.0".
    const struct {
        const char *hp, *attack, *speed;
    } enemies[] = {{"450", "225", "1.5"}, {"300", "150", "2"}, {"200", "100", "1.5"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->Enemies[i].Hp->GetText(), enemies[i].hp) << "enemy " << i + 1;
        EXPECT_EQ(popup->Enemies[i].Attack->GetText(), enemies[i].attack) << "enemy " << i + 1;
        EXPECT_EQ(popup->Enemies[i].Speed->GetText(), enemies[i].speed) << "enemy " << i + 1;
    }
    EXPECT_EQ(popup->RecommendationLevelText->GetText(), "20");
    // The ally level is the highest in the party: 20 out of 10, 20 and 5.
    EXPECT_EQ(popup->AllyLevelText->GetText(), "20");
}

TEST_F(QuestPopupTest, TwoEnemyRowsLeaveTheThirdSlotAndABossStageHidesTheOtherTwo) {
    const auto trainer = OpenPopup(2);
    ASSERT_TRUE(trainer);
    // A stage with too few rows leaves the slot blank, without text or sprite, whereas a boss
    // stage below switches the images of the unused slots off.
    EXPECT_EQ(trainer->Enemies[2].Hp->GetText(), "");
    EXPECT_EQ(SpriteOf(trainer->Enemies[2].Icon), "");
    const auto boss = OpenPopup(3);
    ASSERT_TRUE(boss);
    EXPECT_TRUE(boss->Enemies[0].Icon->Enabled());
    // Slots are counted from 0 here and from 1 in the message.
    for (int slot : {1, 2})
        for (const auto& image : {boss->Enemies[slot].Frame, boss->Enemies[slot].Icon, boss->Enemies[slot].BattleType})
            EXPECT_FALSE(image->Enabled()) << "slot " << slot + 1;
}

TEST_F(QuestPopupTest, ChangingThePartyInTheDropdownSavesTheSlotAndRedrawsTheDeck) {
    const auto popup = OpenPopup(1);
    ASSERT_TRUE(popup);
    SelectDropdown(popup->_DropDown, 1);
    // The redraw runs on after the selection, so the test polls until the new levels appear. The
    // second party differs in its first unit, 30 in place of 10.
    ASSERT_TRUE(RunUntil([&] { return Levels(popup) == std::vector<std::string>{"30", "20", "5"}; }));
    EXPECT_EQ(UserManager::PartySelectSlot, 1);
    // The party page must follow the dropdown: its list for slot 1 is shown and the one for slot 0
    // hidden.
    EXPECT_TRUE(hensei->_PartyList[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hensei->_PartyList[0]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popup->AllyLevelText->GetText(), "30");
    // The party page's switch comes back through HenseiToDeckChange; the slot already shown starts nothing.
    UserManager::ChangePartySlot(1);
    Await(popup->HenseiToDeckChange());
    Frame(10);
    EXPECT_EQ(UserManager::PartySelectSlot, 1);
    UserManager::ChangePartySlot(2);
    Await(popup->HenseiToDeckChange());
    // Unlike the call before it, this one brings a slot that is not yet shown, so the deck has to
    // be redrawn with the third party.
    ASSERT_TRUE(RunUntil([&] { return Levels(popup) == std::vector<std::string>{"30", "10", "5"}; }));
}

TEST_F(QuestPopupTest, ThePartyPageAndBackRedrawTheCurrentParty) {
    const auto popup = OpenPopup(1);
    ASSERT_TRUE(popup);
    Click(popup->GetTransform()->Find("ContentRoot/Container/HenseiButton")->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return ui->Controller->ActiveNodeName() == UIManager::kParty; }));
    // Both sides are compared as IQuestPopup pointers, since the home screen keeps the popup under
    // that interface.
    EXPECT_EQ(home->TempQuestPopup.Get(), static_cast<IQuestPopup*>(popup.Get()));
    EXPECT_TRUE(home->IsQuestPopup);
    UserManager::ChangePartySlot(2);
    Await(ui->MainMenu_Area());
    EXPECT_TRUE(popup->GetGameObject()->ActiveSelf());
    // The slot was changed while the popup was hidden. Returning redraws it, so the third party's
    // levels stand here and not those from the opening.
    EXPECT_EQ(Levels(popup), (std::vector<std::string>{"30", "10", "5"}));
}

TEST_F(QuestPopupTest, PlaySendsOneStartForTheSelectedSlotAndOpensTheBattleWithTheSortie) {
    const auto popup = OpenPopup(1);
    ASSERT_TRUE(popup);
    UserManager::ChangePartySlot(2);
    server.On<MainQuestStartReq>().Reply(0, Started(777));
    Click(popup->PlayButton);
    // The button is disabled within the click itself. That is what makes the second click send
    // nothing, as the single request below confirms.
    EXPECT_FALSE(popup->PlayButton->Interactable());
    Click(popup->PlayButton);
    ASSERT_TRUE(RunUntil([] { return Director::initialized > 0; }));
    const auto starts = server.RequestsOf<MainQuestStartReq>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->StageID, 1);
    // The popup opened with slot 0; the request carries the slot selected at the time of the
    // press.
    EXPECT_EQ(starts[0]->SlotNo, 2);
    EXPECT_EQ(UserManager::SallyStageID, 1);
    EXPECT_EQ(UserManager::SallyStageSN, 777);
    EXPECT_EQ(UserManager::MissionUnitData.size(), 1u);
    EXPECT_EQ(UserManager::MissionEnemyData.size(), 1u);
    EXPECT_EQ(plat::SceneManager::GetActiveScene().Name(), "Battle");
}

TEST_F(QuestPopupTest, AStartThatStopsKeepsThePopupUsableAndWritesNothing) {
    const struct {
        const char* name;
        // Negative results stand for a failed call. The last case has a good result and is stopped
        // by the maintenance flag alone.
        int result;
        bool maintenance;
    } cases[] = {
        {"no answer", -1, false},
        {"sign in again", -1043, false},
        {"the server-state check answers true", 0, true},  // last: its popup stays over the screen
    };
    const auto popup = OpenPopup(1);
    ASSERT_TRUE(popup);
    // 0 marks "no sortie", so the checks below can tell whether a stopped start wrote anything.
    UserManager::SallyStageID = 0;
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::IsMaintenance = c.maintenance;
        server.On<MainQuestStartReq>().Reply(c.result, Started(5));
        Click(popup->PlayButton);
        // The press disables the button, so its being usable again marks the end of the attempt.
        ASSERT_TRUE(RunUntil([&] { return popup->PlayButton->Interactable(); }));
        Frame(5);
        // Each press sends exactly one request, also in the maintenance case: the start is stopped
        // after the call and not before it.
        EXPECT_EQ(server.RequestsOf<MainQuestStartReq>().size(), ++sent);
        EXPECT_TRUE(popup);
        EXPECT_EQ(UserManager::SallyStageID, 0);
        EXPECT_TRUE(UserManager::MissionUnitData.empty());
        EXPECT_NE(plat::SceneManager::GetActiveScene().Name(), "Battle");
        if (c.result == -1043) {
            EXPECT_TRUE(Loading::Instance()->IsAuth());
        }
        // Clears what this case may have left on screen before the next press.
        HideOverlay();
        Frame(5);
    }
}

TEST_F(QuestPopupTest, StageTenOfTheTrainerPopupPlacesTheEquipmentTutorialUntilItsFlagIsDone) {
    // An empty template is enough here, as the test only asks whether an instance exists.
    plat::assets::Content::Instance().RegisterResource(
        std::string(QuestPopup::kTutorialEquipment),
        plat::Template{"Tutorial_Equipment", [](plat::Ref<plat::GameObject>) {}});
    // auto makes a copy, so changing the stage id leaves the table's row 1 as it is. Everything
    // but the id stays that of stage 1.
    auto row = ClientMainQuestData::Instance()->Find(1);
    row.StageID = 10;
    const auto record = Quest(10, true, false);
    const struct {
        int flag;  // -1: absent
        bool placed;
    } cases[] = {{-1, true}, {0, true}, {1, true}, {200, false}};
    for (const auto& c : cases) {
        // Removes the flag of the previous case, so that -1 really tests a player without the
        // property and the other values start from nothing.
        UserManager::PlayerProperty.erase("TutorialEquipment1");
        if (c.flag >= 0) UserManager::PropertyUp("TutorialEquipment1", c.flag);
        // The boss variant never places the tutorial, whatever the flag; the trainer variant does
        // for an absent flag, 0 and 1, but not for 200.
        for (bool trainer : {true, false}) {
            auto instance = plat::Instantiate(QuestPopup::Prefab("QuestSelectPopup", trainer), List()->GetTransform());
            Await(instance->GetComponent<QuestPopup>()->Init(record, row));
            const auto tutorial = home->_CanvasTransform->Find("Tutorial_Equipment(Clone)");
            EXPECT_EQ(static_cast<bool>(tutorial), c.placed && trainer) << c.flag << (trainer ? " trainer" : " boss");
            // The tutorial hangs on the canvas and not on the popup, so it has to be destroyed
            // separately or the next round would find it.
            if (tutorial) plat::Destroy(tutorial->GetGameObject());
            plat::Destroy(instance);
            Frame();
        }
    }
}

TEST_F(QuestPopupTest, ADropIconShowsItsChanceCountsAndMarks) {
    const struct {
        int item, rate, count, remain;
        bool first;
        std::string rateText, remainText;
        bool remainShown, fin, star;
        std::string starSprite;
    } cases[] = {
        {100001, 10000, 0, 0, true, "100.0%", "1個", true, false, false, ""},
        {100001, 250, 5, 3, false, "2.5%", "残り3/5個", true, false, false, ""},
        {100001, 1225, 5, 0, false, "12.3%", "", true, true, false, ""},  // the count as it was
        {100001, 100, 0, -1, false, "1.0%", "", false, false, false, ""},
        {302, 800, 3, 1, false, "8.0%", "残り1/3個", true, false, true, "rare_star02"},
        {303, 800, 3, 0, false, "8.0%", "残り0/3個", true, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rateText + " " + std::to_string(c.item));
        // Each case takes a fresh icon, because some fields are left as they were; the empty count
        // text expected with 0 left depends on that.
        auto popup = plat::Instantiate(QuestPopup::Prefab("Holder", true), home->_CanvasTransform);
        auto icon = popup->GetComponent<QuestPopup>()->DropIcons[0];
        Await(icon->Init(c.item, c.rate, c.count, c.remain, c.first));
        EXPECT_EQ(icon->Rate->GetText(), c.rateText);
        EXPECT_EQ(icon->Remain->GetText(), c.remainText);
        EXPECT_EQ(icon->Remain->Enabled(), c.remainShown);
        EXPECT_EQ(icon->FinObj->ActiveSelf(), c.fin);
        EXPECT_EQ(icon->FirstClearObj->ActiveSelf(), c.first);
        EXPECT_EQ(icon->Star_Ga->ActiveSelf(), c.star);
        EXPECT_EQ(SpriteOf(icon->Star_Sp), c.starSprite);
        plat::Destroy(popup);
        Frame();
    }
}

TEST_F(QuestPopupTest, ATappedIconOpensTheDetailOfItsKindUnderTheHomeManager) {
    auto popup = plat::Instantiate(QuestPopup::Prefab("Holder", true), home->_CanvasTransform);
    auto icon = popup->GetComponent<QuestPopup>()->DropIcons[0];
    // The same icon is initialised twice. The id decides which detail opens, an item's for 100001
    // and a weapon's for 301.
    for (const auto& [item, name] :
         {std::pair{100001, "Item_Detail_Popup(Clone)"}, {301, "Weapon_Detail_Popup(Clone)"}}) {
        Await(icon->Init(item, 100, 3, 2, false));
        Await(icon->ViewDetail());
        ASSERT_TRUE(icon->detail);
        EXPECT_EQ(icon->detail->GetGameObject()->Name(), name);
        // The detail hangs under the home manager and not under the icon, so it is not tied to the
        // popup's place in the scene.
        EXPECT_EQ(icon->detail->GetTransform()->Parent(), home->_transform);
    }
}

// The opening has to wait for unit, weapon and enemy drawings. A redraw that starts meanwhile must
// not wait for the opening in turn, or both tasks would wait for each other and neither would end.
TEST_F(QuestPopupTest, ThePopupOpensOnlyOnceEveryDrawingEndedAndARedrawDuringTheOpeningWaitsNotForItself) {
    // Slow atlases keep the drawings unfinished for some frames, which leaves room to step in.
    for (const char* atlas : {"UnitIconAtlas", "WeaponIconAtlas", "ItemIconAtlas", "TypeIconAtlas", "CommonIconAtlas"})
        plat::assets::Content::Instance().SetLatency(atlas, 20);
    LoadRows<ClientStageDropItemData>(
        {J{{"StageID", 1}, {"No", 1}, {"Rate", 250}, {"ItemID", 100001}, {"DropLimit", 5}}});
    const auto popup = Place();
    // Taken before Init, so that only the voice of this opening counts.
    const int opens = OpenVoices();
    auto init = popup->Init(UserManager::MainQuestFind(1), ClientMainQuestData::Instance()->Find(1));
    Frame(5);
    // After five frames the drawings are still under way, so the popup must be at scale 0.
    EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 0.0f);
    // The party page's redraw and its switch through the dropdown both start while the opening preview waits.
    auto redraw = popup->DeckChange(2);
    UserManager::ChangePartySlot(1);
    Await(popup->HenseiToDeckChange());
    ASSERT_TRUE(RunUntil([&] { return OpenVoices() > opens; }, 2000)) << "the opening never ended";
    // Read as soon as the voice is heard: a missing sprite here would mean that the popup opened
    // before its drawings had ended.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(SpriteOf(popup->DeckUnits[i].BattleType), "") << "unit " << i + 1;
        EXPECT_NE(SpriteOf(popup->Enemies[i].BattleType), "") << "enemy " << i + 1;
    }
    EXPECT_EQ(popup->DropIcons[0]->Rate->GetText(), "2.5%");
    // Both tasks have to finish without a fault; a cycle of waits would run into the frame limit
    // instead.
    ASSERT_TRUE(RunUntil([&] { return redraw.IsCompleted() && init.IsCompleted(); }, 2000));
    EXPECT_FALSE(redraw.IsFaulted());
    EXPECT_FALSE(init.IsFaulted());
    EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 1.0f);
    Frame(60);
    EXPECT_EQ(UserManager::PartySelectSlot, 1);
    // The redraw asked for slot 2 and the later switch for slot 1. The later one wins, in the
    // saved slot as well as in the levels shown.
    EXPECT_EQ(Levels(popup), (std::vector<std::string>{"30", "20", "5"}));
}

TEST_F(QuestPopupTest, APreviewFaultLeavesTheTextsWrittenBeforeItAndThePopupClosed) {
    const struct {
        const char* name;
        bool record, gapRows;
        std::string recommended, bonus, exp;
    } cases[] = {
        {"no progress record", false, true, "20", "ボーナス 0%", "0"},
        {"no level-gap row", true, false, "20", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.gapRows)
            LevelRates(0);
        else
            LoadRows<ClientDropLevelRateData>({});
        const auto popup = Place();
        auto init =
            popup->Init(c.record ? UserManager::MainQuestFind(1) : nullptr, ClientMainQuestData::Instance()->Find(1));
        // Polls for completion because awaiting a faulted task would throw here and end the test.
        ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }));
        EXPECT_TRUE(init.IsFaulted());
        // A failed preview must not open the popup, so its content stays at scale 0.
        EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 0.0f);
        EXPECT_EQ(popup->RecommendationLevelText->GetText(), c.recommended);
        EXPECT_EQ(popup->AllyLevelText->GetText(), c.recommended);
        EXPECT_EQ(popup->BonusText->GetText(), c.bonus);
        EXPECT_EQ(popup->ClearExpText->GetText(), c.exp);
        plat::Destroy(popup->GetGameObject());
        Frame();
    }
}

TEST_F(QuestPopupTest, AStageThatDoesNotDropItsGroupsDueWeaponStillOpensAndLogsTheMissingRow) {
    // The group's weapon row names 301 first; stage 1 drops only the group's second weapon.
    LoadRows<ClientStageDropItemData>(
        {J{{"StageID", 1}, {"No", 1}, {"Rate", 2500}, {"ItemID", 100001}, {"DropLimit", 5}},
         J{{"StageID", 1}, {"No", 3}, {"Rate", 800}, {"IsWeapon", true}, {"WeaponNo", 2}, {"ItemID", 302}}});
    LoadRows<ClientStageDropWeaponData>({J{{"StageID", 1}, {"GroupID", 1}, {"Weapon1", 301}, {"Weapon2", 302}}});
    UserManager::MainQuestFind(1)->WeaponLimit = 1;
    const auto popup = OpenPopup(1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 1.0f);
    // The item row is unaffected by the missing weapon: rate 2500 reads "25.0%" on the first icon.
    // The second icon stays inactive, as 302 is not shown in place of 301.
    EXPECT_EQ(popup->DropIcons[0]->Rate->GetText(), "25.0%");
    EXPECT_FALSE(popup->DropIcons[1]->GetGameObject()->ActiveSelf()) << "no weapon is listed";
    EXPECT_TRUE(Log().Contains(plat::log::Level::Warning, "weapon 301 of stage 1 has no drop row"));
}

TEST_F(QuestPopupTest, TheSpareDropObjectAddsAnIconWithoutCountsAndMaxTakesTheLargest) {
    const auto popup = Place();
    // The spare template is not set by Place, so the test loads it before DropObject can make an
    // icon from it.
    popup->dropGo = Await(AssetLoader::Instance()->Load<plat::Template>(std::string(QuestPopup::kDropTemplate)));
    const int before = popup->DropContent->GetTransform()->ChildCount();
    Await(popup->DropObject(100001, 250, false));
    auto content = popup->DropContent->GetTransform();
    ASSERT_EQ(content->ChildCount(), before + 1);
    // The new icon is appended, so the child count from before the call is its index.
    const auto icon = content->GetChild(before)->GetGameObject()->GetComponent<QuestPopup_DropIcon>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Rate->GetText(), "2.5%");
    EXPECT_TRUE(icon->FinObj->ActiveSelf());
    EXPECT_EQ(icon->total, 0);
    // The negative list shows that the search does not start from 0, which would beat -2; an empty
    // list gives 0.
    EXPECT_EQ(QuestPopup::Max({3, 9, 2}), 9);
    EXPECT_EQ(QuestPopup::Max({-4, -2}), -2);
    EXPECT_EQ(QuestPopup::Max({}), 0);
}

}  // namespace
