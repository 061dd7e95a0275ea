/*
 * Checks how long particle systems emit and play, and how Play, Stop and Clear act on one system
 * or a subtree. Emission lasts for the duration, and a system still counts as playing until its
 * last particles have lived out their lifetime. The timing test repeats this over a table of frame
 * steps and time scales, while the others step the engine fixture's clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MediaTiming.h"

using namespace plat;
using Stop = ParticleSystemStopBehavior;

namespace {

Ref<ParticleSystem> Effect(const std::string& name, float duration, float lifetime = 0, Ref<Transform> parent = {}) {
    auto ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->SetDuration(duration);
    ps->SetStartLifetime(lifetime);
    return ps;
}

class ParticleTiming : public plat::testing::ClockTableFixture {
  protected:
    int FramesWhilePlaying(const Ref<ParticleSystem>& ps, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (!ps->IsPlaying()) return n;
        }
        return -1;
    }
};

TEST_P(ParticleTiming, ASystemEmitsForItsDurationThenItsParticlesLiveTheirLifetimeOnGameTime) {
    struct Case {
        float duration, lifetime;
        bool loop;
    };
    for (Case c : {Case{0.5f, 0, false}, Case{0.5f, 0.25f, false}, Case{0.2f, 0, true}}) {
        SCOPED_TRACE(c.duration + c.lifetime);
        auto ps = Effect("Heal", c.duration, c.lifetime);
        ps->SetLoop(c.loop);
        ps->Play();
        // -1 means emission has not ended yet; the loop stores only the first frame at which it
        // has.
        int emitting = -1;
        int frames = 0;
        while (frames < 300 && ps->IsPlaying()) {
            Frame();
            ++frames;
            if (emitting < 0 && !ps->IsEmitting()) emitting = frames;
        }
        double perFrame = static_cast<double>(GamePerFrame());
        // A looping system, or one whose game time stands still, never finishes, so the 300-frame
        // limit ends the loop above.
        bool forEver = c.loop || perFrame == 0;
        EXPECT_EQ(ps->IsPlaying(), forEver);
        if (!forEver) {
            // Times are compared in microseconds. At 10,000 per frame, a duration of 0.5 s takes
            // 50 frames, and a lifetime of 0.25 s brings the end to frame 75.
            EXPECT_EQ(emitting, plat::testing::FramesToReach(c.duration * 1e6, perFrame));
            EXPECT_EQ(frames, plat::testing::FramesToReach((c.duration + c.lifetime) * 1e6, perFrame));
        }
        Destroy(ps->GetGameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, ParticleTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

using Particles = plat::testing::EngineFixture;

TEST_F(Particles, PlayAndStopReachTheSystemsOfTheWholeSubtree) {
    auto root = Effect("SkillCharge_Ready", 1, 0.5f);
    root->SetLoop(true);
    auto child = Effect("Sparkle", 1, 0.5f, root->GetTransform());
    auto grandchild = Effect("Glow", 1, 0.5f, child->GetTransform());
    // Play still reaches the inactive grandchild, whose count becomes 1.
    grandchild->GetGameObject()->SetActive(false);
    root->Play();
    EXPECT_EQ(grandchild->PlayCount(), 1);
    root->Play(false);
    EXPECT_EQ(root->PlayCount(), 2);
    EXPECT_EQ(child->PlayCount(), 1);

    child->Stop();  // emission ends; the particles live on
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(root->IsEmitting());
    // 50 frames of 10 ms are 0.5 s, the whole lifetime of the child's particles.
    Frame(50);
    EXPECT_FALSE(child->IsPlaying());

    root->Stop(true, Stop::StopEmittingAndClear);
    for (auto& ps : {root, child, grandchild}) EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, PlayingAnEmittingSystemGoesOnAndClearEndsTheLingeringParticles) {
    auto ps = Effect("Burst", 0.3f, 1);
    ps->Play();
    Frame(10);
    // Play during emission adds to the count but does not rewind: the time stays at 0.1 s after
    // ten frames.
    ps->Play();
    EXPECT_FLOAT_EQ(ps->Time(), 0.1f);
    EXPECT_EQ(ps->PlayCount(), 2);
    ps->Clear();
    EXPECT_TRUE(ps->IsEmitting());
    // That makes 0.35 s in all, past the 0.3 s duration but well within the particles' one-second
    // lifetime.
    Frame(25);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    ps->Clear();
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_EQ(ps->Time(), 0.0f);
    EXPECT_TRUE(ps->IsEmitting());
}

}  // namespace
