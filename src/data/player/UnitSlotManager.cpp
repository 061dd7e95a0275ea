#include "data/player/UnitSlotManager.h"

#include "data/master/ClientUnitData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"

void UnitSlotManager::Start() {
    waiting_ = StartRoutine(LookUpUnits());
}

plat::Routine UnitSlotManager::LookUpUnits() {
    while (UserManager::Units.empty()) co_await plat::WaitNextFrame{};
    // The rows are not used; without the unit table there is nothing to look up.
    const auto table = ClientUnitData::Instance();
    if (!table) co_return;
    for (const auto& unit : UserManager::Units) {
        if (unit) (void)table->Find(unit->UnitID);
    }
}
