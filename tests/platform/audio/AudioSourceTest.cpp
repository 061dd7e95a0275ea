/*
 * Tests audio sources by the frames they keep playing and by the calls they leave in AudioLog.
 * Channel() builds a source on an object of its own, and FramesWhilePlaying() steps the fixture
 * until that source falls silent. The AudioTiming tests run over the table of steps and scales and
 * expect playback to follow real time. The AudioPlayback tests use the fixture's 10 ms frame and
 * cover pausing, looping, missing clips, inactive objects and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MediaTiming.h"

using namespace plat;
using plat::testing::FramesToReach;

namespace {

// The name goes to the game object and the group to the source; the log test finds both again in
// its records.
Ref<AudioSource> Channel(const std::string& name, const std::string& group = "SE") {
    auto source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->SetOutputGroup(group);
    return source;
}

// Frames until the source stops playing, or -1 within the limit.
int FramesWhilePlaying(plat::testing::EngineFixture& f, const Ref<AudioSource>& s, int limit = 1000) {
    // The first check comes after a frame, so a source that never played also gives 1. Tests that
    // must tell the two apart check IsPlaying() first.
    for (int n = 1; n <= limit; ++n) {
        f.Frame();
        if (!s->IsPlaying()) return n;
    }
    return -1;
}

// Takes its step and time scale from the table given to INSTANTIATE_TEST_SUITE_P below.
class AudioTiming : public plat::testing::ClockTableFixture {};

TEST_P(AudioTiming, AClipPlaysForItsLengthOfRealTimeOverPitchWhateverTheTimeScale) {
    // A negative pitch counts by its size, so -1.5 is expected to last as long as 1.5 would.
    for (float pitch : {1.0f, 2.0f, 0.5f, -1.5f}) {
        SCOPED_TRACE(pitch);
        auto s = Channel("Voice", "Voice");
        s->SetClip(AudioClip::Make("VoAttack", 0.3f));
        s->SetPitch(pitch);
        int64_t start = Time::RealMicros();
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        int frames = FramesWhilePlaying(*this, s);
        // Each frame uses up step times pitch of the clip. With 10 ms frames and pitch 2 that is
        // 20 ms, so 300 ms last 15 frames.
        EXPECT_EQ(frames, FramesToReach(300'000, GetParam().stepMicros * std::abs(pitch)));
        // Elapsed real time must cover the clip; one microsecond is allowed for rounding, since
        // 0.3f and the products are floating point.
        EXPECT_GE((Time::RealMicros() - start) * std::abs(pitch), 300'000 - 1);
        // A clip that ran out leaves the position at the start, not at its end.
        EXPECT_EQ(s->Time(), 0.0f);
        EXPECT_EQ(s->GetClip()->Name(), "VoAttack");  // the clip stays set
    }
}

TEST_P(AudioTiming, OneShotsOverlapAndTheSourcePlaysWhileAnyLasts) {
    auto s = Channel("Tap");
    s->PlayOneShot(AudioClip::Make("Click", 0.1f));
    Frame(3);
    s->PlayOneShot(AudioClip::Make("Long", 0.25f), 0.5f);
    int frames = FramesWhilePlaying(*this, s);
    // Counted from the start of the second shot. The first began earlier and is shorter, so the
    // 250 ms of "Long" decide when the source falls silent.
    EXPECT_EQ(frames, FramesToReach(250'000, static_cast<double>(GetParam().stepMicros)));
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, AudioTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

using AudioPlayback = plat::testing::EngineFixture;

TEST_F(AudioPlayback, PauseHoldsThePositionAndUnPausePlaysTheRest) {
    auto s = Channel("BGM0", "BGM");
    s->SetClip(AudioClip::Make("Home", 0.5f));
    s->Play();
    Frame(20);
    s->Pause();
    // Time spent paused must not count: the position stays at 20 frames of 10 ms, which is 0.2 s.
    Frame(100);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.2f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // The remaining 0.3 s of the 0.5 s clip make 30 frames.
    EXPECT_EQ(FramesWhilePlaying(*this, s), 30);
}

TEST_F(AudioPlayback, ALoopingClipPlaysUntilStoppedAndItsTimeWraps) {
    auto s = Channel("BGM1", "BGM");
    s->SetClip(AudioClip::Make("Battle", 0.4f));
    s->SetLoop(true);
    s->Play();
    Frame(150);
    EXPECT_TRUE(s->IsPlaying());
    // 150 frames are 1.5 s; three full rounds of 0.4 s take 1.2 s and leave 0.3 s. The tolerance
    // covers float rounding.
    EXPECT_NEAR(s->Time(), 0.3f, 1e-5);
    s->Play();  // from the start again
    EXPECT_EQ(s->Time(), 0.0f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->GetClip()->Name(), "Battle");
}

TEST_F(AudioPlayback, WithoutAClipPlayDoesNothingAndANewClipStopsTheOld) {
    auto s = Channel("SE0");
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot(nullptr);
    // Neither Play without a clip nor a null one-shot leaves a record, so the log shows just the
    // calls that had something to play.
    EXPECT_TRUE(AudioLog::Records().empty());
    s->SetClip(AudioClip::Make("A", 1));
    s->Play();
    // Replacing the clip stops playback, and the new one does not start until Play is called.
    s->SetClip(AudioClip::Make("B", 1));
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioPlayback, ASourceFallsSilentWhenItsObjectGoesInactiveAndCannotPlayThere) {
    auto s = Channel("Voice3", "Voice");
    s->SetClip(AudioClip::Make("VoDead", 1));
    s->Play();
    // The clip and a one-shot now sound together, so the check below fails if deactivating the
    // object silences just one of them.
    s->PlayOneShot(AudioClip::Make("Hit", 1));
    s->GetGameObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    // Refused with a warning instead of being kept for later.
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "disabled audio source"));
    s->GetGameObject()->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioPlayback, TheLogRecordsEveryCallWithClipGroupObjectFrameAndVolume) {
    auto bgm = Channel("BGM0", "BGM");
    bgm->SetClip(AudioClip::Make("Home", 10));
    bgm->SetVolume(0.8f);
    auto se = Channel("SE2", "SE");
    bgm->Play();
    Frame(3);
    se->PlayOneShot(AudioClip::Make("Click", 0.1f), 0.5f);
    bgm->Pause();
    Frame();
    bgm->UnPause();
    // Adds no record of its own; it shows in the volume of 0 that the following Stop records.
    se->SetMute(true);
    se->Stop();
    using R = std::tuple<AudioAction, std::string, std::string, std::string, int64_t, float>;
    std::vector<R> got;
    // Frame numbers are compared relative to the first record, so the test does not depend on how
    // many frames ran before it.
    int64_t first = AudioLog::Records().front().Frame;
    // Put into tuples so that one comparison checks order and content, and fails on a missing or
    // extra record as well.
    for (auto& r : AudioLog::Records()) got.emplace_back(r.Kind, r.Clip, r.Group, r.Object, r.Frame - first, r.Volume);
    EXPECT_EQ(got, (std::vector<R>{{AudioAction::Play, "Home", "BGM", "BGM0", 0, 0.8f},
                                   {AudioAction::PlayOneShot, "Click", "SE", "SE2", 3, 0.5f},
                                   {AudioAction::Pause, "Home", "BGM", "BGM0", 3, 0.8f},
                                   {AudioAction::UnPause, "Home", "BGM", "BGM0", 4, 0.8f},
                                   {AudioAction::Stop, "", "SE", "SE2", 4, 0.0f}}));
    EXPECT_EQ(AudioLog::Records()[1].Source, se);
    // The one-shot came three frames after Play, at 10'000 microseconds each.
    EXPECT_EQ(AudioLog::Records()[1].RealMicros - AudioLog::Records()[0].RealMicros, 30'000);
}

}  // namespace
