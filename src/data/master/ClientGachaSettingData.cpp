/*
 * Collects the banners open now as pointers into list, so the result is valid only while list is
 * unchanged.
 */
#include "data/master/ClientGachaSettingData.h"

std::vector<const ClientGachaSettingData::Data*> ClientGachaSettingData::FindList() const {
    std::vector<const Data*> open;
    for (const Data& row : list) {
        // StartDate is parsed for every row reached, so one malformed start fails the whole call.
        const plat::DateTime start =
            MasterDate::Require(row.StartDate, AssetName(), "GachaID", row.GachaID, "StartDate");
        if (start > ServerClock::Now()) continue;
        const plat::DateTime now = ServerClock::Now();
        if (now <= MasterDate::Require(row.EndDate, AssetName(), "GachaID", row.GachaID, "EndDate"))
            open.push_back(&row);
    }
    return open;
}
