/*
 * Checks the captured log for given values and fails the test with the offending line.
 */
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

namespace plat::testing {

void TestLog::ExpectNoSecrets(std::initializer_list<std::string_view> values) const {
    auto line = FindSecret(values);
    EXPECT_TRUE(line.empty()) << "a secret reached the log: " << line;
}

}  // namespace plat::testing
