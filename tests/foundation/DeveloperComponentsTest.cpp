/*
 * Covers three small components by what they log, play or enable: delayed log lines, a follow-up
 * animation started after the first one's length, and a GIF player with its play and pause
 * buttons. The timing tests advance the clock to just before the deadline and then past it, so
 * that both an early and a missing reaction fail. The fixture supplies the default event system
 * that clicks need.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/GifAnimationTest.h"
#include "foundation/TestManager.h"
#include "foundation/TestScript.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MediaFiles.h"

using namespace plat;

namespace {

class DeveloperComponents : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EventSystem::CreateDefault();
    }
    static Ref<Button> MakeButton(const std::string& name) { return GameObject::Create(name)->AddComponent<Button>(); }
};

// One way of starting a delayed log line, with the time scale it runs under; fires tells whether
// the line should appear at all.
struct WaitCase {
    std::string what;
    float timeScale;
    std::function<void(TestManager&)> start;
    std::string line;
    bool fires;
};

TEST_F(DeveloperComponents, TheTestManagerLogsAfterItsOneSecondWait) {
    auto page = GameObject::Create("HomeFooterButton");
    // The last two cases differ in which clock they wait on: at time scale 0, TA() still logs
    // after its second, while Start1 stays silent however long the test runs.
    const std::vector<WaitCase> cases = {
        {"Start1", 1, [](TestManager& m) { m.Start1("ignored"); }, "Event", true},
        {"TA(view)", 1, [page](TestManager& m) { m.TA(page); }, "HomeFooterButton", true},
        {"TA()", 1, [](TestManager& m) { m.TA(); }, "456456", true},
        {"AAA", 1, [](TestManager& m) { m.StartRoutine(m.AAA()); }, "Coroutine", true},
        {"TA() while paused: the system's timer goes on", 0, [](TestManager& m) { m.TA(); }, "456456", true},
        {"Start1 while paused: the frame loop's wait stands", 0, [](TestManager& m) { m.Start1(""); }, "Event", false},
    };
    for (const auto& c : cases) {
        Time::SetTimeScale(c.timeScale);
        auto manager = GameObject::Create("TestManager")->AddComponent<TestManager>();
        // Event and 456456 are each expected by two cases and the log is not cleared between them,
        // so the checks compare with this count.
        const int before = Log().Count(c.line);
        c.start(*manager);
        // 990 ms is just short of the one-second wait. The next step brings the total to 2000 ms,
        // far enough to catch a line logged twice as well as one never logged.
        AdvanceMs(990);
        EXPECT_EQ(Log().Count(c.line), before) << c.what;
        AdvanceMs(1010);
        EXPECT_EQ(Log().Count(c.line), before + (c.fires ? 1 : 0)) << c.what;
        // The manager goes before the next case starts, so no two cases share one.
        Destroy(manager->GetGameObject());
        Frame();
    }
}

TEST_F(DeveloperComponents, TheTestScriptPlaysItsFollowUpAfterTheFirstAnimationsLength) {
    auto object = GameObject::Create("Unit");
    auto anim = object->AddComponent<Animation>();
    // This clip loops, so it would not stop by itself after 0.5 s; the change to WaitAttack1 has
    // to come from the script.
    anim->AddClip(AnimationClip::Make("WaitAttack", 0.5f, WrapMode::Loop), "WaitAttack");
    anim->AddClip(AnimationClip::Make("WaitAttack1", 0.3f), "WaitAttack1");
    auto script = object->AddComponent<TestScript>();
    script->anim = anim;
    script->button = MakeButton("PlayButton");
    script->Reset = MakeButton("ResetButton");
    Frame();

    ASSERT_TRUE(Click(script->button));
    EXPECT_TRUE(anim->IsPlaying("WaitAttack"));
    // The script keeps the first clip's length in b, and the follow-up is due that long after the
    // click: still WaitAttack at 490 ms, WaitAttack1 at 500 ms.
    EXPECT_FLOAT_EQ(script->b, 0.5f);
    AdvanceGameMs(490);
    EXPECT_TRUE(anim->IsPlaying("WaitAttack"));
    AdvanceGameMs(10);
    EXPECT_TRUE(anim->IsPlaying("WaitAttack1"));
    EXPECT_FALSE(anim->IsPlaying("WaitAttack"));
    EXPECT_EQ(script->a, 0);

    // Clicked while WaitAttack1 is still within its 0.3 s, so the silence afterwards is due to the
    // reset and not to the clip running out.
    ASSERT_TRUE(Click(script->Reset));
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(DeveloperComponents, TheGifTestReportsTheLoadAndSwapsItsButtonsOnPlayAndPause) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        std::string line;
        bool ready;
    };
    const Case cases[] = {
        {"a GIF", plat::testing::MakeGif(40, 30, {10, 10}), "GIF size: width: 40px, height: 30 px", true},
        {"not a GIF", {'n', 'o', 't'}, "Error Loading GIF", false},
    };
    for (const auto& c : cases) {
        auto object = GameObject::Create("GifTest");
        auto player = object->AddComponent<GifPlayer>();
        player->SetBytes(c.bytes);
        auto test = object->AddComponent<GifAnimationTest>();
        test->GifPlayer = player;
        test->PlayButton = MakeButton("Play");
        // Play starts out disabled, so finding it enabled later proves that the successful load
        // did it; after a failed load it must still be disabled.
        test->PlayButton->SetInteractable(false);
        test->PauseButton = MakeButton("Pause");
        test->TargetEnemy = GameObject::Create("Enemy")->GetTransform();
        // Leaves a few frames for the load to finish and report. The size in the expected line
        // comes from the 40 by 30 GIF made above.
        Frame(4);

        EXPECT_EQ(Log().Count(c.line), 1) << c.what;
        EXPECT_EQ(test->PlayButton->Interactable(), c.ready) << c.what;
        EXPECT_EQ(player->Target(), test->TargetEnemy) << c.what;
        EXPECT_FALSE(player->Loop()) << c.what;
        EXPECT_FALSE(player->IsPlaying()) << c.what << ": no auto-play";
        // After a failed load Play is disabled, so there is nothing to click.
        if (!c.ready) continue;

        // Playing and pausing swap which button is pressable, so at each step only the one that
        // makes sense can be clicked.
        ASSERT_TRUE(Click(test->PlayButton));
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_FALSE(test->PlayButton->Interactable());
        EXPECT_TRUE(test->PauseButton->Interactable());
        ASSERT_TRUE(Click(test->PauseButton));
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_TRUE(test->PlayButton->Interactable());
        EXPECT_FALSE(test->PauseButton->Interactable());
    }
}

}  // namespace
