/*
 * Finds a unit's awakened rates in two steps: ClientUnitData supplies the rarity and type, which
 * then select the row together with the count.
 */
#include "data/master/ClientUnitBreakThroughStatusData_1.h"

MasterRef<ClientUnitBreakThroughStatusData_1::Data> ClientUnitBreakThroughStatusData_1::FindForUnit(
    int unitID, int64_t count) const {
    auto unit = ClientUnitData::Instance()->Find(unitID);
    if (!unit) return RowRef<Data>(nullptr);
    return First([&](const Data& row) {
        // Count is widened to 64 bits for the comparison, so a count above the int32 range simply
        // matches no row.
        return row.Rarerity == unit->Rarerity && row.Count == count && row.Type == unit->BTStatusID;
    });
}
