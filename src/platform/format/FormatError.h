#pragma once

#include "platform/base/Error.h"

namespace plat {

// A bad format pattern, or text that does not parse as what was asked for.
class FormatError : public ArgumentError {
  public:
    using ArgumentError::ArgumentError;
};

}  // namespace plat
