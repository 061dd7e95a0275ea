/*
 * Plays a stage answer through two result popups and checks what they draw and what they store in
 * UserManager. SetUp loads the rows and the record of stage 7 and a roulette template, StageAnswer
 * builds the answer, and Init runs the screen to its end under Play before the checks read it. The
 * answer lists its units in another order than the player holds them, so a mix-up of the two
 * orders shows. The fake roulette reports through static fields, which outlive a test, so its call
 * count is put back to zero before it is relied on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/master/ClientMissionData.h"
#include "data/master/ClientStageData.h"
#include "data/player/MainStageData.h"
#include "platform/assets/Content.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "results/ResultPopup.h"
#include "shell/StageRoulette.h"
#include "tests/results/ResultScreenFixture.h"

namespace {

// The roulette on the third child of its overlay, as the stage road finds it: it keeps what it was given.
class FakeRoulette final : public plat::Component, public IStageRoulette {
  public:
    // The list is reduced to its item IDs in order, which is enough to see which rows the screen
    // let through. Nothing is awaited, so the screen is not held up by a spin.
    plat::Task<> SetRoulette(std::vector<ClientStageDropItemData::Data> list, int dropItemID, int dropItemCount,
                             IRouletteOwner* owner, bool daily) override {
        ++calls;
        items.clear();
        for (const auto& row : list) items.push_back(row.ItemID);
        itemID = dropItemID;
        count = dropItemCount;
        given = owner;
        isDaily = daily;
        co_return;
    }
    // Static because the component is made inside the template's builder, where a test has no
    // handle on it.
    static inline int calls = 0;
    static inline std::vector<int> items;
    static inline int itemID = 0, count = 0;
    static inline IRouletteOwner* given = nullptr;
    static inline bool isDaily = false;
};

// The held units start at level 3 with 250 exp and the player with 1000 coins, as the numbers
// below show: 280 - 250 = 30 and 1000 + 120 = 1120.
class StageResult : public ResultScreenFixture {
  protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        FakeRoulette::calls = 0;
        Content().RegisterResource(
            std::string(IStageRoulette::kOverlay),
            plat::Template{"BattleResult_Roulette", [](plat::Ref<plat::GameObject> root) {
                               // The order counts: the roulette has to be at index 2, so two plain
                               // children go ahead of it.
                               for (const char* name : {"Backdrop", "Pointer", "Roulette"})
                                   plat::GameObject::Create(name, root->GetTransform());
                               root->GetTransform()->GetChild(2)->GetGameObject()->AddComponent<FakeRoulette>();
                           }});
        LoadRows<ClientStageData>({{{"StageID", 7}, {"MissionID1", 1}, {"MissionID2", 2}, {"MissionID3", 3}}});
        LoadRows<ClientMissionData>({{{"MissionID", 1}, {"Name", "全員生存"}},
                                     {{"MissionID", 2}, {"Name", "60秒以内"}},
                                     {{"MissionID", 3}, {"Name", "スキル3回"}}});
        // Rows 2 and 3 are weapons with the numbers 1 and 2, which belong to IsWeapon1 and
        // IsWeapon2 of the stage record; rows 1 and 4 are plain items.
        LoadRows<ClientStageDropItemData>(
            {{{"StageID", 7}, {"No", 1}, {"ItemID", 100001}},
             {{"StageID", 7}, {"No", 2}, {"IsWeapon", true}, {"WeaponNo", 1}, {"ItemID", 5001}},
             {{"StageID", 7}, {"No", 3}, {"IsWeapon", true}, {"WeaponNo", 2}, {"ItemID", 5002}},
             {{"StageID", 7}, {"No", 4}, {"ItemID", 210001}}});
        // The record has to exist before Init, because the mission results are written into it.
        auto stage = std::make_shared<MainStageData>();
        stage->StageID = 7;
        UserManager::MainStage[7] = stage;
    }
    // Elements 2, 3, 1 in list order: unit 12 up one level, 13 up two, 11 unchanged.
    static std::shared_ptr<MainStageEndRes> StageAnswer() {
        auto res = std::make_shared<MainStageEndRes>();
        // The values open with UnitSN, unit ID, level and exp: {12, 102, 4, 350} is unit 12 with
        // portrait Unit_102, now at level 4 with 350 exp.
        for (const auto& unit : {UnitData{12, 102, 4, 350, 0, 0, 0}, UnitData{13, 103, 5, 420, 0, 0, 0},
                                 UnitData{11, 101, 3, 280, 0, 0, 0}})
            res->Units.push_back(std::make_shared<UnitData>(unit));
        res->MoneyCount = 120;
        res->IsMissionClear1 = true;
        res->IsMissionClear3 = true;
        res->DropItemID = 210001;
        res->DropItemCount = 300;
        return res;
    }
};

TEST_F(StageResult, TheBarsRunFromTheHeldUnitsOneStepPerLevelThenMissionsCoinsAndUnitsAreStored) {
    auto res = StageAnswer();
    auto popup = Open();
    std::array<std::vector<std::pair<float, float>>, 3> ranges;
    std::array<std::string, 3> firstExp;
    // The callback samples the screen while Init plays, because the ranges in between are gone by
    // the end. A slot counts once its level text is filled, and a range is added when it differs
    // from the last one, so many ticks on one level leave one entry.
    Play(popup->Init(res, 7), [&](int64_t) {
        for (int i = 0; i < 3; ++i) {
            const auto& slot = popup->Slots[i];
            if (slot.Level->GetText().empty()) continue;
            if (firstExp[i].empty()) firstExp[i] = slot.Exp->GetText();
            const std::pair range{slot.Slider->MinValue(), slot.Slider->MaxValue()};
            if (ranges[i].empty() || ranges[i].back() != range) ranges[i].push_back(range);
        }
    });
    // Unit 103 goes from 250 to 420 exp, so its slider passes 200-300 and 300-400 and stops in
    // 400-500, with 420 - 250 = 170 to count. The slots follow the held order, not the answer's.
    const struct {
        const char* unit;
        std::vector<std::pair<float, float>> ranges;
        const char* level;
        float value;
        const char* gained;
    } slots[] = {
        {"Unit_101", {{200, 300}}, "3", 280, "30"},
        {"Unit_102", {{200, 300}, {300, 400}}, "4", 350, "100"},
        {"Unit_103", {{200, 300}, {300, 400}, {400, 500}}, "5", 420, "170"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(slots[i].unit);
        EXPECT_EQ(SpriteOf(popup->Slots[i].Image), slots[i].unit);
        EXPECT_EQ(ranges[i], slots[i].ranges) << "one slider step per level passed, and one into the last";
        EXPECT_EQ(popup->Slots[i].Level->GetText(), slots[i].level);
        EXPECT_FLOAT_EQ(popup->Slots[i].Slider->Value(), slots[i].value);
        EXPECT_EQ(firstExp[i], slots[i].gained) << "the exp still to count, from the held unit";
        EXPECT_EQ(popup->Slots[i].Exp->GetText(), "0");
    }
    EXPECT_EQ(popup->CoinText->GetText(), "120");
    EXPECT_EQ(UserManager::Player->Coin, 1120) << "the coins rise once";
    const auto& stage = *UserManager::MainStage[7];
    EXPECT_EQ((std::vector<bool>{stage.Mission1, stage.Mission2, stage.Mission3}),
              (std::vector<bool>{true, false, true}));
    // Units are matched by identity and not by position: unit 11 is last in the answer and first
    // among the held ones.
    EXPECT_EQ(UserManager::Units[0], res->Units[2]);
    EXPECT_EQ(UserManager::Units[2], res->Units[1]);
    EXPECT_EQ(FakeRoulette::calls, 0) << "no drop, no roulette";
    EXPECT_TRUE(popup->Ok->Interactable());
    EXPECT_TRUE(popup->Rematch->Interactable());

    // A coin count-up on this road has no quest answer to add from.
    popup->AddMoneyUp();
    AdvanceGameMs(1100);
    EXPECT_EQ(popup->CoinText->GetText(), "120");
    EXPECT_TRUE(Log().Contains("the coin count-up adds 0"));
}

TEST_F(StageResult, ADropStartsTheRouletteWithAtMostOneWeaponRowAndTheScreenAsItsOwner) {
    // The first weapon row not yet won goes on the roulette: 5001 with none won, 5002 once
    // IsWeapon1 is set, and no weapon with all three won.
    const struct {
        std::vector<bool> won;
        std::vector<int> items;
    } cases[] = {
        {{false, false, false}, {100001, 5001, 210001}},
        {{true, false, false}, {100001, 5002, 210001}},
        {{true, true, true}, {100001, 210001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.size());
        auto& stage = *UserManager::MainStage[7];
        stage.IsWeapon1 = c.won[0];
        stage.IsWeapon2 = c.won[1];
        stage.IsWeapon3 = c.won[2];
        auto res = StageAnswer();
        res->IsItemDrop = true;
        auto popup = Open();
        Play(popup->Init(res, 7));
        ASSERT_EQ(FakeRoulette::calls, 1);
        // Reset inside the loop, so that each round has to bring exactly one call of its own.
        FakeRoulette::calls = 0;
        EXPECT_EQ(FakeRoulette::items, c.items);
        EXPECT_EQ(FakeRoulette::itemID, 210001);
        EXPECT_EQ(FakeRoulette::count, 300);
        EXPECT_FALSE(FakeRoulette::isDaily);
        EXPECT_TRUE(plat::GameObject::Find("BreltBattleCanvas/BattleResult_Roulette(Clone)"));
        EXPECT_TRUE(popup->Ok->Interactable());
        ASSERT_EQ(FakeRoulette::given, static_cast<IRouletteOwner*>(popup.Get()));
        FakeRoulette::given->SetDropEff();
        EXPECT_TRUE(popup->IsDropEff);
        // Both objects go and a frame runs, so the next round's Find does not meet the clone of
        // this one.
        plat::Destroy(popup->GetGameObject());
        plat::Destroy(plat::GameObject::Find("BreltBattleCanvas/BattleResult_Roulette(Clone)"));
        Frame();
    }
}

TEST_F(StageResult, TheSmallResultShowsTheHeldStateAndTakesTheAnswersCoinsAsTheTotal) {
    // Ok loads the Home scene, which needs a builder here; HomeRoot marks that it ran.
    plat::SceneManager::Register("Home", [](plat::Scene) { plat::GameObject::Create("HomeRoot"); });
    auto popup = plat::Instantiate(ResultPopup::Prefab(), canvas->GetTransform())->GetComponent<ResultPopup>();
    auto res = StageAnswer();
    Play(popup->Init(res, 7));
    const char* missions[] = {"全員生存", "60秒以内", "スキル3回"};
    const char* portraits[] = {"Unit_102", "Unit_103", "Unit_101"};
    // The rows follow the answer's order, 102, 103, 101. Level 3 and exp 250 are the held values,
    // so they have to be read before the answer's units replace them; afterwards unit 102 would
    // show level 4.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->MissionText[i]->GetText(), missions[i]);
        EXPECT_EQ(SpriteOf(popup->UnitImage[i]), portraits[i]) << "in list order";
        EXPECT_EQ(popup->UnitLevelText[i]->GetText(), "3") << "the held unit before the battle";
        EXPECT_FLOAT_EQ(popup->UnitExpSlider[i]->MinValue(), 200.0f);
        EXPECT_FLOAT_EQ(popup->UnitExpSlider[i]->Value(), 250.0f);
    }
    // On this road MoneyCount replaces the 1000 held coins instead of being added to them.
    EXPECT_EQ(UserManager::Player->Coin, 120);
    EXPECT_TRUE(UserManager::MainStage[7]->Mission3);
    EXPECT_EQ(UserManager::Units[1], res->Units[0]);
    EXPECT_TRUE(popup->Rematch->Interactable());
    ASSERT_TRUE(popup->Ok->Interactable());
    popup->Ok->Click();
    EXPECT_TRUE(RunUntil([] { return static_cast<bool>(plat::GameObject::Find("HomeRoot")); }));
}

TEST_F(StageResult, AStageWithoutItsRecordStoresTheCoinsAndUnitsAndLogsTheMissions) {
    // With no record there is nowhere to write the three missions, so that step is logged and
    // skipped while the others still run.
    UserManager::MainStage.clear();
    auto res = StageAnswer();
    auto popup = Open();
    Play(popup->Init(res, 7));
    EXPECT_TRUE(Log().Contains("Stage 7 has no stage record"));
    EXPECT_EQ(UserManager::Player->Coin, 1120);
    EXPECT_EQ(UserManager::Units[1], res->Units[0]);
    EXPECT_TRUE(popup->Ok->Interactable());
}

}  // namespace
