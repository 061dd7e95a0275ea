#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// Frames after the start frame until `micros` of accumulated time: the delay rule.
int FramesToReach(int64_t micros, int64_t perFrame) {
    if (micros <= 0) return 0;
    return static_cast<int>((micros + perFrame - 1) / perFrame);
}

class TweenTiming : public plat::testing::ClockTableFixture {
  protected:
    // Frames until the tween completes (the start frame counts as 1), or -1 within the limit.
    int FramesUntilComplete(const Tween& t, int limit = 300) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (t.IsComplete()) return n;
        }
        return -1;
    }
};

TEST_P(TweenTiming, ATweenCompletesOnTheFirstFrameWhoseGameTimeReachesItsDelayAndDuration) {
    struct Row {
        float duration;
        float delay;
    };
    for (Row row : {Row{0, 0}, Row{0.01f, 0}, Row{0.1f, 0}, Row{0.25f, 0}, Row{0.1f, 0.15f}}) {
        SCOPED_TRACE(::testing::Message() << row.duration << " s after " << row.delay << " s");
        float x = 0;
        auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1, row.duration).SetDelay(row.delay);
        int64_t total = detail::TweenMicros(row.duration) + detail::TweenMicros(row.delay);
        int frames = FramesUntilComplete(t);
        if (GamePerFrame() == 0 && total > 0) {
            EXPECT_EQ(frames, -1) << "game time stands still at scale 0";
            EXPECT_EQ(x, 0.0f);
            t.Kill();
        } else {
            EXPECT_EQ(frames, 1 + FramesToReach(total, GamePerFrame()));
            EXPECT_EQ(x, 1.0f);
        }
    }
}

TEST_P(TweenTiming, AnUnscaledTweenFollowsRealTimeAtAnyScale) {
    float x = 0;
    auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1, 0.1f).SetUpdate(true);
    EXPECT_EQ(FramesUntilComplete(t), 1 + FramesToReach(100'000, GetParam().stepMicros));
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, TweenTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

// Makes a tween from inside a frame phase and notes the frame it started in.
class Maker : public Component {
  public:
    bool inUpdate = false;
    bool inLateUpdate = false;
    std::vector<int64_t>* starts = nullptr;
    void Make() {
        auto* out = starts;
        Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1).OnStart([out] { out->push_back(Time::FrameCount()); });
    }

  protected:
    void Update() override {
        if (std::exchange(inUpdate, false)) Make();
    }
    void LateUpdate() override {
        if (std::exchange(inLateUpdate, false)) Make();
    }
};

class TweenStart : public plat::testing::EngineFixture {};

TEST_F(TweenStart, ATweenMadeBeforeTheTweenPhaseStartsInItsFrameAndOneMadeDuringOrAfterItInTheNext) {
    std::vector<int64_t> starts;
    auto maker = GameObject::Create("Maker")->AddComponent<Maker>();
    maker->starts = &starts;
    Frame();

    maker->inUpdate = true;
    Frame();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], Time::FrameCount()) << "made in Update: same frame";

    maker->inLateUpdate = true;
    Frame();
    EXPECT_EQ(starts.size(), 1u) << "made in LateUpdate: not yet";
    Frame();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], Time::FrameCount());

    Tweens::To([] { return 0.0f; }, [](float) {}, 1, 0.02f).OnComplete([&] { maker->Make(); });
    Frame(3);
    ASSERT_EQ(starts.size(), 2u) << "made by a tween callback during the phase: not yet";
    Frame();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[2], Time::FrameCount());
}

TEST_F(TweenStart, APausedTweenHoldsUntilPlayedAndStartsReadingTheValueThen) {
    float x = 5;
    auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10, 0.1f).SetEase(Ease::Linear).Pause();
    Frame(5);
    x = 0;
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frame();
    EXPECT_EQ(x, 0.0f) << "started from the value at start";
    Frame(5);
    EXPECT_FLOAT_EQ(x, 5);
    t.Pause();
    Frame(20);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.05f);
    t.Play();
    Frame(5);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive()) << "auto-killed at completion";
}

TEST_F(TweenStart, ADelaySetOnARunningTweenCountsFromItsNextStep) {
    float x = 0;
    auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10, 0.1f).SetEase(Ease::Linear);
    Frame(4);
    EXPECT_FLOAT_EQ(x, 3);
    // 40 ms in: the new delay puts it back before its start, then it runs the whole way again.
    t.SetDelay(0.05f);
    Frame();
    EXPECT_FLOAT_EQ(x, 3) << "still inside the new delay";
    Frame();
    EXPECT_EQ(x, 0.0f);
    Frame(3);
    EXPECT_FLOAT_EQ(x, 3);
    Frame(7);
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(t.IsComplete());
}

// Every frame of an endless yoyo shows its own place, on the way there and on the way back alike.
TEST_F(TweenStart, AYoyoLoopShowsEachFrameOnTheWayThereAndBack) {
    float x = 0;
    auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 100, 0.1f)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo);
    Frame();
    for (int ms = 10; ms <= 450; ms += 10) {
        Frame();
        const int along = ms % 200;
        EXPECT_NEAR(x, 100 - std::abs(100 - along), 1e-3) << ms << " ms in";
    }
    t.Kill();
}

// An OnUpdate given to a tween already inside its loop runs every frame from the next on (twice on a frame that
// ends a loop), last after the frame's value is written; a loop longer than 2^24 µs does the same.
TEST_F(TweenStart, AnOnUpdateGivenInsideALoopRunsEveryFrameAfterTheWrite) {
    for (float seconds : {0.1f, 20.0f}) {
        SCOPED_TRACE(seconds);
        float x = 0;
        auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 100, seconds)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Yoyo);
        const float span = seconds * 1000;
        Frame();
        Frame();
        Frame();
        std::vector<float> seen;
        t.OnUpdate([&] { seen.push_back(x); });
        for (int ms = 30; ms < 450; ms += 10) {
            const size_t before = seen.size();
            Frame();
            const float along = std::fmod(static_cast<float>(ms), 2 * span);
            const float expected = 100 * (along <= span ? along : 2 * span - along) / span;
            ASSERT_GT(seen.size(), before) << ms << " ms in";
            EXPECT_NEAR(seen.back(), expected, 1e-3) << ms << " ms in";
        }
        t.Kill();
    }
}

}  // namespace
