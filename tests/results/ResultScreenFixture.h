/*
 * Sets up a small game and the tools to run the result screen in it frame by frame. SetUp
 * registers the content, loads the master rows, fills the player's holdings and creates the
 * canvas; a test then makes an answer with Answer and a screen with Open, and passes the screen's
 * task to Play. Played, SpriteOf and ImageAt read back the sounds and pictures. The holdings and
 * master tables are global state, so they are emptied both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "results/ResultPopup1.h"
#include "results/ResultsContent.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"

// The result screen under "BreltBattleCanvas" over a small game: units 101 (element 1), 102 (element 2) and
// 103 (element 3) held as 11, 12 and 13 at level 3 with 250 exp; levels of 100 exp each (level L from
// (L - 1) x 100); stages 1 and 3 held, stage 3 cleared; item 100001, the coins 210001-210003 and the weapon
// 5001 (two stars). Atlas sprites are 128 wide, weapon pictures 100.
class ResultScreenFixture : public ManagerFixture {
  protected:
    using J = nlohmann::ordered_json;

    void SetUp() override {
        ManagerFixture::SetUp();
        SetFrameStep(10'000);
        ResultsContent::Register();
        // The sound manager took its clips before the screens registered theirs.
        for (int voice : ResultsContent::kItemVoices)
            sound->SetClip(SoundManager::Table::SystemVoice, voice,
                           plat::assets::Resources::Load<plat::AudioClip>(
                               SoundManager::ClipPath(SoundManager::Table::SystemVoice, voice)));
        // Tables and holdings may still carry data from an earlier test. Holdings appends, so
        // leftovers would shift the indexes the tests use.
        UnloadAllMasterTables();
        UserManager::Reset();
        auto& content = Content();
        content.AddAtlasSprites(
            std::string(ConstData::CommonIconAtlas),
            {"RarityFrame_R", "RarityFrame_SR", "RarityFrame_SSR", "RarityAttributeFrame_R", "RarityAttributeFrame_SR",
             "RarityAttributeFrame_SSR", "Element_1", "Element_2", "Element_3"});
        content.AddAtlasSprites(std::string(ConstData::UnitIconAtlas), {"Unit_101", "Unit_102", "Unit_103"});
        content.AddAtlasSprites(std::string(ConstData::ItemIconAtlas),
                                {"Item_ExpS", "Item_CoinS", "Item_CoinM", "Item_CoinL", "Item_Rare"});
        // The different width lets the scale checks tell the two atlases apart: a weapon picture
        // ends at scale 2, an item picture at 1.5625.
        content.AddAtlasSprites(std::string(ConstData::WeaponIconAtlas), {"Weapon_5001"}, 100, 100);
        LoadRows<ClientUnitData>({Unit(101, 1), Unit(102, 2), Unit(103, 3)});
        std::vector<J> levels;
        // NextExp of one level equals Exp of the next, so the bar segments join without a gap:
        // level 3 runs from 200 to 300, and 330 exp lies in level 4.
        for (int level = 1; level <= 9; ++level)
            levels.push_back({{"Level", level}, {"Exp", (level - 1) * 100}, {"NextExp", level * 100}});
        LoadRows<ClientExpData>(levels);
        LoadRows<ClientItemData>({Item(100001, 1, "Item_ExpS"), Item(210001, 2, "Item_CoinS"),
                                  Item(210002, 2, "Item_CoinM"), Item(210003, 2, "Item_CoinL"),
                                  Item(300001, 1, "Item_Rare"), Item(5001, 21, "Weapon_5001")});
        LoadRows<ClientWeaponData>({{{"WeaponID", 5001}, {"Star", 2}, {"AbilityID", 7}, {"Thumbnail", "Weapon_5001"}}});
        LoadRows<ClientAbilityData>({{{"AbilityID", 7}}});
        LoadRows<ClientMainQuestData>({{{"StageID", 1}, {"ItemID", 100001}}, {{"StageID", 3}, {"ItemID", 100001}}});
        // No picks the held record's drop counter. The weapon row is numbered 3 with a limit of 1,
        // so it stays in the cycle while Drop3 is 0 and IsWeapon1 is not set.
        LoadRows<ClientStageDropItemData>(
            {{{"StageID", 3}, {"No", 1}, {"ItemID", 100001}},
             {{"StageID", 3}, {"No", 3}, {"IsWeapon", true}, {"WeaponNo", 1}, {"ItemID", 5001}, {"DropLimit", 1}}});
        // Weapon1 goes with WeaponNo 1 of the drop row above, so both mean weapon 5001.
        LoadRows<ClientStageDropWeaponData>({{{"StageID", 3}, {"GroupID", 1}, {"Weapon1", 5001}}});
        // The level the player holds and the next one, enough for one rank-up from 5 to 6.
        LoadRows<ClientPlayerExpData>({{{"Level", 5}, {"HpRate", 1.0f}}, {{"Level", 6}, {"HpRate", 1.05f}}});
        Holdings();
        canvas = plat::GameObject::Create("BreltBattleCanvas");
        // Comes last, so that sounds logged during the setup are not counted in a test.
        plat::AudioLog::Clear();
    }
    void TearDown() override {
        UserManager::Reset();
        UnloadAllMasterTables();
        ManagerFixture::TearDown();
    }

    // The player as the fixture's comment says.
    static void Holdings() {
        // 1000 coins, level 5 and 40 exp. The player is replaced, but units and quests are
        // appended, so a second call needs UserManager::Reset before it.
        UserManager::Player = std::make_shared<PlayerData>(PlayerData{"p", 1000, 5, 40, 0, false});
        for (int i = 0; i < 3; ++i)
            UserManager::Units.push_back(std::make_shared<UnitData>(UnitData{11 + i, 101 + i, 3, 250, 0, 0, 0}));
        // Stage 1 gives a first clear and stage 3 a repeat, so a test picks the case by the stage
        // it passes to Init.
        for (const auto& [stage, cleared] : {std::pair{1, false}, std::pair{3, true}}) {
            auto quest = std::make_shared<MainQuestData>();
            quest->StageID = stage;
            quest->IsOpen = true;
            quest->IsClear = cleared;
            UserManager::MainQuest.push_back(quest);
        }
    }
    static J Unit(int id, int element) {
        return {{"UnitID", id}, {"Rarerity", 5}, {"Element", element}, {"Thumbnail", "Unit_" + std::to_string(id)}};
    }
    static J Item(int id, int type, const char* thumbnail) {
        return {{"ItemID", id}, {"ObjectType", type}, {"Thumbnail", thumbnail}};
    }
    // An answer with the party's units after the battle (serial, unit id, level, exp).
    static std::shared_ptr<MainQuestEndRes> Answer(std::vector<UnitData> units = {}) {
        auto res = std::make_shared<MainQuestEndRes>();
        // An empty list stands for the default party, whose units stay at level 3 and go from 250
        // to 280 exp. An answer without units therefore cannot be built here.
        if (units.empty())
            for (int i = 0; i < 3; ++i) units.push_back(UnitData{11 + i, 101 + i, 3, 280, 0, 0, 0});
        // Fresh copies, so the held units keep their old values until the answer is stored, and a
        // pointer comparison shows whether it was.
        for (const auto& unit : units) res->Units.push_back(std::make_shared<UnitData>(unit));
        res->MoneyCount = 120;
        res->StageExp = 100;
        // A copy of the held stage 3, whichever stage is played, so stage 3 must be held at this
        // point. Later changes to the held record do not reach the answer.
        res->CurrentQuestData = std::make_shared<MainQuestData>(*UserManager::MainQuestFind(3));
        return res;
    }

    plat::Ref<ResultPopup1> Open() {
        screen = plat::Instantiate(ResultPopup1::Prefab(), canvas->GetTransform())->GetComponent<ResultPopup1>();
        return screen;
    }
    // Runs the task frame by frame; look sees the screen after every frame with the game ms since the start.
    void Play(const plat::Task<>& task, const std::function<void(int64_t)>& look = {}) {
        // The task already exists when Play is entered and the clock starts here, so look first
        // sees the time after one frame.
        const int64_t start = plat::Time::GameMicros();
        // The cap turns a task that does not end into a failed check instead of a hang.
        for (int frames = 0; !task.IsCompleted() && frames < 100'000; ++frames) {
            Frame();
            if (look) look((plat::Time::GameMicros() - start) / 1000);
        }
        // A fatal check leaves Play alone; the test that called it goes on.
        ASSERT_TRUE(task.IsCompleted());
        // Rethrown so that an error escaping the task fails the test and is not lost.
        if (auto fault = task.Exception()) std::rethrow_exception(fault);
    }
    // The clips played on a channel kind ("SE", "SystemVoice"), in order.
    static std::vector<std::string> Played(const std::string& kind) {
        std::vector<std::string> out;
        // The match must be at the start and include the underscore: "SE" takes SE_081 but not
        // SystemVoice_019.
        for (const auto& r : plat::AudioLog::Records())
            if (r.Kind == plat::AudioAction::Play && r.Clip.rfind(kind + "_", 0) == 0) out.push_back(r.Clip);
        return out;
    }
    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        // An empty string stands for a missing image or sprite, which lets tests skip frames
        // without a picture or check that there is none.
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    static plat::Ref<plat::Image> ImageAt(const plat::Ref<plat::GameObject>& parent, std::vector<int> path) {
        // Follows child indexes down from the parent: {0, 1} is the second child of the first
        // child, and an empty path is the parent itself.
        auto t = parent->GetTransform();
        for (int i : path) t = t->GetChild(i);
        return t->GetGameObject()->GetComponent<plat::Image>();
    }

    plat::Ref<plat::GameObject> canvas;
    plat::Ref<ResultPopup1> screen;
};
