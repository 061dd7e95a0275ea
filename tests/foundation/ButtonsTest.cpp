/*
 * Checks what happens around a button press: the sound chosen by kind, the temporary block that
 * one guarded click puts on the other guarded buttons, and coroutines waiting on tweens. The
 * fixture adds an event system and input module so that Click can deliver presses, and a canvas to
 * parent the buttons. Time is advanced explicitly, which lets the tests tell real time from scaled
 * game time and pin down when a block ends or a wait resumes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TweenExt.h"
#include "foundation/UIButtonSeController.h"
#include "foundation/UIButtonSyncBlocker.h"
#include "platform/async/Task.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputModule.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

class Buttons : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        auto events = GameObject::Create("EventSystem");
        events->AddComponent<EventSystem>();
        events->AddComponent<InputModule>();
        canvas = GameObject::Create("HomeCanvas");
    }
    Ref<Button> MakeButton(const std::string& name) {
        return GameObject::Create(name, canvas->GetTransform())->AddComponent<Button>();
    }
    // Only buttons made here carry the blocker; those from MakeButton alone stay pressable during
    // a block.
    Ref<Button> Guarded(const std::string& name) {
        auto button = MakeButton(name);
        button->GetGameObject()->AddComponent<UIButtonSyncBlocker>();
        return button;
    }
    Ref<GameObject> canvas;
};

TEST_F(Buttons, TheSoundControllerPlaysTheSoundOfItsKind) {
    struct Case {
        UIButtonSeController::Type type;
        std::string clip;
    };
    // The last two cases must stay silent: the explicit none, and 9, which matches no kind listed
    // here and must not fall through to some sound.
    const Case cases[] = {
        {UIButtonSeController::Type::SE_Decision, "SystemVoice_046"},
        {UIButtonSeController::Type::SE_Cancel, "SystemVoice_047"},
        {UIButtonSeController::Type::SE_ArrowSelect, "SE_007"},
        {UIButtonSeController::Type::SE_None, ""},
        {static_cast<UIButtonSeController::Type>(9), ""},
    };
    for (const auto& c : cases) {
        auto button = MakeButton("Button");
        button->GetGameObject()->AddComponent<UIButtonSeController>()->SeType = c.type;
        Frame();
        // Records pile up across the cases, so each one is judged by growth from this count, not
        // by the total.
        size_t before = AudioLog::Records().size();
        ASSERT_TRUE(Click(button));
        if (c.clip.empty()) {
            EXPECT_EQ(AudioLog::Records().size(), before);
            continue;
        }
        ASSERT_EQ(AudioLog::Records().size(), before + 1) << c.clip;
        EXPECT_EQ(AudioLog::Records().back().Clip, c.clip);
    }
}

TEST_F(Buttons, AGuardedClickBlocksEveryGuardedButtonForOneSecondOfRealTime) {
    auto first = Guarded("OK");
    auto second = Guarded("Cancel");
    auto disabled = Guarded("Locked");
    // Disabled before the block begins, so the release must give back the earlier state instead of
    // enabling every guarded button.
    disabled->SetInteractable(false);
    auto plain = MakeButton("Plain");
    int clicks = 0;
    first->Clicked().AddListener([&] { ++clicks; });
    // Game time stands still from here on, so a release that counted scaled time would never come.
    Time::SetTimeScale(0);

    ASSERT_TRUE(Click(first));
    int64_t clickedAt = Time::RealMicros();
    EXPECT_EQ(clicks, 1) << "the clicked button's own listeners run";
    EXPECT_FALSE(first->Interactable());
    EXPECT_FALSE(second->Interactable());
    EXPECT_TRUE(plain->Interactable());
    EXPECT_FALSE(Click(second));
    // Created while the block is on; it must be pressable once the block ends.
    auto late = Guarded("Late");

    Frame(49);
    // Calls the blocker directly in mid-block, since a real click on this button is refused. It
    // must not restart the second: the release still comes exactly 1,000,000 microseconds after
    // the first click.
    second->GetGameObject()->GetComponent<UIButtonSyncBlocker>()->OnClickEvent();
    Frame(49);
    EXPECT_FALSE(first->Interactable());
    Frame();
    EXPECT_TRUE(first->Interactable()) << "released at 1000 ms, the time scale notwithstanding";
    EXPECT_EQ(Time::RealMicros() - clickedAt, 1'000'000);
    EXPECT_TRUE(second->Interactable());
    EXPECT_FALSE(disabled->Interactable()) << "a button unpressable before the block stays so";
    EXPECT_TRUE(late->Interactable());

    ASSERT_TRUE(Click(second));
    EXPECT_FALSE(disabled->Interactable());
    // The button that started this second block is destroyed while it runs, yet the others must
    // still be released.
    Destroy(second->GetGameObject());
    AdvanceMs(1000);
    EXPECT_TRUE(first->Interactable()) << "the release needs no living blocker";
    EXPECT_FALSE(disabled->Interactable());
}

struct TweenWaiter : Component {
    std::vector<std::string> trace;
    Task<> Wait(Tween tween) {
        // The awaiter returns the tween, so the trace records whether it was really complete on
        // resuming.
        Tween done = co_await TweenExt::GetAwaiter(tween);
        trace.push_back(done.IsComplete() ? "awaited" : "awaited early");
    }
};

TEST_F(Buttons, AwaitingATweenKeepsItsCallbacksAndAKilledTweenNeverResumes) {
    auto waiter = GameObject::Create("Popup")->AddComponent<TweenWaiter>();
    auto content = GameObject::Create("ContentRoot");
    // 0.125 s ends well within the 200 ms advanced below. The expected order puts the awaiting
    // coroutine after both callbacks, and also shows that awaiting did not replace them.
    Tween scale = Tweens::Scale(content->GetTransform(), 1, 0.125f);
    scale.OnComplete([&] { waiter->trace.push_back("OnComplete"); });
    scale.AddCompleteListener([&] { waiter->trace.push_back("listener"); });
    waiter->Wait(scale).Forget();
    AdvanceGameMs(200);
    EXPECT_EQ(waiter->trace, (std::vector<std::string>{"OnComplete", "listener", "awaited"}));

    Tween killed = Tweens::Scale(content->GetTransform(), 0, 0.125f);
    waiter->Wait(killed).Forget();
    Frame(2);
    // Killed long before its 125 ms are up, the tween never completes, so the trace stays at three
    // entries. The coroutine remains suspended and its frame alive until the owner is destroyed.
    killed.Kill();
    AdvanceGameMs(200);
    EXPECT_EQ(waiter->trace.size(), 3u);
    EXPECT_GT(LiveFrames(), 0);
    Destroy(waiter->GetGameObject());
    Frame();
    EXPECT_EQ(LiveFrames(), 0) << "the abandoned wait goes with its owner";
}

}  // namespace
