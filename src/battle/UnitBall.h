#pragma once

#include "platform/async/Task.h"
#include "platform/core/Component.h"

// The party's ball prop, thrown and opened at every party-unit entrance and flown back afterwards. For now
// the throw and the return pass at once.
class UnitBall : public plat::Component {
  public:
    plat::Task<> Play();
    plat::Task<> Back();
};
