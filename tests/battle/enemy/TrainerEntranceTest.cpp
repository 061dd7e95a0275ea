/*
 * Measures trainer entrances frame by frame: the walk-off, the first monster's appearance, a
 * switch-in and the ball's flight. The timing tests run at three frame steps and compare counted
 * frames with a sum of waits, each rounded up by itself. They also check where the figures end up
 * and what the battle text, sound record and loaded assets show at that point. A separate test
 * builds the ball by hand and compares an entrance with its burst effect loaded against one where
 * loading failed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/battle/enemy/TrainerTeamFixture.h"
#include "tests/support/TestLog.h"

namespace {

// The entrances on every frame step: each wait and tween ends on the first frame whose accumulated game time
// reaches it, and a tween started from another's completion begins on the next frame.
class TrainerEntranceTiming : public TrainerTeamFixture, public ::testing::WithParamInterface<int64_t> {
  protected:
    // The parameter is the frame length in microseconds. It is set before the team is built, so
    // everything the team starts runs at that step.
    void SetUp() override {
        TrainerTeamFixture::SetUp();
        SetFrameStep(GetParam());
        Frame();
        Team(1);
        Frame();
    }

    // Frames a wait of ms takes.
    int64_t FramesFor(int64_t ms) const { return (ms * 1000 + GetParam() - 1) / GetParam(); }

    // Frames until done() holds, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (done()) return n;
        }
        return -1;
    }

    static void ExpectAt(const plat::Vector3& got, plat::Vector3 want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
    }
};

TEST_P(TrainerEntranceTiming, TheWalkOffEndsAfterTwoHalfSecondsAndTheMoveWithEveryFigureOffTheField) {
    auto walk = team->TrainerCharaAppearSpeech();
    const int frames = FramesUntil([&] { return walk.IsCompleted(); });
    // Each wait is rounded separately because the next begins on the frame that ended the last. At
    // 16 ms this gives 32 + 32 + 50 = 114 frames, while one wait of 1800 ms would take 113.
    EXPECT_EQ(frames, FramesFor(500) + FramesFor(500) + FramesFor(800));
    for (int no = 1; no <= 3; ++no)
        ExpectAt(Monster(no)->_ActiveTrainerTransform->Position(), {-10.0f, 1.8f, 0.0f},
                 "monster " + std::to_string(no));
}

TEST_P(TrainerEntranceTiming, TheFirstEntranceNamesTheMonsterAtOnceAndLandsAfterTheBallAndTheGrowth) {
    auto lumo = Active();
    auto appear = lumo->Appear();
    EXPECT_NE(BattleLog().find("Lumo が現れた！"), std::string::npos) << "the line comes at once";
    const int frames = FramesUntil([&] { return appear.IsCompleted(); });
    EXPECT_FALSE(appear.IsFaulted());
    // A 100 ms wait, the 800 ms ball flight and the 500 ms growth; the extra frame is there
    // because the growth starts from the flight's completion. At 10 ms that makes 10 + 80 + 1 + 50
    // = 141.
    EXPECT_EQ(frames, FramesFor(100) + FramesFor(800) + 1 + FramesFor(500));
    ExpectAt(lumo->_ActiveTrainerTransform->LocalPosition(), {-1.15f, 0.5f, 0.0f}, "stand");
    ExpectAt(lumo->_ActiveTrainerTransform->LocalScale(), {1.0f, 1.0f, 1.0f}, "scale");
    EXPECT_TRUE(lumo->IsAppear);
    EXPECT_TRUE(lumo->IsChangeFirst);
    auto back = ball->Back();
    EXPECT_TRUE(back.IsCompleted()) << "the return does not hold the entrance";
}

TEST_P(TrainerEntranceTiming, TheSwitchInLandsAfterTheBallAndTheExchangeAndReleasesItsEffect) {
    battle->StateChange(BattleState::Play);
    auto brisk = Monster(2);
    // Drops sounds from the setup, so the single SE_008 counted below belongs to this switch.
    plat::AudioLog::Clear();
    auto change = team->ActiveChange(brisk);
    ASSERT_TRUE(RunUntil([&] { return BattleLog().find("いけっ！ Brisk！") != std::string::npos; }));
    EXPECT_FALSE(brisk->IsAppear);
    const int frames = FramesUntil([&] { return brisk->IsAppear; });
    // Counting starts at the send-out line, not at the start of the switch. The 800 ms flight, one
    // frame of handover and the 700 ms exchange make 80 + 1 + 70 = 151 frames at 10 ms.
    EXPECT_EQ(frames, FramesFor(800) + 1 + FramesFor(700));
    EXPECT_EQ(Plays("SE_008"), 1);
    EXPECT_FALSE(plat::assets::Content::Instance().IsLoaded("CharacterChange"));
    const std::string log = BattleLog();
    // Checks that the recall comes before the send-out. A missing recall line would yield npos,
    // the largest position, and fail here too.
    EXPECT_LT(log.find("戻れ！ Lumo！"), log.find("いけっ！ Brisk！")) << log;
    Await(change);
    EXPECT_EQ(Active(), brisk);
}

// The suffix, such as Step16000us, names the step in test results and keeps to letters and digits,
// as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(FrameSteps, TrainerEntranceTiming, ::testing::Values(10'000, 16'000, 33'333),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                             return "Step" + std::to_string(info.param) + "us";
                         });

class TrainerEntranceBall : public TrainerTeamFixture {};

TEST_F(TrainerEntranceBall, ABallWhoseBurstFailedToLoadStillFliesAndOpensWithoutIt) {
    struct Case {
        const char* what;
        bool burstFails;
    };
    Team(1);
    for (const Case& c : {Case{"a loaded burst", false}, Case{"a failed burst", true}}) {
        plat::testing::TestLog log;
        auto& content = plat::assets::Content::Instance();
        // The failure has to be in place before the ball is created, since the ball loads its
        // burst within its first frames.
        if (c.burstFails) content.InjectFailure(std::string(TrainerBall::kEffect));
        auto thrown = plat::GameObject::Create("TrainerBall")->AddComponent<TrainerBall>();
        auto open = plat::GameObject::Create("BallOpen", thrown->GetTransform())->AddComponent<plat::SpriteRenderer>();
        auto closed =
            plat::GameObject::Create("BallClose", thrown->GetTransform())->AddComponent<plat::SpriteRenderer>();
        // The open sprite starts inactive, so its becoming active marks the moment the ball opens.
        open->GetGameObject()->SetActive(false);
        thrown->BallOpen = open;
        thrown->BallClose = closed;
        thrown->basePos = {3.0f, -2.0f, 0.0f};
        // The last point is where the ball must be when it opens; the position checks below
        // compare against its -2.8 and 5.0.
        thrown->path = {{1.0f, 3.0f, 0.0f}, {-2.8f, 5.0f, 0.0f}};
        thrown->back = {{3.0f, -2.0f, 0.0f}};
        battle->trainerBall = thrown;
        Frame(3);  // started: the burst has loaded or failed
        EXPECT_EQ(log.Contains("The ball's burst TrainerBallEffect did not load"), c.burstFails) << c.what;

        auto lumo = Active();
        // The same monster enters in both passes, so the flag from its last entrance is lowered;
        // otherwise the final check could pass without a new landing.
        lumo->IsAppear = false;
        auto appear = lumo->Appear();
        ASSERT_TRUE(RunUntil([&] { return open->GetGameObject()->ActiveSelf(); })) << c.what << ": the ball opens";
        EXPECT_FALSE(closed->Enabled()) << c.what;
        const auto landed = thrown->GetTransform()->Position();
        EXPECT_NEAR(landed.x, -2.8f, 1e-4f) << c.what << ": at the end of its path";
        EXPECT_NEAR(landed.y, 5.0f, 1e-4f) << c.what;
        // Adds up plays over every particle system named after the effect, so a burst played twice
        // fails as surely as a missing one.
        int bursts = 0;
        for (const auto& ps : plat::FindObjectsOfType<plat::ParticleSystem>())
            if (ps->GetGameObject()->Name().find(TrainerBall::kEffect) != std::string::npos) bursts += ps->PlayCount();
        EXPECT_EQ(bursts, c.burstFails ? 0 : 1) << c.what;
        Await(appear);
        EXPECT_FALSE(appear.IsFaulted()) << c.what;
        EXPECT_TRUE(lumo->IsAppear) << c.what;
        // Removes this pass's ball and gives the scene a frame before the next one is built.
        plat::Destroy(thrown->GetGameObject());
        Frame();
    }
}

}  // namespace
