/*
 * Plays each kind of tween on a box and compares its value at known moments with figures worked
 * out by hand. A tween takes its start value in the first frame after it is made, which is why
 * tests call Frame() once before Play() counts time in 10 ms steps. Most kinds go through one
 * table that is run by a single test; rotation, getters and setters, punches, shakes and paths
 * have tests of their own. Values on the way are mostly compared with a tolerance, but end values
 * are mostly compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// A box under a parent at (100, 0, 0), so world and local values differ.
class TweenKinds : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto parent = GameObject::Create("Parent");
        parent->GetTransform()->SetPosition({100, 0, 0});
        // The box sits at its parent's origin: its local position is zero and its world position
        // is (100, 0, 0).
        box = GameObject::Create("Box", parent->GetTransform())->GetTransform();
    }
    // 10 ms frames: the start frame, then `ms` of play.
    void Play(int ms) { Frame(ms / 10); }
    Ref<Transform> box;
};

// One row of the table. The optional setUp changes the box before the tween is made, and read
// picks the value to compare: world position, local position, anchored position or scale. The
// three vectors are the values after 0.1, 0.2 and 0.4 seconds.
struct KindCase {
    const char* name;
    std::function<void(Transform&)> setUp;
    std::function<Tween(Ref<Transform>)> make;  // 0.4 s, linear
    std::function<Vector3(const Transform&)> read;
    Vector3 quarter;
    Vector3 half;
    Vector3 end;
};

Vector3 World(const Transform& t) {
    return t.Position();
}
Vector3 Local(const Transform& t) {
    return t.LocalPosition();
}

// Built on the first call and then shared, so callers get a reference that stays valid.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"Move",
         nullptr,
         [](auto t) {
             // Starts from the world x of 100: a quarter of the way to 300 is 100 + 200 * 0.25 =
             // 150.
             return Tweens::Move(t, {300, 40, 0}, 0.4f);
         },
         World,
         {150, 10, 0},
         {200, 20, 0},
         {300, 40, 0}},
        {"MoveX",
         nullptr,
         [](auto t) { return Tweens::MoveX(t, 300, 0.4f); },
         World,
         {150, 0, 0},
         {200, 0, 0},
         {300, 0, 0}},
        {"MoveY",
         nullptr,
         [](auto t) { return Tweens::MoveY(t, -40, 0.4f); },
         World,
         {100, -10, 0},
         {100, -20, 0},
         {100, -40, 0}},
        {"MoveZ",
         nullptr,
         [](auto t) { return Tweens::MoveZ(t, 8, 0.4f); },
         World,
         {100, 0, 2},
         {100, 0, 4},
         {100, 0, 8}},
        {"LocalMove",
         nullptr,
         [](auto t) {
             // Starts from the local zero, so a quarter of the way to 200 is 50 and the parent's
             // offset plays no part.
             return Tweens::LocalMove(t, {200, 40, 0}, 0.4f);
         },
         Local,
         {50, 10, 0},
         {100, 20, 0},
         {200, 40, 0}},
        {"LocalMoveX",
         [](Transform& t) {
             // The y of 7 must survive, which shows that a single-axis tween leaves the other axes
             // alone.
             t.SetLocalPosition({0, 7, 0});
         },
         [](auto t) { return Tweens::LocalMoveX(t, -0.7f, 0.4f); },
         Local,
         {-0.175f, 7, 0},
         {-0.35f, 7, 0},
         {-0.7f, 7, 0}},
        {"LocalMoveY",
         nullptr,
         [](auto t) { return Tweens::LocalMoveY(t, 0.3f, 0.4f); },
         Local,
         {0, 0.075f, 0},
         {0, 0.15f, 0},
         {0, 0.3f, 0}},
        {"AnchorPosX",
         [](Transform& t) {
             t.SetAnchoredPosition({0, 5});
         },
         [](auto t) { return Tweens::AnchorPosX(t, 80, 0.4f); },
         [](const Transform& t) { return Vector3(t.AnchoredPosition()); },
         {20, 5, 0},
         {40, 5, 0},
         {80, 5, 0}},
        {"Scale",
         nullptr,
         [](auto t) { return Tweens::Scale(t, 3, 0.4f); },
         [](const Transform& t) { return t.LocalScale(); },
         {1.5f, 1.5f, 1.5f},
         {2, 2, 2},
         {3, 3, 3}},
        {"Scale by vector",
         nullptr,
         [](auto t) {
             // One axis shrinks, one grows and one stays, so each must be worked out separately:
             // at a quarter, x is 1 - 0.25 and y is 1 + 0.25.
             return Tweens::Scale(t, Vector3{0, 2, 1}, 0.4f);
         },
         [](const Transform& t) { return t.LocalScale(); },
         {0.75f, 1.25f, 1},
         {0.5f, 1.5f, 1},
         {0, 2, 1}},
        {"ScaleY",
         nullptr,
         [](auto t) { return Tweens::ScaleY(t, 0.8f, 0.4f); },
         [](const Transform& t) { return t.LocalScale(); },
         {1, 0.95f, 1},
         {1, 0.9f, 1},
         {1, 0.8f, 1}},
        {"LocalJump",
         nullptr,
         [](auto t) {
             // One hop of height 50 follows a parabola, 4 * 50 * p * (1 - p): 37.5 at a quarter,
             // 50 at half and 0 at the end.
             return Tweens::LocalJump(t, {100, 0, 0}, 50, 1, 0.4f);
         },
         Local,
         {25, 37.5f, 0},
         {50, 50, 0},
         {100, 0, 0}},
        {"LocalJump twice",
         nullptr,
         [](auto t) {
             // Two hops of height 10 on top of a rise of 20. A quarter of the way is the top of
             // the first hop, 5 + 10 = 15, and half way is the landing between the hops, at 10.
             return Tweens::LocalJump(t, {0, 20, 0}, 10, 2, 0.4f);
         },
         Local,
         {0, 15, 0},
         {0, 10, 0},
         {0, 20, 0}},
    };
    return cases;
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TweenKinds, EachKindGoesFromItsStartValueAndEndsExactlyOnItsTarget) {
    for (auto& c : KindCases()) {
        SCOPED_TRACE(c.name);
        // All rows share one box, so what the last row left is undone first. The row's own setUp
        // comes after this, or the reset would wipe it out.
        box->SetLocalPosition({0, 0, 0});
        box->SetLocalScale({1, 1, 1});
        box->SetAnchoredPosition({0, 0});
        if (c.setUp) c.setUp(*box);
        auto t = c.make(box).SetEase(Ease::Linear);
        // The start frame, in which no play time passes; without it the readings below would come
        // one frame early.
        Frame();
        Play(100);
        ExpectNear(c.read(*box), c.quarter);
        Play(100);
        ExpectNear(c.read(*box), c.half);
        Play(200);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(c.read(*box), c.end) << "exact at the end";
    }
}

TEST_F(TweenKinds, RotateZTurnsOverThePlainDifferenceWithoutWrappingAround) {
    box->SetEulerAngles({0, 0, 350});
    // The plain difference is 10 - 350 = -340 degrees, so a quarter of the way is 350 - 85 = 265
    // and half way is 180.
    auto t = Tweens::RotateZ(box, 10, 0.4f).SetEase(Ease::Linear);
    Frame();
    Play(100);
    EXPECT_NEAR(box->EulerAngles().z, 265, 1e-3f);
    Play(100);
    EXPECT_NEAR(box->EulerAngles().z, 180, 1e-3f) << "the short way would pass 0";
    Play(200);
    EXPECT_NEAR(box->EulerAngles().z, 10, 1e-3f);
}

TEST_F(TweenKinds, TheDefaultEaseIsOutQuad) {
    auto t = Tweens::LocalMoveX(box, 100, 0.4f);
    Frame();
    Play(200);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so 75 of the 100 units are done.
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 75);
}

TEST_F(TweenKinds, ValuesTweenThroughAGetterAndASetter) {
    float f = 2;
    Vector2 v{0, 0};
    plat::Color c{0, 0, 0, 0};
    // The start value comes from the getter: from 2 to 10, half way is 6. The lambdas refer to
    // locals, which stay alive until the tweens have played out.
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 10, 0.4f).SetEase(Ease::Linear);
    Tweens::To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2{4, -4}, 0.4f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](plat::Color x) { c = x; }, plat::Color{1, 0.5f, 0, 1}, 0.4f)
        .SetEase(Ease::Linear);
    Frame();
    Play(200);
    EXPECT_FLOAT_EQ(f, 6);
    EXPECT_EQ(v, (Vector2{2, -2}));
    EXPECT_EQ(c, (plat::Color{0.5f, 0.25f, 0, 0.5f}));
    Play(200);
    EXPECT_EQ(f, 10.0f);
    EXPECT_EQ(c, (plat::Color{1, 0.5f, 0, 1}));
}

TEST_F(TweenKinds, AnIntegerCounterRoundsToNearestWithTiesToEven) {
    int n = 0;
    std::vector<int> seen;
    // The exact value grows by 0.5 with each reading. Ties go to the even number, so 0.5 gives 0,
    // 1.5 and 2.5 both give 2, and 3.5 and 4.5 both give 4. Steps must be taken from the unrounded
    // value, or the rounding would add up.
    Tweens::ToInt([&] { return n; }, [&](int x) { n = x; }, 5, 1).SetEase(Ease::Linear);
    Frame();
    for (int i = 0; i < 10; ++i) {
        Play(100);
        seen.push_back(n);
    }
    // 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4, 4, 5}));
}

TEST_F(TweenKinds, PunchAndShakeSwingAroundTheStartAndEndExactlyOnItWithoutDrawingFromTheGameRandom) {
    box->SetLocalPosition({3, 4, 0});
    box->SetLocalScale({1, 1, 1});
    std::vector<Vector3> positions;
    std::vector<Vector3> scales;
    auto shake = Tweens::ShakePosition(box, 0.5f, 10);
    auto punch = Tweens::PunchScale(box, {0.5f, 0.5f, 0}, 0.5f);
    Frame();
    // Fifty frames of 10 ms cover the full half second, and reading every one catches the swings
    // between start and end.
    for (int i = 0; i < 50; ++i) {
        Frame();
        positions.push_back(box->LocalPosition());
        scales.push_back(box->LocalScale());
    }
    EXPECT_TRUE(shake.IsComplete());
    EXPECT_TRUE(punch.IsComplete());
    EXPECT_EQ(box->LocalPosition(), (Vector3{3, 4, 0}));
    EXPECT_EQ(box->LocalScale(), (Vector3{1, 1, 1}));
    float farthest = 0;
    float biggest = 0;
    float smallest = 1;
    for (auto& p : positions) farthest = std::max(farthest, Vector3::Distance(p, {3, 4, 0}));
    for (auto& s : scales) {
        biggest = std::max(biggest, s.x);
        smallest = std::min(smallest, s.x);
        // The punch has no z part, so z must not move at all.
        EXPECT_EQ(s.z, 1.0f);
    }
    // The shake has to use more than half its strength of 10 but never go beyond it, apart from
    // rounding.
    EXPECT_GT(farthest, 5.0f);
    EXPECT_LE(farthest, 10.001f);
    EXPECT_GT(biggest, 1.3f) << "out towards 1 + punch";
    EXPECT_LT(smallest, 0.9f) << "and back past the start";
    // The shake must take its directions from somewhere other than the game's random source, or
    // showing an effect would change later game results.
    EXPECT_TRUE(Rand().Draws().empty());
}

TEST_F(TweenKinds, APunchWithoutVibratoOrElasticityGoesOutOnceAndBack) {
    // Scale rises by 50 during the first second and falls back during the next: 51 at the top, 26
    // half way down, and 1 again at the end.
    auto punch = Tweens::PunchScale(box, {50, 50, 0}, 2, 0, 0).SetEase(Ease::Linear);
    Frame();
    Play(1000);
    EXPECT_EQ(box->LocalScale(), (Vector3{51, 51, 1}));
    Play(500);
    EXPECT_EQ(box->LocalScale(), (Vector3{26, 26, 1}));
    Play(500);
    EXPECT_EQ(box->LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenKinds, APathRunsThroughItsPointsAtConstantSpeedAndEndsOnTheLast) {
    box->SetLocalPosition({0, 0, 0});
    auto t = Tweens::LocalPath(box, {{100, 0, 0}, {100, 100, 0}}, 1, PathType::CatmullRom, PathMode::Full3D, 10)
                 .SetEase(Ease::Linear);
    Frame();
    // The first point is read after the start frame, so it is the path's beginning and points[i]
    // is the position after i tenths of a second.
    std::vector<Vector3> points{box->LocalPosition()};
    for (int i = 0; i < 10; ++i) {
        Play(100);
        points.push_back(box->LocalPosition());
    }
    std::vector<float> steps;
    for (size_t i = 1; i < points.size(); ++i) steps.push_back(Vector3::Distance(points[i - 1], points[i]));
    // Each step may differ from the first by 5 percent, which leaves room for measuring a curve by
    // straight lines between readings.
    for (float s : steps) EXPECT_NEAR(s, steps[0], steps[0] * 0.05f) << "equal time, equal distance";
    EXPECT_NEAR(Vector3::Distance(points[5], {100, 0, 0}), 0, 0.5f) << "half way along a symmetric path";
    EXPECT_NE(points[2].y, 0.0f) << "a curve: it bends ahead of the corner, not along two lines";
    EXPECT_EQ(points.back(), (Vector3{100, 100, 0}));
}

TEST_F(TweenKinds, AWorldPathStartsFromTheWorldPositionAndTheEaseShapesTheDistanceTravelled) {
    // From world x 100 to 300, three quarters of the way is 100 + 150 = 250. Starting from the
    // local zero instead would give 225.
    auto t = Tweens::Path(box, {{300, 0, 0}}, 0.4f);
    Frame();
    Play(200);
    EXPECT_NEAR(box->Position().x, 250, 0.5f) << "OutQuad: three quarters of the way at half time";
    Play(200);
    EXPECT_EQ(box->Position(), (Vector3{300, 0, 0}));
}

}  // namespace
