/*
 * Checks the video player's life cycle: reading a duration from an MP4 file, preparing, playing,
 * pausing, ending, looping and failing. Most tests write a small generated file, wrap a player on
 * it in Skill, advance the engine frame by frame, and compare the player's state with the events
 * Skill counted. Preparation takes two frames unless a latency is set for the file, and the frame
 * counts in the tests include that delay. Outside the parameterized timing test a frame moves the
 * video by 10 ms, so expected times follow from the number of frames run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/video/VideoFaults.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/AudioTrace.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MediaFiles.h"
#include "tests/support/MediaTiming.h"

using namespace plat;
namespace fs = std::filesystem;
using plat::testing::Bytes;
using plat::testing::Concat;
using plat::testing::Mp4Box;
using plat::testing::Mp4MovieHeader;

namespace {

// A player on a skill canvas with its events counted.
struct Skill {
    Ref<VideoPlayer> player;
    int prepared = 0;
    int ends = 0;
    std::vector<std::string> errors;

    // The listeners capture this, so a Skill has to stay at the address where it was built and
    // must not be copied or moved. They are attached before Prepare or Play is called, so no event
    // is missed.
    explicit Skill(const std::string& url) {
        player = GameObject::Create("Screen")->AddComponent<VideoPlayer>();
        player->SetUrl(url);
        player->PrepareCompleted().Add([this](Ref<VideoPlayer>) { ++prepared; });
        player->LoopPointReached().Add([this](Ref<VideoPlayer>) { ++ends; });
        player->ErrorReceived().Add([this](Ref<VideoPlayer>, const std::string& e) { errors.push_back(e); });
    }
};

// Returns the full path as a string, which the tests use directly as the player's URL.
std::string WriteVideo(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    auto file = dir / name;
    plat::testing::WriteFile(file, bytes);
    return file.string();
}

class VideoTiming : public plat::testing::ClockTableFixture {};

// Runs for each clock case and three speeds, counting the frames from Play until the player stops
// by itself.
TEST_P(VideoTiming, PlaysForItsDurationOverPlaybackSpeedOfRealTime) {
    for (float speed : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        Skill s(WriteVideo(AppDataDir(), "skill.mp4", plat::testing::MakeMp4(1500)));
        s.player->SetPlaybackSpeed(speed);
        s.player->Prepare();
        // The limit of 10 makes a player that never prepares fail the test here instead of hanging
        // it.
        ASSERT_TRUE(RunUntil([&] { return s.player->IsPrepared(); }, 10));
        EXPECT_DOUBLE_EQ(s.player->Length(), 1.5);
        s.player->Play();
        EXPECT_TRUE(s.player->IsPlaying());
        int frames = 0;
        while (s.player->IsPlaying() && frames < 1000) Frame(), ++frames;
        // The file lasts 1.5e6 microseconds and a frame covers the clock step times the playback
        // speed. With a step of 10000 at speed 2 that is 20000 a frame, so 75 frames. Nothing but
        // step and speed enters the expected count.
        EXPECT_EQ(frames, plat::testing::FramesToReach(1.5e6, GetParam().stepMicros * static_cast<double>(speed)));
        EXPECT_EQ(s.ends, 1);
        // Removes the player before the next speed adds another one to the same scene.
        Destroy(s.player->GetGameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, VideoTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

class Video : public plat::testing::EngineFixture {
  protected:
    // Tests that need several files side by side pass their own names; the rest share the default.
    std::string Write(const Bytes& bytes, const std::string& name = "skill.mp4") {
        return WriteVideo(AppDataDir(), name, bytes);
    }
};

TEST_F(Video, PreparingReadsTheFileAndTakesTwoFramesOrTheLatencySetForIt) {
    Skill s(Write(plat::testing::MakeMp4(2500)));
    s.player->Prepare();
    Frame();
    EXPECT_FALSE(s.player->IsPrepared());
    Frame();
    EXPECT_TRUE(s.player->IsPrepared());
    EXPECT_EQ(s.prepared, 1);
    EXPECT_DOUBLE_EQ(s.player->Length(), 2.5);

    Skill slow(Write(plat::testing::MakeMp4(100), "slow.mp4"));
    // The latency is looked up by the bare file name, whereas the player is given the full path.
    VideoFaults::SetPrepareFrames("slow.mp4", 5);
    slow.player->Play();  // prepares first
    // Four of the five frames have passed, so Play is still waiting. The fifth completes the
    // preparation and starts playback in the same frame, with no second call to Play.
    Frame(4);
    EXPECT_FALSE(slow.player->IsPlaying());
    Frame();
    EXPECT_TRUE(slow.player->IsPrepared());
    EXPECT_TRUE(slow.player->IsPlaying());
}

TEST_F(Video, TheDurationComesFromTheMovieHeaderWhereverTheFileKeepsIt) {
    // Filler that the reader has to step over by its box size to reach the movie header.
    Bytes mdat = Mp4Box("mdat", Bytes(5000, 0x11));
    struct Case {
        const char* name;
        Bytes file;
        double length;
    };
    // Header values are in milliseconds, so 1234 reads as 1.234 seconds. The version 1 duration of
    // 6,000,000,000 does not fit in 32 bits and so needs the wider field. Other rows put the
    // header after media data or after a trak box, or use 64-bit sizes. The last row gives moov a
    // size of 0, which in MP4 means that the box runs to the end of the file.
    std::vector<Case> cases = {
        {"minimal", plat::testing::MakeMp4(1234), 1.234},
        {"version 1 header", Mp4Box("moov", Mp4MovieHeader(6'000'000'000, 1)), 6'000'000},
        {"media data first", Concat({mdat, Mp4Box("moov", Concat({Mp4Box("trak", {}), Mp4MovieHeader(750)}))}), 0.75},
        {"64-bit box sizes", Concat({Mp4Box("free", {}, true), Mp4Box("moov", Mp4MovieHeader(2000), true)}), 2},
        {"last box to the end", Concat({mdat, Bytes{0, 0, 0, 0, 'm', 'o', 'o', 'v'}, Mp4MovieHeader(300)}), 0.3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Skill s(Write(c.file));
        s.player->Prepare();
        Frame(2);
        EXPECT_TRUE(s.errors.empty());
        ASSERT_TRUE(s.player->IsPrepared());
        EXPECT_DOUBLE_EQ(s.player->Length(), c.length);
    }
}

TEST_F(Video, AMissingOrBrokenFileRaisesAnErrorAndNeverPrepares) {
    Bytes header = plat::testing::MakeMp4(1000);
    Bytes zeroScale = Mp4MovieHeader(1000);
    // These four bytes are the timescale of a version 0 header: 8 bytes of box size and type, 4 of
    // version and flags, then two 4-byte times come before it. The duration is divided by the
    // timescale, so zero has to be rejected.
    zeroScale[20] = zeroScale[21] = zeroScale[22] = zeroScale[23] = 0;
    struct Case {
        const char* name;
        std::string url;
        const char* error;
    };
    // Each row breaks a different step, from finding the file to using its header. In the text row
    // the first four letters are read as a box size of 1,751,477,356, far beyond the 12 bytes
    // present, hence a malformed box. The shortened file likewise ends before its last box does.
    std::vector<Case> cases = {
        {"missing", (AppDataDir() / "gone.mp4").string(), "file not found"},
        {"a folder", AppDataDir().string(), "file not found"},
        {"empty", Write({}, "empty.mp4"), "no moov box"},
        {"text", Write({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "text.mp4"), "malformed box"},
        {"cut short", Write(Bytes(header.begin(), header.end() - 30), "cut.mp4"), "malformed box"},
        {"no movie header", Write(Mp4Box("moov", Mp4Box("trak", {})), "nomvhd.mp4"), "no mvhd box"},
        {"zero timescale", Write(Mp4Box("moov", zeroScale), "zero.mp4"), "zero timescale"},
        {"no address", "", "no URL"},
        {"remote", "https://example.invalid/skill.mp4", "only local files"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Skill s(c.url);
        s.player->Play();
        // Far longer than a normal preparation, so an error raised repeatedly or a late
        // PrepareCompleted would show up in the checks below.
        Frame(50);
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << s.errors[0];
        EXPECT_FALSE(s.player->IsPrepared());
        EXPECT_FALSE(s.player->IsPlaying());
        EXPECT_EQ(s.prepared, 0);
    }
    // Each failure also writes exactly one warning to the log, over the whole table.
    EXPECT_EQ(Log().Lines(log::Level::Warning).size(), cases.size());
}

TEST_F(Video, InjectedFaultsHoldThePlayerWhereTheGameWouldPollForEver) {
    // The expected state after 100 frames of preparing. NeverPrepares gives neither readiness nor
    // an error, NeverPlays becomes ready but does not start, and Error reports one failure without
    // becoming ready.
    struct Case {
        VideoFault fault;
        bool prepared;
        size_t errors;
    };
    for (Case c : {Case{VideoFault::NeverPrepares, false, 0}, Case{VideoFault::NeverPlays, true, 0},
                   Case{VideoFault::Error, false, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        std::string file = Write(plat::testing::MakeMp4(500));
        // The file is rewritten under the same name in each pass, so the new fault takes the place
        // of the one before.
        VideoFaults::Inject(file, c.fault);
        Skill s(file);
        s.player->Prepare();
        Frame(100);
        EXPECT_EQ(s.player->IsPrepared(), c.prepared);
        EXPECT_EQ(s.errors.size(), c.errors);
        // Called even where preparation failed, because no fault may let playback start or a loop
        // point be raised.
        s.player->Play();
        Frame(100);
        EXPECT_FALSE(s.player->IsPlaying());
        EXPECT_EQ(s.ends, 0);
    }
}

TEST_F(Video, SoundRoutedToASourceIsRecordedThereAndTheDirectVolumeIsKeptPerTrack) {
    auto voice = GameObject::Create("Unit")->AddComponent<AudioSource>();
    voice->SetOutputGroup("BGM");
    voice->SetVolume(0.6f);
    Skill s(Write(plat::testing::MakeMp4(300)));
    s.player->SetDirectAudioVolume(0, 0.6f);
    // Direct volume is limited to 1, so 7 is stored as 1.0, and track 0 keeps its own 0.6.
    s.player->SetDirectAudioVolume(1, 7);
    s.player->SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    s.player->EnableAudioTrack(0, true);
    s.player->SetTargetAudioSource(0, voice);
    EXPECT_FLOAT_EQ(s.player->GetDirectAudioVolume(0), 0.6f);
    EXPECT_FLOAT_EQ(s.player->GetDirectAudioVolume(1), 1.0f);
    s.player->Play();
    // Two frames prepare the video and ten play it, which gives the 0.1 seconds checked below. The
    // 50 frames after Pause add nothing to that.
    Frame(12);
    s.player->Pause();
    Frame(50);
    EXPECT_NEAR(s.player->Time(), 0.1, 1e-9);
    s.player->Play();
    // 0.2 seconds remain, so 20 of these 30 frames finish the video. The natural end leaves no
    // line in the trace, and the next Play is logged as a new Play and not as an UnPause.
    Frame(30);
    EXPECT_FALSE(s.player->IsPlaying());
    s.player->Play();
    s.player->Stop();
    EXPECT_EQ(plat::testing::AudioTrace(),
              (std::vector<std::string>{"Play video:skill.mp4 BGM Unit", "Pause video:skill.mp4 BGM Unit",
                                        "UnPause video:skill.mp4 BGM Unit", "Play video:skill.mp4 BGM Unit",
                                        "Stop video:skill.mp4 BGM Unit"}));
    EXPECT_FLOAT_EQ(AudioLog::Records().front().Volume, 0.6f);
}

TEST_F(Video, PlayingDrawsIntoTheTargetTextureWhichTheGameReleases) {
    Skill s(Write(plat::testing::MakeMp4(200)));
    auto texture = RenderTexture::Make(1080, 1920, "SkillMovie");
    s.player->SetTargetTexture(texture);
    s.player->Play();
    Frame(2);
    EXPECT_TRUE(texture->IsCreated());
    // Runs the 200 ms video past its end, so the single loop point is counted before the texture
    // is released.
    Frame(20);
    s.player->TargetTexture()->Release();
    s.player->SetClip(nullptr);  // the file source is untouched
    EXPECT_FALSE(texture->IsCreated());
    // The one release is the explicit call above; neither the end of the video nor SetClip
    // releases the texture.
    EXPECT_EQ(texture->ReleaseCount(), 1);
    EXPECT_TRUE(s.player->IsPrepared());
    EXPECT_EQ(s.ends, 1);
}

TEST_F(Video, AClipFromATemplatePlaysItsLengthAndClearingItStopsThePlayer) {
    auto player = GameObject::Create("Canvas")->AddComponent<VideoPlayer>();
    player->SetSource(VideoSource::VideoClip);
    player->SetClip(VideoClip::Make("Opening", 0.5));
    player->Play();
    Frame(2);
    EXPECT_TRUE(player->IsPlaying());
    // At 10 ms a frame the half-second clip is still under way here, so it is SetClip that stops
    // it and not its end. The player's source is the clip this time, so clearing it also undoes
    // the preparation.
    Frame(20);
    player->SetClip(nullptr);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
}

TEST_F(Video, ALoopingVideoReachesItsLoopPointEachCycleAndPlaysOn) {
    Skill s(Write(plat::testing::MakeMp4(100)));
    s.player->SetLooping(true);
    s.player->Play();
    // Two frames prepare, then 35 frames play 350 ms of a 100 ms video: three loop points and 50
    // ms into the fourth cycle.
    Frame(2 + 35);
    EXPECT_TRUE(s.player->IsPlaying());
    EXPECT_EQ(s.ends, 3);
    EXPECT_NEAR(s.player->Time(), 0.05, 1e-9);
}

}  // namespace
