#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/base/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/SpriteRenderer.h"

// The party's ball prop, thrown along a path and opened at every party-unit entrance and flown back
// afterwards. The scene sets the paths, the start position and the easing.
class UnitBall : public plat::Component {
  public:
    static constexpr std::string_view kEffect = "UnitBallEffect";
    static constexpr float kFlightSeconds = 0.8f;

    plat::Ref<plat::SpriteRenderer> BallOpen;
    plat::Ref<plat::SpriteRenderer> BallClose;
    plat::Tween t;
    std::vector<plat::Vector3> path;
    std::vector<plat::Vector3> back;
    plat::Vector3 basePos;
    plat::Ease ease = plat::Ease::Linear;
    std::shared_ptr<plat::Template> ballEffect;
    plat::Ref<plat::GameObject> ballIns;
    plat::Ref<plat::ParticleSystem> eff;
    // The burst's template and where its instance waits; the enemy side's ball sets its own.
    std::string effectAddress{kEffect};
    plat::Vector3 effectPos{2.8f, 5.0f, 0.0f};

    // Completes when the ball has flown in and opened.
    plat::Task<> Play();
    // Starts the return and completes at once.
    plat::Task<> Back();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Task<> LoadEffect();
    plat::Tween Flight(const std::vector<plat::Vector3>& points);
    void Close();
};
