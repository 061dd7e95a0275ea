#pragma once

#include <cstdint>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Text.h"
#include "shell/InstanceNeighbours.h"
#include "tutorial/TutorialSteps.h"

// After the inn: the navigator's word, then the present button highlighted; its tap opens the box and the
// tutorial ends with its flag while the box opens.
class TutorialPresent : public plat::Component, public ITutorialPresent {
  public:
    plat::Ref<plat::TapGesture> tapGesture, tapGesturePresent, tapGesturePresent2, tapGestureClose;
    tutorial::Handler handler, retryHandler, okHandler;
    plat::Ref<plat::GameObject> Mask1, Mask2, Mask3;
    plat::Ref<plat::GameObject> Olbrin, MessageFrame, MessageObj, Overlay;
    plat::Ref<plat::Text> Message;
    std::int32_t gachaNo = 0;

    void Phase1() override;
    void Phase2();
    plat::Task<> Phase3();
};
