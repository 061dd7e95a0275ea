#pragma once

#include <memory>

#include "data/master/ClientMainWorldData.h"
#include "data/master/MasterRef.h"
#include "data/player/MainWorldData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/GestureArgs.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

// One area button of the world map: lit while the player's record of the area is open, dark while it is
// closed; a tap on an open area plays its start scenario once and opens its quest list.
class WorldData : public plat::Component {
  public:
    plat::Ref<plat::GameObject> OnObj;
    plat::Ref<plat::GameObject> OffObj;
    plat::Ref<plat::Image> BossSilhouette;
    std::shared_ptr<plat::Sprite> BossActive;
    plat::Ref<plat::TapGesture> Tap;

    int WorldID = 0;
    int AreaID = 0;
    MasterRef<ClientMainWorldData::Data> worldData;
    std::shared_ptr<MainWorldData> mainWorldData;

    // Every call subscribes the tap once more.
    plat::Task<> Init(int worldID, int areaID);
    void TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args);

    // The stage whose record lights the boss of area areaID on world 1; 0 for every other area.
    static int BossStage(int worldID, int areaID);

  private:
    plat::Task<> Open();
};
