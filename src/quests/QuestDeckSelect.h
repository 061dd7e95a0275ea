#pragma once

#include "platform/core/Component.h"

// The older stage screen's deck selector; a change of its value does nothing.
class QuestDeckSelect : public plat::Component {
  public:
    void OnValueChanged(int result) { static_cast<void>(result); }
};
