#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DemoCall.h"
#include "net/HomeRecords.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"

// The present box of a demo account: the three presents every account starts with (a gacha ticket, an R
// awakening ticket and a sample weapon) and the mails play sends it later (login bonuses, mission rewards).
// The account keeps the mail numbers of the starting presents it received and its later mails; the granted
// records are made again from them, so a present is never granted twice.
namespace DemoPresents {

// The answer to a present call, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

// Sends the account a present of an item of the item table; nothing for an id the table lacks.
void Send(DemoAccount& account, std::int32_t itemID, std::int32_t count, const std::string& message,
          plat::DateTime now);

// The whole box, received ones marked, the starting presents sent a day before now.
RecordList<PresentBoxData> Box(const DemoAccount& account, plat::DateTime now);
// The snapshot with the received starting presents' grants in it (later mails are credited on receipt).
void Grant(StartRes& snapshot, std::int64_t userSN, const std::vector<std::int64_t>& received);

}  // namespace DemoPresents
