#pragma once

#include <memory>
#include <optional>

#include "data/player/GachaFreeData.h"
#include "data/player/RecordList.h"
#include "net/GachaRecords.h"
#include "platform/async/Task.h"

// The gacha's and the tutorial gacha's calls.
namespace Service {

// The free-draw counters: an empty list when the server holds none, nothing when the answer's list is nil
// or the call failed. A success without a GachaCheckRes fails the call.
plat::Task<std::optional<RecordList<GachaFreeData>>> GachaCheck();
// The draw, or nothing when the server reports a failure. An answer whose draw lists are missing, of
// different lengths or hold a nil entry is logged as "GachaPlay" and comes back without its draw lists:
// nothing of the draw can be applied, only its balances.
plat::Task<std::shared_ptr<GachaPlayRes>> GachaPlay(int gachaID, GachaPlayType playType, PaymentType paymentType);

// The drawn unit id, or -1 after any failing result. A success without a TutorialGachaPlayRes fails the call.
plat::Task<int> TutorialGachaPlay();
// Result 0 and every positive result succeed.
plat::Task<std::shared_ptr<TutorialGachaCommitRes>> TutorialGachaCommit();
plat::Task<std::shared_ptr<TutorialGachaUnitIDGetRes>> TutorialGachaUnitIDGet();

}  // namespace Service
