#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// Gives a button its click sound by kind.
class UIButtonSeController : public plat::Component {
  public:
    enum class Type : int32_t { SE_None = 0, SE_Decision = 1, SE_Cancel = 2, SE_ArrowSelect = 3 };

    static constexpr int SE_POPUP_DECISION = 46;  // system voice
    static constexpr int SE_POPUP_CANCEL = 47;    // system voice
    static constexpr int SE_ARROW_SELECT = 7;     // effect

    Type SeType = Type::SE_None;

    void OnClick();
    void PlayDecisionSE();
    void PlayCancelSE();
    void PlayArrowSelectSE();

  protected:
    void Start() override;
};
