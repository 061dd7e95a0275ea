#pragma once

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shell/PageNeighbours.h"

class DailyQuestList;

// The event page: one button per category whose window holds the device's clock.
class EventManager : public SingletonManager<EventManager>, public IEventManager {
  public:
    plat::Ref<plat::GameObject> Content;
    plat::Ref<DailyQuestList> QuestList;

    plat::Task<> Init() override;
    plat::Task<> QuestListInit(int categoryID) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
