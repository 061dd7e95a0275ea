#pragma once

#include <cstdint>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// Keeps the player from pressing two guarded buttons at once: a click on one makes every guarded
// button unpressable for _blockingTime milliseconds of real time.
class UIButtonSyncBlocker : public plat::Component {
  public:
    // Shared by every blocker of the process.
    static inline plat::Event<bool> IntaractableSyncEvent;

    plat::Ref<plat::Button> _SyncUIButton;
    int32_t _blockingTime = 1000;
    bool _isSyncPointerUp = true;
    // The button was already unpressable when the block began, so its end leaves it so.
    bool _dontChengeFlag = false;

    void SyncIntaractable(bool isEnable);
    void OnClickEvent();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    plat::HandlerId syncHandler_ = 0;
};
