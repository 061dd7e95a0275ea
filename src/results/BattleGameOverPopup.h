#pragma once

#include "battle/BattlePopups.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"

// "GameOverPopup": back home, or the same quest again.
class BattleGameOverPopup : public GameOverPopupBase {
  public:
    plat::Ref<plat::Button> ContinueButton, RetryButton, RetireButton;

    void Init() override;
    // Home; the end was already reported, so nothing is sent.
    void Retire();
    plat::Task<> Retry();

    static plat::Template Prefab();

  private:
    bool retrying_ = false;
};
