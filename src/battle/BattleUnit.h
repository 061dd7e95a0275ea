#pragma once

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

class UnitController;

// Places a unit's model in the battle scene, its animation stopped. Nothing in the battle uses it yet.
class BattleUnit : public plat::Component {
  public:
    plat::Ref<plat::Animator> Unit;
    plat::Ref<plat::Transform> _transform;

    plat::Task<> Initialize(plat::Ref<UnitController> unit);

  protected:
    void OnDestroy() override;

  private:
    std::shared_ptr<plat::Template> model_;
};
