#pragma once

#include <vector>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "quests/WorldData.h"
#include "shell/PageNeighbours.h"

class MainQuestList;

// The world map of the home scene; its buttons pair with the player's world records by position.
class MainWorldManager : public SingletonManager<MainWorldManager>, public IMainWorldManager {
  public:
    plat::Ref<::MainQuestList> MainQuestList;
    std::vector<plat::Ref<WorldData>> World1;

    plat::Task<> Init() override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
