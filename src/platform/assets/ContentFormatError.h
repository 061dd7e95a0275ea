#pragma once

#include "platform/base/Error.h"

namespace plat::assets {

// A catalog, bundle or content file that does not follow its format.
class ContentFormatError : public Error {
  public:
    using Error::Error;
};

}  // namespace plat::assets
