#pragma once

#include <string_view>

#include "platform/core/Component.h"

// The fly-out of a fallen normal enemy's drop: the component of the template "DropItem", which the results
// folder builds. The caller places a clone at the enemy and starts Play without waiting; the item shows its
// icon, flies off and, where its flight ends, adds 1 to BattleManager::DropItemCount. count is not read.
class DropItemBase : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "DropItem";
    virtual void Play(int itemID, int count) = 0;
};
