#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/async/Frames.h"
#include "platform/async/Task.h"
#include "platform/base/Vector2.h"
#include "platform/core/Ref.h"
#include "platform/device/DateTime.h"
#include "platform/engine/EngineConfig.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/ui/ClickResult.h"
#include "tests/support/TestLog.h"

namespace plat {
class GameObject;
class Button;
class Dropdown;
class InputField;
}  // namespace plat

namespace plat::assets {
class Content;
}  // namespace plat::assets

namespace plat::testing {

class EngineFixture;
class IdentityDouble;
class InputDriver;
class PushInjector;
class StoreLedger;

// A piece that a later area adds to the fixture (an input driver, a content registry, a test
// server): made on first use by Extension<T>(), told before and after the engine stops.
class FixtureExtension {
  public:
    virtual ~FixtureExtension() = default;
    virtual void BeforeStop() {}
    virtual void AfterStop() {}
};

// A fresh virtual-mode engine per test: 10 ms steps, scale 1, seed 1, zone +09:00, a fixed epoch,
// a temporary app-data folder and the captured log. Tear-down stops the engine and checks that
// no coroutine frames remain.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Adjusts the configuration before the engine starts.
    virtual void ConfigureEngine(EngineConfig& config) { (void)config; }

  public:
    // Pumping. Before each frame, while external operations are in flight and nothing has been
    // posted, the fixture waits for their completions (virtual time stands still meanwhile).
    void Frame(int n = 1);
    void AdvanceMs(int64_t realMs);
    void AdvanceGameMs(int64_t gameMs, int maxFrames = 1'000'000);
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100'000);
    // Pumps until the task is done, then returns its result or rethrows its failure.
    template <class T>
    T Await(const Task<T>& task, int maxFrames = 100'000) {
        if (!RunUntil([&] { return task.IsCompleted(); }, maxFrames))
            throw std::runtime_error("the task did not complete within " + std::to_string(maxFrames) + " frames");
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }

    // Clock.
    void SetFrameStep(int64_t micros);
    void SetWallClock(DateTime utc);

    // Input, as the player gives it. Each call queues its event and runs one frame, so it has
    // been delivered in that frame's Input phase on return; Input().Queue puts several events
    // into one frame.
    InputDriver& Input();
    // A press where the object shows, recognised by its tap gestures; true when one fired.
    bool Tap(std::string_view path);
    bool Tap(Ref<GameObject> target);
    // A press on the object and a flick of screen vector v (y up) for its flick gestures.
    bool Flick(Ref<GameObject> target, Vector2 v);
    // A press on the target and a click through the event system: delivered, or why not.
    ClickResult Click(Ref<Button> button);
    ClickResult Click(Ref<GameObject> target);
    ClickResult Click(std::string_view path);
    // A bare press at a screen point.
    void Touch(Vector2 position);
    ClickResult PointerDown(Ref<GameObject> target);
    ClickResult PointerUp(Ref<GameObject> target);
    ClickResult SelectDropdown(Ref<Dropdown> dropdown, int index);
    // Taps the field (focusing it, caret at the end) and types the text there.
    ClickResult Type(Ref<InputField> field, std::string_view text);
    // The application goes to the background (true) or comes back (false).
    void AppPause(bool paused);

    // Doubles.
    TestLog& Log() { return *log_; }
    ScriptedRandom& Rand() { return *rand_; }
    const std::filesystem::path& AppDataDir() const { return appData_; }
    IdentityDouble& Identity();
    StoreLedger& Store();
    PushInjector& Push();
    // The content registry (defined in tests/support/content: link test_support_content).
    assets::Content& Content();

    // Pumps without waiting for external completions (a server that holds its reply).
    void FreeRunExternal(bool on = true) { freeRun_ = on; }
    int LiveFrames() const { return plat::LiveFrames(); }

    template <class E>
    E& Extension() {
        for (auto& e : extensions_)
            if (auto* found = dynamic_cast<E*>(e.get())) return *found;
        std::unique_ptr<E> made;
        if constexpr (std::is_constructible_v<E, EngineFixture&>)
            made = std::make_unique<E>(*this);
        else
            made = std::make_unique<E>();
        E& ref = *made;
        extensions_.push_back(std::move(made));
        return ref;
    }

  private:
    void Settle();

    std::unique_ptr<TestLog> log_;
    std::shared_ptr<ScriptedRandom> rand_;
    std::filesystem::path appData_;
    std::vector<std::unique_ptr<FixtureExtension>> extensions_;
    bool freeRun_ = false;
};

}  // namespace plat::testing
