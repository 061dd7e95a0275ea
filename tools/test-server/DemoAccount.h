#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DemoTutorial.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"

// A party as the client last sent it.
struct DemoParty {
    std::int64_t PartySN = 0;
    std::int32_t SlotNo = 0;
    std::string Name;
    std::int64_t Unit1 = 0, Unit2 = 0, Unit3 = 0;
    std::int64_t Weapon1 = 0, Weapon2 = 0, Weapon3 = 0;
};

// A present sent to the account after it was made (login bonus, mission reward).
struct DemoMail {
    std::int64_t MailSN = 0;
    std::int32_t ItemID = 0;
    std::int32_t Count = 0;
    std::int32_t Kind = 0;  // an ObjectType value
    std::string Message;
    std::int64_t SentTicks = 0;
    bool Received = false;
};

// A unit the account gained after it was made, under its own serial number.
struct DemoUnit {
    std::int64_t UnitSN = 0;
    std::int32_t UnitID = 0;
};

struct DemoGachaState {
    std::int32_t Draws = 0;        // every draw so far: the seed's counter
    std::int64_t FreeDay = -1;     // the server day of the free draws used
    std::int32_t FreeSingles = 0;  // free single draws used that day
    std::int32_t FreeMultis = 0;   // free ten-draws used that day
    std::vector<DemoUnit> Units;   // the units drawn
};

// One unit in an inn slot; Type 1 a resident slot, 2 a rent slot.
struct DemoTraining {
    std::int32_t Type = 0;
    std::int32_t SlotNo = 0;
    std::int64_t UnitSN = 0;
    std::int64_t SetTicks = 0;      // when the unit went in
    std::int64_t SettledTicks = 0;  // up to when its gains were paid
};

struct DemoInnState {
    std::int32_t Level = 1;
    std::int64_t RentUntilTicks = 0;  // the rent slots are open until then
    std::vector<DemoTraining> Slots;
    std::int64_t BuffDay = -1;  // the server day of the buff uses
    std::int32_t FreeUses = 0;  // free buff uses that day
    std::int32_t CashUses = 0;
    std::int32_t BuffID = 0;  // the running buff; 0: none
    std::int32_t BuffRemain = 0;
    bool BuffIsCash = false;
    std::int64_t BuffStartTicks = 0;
};

struct DemoMissionState {
    std::int64_t Day = -1;                                      // the server day the counts belong to
    std::vector<std::pair<std::int32_t, std::int32_t>> Counts;  // mission id to progress
    std::vector<std::int32_t> Received;                         // mission ids whose reward went out that day
};

struct DemoNode {
    std::int32_t Category = 0;
    std::int32_t ID = 0;
    std::int32_t Level = 0;
};

struct DemoPassiveState {
    std::int32_t Rank = 1;
    std::int32_t Point = 0;  // unspent
    std::vector<DemoNode> Nodes;
};

// Everything the demo server keeps of one account. Fields an older accounts file lacks keep their defaults.
struct DemoAccount {
    std::string UserID;
    std::string Token;
    std::int64_t UserSN = 0;
    std::int64_t Identity = 0;
    std::int32_t Kiyaku = 0;
    std::string Name;
    bool IsName = false;
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    std::int64_t LastLoginTicks = 0;  // 0: never started
    std::vector<DemoParty> Parties;   // empty: the new player's parties
    std::int32_t BirthYear = 0;       // 0: no birth date registered
    std::int32_t BirthMonth = 0;
    std::vector<std::int64_t> PresentsReceived;  // the mail numbers of the starting presents received
    // What awakenings changed of the new player's units and items: unit SN to awakening count, item SN
    // to the count left (a stack at 0 is gone).
    std::vector<std::pair<std::int64_t, std::int32_t>> Awakenings;
    std::vector<std::pair<std::int64_t, std::int32_t>> ItemCounts;
    // Progress flags the client stored (name to value), laid over the new player's.
    std::vector<std::pair<std::string, std::int32_t>> Properties;
    std::int64_t LastStageSN = 0;  // the serial number of the last quest started
    DemoTutorial::State Tutorial;  // the tutorial gacha's draws
    std::int32_t LastSlotNo = 0;   // the party index it started with
    // What play earned and spent: the stages cleared, coins (net), experience per unit SN, items by id (net).
    std::vector<std::int32_t> ClearedStages;
    std::int32_t CoinsEarned = 0;
    std::vector<std::pair<std::int64_t, std::int32_t>> UnitExp;
    std::vector<std::pair<std::int32_t, std::int32_t>> ItemsEarned;
    std::int64_t LastGrantSN = 0;      // serial numbers of later grants count up from here
    std::vector<std::string> Charged;  // digests of the store receipts credited
    std::int64_t LoginDay = -1;        // the server day of the last Start
    std::int32_t LoginDays = 0;
    std::vector<DemoMail> Mails;
    DemoGachaState Gacha;
    DemoInnState Inn;
    DemoMissionState Missions;
    DemoPassiveState Passive;
    std::int32_t FavoriteUnit = 0;                                       // 0: the starter
    std::vector<std::uint8_t> LibraryUnit, LibraryEnemy, LibraryWeapon;  // empty: the new player's
    std::int32_t QuestClears = 0;                                        // every clear, for the rankings
    std::int32_t PlayerExp = 0;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoParty, PartySN, SlotNo, Name, Unit1, Unit2, Unit3, Weapon1, Weapon2,
                                                Weapon3)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoMail, MailSN, ItemID, Count, Kind, Message, SentTicks, Received)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoUnit, UnitSN, UnitID)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoGachaState, Draws, FreeDay, FreeSingles, FreeMultis, Units)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoTraining, Type, SlotNo, UnitSN, SetTicks, SettledTicks)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoInnState, Level, RentUntilTicks, Slots, BuffDay, FreeUses, CashUses,
                                                BuffID, BuffRemain, BuffIsCash, BuffStartTicks)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoMissionState, Day, Counts, Received)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoNode, Category, ID, Level)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoPassiveState, Rank, Point, Nodes)
namespace DemoTutorial {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(State, Draws, Drawn, Committed)
}  // namespace DemoTutorial
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoAccount, UserID, Token, UserSN, Identity, Kiyaku, Name, IsName,
                                                RealCash, BonusCash, LastLoginTicks, Parties, BirthYear, BirthMonth,
                                                PresentsReceived, Awakenings, ItemCounts, Properties, LastStageSN,
                                                Tutorial, LastSlotNo, ClearedStages, CoinsEarned, UnitExp, ItemsEarned,
                                                LastGrantSN, Charged, LoginDay, LoginDays, Mails, Gacha, Inn, Missions,
                                                Passive, FavoriteUnit, LibraryUnit, LibraryEnemy, LibraryWeapon,
                                                QuestClears, PlayerExp)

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

// The count of an item the account holds, by id.
std::int32_t ItemCount(const StartRes& held, std::int32_t itemID);

// Counts a step of play towards the day's mission of that id (see DemoMissions).
void Progress(DemoAccount& account, plat::DateTime now, std::int32_t missionID, std::int32_t by = 1);

}  // namespace Demo
