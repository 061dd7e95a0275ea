/*
 * Checks how long a component's memory lasts when its own coroutines are still running. A Ref
 * turns false once the component is destroyed, while a weak_ptr shows whether the memory is still
 * held. LiveFrames tells whether coroutines are left over after the owner has gone.
 */
#include <gtest/gtest.h>

#include "platform/async/CompletionSource.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Popup : public Component {
  public:
    int steps = 0;
    std::string lastName;
    // Closes itself, then goes on working: its memory stays while the coroutine runs.
    Task<> CloseAndReport(bool* finished) {
        Destroy(GetGameObject());
        co_await Delay(30);
        // From here on the component is already destroyed, so these member writes rely on the
        // running coroutine holding the memory.
        ++steps;
        lastName = Name();
        GetGameObject();  // an engine call on a dead object does nothing
        *finished = true;
    }
    Task<> WaitFor(Task<> t) {
        co_await t;
        ++steps;
    }
};

class Lifetimes : public plat::testing::EngineFixture {};

TEST_F(Lifetimes, AMemberCoroutineKeepsItsComponentsMemoryAfterTheComponentIsDestroyed) {
    auto popup = GameObject::Create("Popup")->AddComponent<Popup>();
    // A weak_ptr watches the memory without prolonging it; a shared_ptr kept here would make the
    // last expectation fail.
    auto weak = std::weak_ptr<Popup>(popup.Lock());
    bool finished = false;
    popup->CloseAndReport(&finished).Forget();
    Frame();
    EXPECT_FALSE(popup);
    EXPECT_FALSE(weak.expired()) << "the running coroutine holds the memory, not the liveness";
    Frame(3);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(weak.expired()) << "released when the coroutine ends";
}

TEST_F(Lifetimes, AnAbandonedChainIsDestroyedWithTheComponentOwningItsOutermostCoroutine) {
    auto popup = GameObject::Create("Popup")->AddComponent<Popup>();
    auto weak = std::weak_ptr<Popup>(popup.Lock());
    {
        // The source leaves scope without a result, so the await can't complete and destroying the
        // owner is the one way the chain ends.
        CompletionSource<> never;
        popup->WaitFor(never.GetTask()).Forget();
    }
    Frame();
    EXPECT_EQ(LiveFrames(), 1) << "the chain waits for ever but its owner is alive";
    Destroy(popup->GetGameObject());
    Frame();
    EXPECT_EQ(LiveFrames(), 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(popup.Lock(), nullptr);
}

TEST_F(Lifetimes, AWaitThatOutlivesItsOwnerStillNeverTouchesAFreedObject) {
    auto popup = GameObject::Create("Popup")->AddComponent<Popup>();
    // The test holds the delay too, so it completes after the coroutine waiting for it has lost
    // its owner. That completion must not resume into the component.
    auto delay = Delay(50);
    popup->WaitFor(delay).Forget();
    Destroy(popup->GetGameObject());
    Frame(10);
    EXPECT_TRUE(delay.IsCompleted());
    EXPECT_EQ(LiveFrames(), 0);
}

}  // namespace
