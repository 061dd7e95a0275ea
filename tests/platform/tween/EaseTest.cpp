/*
 * Checks the easing curves against one table of curve, time and expected value. The first test
 * compares the values, and the other two take just the curve from each row to check its exact end
 * points and that its name parses back to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/Ease.h"

using namespace plat;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values of the standard formulas, worked out by hand.
constexpr EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
};

TEST(Easing, EachCurveGivesTheStandardFormulasValue) {
    for (auto& c : kEaseCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        // The small tolerance covers float rounding only. OutQuad at 0.25, for example, is 1 -
        // 0.75 * 0.75 = 0.4375.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (auto& c : kEaseCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // Compared exactly, because a curve that stops just short of one would leave a tween just
        // short of its target.
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
    }
}

TEST(Easing, AnEaseReadFromDataParsesByItsExactName) {
    for (auto& c : kEaseCases) EXPECT_EQ(ParseEase(EaseName(c.ease)), c.ease);
    EXPECT_EQ(ParseEase("OutQuad"), kDefaultEase);
    // Matching is strict about case and spaces, and a plausible name such as "InBack" is refused
    // rather than replaced by the default.
    for (const char* bad : {"", "outquad", "OutQuad ", "InBack", "Unset"}) EXPECT_FALSE(ParseEase(bad)) << bad;
}

}  // namespace
