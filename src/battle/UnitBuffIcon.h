#pragma once

#include <memory>

#include "battle/BuffData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One buff icon slot of a party unit; three sit on the unit's footer template.
class UnitBuffIcon : public plat::Component {
  public:
    bool IsRunning = false;
    std::shared_ptr<BuffData> Data;
    plat::Ref<plat::Image> Icon;
    // Remaining seconds, or "∞".
    plat::Ref<plat::Text> Text;

    // Fills the slot; the icon sprite loads meanwhile.
    plat::Task<> Set(std::shared_ptr<BuffData> buff);
    void Remove();
};
