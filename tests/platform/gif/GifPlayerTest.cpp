/*
 * Checks the GIF player from loading to playback: when it becomes ready, how images follow their
 * delays, and how bad data is reported. A player is given bytes or a path, then Init starts the
 * load, and a later frame raises either the ready or the error event. Playback runs on real time,
 * so the time scale does not affect it. Viewer bundles this wiring and collects the events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/gif/GifPlayer.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MediaFiles.h"

using namespace plat;
using plat::testing::Bytes;
using plat::testing::MakeGif;

namespace {

// The GIF test component's wiring: auto-play off, ready and error handlers, looping off.
struct Viewer {
    Ref<GifPlayer> player;
    int ready = 0;
    std::vector<std::string> errors;

    // The handlers are attached before Init so that no event is missed. They capture this, so a
    // Viewer must stay where it was built.
    explicit Viewer(Bytes bytes, bool autoPlay = false, bool loop = false) {
        player = GameObject::Create("GifAnimationTest")->AddComponent<GifPlayer>();
        player->SetAutoPlay(autoPlay);
        player->SetLoop(loop);
        player->Ready().Add([this] { ++ready; });
        player->LoadError().Add([this](const std::string& e) { errors.push_back(e); });
        player->SetBytes(std::move(bytes));
        player->Init();
    }
};

using Gif = plat::testing::EngineFixture;

TEST_F(Gif, ReadsItsSizeFromTheHeaderAndIsReadyInALaterFrame) {
    std::string file = (AppDataDir() / "enemy.gif").string();
    plat::testing::WriteFile(file, MakeGif(320, 240, {10, 10}));
    auto player = GameObject::Create("Viewer")->AddComponent<GifPlayer>();
    int ready = 0;
    // The size is checked inside the handler because it must already be known when the event is
    // raised.
    player->Ready().Add([&] {
        ++ready;
        EXPECT_EQ(player->Width(), 320);
        EXPECT_EQ(player->Height(), 240);
    });
    player->SetPath(file);
    player->SetAutoPlay(false);
    player->Init();
    EXPECT_FALSE(player->IsReady());
    Frame();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(player->FrameCount(), 2);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(Gif, FramesFollowTheirDelaysOnRealTimeAndStopOnTheLastWithoutLooping) {
    Viewer v(MakeGif(8, 8, {5, 20, 0}));  // 50 ms, 200 ms, and 100 ms for a zero delay
    Frame();
    v.player->Play();
    Time::SetTimeScale(0);  // real time goes on
    std::vector<int> shown;
    for (int n = 0; n < 40 && v.player->IsPlaying(); ++n) {
        Frame();
        shown.push_back(v.player->CurrentFrame());
    }
    // The shown image is noted after each 10 ms frame. Image 0 lasts 50 ms, so four readings give
    // 0 and the fifth gives 1; image 1 lasts 200 ms, up to the 24th reading. Image 2 appears at
    // 250 ms and its delay ends at 350 ms, the 35th reading, where playing stops. Each resize only
    // appends, leaving earlier entries as they are.
    std::vector<int> expected(4, 0);
    expected.resize(24, 1);
    expected.resize(35, 2);
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(v.player->IsPlaying());
    EXPECT_EQ(v.player->CurrentFrame(), 2);
    // Play after the end starts again at the first image instead of staying on the last.
    v.player->Play();
    EXPECT_EQ(v.player->CurrentFrame(), 0);
}

TEST_F(Gif, PauseHoldsTheFrameAndLoopingStartsOver) {
    Viewer v(MakeGif(8, 8, {10, 10}), true, true);
    Frame();
    EXPECT_TRUE(v.player->IsPlaying());
    // 150 ms is past the first image's 100 ms, so the second one is showing when Pause comes.
    Frame(15);
    EXPECT_EQ(v.player->CurrentFrame(), 1);
    v.player->Pause();
    Frame(50);
    EXPECT_EQ(v.player->CurrentFrame(), 1);
    v.player->Play();
    // Ten frames are the second image's full 100 ms, enough to pass its end and wrap round to 0.
    Frame(10);
    EXPECT_EQ(v.player->CurrentFrame(), 0);
    EXPECT_TRUE(v.player->IsPlaying());
}

TEST_F(Gif, PlayBeforeReadyWaitsForIt) {
    Viewer v(MakeGif(1, 1, {10}));
    // The early request is remembered: auto-play is off, yet playback begins once the player is
    // ready.
    v.player->Play();
    EXPECT_FALSE(v.player->IsPlaying());
    Frame();
    EXPECT_TRUE(v.player->IsPlaying());
}

TEST_F(Gif, AMalformedFileRaisesTheErrorEventAndNeverPlays) {
    Bytes good = MakeGif(4, 4, {10});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    std::vector<Case> cases = {
        {"empty", {}, "not a GIF"},
        {"png", {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}, "not a GIF"},
        {"header only", Bytes(good.begin(), good.begin() + 8), "truncated header"},
        {"no trailer", Bytes(good.begin(), good.end() - 1), "truncated before the trailer"},
        {"cut in the image", Bytes(good.begin(), good.end() - 4), "truncated image"},
        {"no frames", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3b}, "no image"},
        {"unknown block", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x99}, "unknown block"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v(c.bytes, true);
        // Auto-play is on and Play is called as well, so neither route may start a player whose
        // data was refused.
        v.player->Play();
        Frame(3);
        // Three frames must yield exactly one error. The check is fatal because the next line
        // reads the first entry.
        ASSERT_EQ(v.errors.size(), 1u);
        EXPECT_NE(v.errors[0].find(c.error), std::string::npos) << v.errors[0];
        EXPECT_EQ(v.ready, 0);
        EXPECT_FALSE(v.player->IsPlaying());
        EXPECT_EQ(v.player->Width(), 0);
    }
    auto missing = GameObject::Create("Missing")->AddComponent<GifPlayer>();
    int errors = 0;
    missing->LoadError().Add([&](const std::string&) { ++errors; });
    missing->SetPath(AppDataDir() / "none.gif");
    missing->Init();
    Frame();
    EXPECT_EQ(errors, 1);
}

}  // namespace
