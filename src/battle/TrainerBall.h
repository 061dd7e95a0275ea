#pragma once

#include <string_view>

#include "battle/UnitBall.h"

// The enemy side's ball on the scene object "TrainerBall": thrown before every enemy entrance, trainer
// monsters and bosses alike, and sent back after it. It flies like the party's ball; only its burst and
// where the burst waits differ. A burst that failed to load leaves the throw without its opening effect.
class TrainerBall : public UnitBall {
  public:
    static constexpr std::string_view kEffect = "TrainerBallEffect";

    TrainerBall() {
        effectAddress = std::string(kEffect);
        effectPos = {-2.8f, 5.0f, 0.0f};
    }
};
