/*
 * Starts the server calls for parties, unit growth, tickets, the favourite unit and the picture
 * book. A call's inputs are captured by value in a builder that makes a new request record
 * whenever it is invoked, and the builder goes with a ProtocolID to Send, SendTyped or
 * SendForEnvelope. PartyUp also changes shared state: it takes the serial numbers in
 * UserManager::ChangePartyList, and PutBack restores them when the upload fails.
 */
#include "net/PartyUnitService.h"

#include <algorithm>
#include <utility>

#include "data/player/PlayerStateError.h"
#include "data/player/UserManager.h"
#include "net/ServiceReplies.h"

namespace {

// The first held party with this serial number.
std::shared_ptr<PartyData> HeldParty(std::int64_t partySN) {
    // A null entry in the list is passed over, so the result is never null: either a held record
    // or the exception.
    for (const auto& party : UserManager::Parties) {
        if (party && party->PartySN == partySN) return party;
    }
    // No serial number in the text: it may reach the log.
    throw PlayerStateError("PartyUp: a party marked as changed is not held");
}

// A failed upload must not be lost: the taken serial numbers go back in front, and a party marked again
// meanwhile is not listed a second time.
void PutBack(const std::vector<std::int64_t>& taken) {
    // With 5 and 7 taken and 7 and 9 marked since, the list becomes 5, 7, 9.
    std::vector<std::int64_t> restored = taken;
    for (const std::int64_t partySN : UserManager::ChangePartyList) {
        if (std::find(taken.begin(), taken.end(), partySN) == taken.end()) restored.push_back(partySN);
    }
    UserManager::ChangePartyList = std::move(restored);
}

// Makes the builder for a picture-book upload; Req needs a Data member, which LibraryData
// supplies. The captured bytes are copied into the record, not moved, so a second invocation still
// finds them. An absent value stays absent.
template <class Req>
auto LibraryUp(std::optional<std::vector<std::uint8_t>> data) {
    return [data = std::move(data)] {
        auto req = std::make_shared<Req>();
        req->Data = data;
        return req;
    };
}

}  // namespace

namespace Service {

plat::Task<std::shared_ptr<PartyUpRes>> PartyUp() {
    RecordList<PartyData> parties;
    // Every lookup comes before the list is touched, because HeldParty throws on a serial number
    // it cannot find.
    for (const std::int64_t partySN : UserManager::ChangePartyList) parties.push_back(HeldParty(partySN));
    // A real copy, since the clear below empties the original and PutBack needs the numbers later.
    const std::vector<std::int64_t> taken = UserManager::ChangePartyList;
    // Emptied before sending: a PartyUp started while this one waits sends only what is marked later.
    UserManager::ChangePartyClear();

    auto build = [parties] {
        auto req = std::make_shared<PartyUpReq>();
        req->Parties = parties;
        return req;
    };
    // Declared outside the try block so that the result code can be tested after it.
    CallReply<PartyUpRes> reply;
    try {
        auto send = Send<PartyUpRes>(ProtocolID::PartyUp, build);
        reply = co_await send;
    } catch (...) {
        // Restores the marks first, then rethrows, so the caller still sees the original
        // exception.
        PutBack(taken);
        throw;
    }
    // A failing result arrives as a code without an exception, so it needs its own restore; any
    // value but 0 counts, positive ones too.
    if (reply.Code != 0) PutBack(taken);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<UnitReinforceRes>> UnitReinforce(std::int64_t unitSN,
                                                            InsertionOrderedMap<std::int64_t, std::int32_t> item) {
    auto build = [unitSN, item = std::move(item)] {
        auto req = std::make_shared<UnitReinforceReq>();
        req->UnitSN = unitSN;
        // Copied as it stands, including entries with a count of 0.
        req->Item = item;
        return req;
    };
    return SendTyped<UnitReinforceRes>(ProtocolID::UnitReinforce, std::move(build));
}

plat::Task<std::shared_ptr<PartyNameChangeRes>> PartyNameChange(std::string name) {
    // Read before sending and captured by value, so switching parties during the wait does not
    // redirect the rename.
    const std::int64_t partySN = UserManager::CurrentParty()->PartySN;
    auto build = [partySN, name = std::move(name)] {
        auto req = std::make_shared<PartyNameChangeReq>();
        req->PartySN = partySN;
        req->Name = name;
        return req;
    };
    auto send = SendTyped<PartyNameChangeRes>(ProtocolID::PartyNameChange, std::move(build));
    co_return co_await send;
}

plat::Task<std::shared_ptr<UnitAwakeningRes>> UnitAwakening(std::int64_t unitSN) {
    auto build = [unitSN] {
        auto req = std::make_shared<UnitAwakeningReq>();
        req->UnitSN = unitSN;
        return req;
    };
    return SendTyped<UnitAwakeningRes>(ProtocolID::UnitAwakening, std::move(build));
}

plat::Task<std::shared_ptr<TicketExchangeRes>> TicketExchange(int type, int count) {
    auto build = [type, count] {
        auto req = std::make_shared<TicketExchangeReq>();
        req->Type = type;
        // Counted in higher tickets: type 1 with a count of 3 asks for three SR tickets in return
        // for fifteen R tickets.
        req->Count = count;
        return req;
    };
    return SendTyped<TicketExchangeRes>(ProtocolID::TicketExchange, std::move(build));
}

plat::Task<std::shared_ptr<FavoriteUnitChangeRes>> FavoriteUnitChange(int unitID) {
    auto build = [unitID] {
        auto req = std::make_shared<FavoriteUnitChangeReq>();
        req->UnitID = unitID;
        return req;
    };
    return SendTyped<FavoriteUnitChangeRes>(ProtocolID::FavoriteUnitChange, std::move(build));
}

plat::Task<std::shared_ptr<ProtocolRes>> LibraryUnitGet() {
    return SendForEnvelope<LibraryUnitGetRes>(ProtocolID::LibraryUnitGet, &NewRecord<LibraryUnitGetReq>);
}

plat::Task<std::shared_ptr<ProtocolRes>> LibraryEnemyGet() {
    return SendForEnvelope<LibraryEnemyGetRes>(ProtocolID::LibraryEnemyGet, &NewRecord<LibraryEnemyGetReq>);
}

plat::Task<std::shared_ptr<ProtocolRes>> LibraryWeaponGet() {
    return SendForEnvelope<LibraryWeaponGetRes>(ProtocolID::LibraryWeaponGet, &NewRecord<LibraryWeaponGetReq>);
}

plat::Task<std::shared_ptr<ProtocolRes>> LibraryUnitUp(std::optional<std::vector<std::uint8_t>> data) {
    return SendForEnvelope<LibraryUnitUpRes>(ProtocolID::LibraryUnitUp, LibraryUp<LibraryUnitUpReq>(std::move(data)));
}

plat::Task<std::shared_ptr<ProtocolRes>> LibraryEnemyUp(std::optional<std::vector<std::uint8_t>> data) {
    // The builder fills Data here too, but with no union key for the record the envelope holds
    // nil, so these bytes are not sent.
    return SendForEnvelope<LibraryEnemyUpRes>(ProtocolID::LibraryEnemyUp,
                                              LibraryUp<LibraryEnemyUpReq>(std::move(data)));
}

plat::Task<std::shared_ptr<ProtocolRes>> LibraryWeaponUp(std::optional<std::vector<std::uint8_t>> data) {
    return SendForEnvelope<LibraryWeaponUpRes>(ProtocolID::LibraryWeaponUp,
                                               LibraryUp<LibraryWeaponUpReq>(std::move(data)));
}

}  // namespace Service
