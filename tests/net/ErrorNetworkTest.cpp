/*
 * Drives the network error dialog through its codes and buttons, and checks that ErrorManager
 * creates it. Visibility is read from the dialog's scale: 0 is hidden, 1 is fully open, and values
 * between belong to the opening tween. Init or ShowBackToTitle sets the texts, the button actions
 * and the tween, and the tests then advance game time before looking at the result. What the End
 * button does depends on which opening came last: quit, hide, or load the title.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/ErrorManager.h"
#include "net/ErrorNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

class ErrorDialog : public plat::testing::EngineFixture {
  protected:
    plat::Ref<ErrorNetwork> dialog;

    void SetUp() override {
        EngineFixture::SetUp();
        plat::EventSystem::CreateDefault();
        dialog = plat::Instantiate(ErrorNetwork::Prefab())->GetComponent<ErrorNetwork>();
        Frame();
    }

    // Reads x alone as the measure of how far the dialog has opened.
    float Scale() const { return dialog->GetTransform()->LocalScale().x; }
    std::string Title() const { return dialog->TitleText->GetText(); }
    std::string Detail() const { return dialog->DetailText->GetText(); }
};

TEST_F(ErrorDialog, TheGeneralErrorOpensOverAFifthOfASecondAndItsEndQuits) {
    dialog->Init(99);
    AdvanceGameMs(100);
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    AdvanceGameMs(120);  // the tween takes its first step in the frame after it was made
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Title(), "Error");
    EXPECT_EQ(Detail(), "エラーが発生しました");

    // Retry has no effect on the general error: the dialog stays open and no quit is requested,
    // which leaves End as the way out.
    EXPECT_TRUE(Click(dialog->RetryButton));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(plat::Application::QuitRequested());
    EXPECT_TRUE(Click(dialog->EndButton));
    EXPECT_TRUE(plat::Application::QuitRequested());
}

TEST_F(ErrorDialog, TheCommunicationErrorHidesAtOnceOnEnd) {
    dialog->Init(-1018);
    AdvanceGameMs(300);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Title(), "通信エラー");
    EXPECT_EQ(Detail(), "通信に失敗しました。\nもう一度接続しますか？");

    EXPECT_TRUE(Click(dialog->EndButton));
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(plat::Application::QuitRequested());
}

TEST_F(ErrorDialog, HiddenDuringItsOpeningItStaysHidden) {
    dialog->Init(-1018);
    AdvanceGameMs(100);
    // Clicked about halfway through the 200 ms opening. The 300 ms that follow would let a tween
    // that was still running finish at scale 1, so a scale of 0 shows that hiding also stopped it.
    EXPECT_TRUE(Click(dialog->EndButton));
    AdvanceGameMs(300);
    EXPECT_EQ(Scale(), 0.0f);

    dialog->Init(-1018);
    AdvanceGameMs(100);
    EXPECT_TRUE(Click(dialog->RetryButton));  // no connection here to try again
    AdvanceGameMs(300);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(ErrorDialog, OtherCodesLeaveTheDialogAsItWas) {
    // Neither code opens the dialog. This loop tries them on a hidden dialog, whose title is still
    // empty; the part after it tries them on an open one, which must keep its scale and title.
    for (const std::int16_t code : {std::int16_t{-1043}, std::int16_t{0}}) {
        SCOPED_TRACE(code);
        dialog->Init(code);
        AdvanceGameMs(300);
        EXPECT_EQ(Scale(), 0.0f);
        EXPECT_EQ(Title(), "");
    }
    dialog->Init(99);
    AdvanceGameMs(300);
    dialog->Init(-1043);
    dialog->Init(0);
    AdvanceGameMs(300);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Title(), "Error");
}

TEST_F(ErrorDialog, EachOpeningReplacesTheButtonActionsOfTheOneBefore) {
    dialog->Init(99);
    // Opens again without closing first. If the listeners piled up, each button would hold two and
    // the End click would also run the general error's quit action.
    dialog->Init(-1018);
    AdvanceGameMs(200);
    EXPECT_EQ(dialog->RetryButton->Clicked().ListenerCount(), 1);
    EXPECT_EQ(dialog->EndButton->Clicked().ListenerCount(), 1);
    EXPECT_TRUE(Click(dialog->EndButton));
    EXPECT_FALSE(plat::Application::QuitRequested());
    EXPECT_EQ(Scale(), 0.0f);
}

// The dialog outlives the battle it opened over: the way back to the title closes it, so the title can be tapped.
TEST_F(ErrorDialog, BackToTheTitleClosesTheDialogAndLoadsTheTitle) {
    plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
    dialog->ShowBackToTitle("通信に失敗しました。\nタイトルに戻ります。");
    AdvanceGameMs(300);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Title(), "通信エラー");
    // Retry stays on screen here but must neither close the dialog nor start anything.
    EXPECT_TRUE(Click(dialog->RetryButton));
    EXPECT_EQ(Scale(), 1.0f) << "no retry";

    EXPECT_TRUE(Click(dialog->EndButton));
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(RunUntil([] { return plat::SceneManager::GetActiveScene().Name() == "Title"; }, 5));
    EXPECT_TRUE(dialog) << "kept across the load";
}

class ErrorManagerScene : public plat::testing::EngineFixture {};

TEST_F(ErrorManagerScene, MakesTheDialogFromItsResourceWhenItsSceneStarts) {
    // Has to come before the frame below, in which the manager starts and makes its dialog from
    // this resource.
    ErrorNetwork::RegisterResource();
    auto manager = plat::GameObject::Create("ErrorManager")->AddComponent<ErrorManager>();
    Frame();
    const auto made = manager->errNetwork();
    ASSERT_TRUE(made);
    // The dialog is a root object rather than a child of the manager, and it starts hidden.
    EXPECT_FALSE(made->GetTransform()->Parent());
    EXPECT_EQ(made->GetTransform()->LocalScale().x, 0.0f);

    // Reporting the error through the manager completes at once and leaves the dialog closed, even
    // for -1018, the code that opens it when given to Init directly.
    const auto report = manager->NetworkError(-1018);
    EXPECT_TRUE(report.IsCompleted());
    AdvanceGameMs(300);
    EXPECT_EQ(made->GetTransform()->LocalScale().x, 0.0f);
}

}  // namespace
