/*
 * Answers the gacha calls from the sample tables and the gacha state of the account. A play
 * request is checked against its banner, then paid, then drawn, in that order. Each draw picks a
 * rarity tier and then a unit from that tier's pool; the unit goes both into the reply and into
 * the state, from which Apply adds it to a snapshot.
 */
#include "DemoGacha.h"

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "DemoMissions.h"
#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/GachaFreeData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "net/GachaRecords.h"
#include "net/Result.h"

namespace DemoGacha {
namespace {

constexpr auto kSettingError = static_cast<std::int16_t>(Result::GachaSettingError);
constexpr auto kNoStones = static_cast<std::int16_t>(Result::DontHaveEnoughMoney);
constexpr auto kNoFreeDraw = static_cast<std::int16_t>(Result::FreeGachaRemainCountNotEnough);
constexpr auto kNoTickets = static_cast<std::int16_t>(Result::ItemNotEnough);
constexpr std::int32_t kSinglePlay = 1;  // PlayType of a free single draw's setting row
constexpr std::int32_t kMultiPlay = 10;  // ... and of a free ten-draw's
constexpr int kTenDraws = 10;

// Rarity tiers out of 100: lowest, middle, highest.
constexpr int kLowestIn100 = 79;
// The highest tier has no constant of its own: it gets the remainder, 100 - 79 - 18 = 3, so
// raising either value makes it rarer.
constexpr int kMiddleIn100 = 18;

struct Pools {
    std::vector<std::int32_t> Tiers[3];  // unit ids by rarity tier
};

// Tiers follow the distinct rarities in the unit table, not fixed values: with rarities 3, 4, 5
// and 6, tier 0 holds 3, tier 2 holds 6 and tier 1 holds both 4 and 5. The top is tested first, so
// a table with a single rarity fills only tier 2. Tier 0 then stays empty, as it does for an empty
// table, and Answer refuses the play.
Pools PoolsOf(const ClientGachaSettingData::Data& banner) {
    std::set<std::int32_t> rarities;
    const auto& units = ClientUnitData::Instance()->list;
    for (const auto& u : units) rarities.insert(u.Rarerity);
    std::vector<std::int32_t> order(rarities.begin(), rarities.end());
    Pools pools;
    if (order.empty()) return pools;
    const auto tierOf = [&](std::int32_t rarity) {
        if (rarity == order.back()) return 2;
        return rarity == order.front() ? 0 : 1;
    };
    for (const auto& u : units) pools.Tiers[tierOf(u.Rarerity)].push_back(u.UnitID);
    // Only ids found in the highest tier count as pick-ups; zeros and units of lower rarity are
    // passed over. If none is left, the full highest tier stays in use.
    std::vector<std::int32_t> pickups;
    for (const auto id : {banner.PUUnitID1, banner.PUUnitID2, banner.PUUnitID3, banner.PUUnitID4, banner.PUUnitID5,
                          banner.PUUnitID6, banner.PUUnitID7, banner.PUUnitID8, banner.PUUnitID9, banner.PUUnitID10})
        if (id > 0 && std::find(pools.Tiers[2].begin(), pools.Tiers[2].end(), id) != pools.Tiers[2].end())
            pickups.push_back(id);
    if (!pickups.empty()) pools.Tiers[2] = pickups;
    // A tier without units draws from the one below.
    for (int t = 1; t < 3; ++t)
        if (pools.Tiers[t].empty()) pools.Tiers[t] = pools.Tiers[t - 1];
    return pools;
}

// The free draws of a banner and kind left today.
std::int32_t FreeLeft(const DemoGachaState& state, const ClientGachaFreeSettingData::Data& row, plat::DateTime now) {
    // The counters are valid only for the day in FreeDay. On a later day they read as zero here
    // without being reset; the reset happens when a free draw is taken.
    const bool today = state.FreeDay == Demo::DayOf(now);
    const auto used = !today ? 0 : row.PlayType == kSinglePlay ? state.FreeSingles : state.FreeMultis;
    return std::max(0, row.Count - used);
}

const ClientGachaFreeSettingData::Data* FreeRow(std::int32_t gachaID, std::int32_t playType) {
    for (const auto& row : ClientGachaFreeSettingData::Instance()->list)
        if (row.GachaID == gachaID && row.PlayType == playType) return &row;
    return nullptr;
}

RecordList<GachaFreeData> FreeData(const DemoGachaState& state, plat::DateTime now) {
    RecordList<GachaFreeData> list;
    for (const auto& row : ClientGachaFreeSettingData::Instance()->list)
        list.push_back(std::make_shared<GachaFreeData>(GachaFreeData{row.IDX, FreeLeft(state, row, now)}));
    return list;
}

bool IsSingle(GachaPlayType type) {
    return type == GachaPlayType::Single || type == GachaPlayType::TicketSingle || type == GachaPlayType::FreeSingle;
}

// The play type that goes with the payment, or false.
bool Matches(GachaPlayType type, PaymentType payment) {
    switch (payment) {
        case PaymentType::Stone:
            return type == GachaPlayType::Single || type == GachaPlayType::Multi;
        case PaymentType::GachaTicket:
            return type == GachaPlayType::TicketSingle || type == GachaPlayType::TicketMulti;
        case PaymentType::FreeGacha:
            return type == GachaPlayType::FreeSingle || type == GachaPlayType::FreeMulti;
        default:
            return false;
    }
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    auto& account = call.Account;
    auto& state = account.Gacha;
    if (ProtocolCast<GachaCheckReq>(req)) {
        auto res = std::make_shared<GachaCheckRes>();
        res->FreeData = FreeData(state, call.Now);
        return Demo::Reply(0, res);
    }
    const auto play = ProtocolCast<GachaPlayReq>(req);
    if (!play) return std::nullopt;
    const auto banner = ClientGachaSettingData::Instance()->Find(play->GatyaId);
    // A banner without a positive single price is refused for every payment, free draws and
    // tickets included.
    if (!banner || banner->OneCost <= 0 || !Matches(play->GachaPlayType, play->PaymentType))
        return Demo::Reply(kSettingError);
    const bool single = IsSingle(play->GachaPlayType);
    const int draws = single ? 1 : kTenDraws;
    const auto held = call.Held();
    const auto pools = PoolsOf(*banner);
    if (pools.Tiers[0].empty()) return Demo::Reply(kSettingError);

    // Payment first: nothing is drawn for a draw that cannot be paid.
    const auto free = FreeRow(banner->GachaID, single ? kSinglePlay : kMultiPlay);
    switch (play->PaymentType) {
        case PaymentType::FreeGacha:
            if (!free || FreeLeft(state, *free, call.Now) <= 0) return Demo::Reply(kNoFreeDraw);
            // Must come before the new day is stored, or the comparison would always match and old
            // counts would carry over. Both counters are cleared because they share one FreeDay.
            if (state.FreeDay != Demo::DayOf(call.Now)) state.FreeSingles = state.FreeMultis = 0;
            state.FreeDay = Demo::DayOf(call.Now);
            ++(single ? state.FreeSingles : state.FreeMultis);
            break;
        case PaymentType::GachaTicket:
            if (Demo::ItemCount(held, ConstData::GachaTicketID) < draws) return Demo::Reply(kNoTickets);
            // Spending is booked as a negative amount in ItemsEarned, one ticket per draw.
            Demo::Entry(account.ItemsEarned, ConstData::GachaTicketID, 0) -= draws;
            break;
        // Matches has let only three payments through, so this case is stones.
        default:
            if (!Demo::PayStones(account, single ? banner->OneCost : banner->TenCost)) return Demo::Reply(kNoStones);
            break;
    }

    auto res = std::make_shared<GachaPlayRes>();
    res->UnitList.emplace();
    res->ResultList.emplace();
    int best = 0;
    for (int i = 0; i < draws; ++i) {
        // Each draw has its own generator, seeded from the running draw count: with UserSN 2 and
        // Draws 5 the seeds are 15843, 15844 and so on. The tier is rolled before the unit from
        // the same generator, so swapping the two would change the results of a repeated run.
        std::mt19937 random(static_cast<std::uint32_t>(account.UserSN * 7919 + state.Draws++));
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        // Rolls 0 to 78 give tier 0, 79 to 96 tier 1, and 97 to 99 tier 2.
        const int tier = roll < kLowestIn100 ? 0 : roll < kLowestIn100 + kMiddleIn100 ? 1 : 2;
        const auto& pool = pools.Tiers[tier];
        // The pool is never empty here: tier 0 was checked above, and an empty higher tier has
        // taken over the one below. Without that, size() - 1 would wrap around.
        const auto unitID = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
        best = std::max(best, tier);
        const DemoUnit unit{Demo::NextSN(account), unitID};
        state.Units.push_back(unit);
        // Apply builds the same record from the stored unit; change both together, or the reply
        // and a later snapshot would disagree about a new unit.
        res->UnitList->push_back(std::make_shared<UnitData>(UnitData{unit.UnitSN, unit.UnitID, 1, 0, 0, 0, 0}));
        res->ResultList->push_back(std::make_shared<GachaResult>(GachaResult{GachaResultType::Unit, 0, unitID, 1}));
    }
    Demo::Progress(account, call.Now, DemoMissions::kGachaDraws, draws);
    call.Changed = true;

    // Tiers 0 to 2 become ranks 1 to 3, and a ten-draw reports its best unit.
    res->Rank = best + 1;
    const auto singleRow = FreeRow(banner->GachaID, kSinglePlay);
    const auto multiRow = FreeRow(banner->GachaID, kMultiPlay);
    res->RemainDailyOnePlayCount = singleRow ? FreeLeft(state, *singleRow, call.Now) : 0;
    res->RemainDailyTenPlayCount = multiRow ? FreeLeft(state, *multiRow, call.Now) : 0;
    res->RealCash = account.RealCash;
    res->BonusCash = account.BonusCash;
    res->Coin = held.Player ? held.Player->Coin : 0;
    // Held is asked again because the earlier snapshot was taken before the tickets were spent.
    res->RemainGachaTicketCount = Demo::ItemCount(call.Held(), ConstData::GachaTicketID);
    res->PlayerLevel = held.Player ? held.Player->Level : 1;
    res->PlayerExp = held.Player ? held.Player->Exp : 0;
    return Demo::Reply(0, res);
}

// Appends without looking for units already present, so it should run once per snapshot.
void Apply(StartRes& snapshot, const DemoAccount& account) {
    for (const auto& unit : account.Gacha.Units)
        snapshot.Units.push_back(std::make_shared<UnitData>(UnitData{unit.UnitSN, unit.UnitID, 1, 0, 0, 0, 0}));
}

}  // namespace DemoGacha
