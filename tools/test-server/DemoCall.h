#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DemoServer.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"

using DemoAccount = DemoServer::Account;
using DemoParty = DemoServer::Party;

// One call of a signed-in account as an area answers it: the account, the server clock's time, the
// account's whole state as the next Start would carry it, and every account (for the rankings).
struct DemoCall {
    DemoAccount& Account;
    plat::DateTime Now;
    std::function<StartRes()> Held;
    const std::vector<DemoAccount>& Accounts;
    std::function<StartRes(const DemoAccount&)> HeldOf;  // another account's state, as Held is this one's
    bool Changed = false;                                // the account moved: the state file is written
};

namespace Demo {

constexpr std::int64_t kTicksPerMinute = 600'000'000;
constexpr std::int64_t kTicksPerDay = kTicksPerMinute * 60 * 24;

// The server day of a time: days since the clock's start.
inline std::int64_t DayOf(plat::DateTime t) {
    return t.Ticks() / kTicksPerDay;
}

inline ProtocolRes Reply(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr) {
    ProtocolRes res;
    res.Result = result;
    res.Res = std::move(record);
    return res;
}

// A serial number for something granted after the account was made; far above the new player's own.
inline std::int64_t NextSN(DemoAccount& account) {
    return account.UserSN * 1'000'000 + ++account.LastGrantSN;
}

// The entry of key in a key-value list, made with start when missing.
template <class K, class V>
V& Entry(std::vector<std::pair<K, V>>& list, K key, V start) {
    for (auto& e : list)
        if (e.first == key) return e.second;
    return list.emplace_back(key, start).second;
}

// Takes stones for a price, free ones first; false (nothing taken) when the account holds too few.
inline bool PayStones(DemoAccount& account, std::int32_t price) {
    if (price < 0 || account.BonusCash + account.RealCash < price) return false;
    const auto bonus = std::min(account.BonusCash, price);
    account.BonusCash -= bonus;
    account.RealCash -= price - bonus;
    return true;
}

// The unit level a total of experience reaches in the experience table, and the most experience it counts.
std::int32_t LevelOf(std::int32_t exp);
std::int32_t MaxExp();
// The player rank a total of player experience reaches in the rank table.
std::int32_t RankOf(std::int32_t playerExp);

// The SHA-256 of a secret in hex: what the server keeps of tokens and receipts.
std::string Digest(std::string_view secret);

// The count of an item the account holds, by id.
std::int32_t ItemCount(const StartRes& held, std::int32_t itemID);
// The unit the account holds under that serial, or none.
const UnitData* HeldUnit(const StartRes& held, std::int64_t sn);

// Counts a step of play towards the day's mission of that id (see DemoMissions).
void Progress(DemoAccount& account, plat::DateTime now, std::int32_t missionID, std::int32_t by = 1);

}  // namespace Demo
