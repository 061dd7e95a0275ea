#pragma once

#include <vector>

#include "inn/PassiveTreeIcon.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// One node of a tree page: its four level icons, element i showing level i + 1.
class PassiveTree : public plat::Component {
  public:
    int PassiveID = 0;  // a scene value, not read
    std::vector<plat::Ref<PassiveTreeIcon>> TreeIcons;

    // Draws the node learned up to `level`, every icon at once.
    plat::Task<> Init(int category, int id, int level);
};
