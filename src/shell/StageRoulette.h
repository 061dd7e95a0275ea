#pragma once

#include <string_view>
#include <vector>

#include "data/master/ClientStageDropItemData.h"
#include "platform/async/Task.h"

// The result screen that owns a roulette: it counts coins up and waits for the drop to be shown.
class IRouletteOwner {
  public:
    virtual ~IRouletteOwner() = default;
    virtual void AddMoneyUp() = 0;
    virtual void SetDropEff() = 0;
};

// The stage reward roulette, on the third child of its overlay resource: it spins to the drop the server
// already awarded and then tells its owner.
class IStageRoulette {
  public:
    static constexpr std::string_view kName = "RouletteController";
    static constexpr std::string_view kOverlay = "Scene/BreltPrefab/BattleResult_Roulette";
    virtual ~IStageRoulette() = default;
    virtual plat::Task<> SetRoulette(std::vector<ClientStageDropItemData::Data> list, int dropItemID, int dropItemCount,
                                     IRouletteOwner* owner, bool daily = false) = 0;
};
