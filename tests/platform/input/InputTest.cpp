/*
 * Drives touches, taps, flicks, pointer presses and pause notices through the engine and checks
 * what components and handlers receive. Input arrives in two ways: events put on the queue are
 * delivered by the next frame, while helpers such as Tap, Flick and PointerDown act on an object
 * and report whether it took the input. Results are gathered in local lists or counters, so both
 * the order and the number of calls can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/FlickGesture.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/TapGesture.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/InputDriver.h"

using namespace plat;

namespace {

class Inputs : public plat::testing::EngineFixture {};

// Writes what Update sees of the touches each frame, as "<frame>:<phase><finger>@x,y" and "down".
class TouchWatcher : public Component {
  public:
    std::vector<std::string> seen;

  protected:
    void Update() override {
        std::string frame = std::to_string(Time::FrameCount()) + ":";
        for (int i = 0; i < Input::TouchCount(); ++i) {
            auto t = Input::GetTouch(i);
            // Any phase other than began or ended is written as "?", so an unexpected extra frame
            // of a touch shows up in the comparison instead of being passed over.
            const char* phase = t.phase == TouchPhase::Began ? "B" : t.phase == TouchPhase::Ended ? "E" : "?";
            seen.push_back(frame + phase + std::to_string(t.fingerId) + "@" + std::to_string(int(t.position.x)) + "," +
                           std::to_string(int(t.position.y)));
        }
        // Checked once per frame, after the touches, so "down" comes last and appears once even
        // when two fingers land together.
        if (Input::GetMouseButtonDown(0)) seen.push_back(frame + "down");
    }
};

TEST_F(Inputs, APressBeginsInItsFrameAndEndsInTheNext) {
    auto watcher = GameObject::Create("Watcher")->AddComponent<TouchWatcher>();
    Frame();  // Start
    int64_t f = Time::FrameCount() + 1;
    auto F = [&](int64_t n) { return std::to_string(n) + ":"; };

    // Touch plays frame f itself, so Frame(2) covers f+1, where the touch ends, and f+2, where it
    // is gone. That is why the touch count is then zero, GetTouch(0) throws, and the next presses
    // land in frame f+3.
    Touch({100, 200});
    Frame(2);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{F(f) + "B0@100,200", F(f) + "down", F(f + 1) + "E0@100,200"}));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentError);

    watcher->seen.clear();
    // Two presses queued for one frame become fingers 0 and 1, in the order they were queued.
    Input().Queue(InputEvent::PressAt({1, 2}));
    Input().Queue(InputEvent::PressAt({3, 4}));
    Frame();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{F(f + 3) + "B0@1,2", F(f + 3) + "B1@3,4", F(f + 3) + "down"}));

    Input::SetMultiTouchEnabled(false);
    // Frame f+4 lets the two earlier touches end, and the list is cleared afterwards, so frame f+5
    // shows only the new presses. With multi-touch off, the second of them is not reported at all.
    Frame();
    watcher->seen.clear();
    Input().Queue(InputEvent::PressAt({1, 2}));
    Input().Queue(InputEvent::PressAt({3, 4}));
    Frame();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{F(f + 5) + "B0@1,2", F(f + 5) + "down"}));
}

TEST_F(Inputs, ATapRaisesTappedWithTheGestureAsSender) {
    auto icon = GameObject::Create("HenseiUnit(Clone)");
    auto tap = icon->AddComponent<TapGesture>();
    std::vector<std::string> names;
    tap->Tapped().Add([&](Ref<TapGesture> sender, const GestureArgs&) { names.push_back(sender->Name()); });

    EXPECT_TRUE(Tap(icon));
    EXPECT_TRUE(Tap("HenseiUnit(Clone)"));
    EXPECT_EQ(names, (std::vector<std::string>{"HenseiUnit(Clone)", "HenseiUnit(Clone)"}));

    // A disabled gesture and an inactive object both refuse the tap, and the count of names stays
    // at two to show that no handler ran.
    tap->SetEnabled(false);
    EXPECT_FALSE(Tap(icon));
    tap->SetEnabled(true);
    icon->SetActive(false);
    EXPECT_FALSE(Tap(icon));
    EXPECT_EQ(names.size(), 2u);

    icon->SetActive(true);
    EventSystem::CreateDefault()->GetComponent<EventSystem>()->SetEnabled(false);
    EXPECT_TRUE(Tap(icon)) << "gestures ignore the event system";
}

TEST_F(Inputs, AHandlerRemovingItselfTakesEffectNextTime) {
    auto tap = GameObject::Create("Mask")->AddComponent<TapGesture>();
    int once = 0, always = 0;
    HandlerId self = 0;
    // The handler captures its own id by reference because the id is known only once Add has
    // returned. It removes itself while the event is being raised, which must not make the handler
    // after it miss that call: two taps give once = 1 and always = 2.
    self = tap->Tapped().Add([&](Ref<TapGesture> g, const GestureArgs&) {
        ++once;
        g->Tapped().Remove(self);
    });
    tap->Tapped().Add([&](Ref<TapGesture>, const GestureArgs&) { ++always; });
    Tap(tap->GetGameObject());
    Tap(tap->GetGameObject());
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
}

TEST_F(Inputs, AFlickCarriesItsScreenVector) {
    auto icon = GameObject::Create("HenseiUnit(Clone)");
    auto flick = icon->AddComponent<FlickGesture>();
    std::vector<float> ys;
    // The vector is read from the gesture while the handler runs, not from the arguments. The two
    // flicks check that the sign of y is kept.
    flick->Flicked().Add([&](Ref<FlickGesture> g, const GestureArgs&) { ys.push_back(g->ScreenFlickVector().y); });
    EXPECT_TRUE(Flick(icon, {0, 40}));
    EXPECT_TRUE(Flick(icon, {3, -25}));
    EXPECT_EQ(ys, (std::vector<float>{40, -25}));
}

TEST_F(Inputs, ATapLandsWhereTheObjectShows) {
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto icon = GameObject::Create("Icon", canvas->GetTransform());
    icon->GetTransform()->SetAnchoredPosition({100, -300});
    icon->GetTransform()->SetSizeDelta({50, 50});
    Vector2 at;
    icon->AddComponent<TapGesture>()->Tapped().Add(
        [&](Ref<TapGesture>, const GestureArgs& e) { at = e.screenPosition; });
    Tap(icon);
    // The anchored offset (100, -300) is added to the point (540, 960), giving (640, 660), so a
    // negative offset lowers y on the screen. The mouse position follows the tap, with z at 0.
    EXPECT_EQ(at, (Vector2{640, 660}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{640, 660, 0}));
}

TEST_F(Inputs, PointerStreamsFollowTheEventSystemAndCompleteOnDestroy) {
    EventSystem::CreateDefault();
    auto button = GameObject::Create("LongPress");
    auto pointer = button->AddComponent<PointerEvents>();
    std::vector<std::string> seen;
    pointer->PointerPressed()
        .Subscribe([&](const PointerEventData&) { seen.push_back("down"); }, {},
                   [&] { seen.push_back("pressed done"); })
        .AddTo(pointer);
    auto released = pointer->PointerReleased().Subscribe([&](const PointerEventData&) { seen.push_back("up"); }, {},
                                                         [&] { seen.push_back("released done"); });
    EXPECT_TRUE(PointerDown(button));
    EXPECT_TRUE(PointerUp(button));
    // An image that blocks the screen makes the press on the button fail with a reason, and the
    // final list holds no second "down".
    auto cover = GameObject::Create("Cover")->AddComponent<Image>();
    cover->SetBlocksScreen(true);
    EXPECT_EQ(PointerDown(button).refusal, ClickRefusal::Blocked);
    // Destroying the button completes both streams, and the frame lets that happen before the list
    // is read. Neither subscription is ended by hand.
    Destroy(button);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "pressed done", "released done"}));
}

TEST_F(Inputs, PauseNoticesArriveBeforeInputInTheSameFrame) {
    struct Watch : Component {
        std::vector<std::string>* trace;
        void OnApplicationPause(bool paused) override { trace->push_back(paused ? "pause" : "resume"); }
    };
    std::vector<std::string> trace;
    auto go = GameObject::Create("App");
    go->AddComponent<Watch>()->trace = &trace;
    go->AddComponent<TapGesture>()->Tapped().Add([&](Ref<TapGesture>, const GestureArgs&) { trace.push_back("tap"); });
    // The tap is queued before the pause is raised, yet the pause must be seen first. AppPause
    // plays the frame itself, so the tap is delivered within the first call and "resume" follows
    // in the second.
    Input().Queue(InputEvent::On(InputEvent::Kind::Tap, go));
    AppPause(true);
    AppPause(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "tap", "resume"}));
}

TEST_F(Inputs, AGestureHandlerThatThrowsIsLoggedAndInputGoesOn) {
    auto go = GameObject::Create("Icon");
    auto tap = go->AddComponent<TapGesture>();
    tap->Tapped().Add([](Ref<TapGesture>, const GestureArgs&) { throw std::runtime_error("tap failed"); });
    int later = 0;
    auto other = GameObject::Create("Other")->AddComponent<TapGesture>();
    other->Tapped().Add([&](Ref<TapGesture>, const GestureArgs&) { ++later; });
    // Both taps are delivered in the same frame. The exception from the first must neither escape
    // from Frame nor stop the second, and the log line names the gesture and event it came from.
    Input().Queue(InputEvent::On(InputEvent::Kind::Tap, go));
    Input().Queue(InputEvent::On(InputEvent::Kind::Tap, other->GetGameObject()));
    Frame();
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(Log().Contains(log::Level::Error, "Unhandled exception in TapGesture.Tapped: tap failed"));
}

}  // namespace
