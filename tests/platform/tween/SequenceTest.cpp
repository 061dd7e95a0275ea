/*
 * Checks where a sequence places its items and in what order their callbacks fire, across frame
 * steps, nesting, looping and refused appends. Callbacks made by the fixture write to one shared
 * list, which is compared with the expected order. Append puts an item at the current end, Join at
 * the start of the last appended item, and Insert at an absolute time. Frames are 10 ms unless a
 * test sets the step, and the first one starts the sequence at time 0, so 100 ms falls on frame
 * 11.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Sequences : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        box = GameObject::Create("Box")->GetTransform();
    }

  public:
    // What happened, in order, with the game time since the sequence started.
    void Note(const std::string& what) { events.push_back(what); }
    std::function<void()> Noting(std::string what) {
        return [this, what] { Note(what); };
    }
    // Marked tweens all move the same property, so use them where only the callbacks matter, not
    // the box's position.
    Tween Marked(const std::string& name, float duration) {
        return Tweens::LocalMoveX(box, 1, duration).OnStart(Noting(name + " start")).OnComplete(Noting(name + " end"));
    }
    Ref<Transform> box;
    std::vector<std::string> events;
};

// A: [0, 100] appended; B: [100, 300] appended; C: [100, 150] joined to B; D: [50, 150] inserted;
// an interval to 400, then a callback; another callback inserted at 120.
Sequence Timeline(Sequences& s) {
    // The end grows only when an item reaches past it: A ends at 100, B at 300, C and D stay
    // inside, and the interval takes it to 400, where the appended callback lands.
    return Tweens::NewSequence()
        .Append(s.Marked("A", 0.1f))
        .Append(s.Marked("B", 0.2f))
        .Join(s.Marked("C", 0.05f))
        .Insert(0.05f, s.Marked("D", 0.1f))
        .AppendInterval(0.1f)
        .AppendCallback(s.Noting("appended callback"))
        .InsertCallback(0.12f, s.Noting("inserted callback"));
}

// At 100 ms A ends before B and C start. D and C both end at 150 ms; D, which started at 50 ms,
// comes first although C was added before it.
const std::vector<std::string> kTimelineOrder = {
    "sequence start",    "A start", "D start", "A end", "B start",           "C start",
    "inserted callback", "D end",   "C end",   "B end", "appended callback", "sequence end",
};

TEST_F(Sequences, ItemsRunInTimelineOrderWhateverTheFrameStep) {
    // The steps go up to one second, which swallows the whole 400 ms timeline in a single frame;
    // 33,333 µs lands on none of the items' edges after 0.
    for (int64_t step : {10'000, 16'000, 33'333, 250'000, 1'000'000}) {
        SCOPED_TRACE(step);
        SetFrameStep(step);
        events.clear();
        auto seq = Timeline(*this).OnStart(Noting("sequence start")).OnComplete(Noting("sequence end"));
        EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
        ASSERT_TRUE(RunUntil([&] { return !seq.IsActive(); }, 1000));
        EXPECT_EQ(events, kTimelineOrder);
    }
}

TEST_F(Sequences, EachItemStartsAndEndsAtItsPlaceOnTheTimeline) {
    int64_t t0 = 0;
    auto at = [&](std::string what) {
        return [&, what] { Note(what + "@" + std::to_string((Time::GameMicros() - t0) / 1000)); };
    };
    auto seq = Tweens::NewSequence()
                   .Append(Tweens::LocalMoveX(box, 1, 0.1f).OnStart(at("A start")).OnComplete(at("A end")))
                   .Append(Tweens::LocalMoveX(box, 2, 0.2f).OnComplete(at("B end")))
                   .Join(Tweens::LocalMoveY(box, 1, 0.05f).OnStart(at("C start")).OnComplete(at("C end")))
                   .Insert(0.05f, Tweens::ScaleY(box, 2, 0.1f).OnStart(at("D start")))
                   .AppendInterval(0.1f)
                   .AppendCallback(at("callback"));
    // Runs before the first item's OnStart, so the zero point is set before a time is measured
    // against it.
    seq.OnStart([&] { t0 = Time::GameMicros(); });
    Frame(45);
    EXPECT_EQ(events, (std::vector<std::string>{"A start@0", "D start@50", "A end@100", "C start@100", "C end@150",
                                                "B end@300", "callback@400"}));
}

TEST_F(Sequences, TweensChainedOnOnePropertyReadTheirStartWhenReachedAndFollowOn) {
    box->SetLocalPosition({0, 0, 0});
    auto seq = Tweens::NewSequence()
                   .Append(Tweens::LocalMoveX(box, 100, 0.1f).SetEase(Ease::Linear))
                   .Append(Tweens::LocalMoveX(box, 300, 0.1f).SetEase(Ease::Linear));
    Frame();
    Frame(5);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 50);
    // 150 ms in, the second tween is halfway: 100 + (300 - 100) / 2 = 200. Had it read its start
    // when it was made, at 0, it would show 150.
    Frame(10);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 200) << "the second went from 100, where the first left it";
    Frame(5);
    EXPECT_EQ(box->LocalPosition().x, 300.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, AnItemInASequenceNeverPlaysOnItsOwn) {
    box->SetLocalPosition({0, 0, 0});
    auto move = Tweens::LocalMoveX(box, 100, 0.1f);
    auto seq = Tweens::NewSequence().AppendInterval(0.2f).Append(move);
    Frame(20);
    EXPECT_EQ(box->LocalPosition().x, 0.0f);
    EXPECT_FALSE(move.IsComplete());
    Frame(11);
    EXPECT_EQ(box->LocalPosition().x, 100.0f);
    EXPECT_TRUE(move.IsComplete());
}

TEST_F(Sequences, AnEmptySequenceStartsAndCompletesInItsFirstFrame) {
    auto seq = Tweens::NewSequence().OnStart(Noting("start")).OnComplete(Noting("end"));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, SequencesNestAndTheInnerOnesItemsKeepTheirPlaces) {
    auto inner = Tweens::NewSequence().Append(Marked("inner A", 0.1f)).Append(Marked("inner B", 0.1f));
    // The inner sequence fills 100 to 300 ms and Join places "beside" at its start, also for 200
    // ms, which gives 0.3 s in all. Callbacks set on inner after it was appended still fire.
    auto outer = Tweens::NewSequence().Append(Marked("first", 0.1f)).Append(inner).Join(Marked("beside", 0.2f));
    outer.OnComplete(Noting("outer end"));
    inner.OnStart(Noting("inner start")).OnComplete(Noting("inner end"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.3f);
    Frame(32);
    EXPECT_EQ(events, (std::vector<std::string>{"first start", "first end", "inner start", "inner A start",
                                                "beside start", "inner A end", "inner B start", "inner B end",
                                                "inner end", "beside end", "outer end"}));
}

struct LoopCase {
    const char* name;
    LoopType type;
    std::vector<float> xs;  // every 50 ms of a 100 ms move from 0 to 100, looped twice
};

TEST_F(Sequences, LoopsRestartOrComeBackAndReportEachStep) {
    // The value at a loop's boundary belongs to the next loop: at 100 ms a restart already shows
    // 0, and only the last loop is left at 100.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, {50, 0, 50, 100}},
        {"yoyo", LoopType::Yoyo, {50, 100, 50, 0}},
    };
    for (auto& c : cases) {
        for (bool inSequence : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inSequence ? " sequence" : " tween"));
            box->SetLocalPosition({0, 0, 0});
            events.clear();
            auto move = Tweens::LocalMoveX(box, 100, 0.1f).SetEase(Ease::Linear);
            Tween looped = move;
            if (inSequence) looped = Tweens::NewSequence().Append(move);
            looped.SetLoops(2, c.type).OnStepComplete(Noting("step")).OnComplete(Noting("end"));
            std::vector<float> xs;
            Frame();
            for (int i = 0; i < 4; ++i) {
                Frame(5);
                xs.push_back(box->LocalPosition().x);
            }
            EXPECT_EQ(xs, c.xs);
            EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "end"}));
        }
    }
}

TEST_F(Sequences, AnEndlessLoopNeverCompletesUntilKilled) {
    auto punch = Tweens::PunchScale(box, {50, 50, 0}, 2, 0, 0);
    auto seq = Tweens::NewSequence().Append(punch).SetLoops(-1, LoopType::Restart).OnStepComplete(Noting("step"));
    EXPECT_EQ(seq.Duration(), std::numeric_limits<float>::infinity());
    // One start frame, then three loops of 2 s at 200 frames each, which stops exactly on the end
    // of the third.
    Frame(1 + 200 * 3);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(seq.IsPlaying());
    EXPECT_EQ(box->LocalScale(), (Vector3{1, 1, 1})) << "each loop restarts the punch from where it began";
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(punch.IsActive()) << "its items go with it";
}

TEST_F(Sequences, ATweenJoinsOneSequenceOnceAndASequenceNeverHoldsItself) {
    auto move = Tweens::LocalMoveX(box, 1, 0.1f);
    auto a = Tweens::NewSequence().Append(move);
    auto b = Tweens::NewSequence();
    // Refused with a warning, since move is already in a. Next, b refuses itself, then takes a and
    // so lasts 0.1 s; a must then refuse b, or the two would hold each other. A refused append
    // leaves the duration as it was.
    b.Append(move);
    b.Append(b);
    b.Append(a);
    a.Append(b);
    EXPECT_FLOAT_EQ(a.Duration(), 0.1f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.1f);
    EXPECT_EQ(Log().Count(log::Level::Warning, "Sequence: cannot add a tween that is already in a sequence"), 1);
    EXPECT_EQ(Log().Count(log::Level::Warning, "Sequence: cannot add a sequence that holds this one"), 2);
}

}  // namespace
