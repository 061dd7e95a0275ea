#pragma once

#include "data/master/ClientGachaSettingData.h"
#include "net/GachaRecords.h"
#include "platform/async/Task.h"

// How a draw popup pays.
enum class GachaPayment { Free, Ticket, Stone };

// The draw behind every popup's play button: the request, the answer into the player state and the party
// lists, the presentation awaited to its last reveal, then the player rank.
namespace GachaDraw {

::GachaPlayType PlayType(GachaPayment payment, int playCount);
::PaymentType Payment(GachaPayment payment);
// True when the draw has ended and the popup closes; false when it stays open (the server-state check
// showed a popup, or the server refused the draw).
plat::Task<bool> Run(GachaPayment payment, ClientGachaSettingData::Data d, int playCount);

}  // namespace GachaDraw
