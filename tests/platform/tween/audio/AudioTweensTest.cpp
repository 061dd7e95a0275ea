/*
 * Checks that volume and pitch tweens write through the audio source's own limits and land exactly
 * on the end value.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/tween/audio/AudioTweens.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class AudioTweens : public plat::testing::EngineFixture {};

TEST_F(AudioTweens, VolumeAndPitchMoveThroughTheSourcesClampingAndEndExactly) {
    auto music = GameObject::Create("BGM")->AddComponent<AudioSource>();
    auto voice = GameObject::Create("Voice")->AddComponent<AudioSource>();
    music->SetVolume(1);
    voice->SetPitch(1);
    Tweens::ToVolume(music, 0, 0.4f).SetEase(Ease::Linear);
    Tweens::ToPitch(voice, 5, 0.4f).SetEase(Ease::Linear);
    Frame();
    // Halfway the volume is 0.5 and the pitch 1 + 4 / 2 = 3, already at its limit; the second half
    // must leave it there.
    Frame(20);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(voice->Pitch(), 3);
    Frame(20);
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_EQ(voice->Pitch(), 3.0f) << "5 is past the clamp";
}

}  // namespace
