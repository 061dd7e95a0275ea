/*
 * Checks a stage popup, a stage list and two early list screens on hand-built objects in place of
 * their real scenes. The first fixture opens the home screen and wires a popup out of plain
 * widgets; its tests then pass a player record and a stage row to Init(), and one goes on to
 * Play() against a scripted server answer. Player records live in the static UserManager, so they
 * are put in before a screen reads them and cleared afterwards. The second fixture needs only the
 * engine and relies on components starting when their object is activated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientStageData.h"
#include "data/player/MainStageData.h"
#include "data/player/UnitData.h"
#include "platform/assets/Content.h"
#include "platform/ui/Sprite.h"
#include "quests/BreltScreens.h"
#include "quests/StageQuestPopup.h"
#include "tests/quests/QuestScreen.h"

namespace {

class StageRoadTest : public QuestScreen {
  protected:
    void SetUp() override {
        QuestScreen::SetUp();
        OpenHome();
        popup = plat::GameObject::Create("StagePopup")->AddComponent<stage::QuestPopup>();
        // The popup's object is the parent of all widgets made below, and both helpers capture it
        // by reference.
        auto root = popup->GetGameObject();
        const auto text = [&](const std::string& name) {
            return plat::GameObject::Create(name, root->GetTransform())->AddComponent<plat::Text>();
        };
        const auto image = [&](const std::string& name) {
            return plat::GameObject::Create(name, root->GetTransform())->AddComponent<plat::Image>();
        };
        popup->StageName = text("StageName");
        popup->Level = text("Level");
        popup->HintText = text("HintText");
        popup->_DropDown = plat::GameObject::Create("Dropdown", root->GetTransform())->AddComponent<plat::Dropdown>();
        for (int i = 0; i < 3; ++i) {
            // Party and enemy slots have the same shape, so one loop fills both arrays: five
            // images for each of three slots on two sides, 30 in all.
            for (auto* slots : {&popup->DeckUnits, &popup->Enemies}) {
                auto& slot = (*slots)[i];
                slot = {image("Frame"), image("Icon"), image("AttributeFrame"), image("AttributeIcon"),
                        image("BattleType")};
            }
            popup->LevelTexts[i] = text("LevelText");
            popup->StrangthTexts[i] = text("StrangthText");
        }
    }
    void TearDown() override {
        ClientStageData::Unload();
        // The map is static, so stages recorded by one test would show up in the stage list of the
        // next.
        UserManager::MainStage.clear();
        QuestScreen::TearDown();
    }
    // A row with fixed texts and level; only the stage and the battle type vary, as these two
    // decide which enemies are looked up.
    static ClientStageData::Data Row(int stage, int battleType) {
        ClientStageData::Data row;
        row.StageID = stage;
        row.Name = "旧ステージ";
        row.Level = 12;
        row.BattleType = battleType;
        row.PopupText = "旧ヒント";
        return row;
    }
    // The returned record is the same object the player map holds, so a change made through one is
    // seen through the other. A second call for a stage replaces its entry.
    static std::shared_ptr<MainStageData> Record(int stage) {
        auto record = std::make_shared<MainStageData>();
        record->StageID = stage;
        UserManager::MainStage[stage] = record;
        return record;
    }
    // A missing image and an image without a sprite both give an empty name, which Filled() reads
    // as an empty slot.
    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    std::vector<bool> Filled() const {
        std::vector<bool> filled;
        for (const auto& slot : popup->Enemies) filled.push_back(!SpriteOf(slot.Icon).empty());
        return filled;
    }

    plat::Ref<stage::QuestPopup> popup;
};

TEST_F(StageRoadTest, ThePopupFillsTheEnemySlotsItHasRowsForAndNumbersThePartySlots) {
    // Stage 1 appears twice with different battle types and fills three slots or one, so the
    // enemies depend on both values and not on the stage alone.
    const struct {
        int stage, battleType;
        std::vector<bool> filled;
    } cases[] = {{1, 1, {true, true, true}}, {1, 2, {true, false, false}}, {2, 1, {true, true, false}}};
    for (const auto& c : cases) {
        // Stage and battle type are packed into one number for the trace: stage 1 with type 2
        // reads as 12.
        SCOPED_TRACE(c.stage * 10 + c.battleType);
        // The popup is reused between cases. Without this, the three icons of the first case would
        // still be there when the second expects only one.
        for (auto& slot : popup->Enemies) slot.Icon->SetSprite(nullptr);
        Await(popup->Init(Record(c.stage), Row(c.stage, c.battleType)));
        EXPECT_EQ(Filled(), c.filled);
    }
    // The texts are checked once after the loop because Row() gives them the same values in all
    // cases.
    EXPECT_EQ(popup->StageName->GetText(), "旧ステージ");
    EXPECT_EQ(popup->Level->GetText(), "12");
    EXPECT_EQ(popup->HintText->GetText(), "旧ヒント");
    EXPECT_EQ(popup->_DropDown->Options().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->StrangthTexts[i]->GetText(), std::to_string(i + 1));
    EXPECT_EQ(popup->LevelTexts[0]->GetText(), "10");
    // Option 1 is the second party, since the slot index starts at zero. The level of its first
    // unit, 30 in place of 10, shows that the party slots were filled again.
    SelectDropdown(popup->_DropDown, 1);
    ASSERT_TRUE(RunUntil([&] { return popup->LevelTexts[0]->GetText() == "30"; }));
    EXPECT_EQ(UserManager::PartySelectSlot, 1);
}

TEST_F(StageRoadTest, PlayStartsTheStageAndOpensTheBattleWithoutTheServerStateCheck) {
    Await(popup->Init(Record(1), Row(1, 1)));
    // Raised only once the popup is ready, so the flag bears on Play() alone; the battle must open
    // although maintenance is on.
    UserManager::IsMaintenance = true;
    MainStageStartRes res;
    res.Units.push_back(std::make_shared<UnitData>());
    res.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
    res.StageSN = 4242;
    // The answer has to be in place before Play() sends its request.
    server.On<MainStageStartReq>().Reply(0, res);
    Await(popup->Play());
    // Finishing Play() does not by itself show that the battle scene has come up, so the test
    // waits for the scene's director to report in.
    ASSERT_TRUE(RunUntil([] { return Director::initialized > 0; }));
    const auto starts = server.RequestsOf<MainStageStartReq>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->StageID, 1);
    EXPECT_EQ(UserManager::SallyStageID, 1);
    EXPECT_EQ(UserManager::SallyStageSN, 4242);
    EXPECT_EQ(plat::SceneManager::GetActiveScene().Name(), "Battle");
    // The flag is static and outlives the objects of this test.
    UserManager::IsMaintenance = false;
}

TEST_F(StageRoadTest, TheStageListMakesOneTemplateRowPerRecord) {
    // The row template builds nothing inside its root, because only the number of instances is
    // checked.
    plat::assets::Content::Instance().RegisterTemplate(
        {std::string(StageManager::kRowTemplate), [](plat::Ref<plat::GameObject>) {}});
    for (int stage : {5, 3, 9}) Record(stage);
    auto manager = plat::GameObject::Create("StageManager")->AddComponent<StageManager>();
    // Assigned before any frame runs, so the manager has a parent for its rows by the time it
    // makes them.
    manager->_ListContent = plat::GameObject::Create("List");
    // The row template arrives some frames later; once it is there, one more frame lets the rows
    // be made.
    ASSERT_TRUE(RunUntil([&] { return manager->QuestListButtonObj != nullptr; }));
    Frame();
    EXPECT_EQ(manager->_ListContent->GetTransform()->ChildCount(), 3);
}

}  // namespace

namespace {

class BreltScreensTest : public plat::testing::EngineFixture {};

TEST_F(BreltScreensTest, TheEarlyListsFillThemselvesWhenTheirSceneStarts) {
    const auto element = std::make_shared<plat::Template>("Element", [](plat::Ref<plat::GameObject> root) {
        plat::GameObject::Create("Label", root->GetTransform())->AddComponent<plat::Text>();
    });
    auto book = plat::GameObject::Create("Book");
    // Both roots stay inactive while components are added and given their element template.
    // Activating them afterwards is what starts the lists, so none starts without its template.
    book->SetActive(false);
    auto pictures = book->AddComponent<brelt::PictureBookList>();
    pictures->element = element;
    auto stages = book->AddComponent<brelt::StageListTest>();
    auto questRoot = plat::GameObject::Create("Quests");
    questRoot->SetActive(false);
    auto questList = questRoot->AddComponent<brelt::QuestList>();
    questList->element = element;
    book->SetActive(true);
    questRoot->SetActive(true);
    Frame();
    std::vector<std::string> numbers;
    // The labels are collected from the whole book, which also carries the stage list. A total of
    // 15 therefore also shows that the stage list adds no texts of its own.
    for (const auto& text : book->GetComponentsInChildren<plat::Text>()) numbers.push_back(text->GetText());
    ASSERT_EQ(numbers.size(), 15u);
    EXPECT_EQ(numbers.front(), "No.0");
    EXPECT_EQ(numbers.back(), "No.14");
    // The picture list makes its rows without keeping them in this field, so the count has to come
    // from the labels.
    EXPECT_TRUE(pictures->pictureList.empty());
    EXPECT_EQ(questRoot->GetTransform()->ChildCount(), 5);
    // Index 74 is the last of the 75 entries, so the second name check covers the end of the list.
    ASSERT_EQ(stages->stageList.size(), 75u);
    EXPECT_EQ(stages->stageList[3], "草原");
    EXPECT_EQ(stages->stageList[74], "森");
}

}  // namespace
