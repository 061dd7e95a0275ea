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

// The first tutorial: the host leads a new player to the tutorial gacha and lets them draw until they
// accept a unit (the accept itself is the draw player's).
class TutorialGacha : public plat::Component, public ITutorialGacha {
  public:
    plat::Ref<plat::TapGesture> tapGesture, tapGestureGachaIcon, tapGestureGachaStart, tapGestureRetry, tapGestureOk;
    tutorial::Handler handler, retryHandler, okHandler;
    plat::Ref<plat::GameObject> GachaIconMask, GachaStartMask, GachaResultMask, RetryTap, OkTap;
    plat::Ref<plat::GameObject> OverlayObj, OlbrinObj, MessageFrameObj, MessageObj;
    plat::Ref<plat::Text> Message;
    std::int32_t gachaNo = 0;

    void Phase1() override;
    void Phase2();
    void Phase2_1();
    void Phase2_2();
    void Phase3();
    void Phase4();

  private:
    void Navigator(bool shown);
    plat::Task<> ToGachaPage();
    // One draw; false when the server drew nothing (the caller keeps its step).
    plat::Task<bool> Draw();
    plat::Task<> DrawThenPhase4(bool fromStart);
};
