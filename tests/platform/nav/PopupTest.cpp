/*
 * Drives popups from registration to destruction and checks the order in which they take the
 * screen. Fixture setup registers three queued popups and one unqueued popup under a shared
 * canvas; the tests then clone them with GetPopup, attach handlers, and call Show and Hide.
 * Immediate calls check the queue without running frames, while animated ones advance game time
 * and read the root's x scale as progress. A second fixture repeats the animation over a table of
 * frame steps and time scales.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"
#include "platform/time/Time.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// Records what the popup's content sees of its lifecycle.
class Content : public Component {
  public:
    // Set by the template after AddComponent returns. Awake dereferences it unchecked, which works
    // because the clone is still inactive then and Awake waits for the first Show.
    std::vector<std::string>* trace = nullptr;

  protected:
    void Awake() override { trace->push_back("Awake"); }
    void OnEnable() override { trace->push_back("OnEnable"); }
};

// Builds the popup's content under the root it is given. Without a trace no Content component is
// added, so such popups record nothing.
Template PopupTemplate(const std::string& name, std::vector<std::string>* trace = nullptr) {
    return Template{name, [trace](Ref<GameObject> root) {
                        auto content = GameObject::Create("ContentRoot", root->GetTransform());
                        if (trace) content->AddComponent<Content>()->trace = trace;
                    }};
}

float ScaleOf(const Ref<UIPopup>& p) {
    return p->GetTransform()->LocalScale().x;
}

class Popups : public plat::testing::EngineFixture {
  protected:
    // The canvas must exist before a popup is cloned, since the registrations name it as parent.
    // The bool decides queueing: the three popups with true take turns, while PartyNameChange with
    // false shows beside them.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject::Create("HomeCanvas");
        PopupManager::RegisterPopup("StrenghenUnit", PopupTemplate("StrenghenUnit", &trace), true, "HomeCanvas");
        PopupManager::RegisterPopup("AwakeUnit", PopupTemplate("AwakeUnit"), true, "HomeCanvas");
        PopupManager::RegisterPopup("UnitFilter", PopupTemplate("UnitFilter"), true, "HomeCanvas");
        PopupManager::RegisterPopup("PartyNameChange", PopupTemplate("PartyNameChange"), false, "HomeCanvas");
    }
    std::vector<std::string> trace;
};

TEST_F(Popups, GetPopupMakesANewInactiveCloneUnderItsParent) {
    auto a = PopupManager::GetPopup("StrenghenUnit");
    auto b = PopupManager::GetPopup("StrenghenUnit");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // Two calls with the same name give two separate clones; GetPopup does not hand back an
    // earlier one.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a->GetGameObject()->Name(), "StrenghenUnit(Clone)");
    EXPECT_EQ(a->PopupName(), "StrenghenUnit");
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent()->GetGameObject()->Name(), "HomeCanvas");
    EXPECT_TRUE(trace.empty()) << "nothing in an unshown popup wakes";
    a->Show(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"Awake", "OnEnable"}));

    // An unknown name gives an empty reference and a warning that quotes the name, not an
    // exception.
    EXPECT_FALSE(PopupManager::GetPopup("NoSuchPopup"));
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "\"NoSuchPopup\""));
}

TEST_F(Popups, QueuedPopupsShowOneAtATimeFirstInFirstOut) {
    std::vector<std::string> shown;
    auto show = [&](const char* name) {
        auto p = PopupManager::GetPopup(name);
        // The handler is added before Show because an immediate Show raises Shown within the call
        // when it is the popup's turn.
        p->Shown().Add([&shown](Ref<UIPopup> s) { shown.push_back(s->PopupName()); });
        p->Show(true);
        return p;
    };
    auto first = show("StrenghenUnit");
    auto second = show("AwakeUnit");
    auto third = show("UnitFilter");
    auto free = show("PartyNameChange");
    // No frame has run yet. StrenghenUnit took the free queue, AwakeUnit and UnitFilter wait
    // behind it, and PartyNameChange bypassed the queue.
    EXPECT_EQ(shown, (std::vector<std::string>{"StrenghenUnit", "PartyNameChange"}));
    EXPECT_EQ(PopupManager::CurrentVisibleQueuePopup(), first);
    EXPECT_TRUE(second->IsWaiting());
    EXPECT_FALSE(second->GetGameObject()->ActiveSelf());

    // An immediate hide passes the turn on within the call, so the second popup is current without
    // a frame.
    first->Hide(true);
    EXPECT_EQ(PopupManager::CurrentVisibleQueuePopup(), second);
    // A popup destroyed by other means gives up its turn too.
    Destroy(second->GetGameObject());
    Frame();
    EXPECT_EQ(PopupManager::CurrentVisibleQueuePopup(), third);
    EXPECT_EQ(shown, (std::vector<std::string>{"StrenghenUnit", "PartyNameChange", "AwakeUnit", "UnitFilter"}));
    // A hidden popup is destroyed, so the reference kept from before tests false.
    EXPECT_FALSE(first);
    EXPECT_TRUE(free->IsVisible());
}

TEST_F(Popups, HidingAWaitingPopupTakesItOutOfTheQueue) {
    auto first = PopupManager::GetPopup("StrenghenUnit");
    auto second = PopupManager::GetPopup("AwakeUnit");
    auto third = PopupManager::GetPopup("UnitFilter");
    first->Show(true);
    second->Show(true);
    third->Show(true);
    // The popup was never on screen, so hiding it just removes its place: the count drops from 2
    // to 1, and the third follows the first directly.
    second->Hide();
    EXPECT_EQ(PopupManager::WaitingCount(), 1);
    first->Hide(true);
    EXPECT_EQ(PopupManager::CurrentVisibleQueuePopup(), third);
}

TEST_F(Popups, HidingDuringTheShowReversesFromWhereItIs) {
    auto popup = PopupManager::GetPopup("PartyNameChange");
    int shown = 0, hidden = 0;
    popup->Shown().Add([&](Ref<UIPopup>) { ++shown; });
    popup->Hidden().Add([&](Ref<UIPopup>) { ++hidden; });
    popup->Show();
    // 100 ms is part of the 250 ms transition, so the scale must lie strictly between 0 and 1.
    AdvanceGameMs(100);
    float reached = ScaleOf(popup);
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    popup->Hide();
    popup->Show();  // a closing popup is not shown again
    Frame(2);
    EXPECT_LT(ScaleOf(popup), reached);
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 100));
    // The show was cut short, so Shown is not raised, yet Hidden still comes once when the
    // reversed transition ends.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
}

class PopupTiming : public plat::testing::ClockTableFixture {};

TEST_P(PopupTiming, ShowAndHideScaleOverAQuarterSecondOfGameTime) {
    PopupManager::RegisterPopup("AwakeUnit", PopupTemplate("AwakeUnit"), true);
    auto popup = PopupManager::GetPopup("AwakeUnit");
    // -1 marks an event that has not been raised, since 0 would be a valid elapsed time.
    int64_t shownAt = -1, hiddenAt = -1;
    int64_t start = Time::GameMicros();
    popup->Shown().Add([&](Ref<UIPopup>) { shownAt = Time::GameMicros() - start; });
    popup->Hidden().Add([&](Ref<UIPopup>) { hiddenAt = Time::GameMicros() - start; });

    popup->Show();
    EXPECT_TRUE(popup->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ScaleOf(popup), 0);
    EXPECT_TRUE(popup->IsVisible());
    // At scale 0 game time stands still, so two seconds of clock time leave the popup active but
    // at size 0, with Shown not raised.
    if (GetParam().scale == 0) {
        AdvanceMs(2'000);
        EXPECT_EQ(ScaleOf(popup), 0);
        EXPECT_EQ(shownAt, -1);
        return;
    }
    // A transition made between frames starts in the next frame's tween phase and runs from there.
    ASSERT_TRUE(RunUntil([&] { return shownAt >= 0; }, 1'000));
    // One frame is taken off for the delayed start. With 40'000 of game time per frame, the tween
    // starts at 40'000 and ends on the first frame at or past 290'000, which is 320'000; less one
    // frame that is 280'000, inside [250'000, 290'000).
    EXPECT_GE(shownAt - GamePerFrame(), 250'000);
    EXPECT_LT(shownAt - GamePerFrame(), 250'000 + GamePerFrame());
    EXPECT_EQ(ScaleOf(popup), 1);
    EXPECT_EQ(popup->State(), PopupState::Visible);

    // The handlers captured start by reference, so resetting it makes hiddenAt count from the Hide
    // call.
    start = Time::GameMicros();
    popup->Hide();
    EXPECT_EQ(popup->State(), PopupState::Hiding);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(PopupManager::CurrentVisibleQueuePopup(), popup) << "the queue waits for the hide to end";
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 1'000));
    EXPECT_GE(hiddenAt - GamePerFrame(), 250'000);
    EXPECT_LT(hiddenAt - GamePerFrame(), 250'000 + GamePerFrame());
    EXPECT_FALSE(PopupManager::CurrentVisibleQueuePopup());
}

INSTANTIATE_TEST_SUITE_P(Clocks, PopupTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

}  // namespace
