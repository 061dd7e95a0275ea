/*
 * Covers small quest components outside the quest screens: an opener that shows a popup by its
 * name, and an older stage row, deck selector and check manager that must change nothing. The
 * popups are bare templates registered in SetUp, and each one built is recorded in made, so its
 * size tells how many were created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"
#include "quests/MainQuestCheckManager.h"
#include "quests/QuestData.h"
#include "quests/QuestDeckSelect.h"
#include "quests/QuestSelcetPopup.h"
#include "tests/support/EngineFixture.h"

namespace {

class QuestLeftoversTest : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The flag marks a popup as queued. StageSelect and StageMenu take turns on screen, while
        // StageHint is not part of the queue.
        for (const auto& [name, queued] : {std::pair{"StageSelect", true}, {"StageMenu", true}, {"StageHint", false}})
            plat::PopupManager::RegisterPopup(
                name, plat::Template{name, [this](plat::Ref<plat::GameObject> root) { made.push_back(root); }}, queued);
        opener = plat::GameObject::Create("Opener")->AddComponent<QuestSelcetPopup>();
    }
    void TearDown() override {
        // Lets go of the popup references before the engine fixture is torn down.
        made.clear();
        EngineFixture::TearDown();
    }
    static float Scale(const plat::Ref<plat::GameObject>& popup) { return popup->GetTransform()->LocalScale().x; }

    std::vector<plat::Ref<plat::GameObject>> made;
    plat::Ref<QuestSelcetPopup> opener;
};

TEST_F(QuestLeftoversTest, ThePopupOpenerShowsItsNamedPopupWithTheNormalTransition) {
    opener->PopupName = "StageHint";
    opener->PopupShow();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->ActiveSelf());
    // Right after the call the popup is still growing; after 300 ms of game time it must have
    // reached full size.
    EXPECT_LT(Scale(made[0]), 1.0f);
    AdvanceGameMs(300);
    EXPECT_EQ(Scale(made[0]), 1.0f);
}

TEST_F(QuestLeftoversTest, ThePopupOpenerQueuesBehindTheQueuedPopupOnScreen) {
    plat::PopupManager::GetPopup("StageMenu")->Show(true);
    opener->PopupName = "StageSelect";
    opener->PopupShow();
    // The second popup is already built but stays inactive and is counted as waiting while
    // StageMenu is up.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(plat::PopupManager::WaitingCount(), 1);
    EXPECT_FALSE(made[1]->ActiveSelf());

    // A name that was never registered must neither build a popup nor lengthen the queue.
    opener->PopupName = "NoSuchPopup";
    opener->PopupShow();
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(plat::PopupManager::WaitingCount(), 1);
}

TEST_F(QuestLeftoversTest, TheOlderStageRowAndDeckSelectorLeaveEverythingAsItWas) {
    auto object = plat::GameObject::Create("QuestCell");
    auto row = object->AddComponent<QuestData>();
    row->data.StageID = 4;
    row->m_data.StageID = 4;
    // The argument 9 differs from the stage id 4 in both data fields, so a row that took it over
    // would be noticed.
    row->Initialize(9);
    EXPECT_EQ(QuestData::PopupName, "QuestSelect");
    EXPECT_EQ(row->data.StageID, 4);
    EXPECT_EQ(row->m_data.StageID, 4);
    EXPECT_FALSE(row->Name);
    object->AddComponent<QuestDeckSelect>()->OnValueChanged(2);
    EXPECT_TRUE(object->ActiveSelf());
    // Constructing the manager is the whole check; the attribute silences the unused-variable
    // warning.
    [[maybe_unused]] MainQuestCheckManager check;
}

}  // namespace
