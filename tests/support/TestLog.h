#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/log/LogCapture.h"

namespace plat::testing {

// The captured log of one test.
class TestLog : public log::LogCapture {
  public:
    // Fails the test when a line holds any of the values (tokens, account ids, serial numbers).
    void ExpectNoSecrets(std::initializer_list<std::string_view> values) const;
};

}  // namespace plat::testing
