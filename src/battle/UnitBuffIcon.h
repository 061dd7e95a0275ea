#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

// One buff icon slot of a party unit; three sit on the unit's footer template.
class UnitBuffIcon : public plat::Component {
  public:
    plat::Ref<plat::Image> Icon;
};
