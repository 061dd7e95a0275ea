/*
 * Pins down the conventions of the math types: rotation order, angle range, matrix inverse,
 * rectangle edges and float rounding. Rotations and transforms are compared by where they send
 * points, within a small tolerance, while Mathf results must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Mathf.h"
#include "platform/base/Matrix4x4.h"
#include "platform/base/Quaternion.h"
#include "platform/base/Rect.h"

using namespace plat;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 90}, {10, 20, 30}, {350, 200, 5}, {-90, 0, 0}};
    for (auto e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        // The angles themselves may differ although the rotation is the same: -90 about X has to
        // come back as 270. Comparing the three turned axes settles whether both describe one
        // rotation.
        for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) ExpectNear(q1 * v, q2 * v);
    }
}

TEST(Quaternion, TurnsAboutZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // The X turn takes (0, 0, 1) to (0, -1, 0), which the Y turn leaves alone. With Y first the
    // result would be (1, 0, 0), so this one point fixes the order.
    ExpectNear(q * Vector3{0, 0, 1}, {0, -1, 0});
    // In a product the rightmost rotation acts first, so this spells out Z, then X, then Y.
    Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 20);
    Quaternion direct = Quaternion::Euler(30, 40, 20);
    ExpectNear(composed * Vector3{1, 2, 3}, direct * Vector3{1, 2, 3});
}

TEST(Matrix4x4, InvertsATransform) {
    // The scale differs per axis but is nowhere zero; a zero would leave no inverse.
    auto m = Matrix4x4::TRS({3, -2, 5}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 1});
    Vector3 p{7, 8, 9};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Rect, ContainsItsMinimumButNotItsMaximumCorner) {
    Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 60}));
    // The rectangle ends at (40, 60). One starting at (39, 59) shares a unit with it, while one
    // starting at x = 40 only touches its edge.
    EXPECT_TRUE(r.Overlaps(Rect{39, 59, 5, 5}));
    EXPECT_FALSE(r.Overlaps(Rect{40, 20, 5, 5}));
}

TEST(Mathf, FloorToIntRoundsDownAndSaturatesOutsideTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Converting a float outside the int range is undefined in C++, so the limits must be applied
    // before the cast. 2147483648 is one past the largest int and saturates; 2147483520 is the
    // largest float below it and must pass unchanged. NaN gives 0.
    const struct {
        float In;
        int Out;
    } cases[] = {{2.9f, 2},      {-0.5f, -1},           {-3.0f, -3},        {0.0f, 0},
                 {4.0e9f, kMax}, {2147483648.0f, kMax}, {-4.0e9f, kMin},    {-2147483648.0f, kMin},
                 {kInf, kMax},   {-kInf, kMin},         {std::nanf(""), 0}, {2147483520.0f, 2147483520}};
    for (auto c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(Mathf::FloorToInt(c.In), c.Out);
    }
}

TEST(Mathf, PowIsTheDoublePowerRoundedOnceToFloat) {
    EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
    // The expected values are computed in double and narrowed once. A power taken in float could
    // differ in the last bit, which this exact comparison would catch.
    EXPECT_EQ(Mathf::Pow(1.1f, 3.0f), static_cast<float>(std::pow(double(1.1f), 3.0)));
    EXPECT_EQ(Mathf::Pow(0.9f, 0.5f), static_cast<float>(std::sqrt(double(0.9f))));
}

}  // namespace
