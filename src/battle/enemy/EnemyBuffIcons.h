#pragma once

#include <memory>
#include <vector>

#include "battle/BuffData.h"
#include "battle/UnitBuffIcon.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"

// The three buff icon slots of an enemy's icon (trainer monsters and bosses). Slots are passed by value:
// an enemy destroyed mid-load leaves the slots it no longer holds alone.
namespace EnemyBuffIcons {

using Slots = std::vector<plat::Ref<UnitBuffIcon>>;

// Fills the first free slot: a timed buff shows its seconds (30, 12.5), a permanent one "∞"; any other keep
// type, or no free slot, fills nothing. True when a slot was filled.
plat::Task<bool> Set(Slots slots, std::shared_ptr<BuffData> buff);
// The first slot showing the buff's ability: with isTime only its whole seconds, otherwise all of it.
plat::Task<> Replace(Slots slots, std::shared_ptr<BuffData> buff, bool isTime);
// Frees the first slot showing the buff's ability and packs the running ones to the front; every slot after
// them is freed, so no buff shows twice.
plat::Task<> Del(Slots slots, std::shared_ptr<BuffData> buff);

}  // namespace EnemyBuffIcons
