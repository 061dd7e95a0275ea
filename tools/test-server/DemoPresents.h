#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "net/HomeRecords.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"

// The three presents every demo account starts with (a gacha ticket, an R awakening ticket and a sample
// weapon) and what receiving them grants. The account keeps only the mail numbers it received; the granted
// records are made again from them, so a receipt is never granted twice.
namespace DemoPresents {

// The whole box, received ones marked, sent a day before now.
RecordList<PresentBoxData> Box(const std::vector<std::int64_t>& received, plat::DateTime now);
// Receives one present (mailSN) or all unreceived ones (mailSN < 0): the grants, with the mail numbers
// added to received. Nothing (no grant) for an unknown or already received present.
std::shared_ptr<ReceivedPresents> Receive(std::int64_t userSN, std::vector<std::int64_t>& received,
                                          std::int64_t mailSN);
// The snapshot with the received presents' grants in it.
void Grant(StartRes& snapshot, std::int64_t userSN, const std::vector<std::int64_t>& received);

}  // namespace DemoPresents
