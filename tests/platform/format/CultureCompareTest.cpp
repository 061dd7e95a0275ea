#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/format/CultureCompare.h"

namespace {

using plat::format::CultureCompare;

TEST(CultureCompare, OrdersNamesAsThePhoneDoesNotByBytes) {
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"a", "B", -1},               // case does not lead, unlike the bytes ('B' < 'a')
        {"a", "A", -1},               // lower case first on a tie
        {"Ab", "aB", 1},              // the first case difference decides
        {"Weapon10", "Weapon9", -1},  // digit by digit
        {"_x", "0", -1},              // punctuation before digits
        {"9", "a", -1},               // digits before letters
        {"z", "剣", -1},              // beyond ASCII after the letters
        {"Icon", "Icon(Clone)", -1},
        {"same", "same", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = CultureCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = CultureCompare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

}  // namespace
