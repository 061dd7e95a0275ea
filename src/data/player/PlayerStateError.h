#pragma once

#include "platform/base/Error.h"

// The player state does not hold what an operation needs: a unit or world area that is not held, a
// party slot outside the parties, a passive-tree node the player lacks. The calling operation ends here.
class PlayerStateError : public plat::InvalidOperationError {
  public:
    using plat::InvalidOperationError::InvalidOperationError;
};
