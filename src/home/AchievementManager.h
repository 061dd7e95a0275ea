#pragma once

#include <memory>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Toggle.h"

// The mission screen on the home page "Mission": daily missions, achievements and the event tab, which
// stays empty. It builds itself the first time its page shows, and only once.
class AchievementManager : public SingletonManager<AchievementManager> {
  public:
    plat::Ref<plat::Toggle> DailyToggle, AchieveToggle, EventToggle;
    plat::Ref<plat::GameObject> DailyObj, AchieveObj, EventObj;
    plat::Ref<plat::Transform> DailyContent, AchieveContent, EventContent;
    std::shared_ptr<plat::Template> childObj;

    plat::Task<> Init();
    // Each page follows its tab's toggle, from its first value, once a frame while the manager lives.
    void ToggleInit();
    plat::Task<> DailyMissionInit();
    plat::Task<> AchievementInit();
    plat::Task<> EventMissionInit();
    bool IsBuilt() const { return built_; }

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    bool built_ = false;
};
