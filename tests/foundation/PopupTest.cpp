/*
 * Opens popups from small templates, clicks their buttons and checks what is left: which popups
 * exist, whose overlay shows, how often the voices played and how much game time passed. Popups
 * form a chain through the parent handed to Init, and closing one has to give the overlay back to
 * its parent. Handles turn empty when their popup is destroyed, so the tests pump frames until
 * that happens. Exact times rest on the 10 ms frame of the test clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/ButtonClose.h"
#include "foundation/LinkSettings.h"
#include "foundation/PopupFrame.h"
#include "foundation/SimplePopup.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/web/SystemBrowser.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

constexpr const char* kOpenVoice = "SystemVoice_044";
constexpr const char* kCloseVoice = "SystemVoice_045";

class Popups : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        EventSystem::CreateDefault();
        canvas = GameObject::Create("Canvas");
    }

    // Gives every popup the full set of buttons, so a test can click whichever action it needs.
    // Init is awaited, so the popup is fully open on return and its opening voice has already been
    // counted. An empty parent makes it the bottom of a new stack.
    Ref<SimplePopup> Open(const std::string& name, Ref<PopupBase> parent = {}) {
        using A = SimplePopup::Action;
        auto prefab = SimplePopup::Prefab(name, "本文",
                                          {{"CloseButton", A::Close},
                                           {"CloseAllButton", A::CloseAll},
                                           {"CloseParentButton", A::CloseParentFast},
                                           {"TitleButton", A::Restart},
                                           {"QuitButton", A::Quit},
                                           {"TwitterButton", A::OpenTwitter}});
        auto popup = Instantiate(prefab, canvas->GetTransform())->GetComponent<SimplePopup>();
        Await(popup->Init(parent));
        return popup;
    }
    // Looks the button up by name under the content root. The result of Find is used unchecked, so
    // the name must be one that the template contains.
    static Ref<Button> ButtonOf(const Ref<PopupBase>& popup, std::string_view name) {
        return popup->ContentRoot->GetTransform()->Find(name)->GetGameObject()->GetComponent<Button>();
    }
    static bool OverlayShown(const Ref<PopupBase>& popup) { return popup->Overlay->ActiveSelf(); }
    static float Scale(const Ref<PopupBase>& popup) { return popup->ContentRoot->GetTransform()->LocalScale().x; }
    // Pumps until the popup is gone; the game time it took.
    int64_t MicrosUntilGone(const Ref<PopupBase>& popup) {
        // Game time is read before the first pumped frame, so the result covers whole frames from
        // the call on.
        int64_t start = Time::GameMicros();
        EXPECT_TRUE(RunUntil([&] { return !popup; }));
        return Time::GameMicros() - start;
    }

    Ref<GameObject> canvas;
};

TEST_F(Popups, OpeningScalesTheContentUpOverAnEighthOfASecondWithItsSound) {
    auto popup =
        Instantiate(SimplePopup::Prefab("Info", "本文", {}), canvas->GetTransform())->GetComponent<SimplePopup>();
    EXPECT_EQ(Scale(popup), 1) << "the template's own scale until Init";
    auto init = popup->Init({});
    // Init sets the scale to zero and plays the voice before it returns; the awaited part is just
    // the animation.
    EXPECT_EQ(Scale(popup), 0);
    EXPECT_EQ(Plays(kOpenVoice), 1);
    int64_t start = Time::GameMicros();
    Await(init);
    // The first frame costs 10 ms, and 125 ms rounded up to whole frames is 130 ms, which together
    // make 140 ms.
    EXPECT_EQ(Time::GameMicros() - start, 140'000)
        << "the tween starts in the next frame and ends in the first 10 ms frame 0.125 s after";
    EXPECT_EQ(Scale(popup), 1);
    EXPECT_TRUE(OverlayShown(popup));
}

TEST_F(Popups, CloseAllFromTheThirdOfAStackRemovesTheOthersAtOnceAndSilentlyThenClosesItselfWithItsSound) {
    auto first = Open("First");
    // Each popup takes the one before it as parent, so the third reaches the first through the
    // second.
    auto second = Open("Second", first);
    auto third = Open("Third", second);
    EXPECT_FALSE(OverlayShown(first));
    EXPECT_FALSE(OverlayShown(second));
    EXPECT_TRUE(OverlayShown(third)) << "only the topmost popup shows its overlay";

    ASSERT_TRUE(Click(ButtonOf(third, "CloseAllButton")));
    // Both ancestors are already gone when Click returns, while the third is still animating.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(Plays(kCloseVoice), 1) << "the ancestors close without a sound";
    // The 125 ms animation rounds up to 130 ms. Opening takes one frame more because its tween
    // does not start until the next frame.
    EXPECT_EQ(MicrosUntilGone(third), 130'000) << "the closing started in the click's frame";
    EXPECT_EQ(Plays(kCloseVoice), 1);
}

TEST_F(Popups, TheParentsOverlayIsHiddenExactlyWhileAChildIsOpen) {
    struct Case {
        std::string close;
        std::function<void(Popups&, const Ref<SimplePopup>&)> run;
        int closeVoices;
    };
    // The flag decides whether the closing voice plays, for the animated and the fast close alike,
    // and the button behaves like a close with sound. The rows differ in when the child
    // disappears, which the shared wait in the loop evens out.
    const std::vector<Case> cases = {
        {"ClosePopup(true)", [](Popups& t, const Ref<SimplePopup>& c) { t.Await(c->ClosePopup(true)); }, 1},
        {"ClosePopup(false)", [](Popups& t, const Ref<SimplePopup>& c) { t.Await(c->ClosePopup(false)); }, 0},
        {"ClosePopupFast(true)", [](Popups&, const Ref<SimplePopup>& c) { c->ClosePopupFast(true); }, 1},
        {"ClosePopupFast(false)", [](Popups&, const Ref<SimplePopup>& c) { c->ClosePopupFast(false); }, 0},
        {"the close button", [](Popups& t, const Ref<SimplePopup>& c) { t.Click(ButtonOf(c, "CloseButton")); }, 1},
    };
    for (const auto& c : cases) {
        auto parent = Open("Parent");
        ASSERT_TRUE(OverlayShown(parent)) << c.close << ": Init(null) touches no overlay";
        auto child = Open("Child", parent);
        EXPECT_FALSE(OverlayShown(parent)) << c.close;
        // The voice count runs on through all rows, so each row compares the difference and not
        // the total.
        const int before = Plays(kCloseVoice);
        c.run(*this, child);
        ASSERT_TRUE(RunUntil([&] { return !child; })) << c.close;
        EXPECT_TRUE(OverlayShown(parent)) << c.close;
        EXPECT_EQ(Plays(kCloseVoice) - before, c.closeVoices) << c.close;
        // Clears the parent away silently, so that the next row starts with no popup left over and
        // no extra voice.
        parent->ClosePopupFast(false);
        Frame();
    }
}

TEST_F(Popups, APopupWithoutContentOpensAndClosesAtOnceWithItsSounds) {
    // The component is added to a bare object, so there is no content to scale. With nothing to
    // animate, Init and ClosePopup both finish inside the call and no frame is needed.
    auto popup = GameObject::Create("Bare", canvas->GetTransform())->AddComponent<SimplePopup>();
    auto init = popup->Init({});
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_EQ(Plays(kOpenVoice), 1);
    auto close = popup->ClosePopup(true);
    EXPECT_TRUE(close.IsCompleted());
    EXPECT_FALSE(popup);
    EXPECT_EQ(Plays(kCloseVoice), 1);
}

TEST_F(Popups, CloseParentFastDestroysOnlyTheParentAndTheChildThenClosesAlone) {
    auto parent = Open("Parent");
    auto child = Open("Child", parent);
    const int voices = Plays(kCloseVoice);
    ASSERT_TRUE(Click(ButtonOf(child, "CloseParentButton")));
    // The parent goes without a voice and without taking the child along, unlike the close-all
    // button, which ends with the clicked popup closing too.
    EXPECT_FALSE(parent);
    EXPECT_TRUE(child);
    EXPECT_EQ(Scale(child), 1) << "the child stays open";
    EXPECT_EQ(Plays(kCloseVoice), voices);

    // The link to the destroyed parent is a weak one: closing the child acts on nothing else.
    Await(child->ClosePopup(true));
    EXPECT_FALSE(child);
    EXPECT_EQ(Plays(kCloseVoice), voices + 1);

    auto alone = Open("Alone");
    ASSERT_TRUE(Click(ButtonOf(alone, "CloseParentButton")));
    EXPECT_FALSE(alone) << "without a parent it destroys itself";
}

TEST_F(Popups, APopupClosesOnceAndALateSecondCloseLeavesALaterChildsStackAlone) {
    auto parent = Open("Parent");
    auto child = Open("Child", parent);
    // What a handler or a routine of the child still holds after the child is gone.
    auto stale = child.Lock();
    auto closing = child->ClosePopup(true);
    // The first close is still animating here, so the completed task shows that the second call
    // neither waits for it nor starts another.
    auto again = child->ClosePopup(true);
    EXPECT_TRUE(again.IsCompleted()) << "the second close does nothing";
    child->ClosePopupFast(true);
    EXPECT_TRUE(child) << "nor does a fast one while the first is animating";
    Await(closing);
    EXPECT_EQ(Plays(kCloseVoice), 1);
    EXPECT_TRUE(OverlayShown(parent));

    // A new child hides the parent's overlay again. If the stale closes below acted once more,
    // they would show that overlay beneath an open popup.
    auto next = Open("Next", parent);
    EXPECT_FALSE(OverlayShown(parent));
    stale->ClosePopupFast(true);
    Await(stale->ClosePopup(true));
    EXPECT_FALSE(OverlayShown(parent)) << "a stale close of the first child must not uncover the parent";
    EXPECT_EQ(Plays(kCloseVoice), 1);
    EXPECT_TRUE(next);
}

TEST_F(Popups, AllClosePopupParentsClosesTheAncestorsOneAfterAnotherTheFarthestFirst) {
    auto first = Open("First");
    auto second = Open("Second", first);
    auto third = Open("Third", second);
    // The call starts with the root of the chain and closes the popups in turn, so the returned
    // task covers both animations. The popup it is called on stays open and ends as the topmost
    // one.
    auto closing = third->AllClosePopupParents(true);
    EXPECT_EQ(Plays(kCloseVoice), 1);
    ASSERT_TRUE(RunUntil([&] { return !first; }));
    EXPECT_TRUE(second);
    EXPECT_EQ(Plays(kCloseVoice), 2) << "the second starts closing once the first is gone";
    Await(closing);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_TRUE(OverlayShown(third));
}

TEST_F(Popups, TheFixedButtonsStartOverAtTheTitleQuitAndOpenTheMakersPage) {
    SceneManager::Register("Title", [](Scene) { GameObject::Create("TitleRoot"); });
    SceneManager::Register("Home", [](Scene) { GameObject::Create("HomeRoot"); });
    SceneManager::Register("Gacha", [](Scene) { GameObject::Create("GachaRoot"); });
    SceneManager::LoadScene("Home");
    // The additive load leaves two scenes open, so the scene count of one further down proves that
    // the restart dropped both.
    SceneManager::LoadScene("Gacha", LoadSceneMode::Additive);
    Frame();
    // Loading Home replaced the scene in which the fixture had made its event system and canvas,
    // so both are made again before a popup is opened.
    EventSystem::CreateDefault();
    canvas = GameObject::Create("Canvas");

    auto popup = Open("Menu");
    ASSERT_TRUE(Click(ButtonOf(popup, "TwitterButton")));
    ASSERT_FALSE(SystemBrowser::Opened().empty());
    EXPECT_EQ(SystemBrowser::Opened().back(), LinkSettings::Current().TwitterUrl);
    // The click merely records a request to quit, so the test can go on with the title button.
    ASSERT_TRUE(Click(ButtonOf(popup, "QuitButton")));
    EXPECT_TRUE(Application::QuitRequested());

    ASSERT_TRUE(Click(ButtonOf(popup, "TitleButton")));
    Frame(2);
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Title");
    EXPECT_FALSE(popup) << "the popup goes with its scene";
}

TEST_F(Popups, AButtonCloseOpensByItselfAndClosesFromItsButton) {
    // Binds the named button to a member function of the component, in place of the action list
    // used by the other popups.
    auto prefab = PopupFrame::WithButton<ButtonClose>("Notice", "お知らせ", "CloseButton", &ButtonClose::Close);
    auto popup = Instantiate(prefab, canvas->GetTransform())->GetComponent<ButtonClose>();
    EXPECT_EQ(Plays(kOpenVoice), 0);
    // Scale alone would not do as a condition, because the template already has scale 1 before the
    // popup opens. Together with the voice it means that the opening has run through.
    ASSERT_TRUE(RunUntil([&] { return Plays(kOpenVoice) == 1 && Scale(popup) == 1; }));
    ASSERT_TRUE(Click(ButtonOf(popup, "CloseButton")));
    EXPECT_EQ(MicrosUntilGone(popup), 130'000);
    EXPECT_EQ(Plays(kCloseVoice), 1);
}

}  // namespace
