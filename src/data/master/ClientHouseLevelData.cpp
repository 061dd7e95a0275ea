/*
 * Adds up a room's bonus over its level rows.
 */
#include "data/master/ClientHouseLevelData.h"

int ClientHouseLevelData::FindBonus(int houseID, int level) const {
    auto rows = dic.Find(houseID);
    if (!rows) return 0;
    int sum = 0;
    for (const Data* row : *rows) {
        // BuildIndex sorts the rows by Level, so the first higher one ends the sum: values 5, 5
        // and 10 at levels 1 to 3 give 10 at level 2.
        if (row->Level > level) break;
        sum += row->Value;
    }
    return sum;
}
