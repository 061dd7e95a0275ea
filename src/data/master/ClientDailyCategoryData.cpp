/*
 * Decides which quest categories are open by parsing their date texts at each check, then sorts
 * the open ones.
 */
#include "data/master/ClientDailyCategoryData.h"

bool ClientDailyCategoryData::IsOpen(const Data& row, plat::DateTime now) {
    const plat::DateTime start =
        MasterDate::Require(row.StartDate, AssetName(), "CategoryID", row.CategoryID, "StartDate");
    const plat::DateTime end = MasterDate::Require(row.EndDate, AssetName(), "CategoryID", row.CategoryID, "EndDate");
    return start <= now && now <= end;
}

std::vector<const ClientDailyCategoryData::Data*> ClientDailyCategoryData::FindOpenList() const {
    // The clock is read once, so all rows are judged at the same moment even if a window ends
    // during the loop.
    const plat::DateTime now = plat::DateTime::Now();
    // One row with a malformed date throws out of the whole call, so no partial list is returned.
    std::vector<const Data*> open = FilterRows(list, [&](const Data& row) { return IsOpen(row, now); });
    std::stable_sort(open.begin(), open.end(), [](const Data* a, const Data* b) { return a->OrderNo < b->OrderNo; });
    return open;
}
