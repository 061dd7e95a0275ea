/*
 * Retires from a running battle through the real menu, its confirmation dialog and the game-over
 * popup, against the game test server. The path goes from opening the menu with time stopped, over
 * the confirmed retire with its single end request, to the popup whose own retire button loads the
 * Home scene.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "results/BattleGameOverPopup.h"
#include "results/BattleMenuPopUp.h"
#include "results/ResultsContent.h"
#include "tests/battle/BattleEndFixture.h"

using namespace plat;

namespace {

// Leaving a running battle through the real menu and game-over popup.
class BattleExit : public BattleEndFixture {
  protected:
    void SetUp() override {
        BattleEndFixture::SetUp();
        ResultsContent::Register();
        // HomeRoot exists once this scene has loaded, which is how the test knows that the player
        // arrived home.
        SceneManager::Register("Home", [](Scene) { GameObject::Create("HomeRoot"); });
    }
    // Empty until the dialog exists, so it can be polled. Index 0 confirms the retire.
    static Ref<Button> ConfirmButton(int index) {
        auto confirmation = GameObject::Find("BreltBattleCanvas/Retire(Clone)");
        if (!confirmation) return {};
        return confirmation->GetTransform()->GetChild(1)->GetChild(index)->GetGameObject()->GetComponent<Button>();
    }
};

TEST_F(BattleExit, ARetireFromTheMenuSendsOneEndAndTheGameOverPopupsRetireGoesHomeWithoutAnother) {
    Running(3);
    battle->MenuPopup(true);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(FindObjectOfType<BattleMenuPopUp>()); }));
    auto menu = FindObjectOfType<BattleMenuPopUp>();
    EXPECT_TRUE(menu->canvas->OverrideSorting());
    EXPECT_EQ(menu->canvas->SortingLayerName(), "UI");
    EXPECT_EQ(menu->canvas->SortingOrder(), 100);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    menu->OptionButton->Click();
    EXPECT_EQ(battle->CurrentState(), BattleState::Pause);
    menu->RetireButton->Click();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(ConfirmButton(0)); }));
    ConfirmButton(0)->Click();
    // A second confirmation while the first is still being sent must not add a request; exactly
    // one is counted below.
    ConfirmButton(0)->Click();
    ConfirmButton(1)->Click();  // inert while the request runs
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Retire; }));
    Frame();
    EXPECT_FALSE(FindObjectOfType<BattleMenuPopUp>());
    EXPECT_FALSE(GameObject::Find("BreltBattleCanvas/Retire(Clone)"));
    const auto ends = server.RequestsOf<MainQuestEndReq>();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->BattleResult, BattleResult::Retire);
    EXPECT_EQ(ends[0]->Time, -1);

    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(FindObjectOfType<BattleGameOverPopup>()); }, 1'000'000));
    FindObjectOfType<BattleGameOverPopup>()->RetireButton->Click();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(GameObject::Find("HomeRoot")); }));
    // Going home neither reports the end again nor starts a new stage.
    EXPECT_EQ(server.RequestsOf<MainQuestEndReq>().size(), 1u);
    EXPECT_TRUE(server.RequestsOf<MainQuestStartReq>().empty());
}

}  // namespace
