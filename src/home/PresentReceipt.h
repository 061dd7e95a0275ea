#pragma once

#include "net/HomeRecords.h"
#include "platform/async/Task.h"

// What both receipts of the present box do with the server's answer.
namespace PresentReceipt {

// Items by their item-table kind, then weapons, then units, each into the player state, the pick lists
// and the catalogs, one after another in answer order.
plat::Task<> Apply(const ReceivedPresents& res);
// The rank and experience the answer reports (the rank-up popup first on a rank-up); lowers the panel.
plat::Task<> RankStep(const ReceivedPresents& res);
// The header's experience gauge and text from the player's rank row.
void RefreshHeaderExp();

}  // namespace PresentReceipt
