#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/InsertionOrderedMap.h"
#include "net/PartyUnitRecords.h"
#include "net/ProtocolRes.h"
#include "platform/async/Task.h"

// The calls of the party screens, unit growth, the ticket exchange, the profile and the picture book.
// The typed ones resolve to their response record, or to nothing when the server reports a failure.
namespace Service {

// Sends every party marked with UserManager::ChangePartySet since the last upload, in marking order, and
// empties the list before sending. A failed upload (a failing result or a transport error) puts the
// taken serial numbers back in front of the list, so the next PartyUp sends them again. A marked serial
// number without a held party fails the call before anything is sent and leaves the list as it was.
plat::Task<std::shared_ptr<PartyUpRes>> PartyUp();
// Items by ItemSN with how many of each to spend, sent in the order they were chosen.
plat::Task<std::shared_ptr<UnitReinforceRes>> UnitReinforce(std::int64_t unitSN,
                                                            InsertionOrderedMap<std::int64_t, std::int32_t> item);
// Renames the current party as it is when the call starts.
plat::Task<std::shared_ptr<PartyNameChangeRes>> PartyNameChange(std::string name);
plat::Task<std::shared_ptr<UnitAwakeningRes>> UnitAwakening(std::int64_t unitSN);
// A negative result other than the rejected token fails the call with "TicketExchange Exception"; a
// positive one is logged and still resolves to the record.
plat::Task<std::shared_ptr<TicketExchangeRes>> TicketExchange(int type, int count);
// A failure is logged as "HouseLevelUp": the request carries that ProtocolID.
plat::Task<std::shared_ptr<FavoriteUnitChangeRes>> FavoriteUnitChange(int unitID);

// The picture-book calls resolve to the response envelope whatever its result. The enemy and weapon
// records have no union key, so their envelopes carry nil for the request and their answers no record.
plat::Task<std::shared_ptr<ProtocolRes>> LibraryUnitGet();
plat::Task<std::shared_ptr<ProtocolRes>> LibraryEnemyGet();
plat::Task<std::shared_ptr<ProtocolRes>> LibraryWeaponGet();
plat::Task<std::shared_ptr<ProtocolRes>> LibraryUnitUp(std::optional<std::vector<std::uint8_t>> data);
plat::Task<std::shared_ptr<ProtocolRes>> LibraryEnemyUp(std::optional<std::vector<std::uint8_t>> data);
plat::Task<std::shared_ptr<ProtocolRes>> LibraryWeaponUp(std::optional<std::vector<std::uint8_t>> data);

}  // namespace Service
