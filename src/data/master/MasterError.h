#pragma once

#include "platform/base/Error.h"

// A table asset that cannot be decoded or indexed: a malformed row, a missing field, a repeated
// key of a unique index. The load of that table fails with it.
class MasterDataError : public plat::Error {
  public:
    using plat::Error::Error;
};

// A strict lookup or a sequence rule that found nothing; the calling operation ends there.
class MasterLookupError : public plat::Error {
  public:
    using plat::Error::Error;
};
