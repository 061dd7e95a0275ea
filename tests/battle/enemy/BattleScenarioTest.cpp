/*
 * Plays the spoken lines of boss battles on a hand-built scene and compares what is on screen with
 * the expected text, window position and host. Intros are started by a plain call and moved on by
 * taps, while the timed lines return a task that finishes by itself after a span of game time. The
 * tests start a line, read the screen with Shown, then drive taps or time and use ExpectClosed to
 * confirm that everything was put away. The scenario object is also looked up through the seams
 * that the boss side uses, so it has to be the one registered there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemy/BattleScenario.h"
#include "platform/time/Time.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

// Wires one scenario with two speech windows, a host figure and a tap overlay on top of the boss
// fixture, so no scene has to be loaded.
class BattleScenarioTest : public BossFixture {
  protected:
    plat::Ref<BattleScenario> scenario;

    // The base setup runs first because it creates the fake talks that are dropped here. The
    // scenario's references are filled in before the closing Frame, so its first frame already
    // finds them.
    void SetUp() override {
        BossFixture::SetUp();
        talks.reset();  // the real lines take the fake's place
        auto root = plat::GameObject::Create("BattleScenario");
        auto s = root->AddComponent<BattleScenario>();
        s->Overlay = plat::GameObject::Create("Overlay", root->GetTransform());
        s->OverlayImage = s->Overlay->AddComponent<plat::Image>();
        s->tapGesture = s->Overlay->AddComponent<plat::TapGesture>();
        s->Olbrin = plat::GameObject::Create("Olbrin", root->GetTransform());
        s->UnitWindow = plat::GameObject::Create("UnitWindow", root->GetTransform());
        s->UnitText = plat::GameObject::Create("UnitText", s->UnitWindow->GetTransform())->AddComponent<plat::Text>();
        s->EnemyWindow = plat::GameObject::Create("EnemyWindow", root->GetTransform());
        s->EnemyText =
            plat::GameObject::Create("EnemyText", s->EnemyWindow->GetTransform())->AddComponent<plat::Text>();
        scenario = s;
        Frame();
    }

    // Fires the gesture directly at the origin, so no touch input has to be simulated.
    void Tap() { scenario->tapGesture->Recognize({0.0f, 0.0f}); }

    // What is up: "E text (x, y) host" or "U text host".
    std::string Shown() {
        auto& s = *scenario;
        std::string out;
        if (s.EnemyWindow->ActiveSelf()) {
            // The position is part of the result because enemy lines move their window. Numbers
            // print in their shortest form, so 207.0 reads as 207.
            const auto at = s.EnemyWindow->GetTransform()->LocalPosition();
            out = "E " + s.EnemyText->GetText() + " (" + fmt::format("{}, {}", at.x, at.y) + ")";
        }
        // Assigns instead of appending: with both windows up, the result is the unit line alone,
        // without a position.
        if (s.UnitWindow->ActiveSelf()) out = "U " + s.UnitText->GetText();
        if (s.Olbrin->ActiveSelf()) out += " host";
        return out;
    }

    // Closed means more than hidden: the texts are empty and both windows are back at their common
    // resting place, so nothing of the last line carries over into the next.
    void ExpectClosed() {
        auto& s = *scenario;
        EXPECT_FALSE(s.Overlay->ActiveSelf());
        EXPECT_FALSE(s.Olbrin->ActiveSelf());
        EXPECT_FALSE(s.EnemyWindow->ActiveSelf());
        EXPECT_FALSE(s.UnitWindow->ActiveSelf());
        EXPECT_EQ(s.EnemyText->GetText(), "");
        EXPECT_EQ(s.UnitText->GetText(), "");
        for (const auto& w : {s.EnemyWindow, s.UnitWindow}) {
            EXPECT_FLOAT_EQ(w->GetTransform()->LocalPosition().x, 50.2132f);
            EXPECT_FLOAT_EQ(w->GetTransform()->LocalPosition().y, -22.35007f);
            EXPECT_FLOAT_EQ(w->GetTransform()->LocalPosition().z, -5.664203f);
        }
    }
};

// A line is already up when the starting call returns, so three lines take three taps: the first
// two bring lines two and three, and the third closes.
TEST_F(BattleScenarioTest, EachIntroAdvancesOneLinePerTapAndItsLastTapClosesAndStartsTheBattle) {
    struct Case {
        void (BattleScenario::*first)();
        std::vector<std::string> lines;
    };
    // Enemy lines carry a position and unit lines do not. The last boss opens without the host,
    // who joins from the second line on.
    const Case cases[] = {
        {&BattleScenario::BossMount1,
         {"E てめえら、俺様との戦いは (38.1, 207) host", "E 負けたら大地獄！\nあいこでも地獄や (38.1, 207) host",
          "U なら、全部勝てばいいだけの話よ！ host"}},
        {&BattleScenario::BossMenhera1,
         {"E ゥチの愛で回復させてあげる (38.4, 495) host", "U それは嘘よ！\nストレスでHPが削られてくわ host"}},
        {&BattleScenario::BossNetabare1,
         {"E あー、このネタを\nみんなと共有したい (71.4, 225.3) host", "U ネタバレを止めたら狂暴になるわ host"}},
        {&BattleScenario::BossNetBenkei1,
         {"E 己こそが正義！\nどんなことをしても勝つ！ (42.5, 622.31) host",
          "U 気をつけなさい！\nどんな妨害が来るかわからないわ host"}},
        {&BattleScenario::BossArashiKing1,
         {"E この荒らし王に\n今までの道理は通じないと思え (71.4, 225.3)", "U 何をしてくるか検討もつかないわ host",
          "U 荒らし王の動きをよく見るのよ！ host"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // The previous case ended in Play, so without going back to Wait the check inside the loop
        // would fail at once.
        SetState(BattleState::Wait);
        (scenario.Get()->*c.first)();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(Shown(), c.lines[i]);
            EXPECT_TRUE(scenario->Overlay->ActiveSelf());
            // The overlay is active yet fully transparent: it takes the taps without dimming the
            // battle.
            EXPECT_EQ(scenario->OverlayImage->GetColor().a, 0.0f);
            Frame();
            EXPECT_FALSE(battle->CheckState(BattleState::Play)) << "the battle waits for the last tap";
            Tap();
        }
        ExpectClosed();
        // Play is waited for, not expected in the same call as the last tap.
        RunUntil([&] { return battle->CheckState(BattleState::Play); });
        Tap();  // a tap after the intro does nothing
        ExpectClosed();
    }
}

// The expected time covers the whole chain: a line with follow-ups completes when the last of them
// closes, which is why some cases take 3500 ms and others 1500 ms.
TEST_F(BattleScenarioTest, TimedLinesCloseOnTheirOwnAfterTheirTimeAndTheirFollowUps) {
    struct Case {
        plat::Task<> (BattleScenario::*line)();
        int ms;
        const char* first;
    };
    const Case cases[] = {
        {&BattleScenario::BossMountBuff, 1500, "E アガルゥゥゥ！ (38.1, 207)"},
        {&BattleScenario::BossMenheraBuff, 1500, "E もっとウチを感じて (38.4, 426.6)"},
        {&BattleScenario::BossBakuhaYokoku_S1, 3500,
         "E ったく、何やってんだ。\n俺が戦うから、\n援護で痺れさせとけ (23.3, 216.88)"},
        {&BattleScenario::BossBakuhaYokoku_M1, 3500, "E オレが出る。\n二人は妨害を続けろ (61.4, 345.7)"},
        {&BattleScenario::BossArashiKingP2_1, 3500, "E 侮りすぎていたようだな (71.4, 225.3)"},
        {&BattleScenario::BossArashiKingP3_2, 1500,
         "E 全ての力を解放して荒らし尽くす\nお前たちともども燃やし尽くそう (71.4, 225.3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const int64_t start = plat::Time::GameMicros() / 1000;
        auto line = (scenario.Get()->*c.line)();
        // Read before a single frame has run, so the first text must be set by the call itself.
        EXPECT_EQ(Shown(), c.first);
        RunUntil([&] { return line.IsCompleted(); });
        const int64_t took = plat::Time::GameMicros() / 1000 - start;
        EXPECT_GE(took, c.ms);
        // The 30 ms of slack allow for frame steps: a 1500 ms line may finish from 1500 up to 1529
        // ms.
        EXPECT_LT(took, c.ms + 30);
        ExpectClosed();
    }
}

// Lines wait in game time, so at double speed 1500 ms pass in 750 real ms. A wait in real time
// would break the upper bound of 800.
TEST_F(BattleScenarioTest, AFasterBattleShortensALineInRealTime) {
    plat::Time::SetTimeScale(2.0f);
    const int64_t start = plat::Time::RealMicros() / 1000;
    auto line = scenario->BossMenheraBuff();
    RunUntil([&] { return line.IsCompleted(); });
    const int64_t took = plat::Time::RealMicros() / 1000 - start;
    EXPECT_GE(took, 750);
    EXPECT_LT(took, 800);
}

// The first line closes 1500 ms after its start, the second starts at 1000 ms and would run until
// 2500 ms. The first closing does not check whose text is up, so it takes the second line down
// about 500 ms after it appeared.
TEST_F(BattleScenarioTest, ALineStartedOverAnotherReplacesItAndTheEarlierClosingClearsIt) {
    auto first = scenario->BossMountBuff();
    AdvanceGameMs(1000);
    auto second = scenario->BossMenheraBuff();
    EXPECT_EQ(Shown(), "E もっとウチを感じて (38.4, 426.6)");
    RunUntil([&] { return first.IsCompleted(); });
    ExpectClosed();
    // The second closing then meets windows that are already closed and must leave them that way.
    RunUntil([&] { return second.IsCompleted(); });
    ExpectClosed();
}

TEST_F(BattleScenarioTest, TheSceneLinesServeTheBossSideHandOvers) {
    // This local pointer hides the fixture's talks member, which SetUp has emptied.
    auto* talks = Seam<IBossTalks>::Peek();
    // The cast gives the address of the interface part of the object, which is what the seam
    // holds.
    ASSERT_EQ(talks, static_cast<IBossTalks*>(scenario.Get()));
    auto line = talks->BossBakuhaYokoku_S1();
    // At 2100 ms the first line of this 3500 ms chain has already given way to its follow-up.
    AdvanceGameMs(2100);
    EXPECT_EQ(Shown(), "E わかったよ\n兄ちゃん！ (84.4, 75.3)");
    RunUntil([&] { return line.IsCompleted(); });
    EXPECT_EQ(Seam<IBattleScenario>::Peek(), static_cast<IBattleScenario*>(scenario.Get()));
}

}  // namespace
