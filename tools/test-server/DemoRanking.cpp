/*
 * Builds the ranking anew on each request from all accounts of the server; nothing is stored.
 * Every account's held snapshot becomes a row with the points of the asked kind, then the rows are
 * sorted and numbered. The caller's own row is also returned separately.
 */
#include "DemoRanking.h"

#include <algorithm>
#include <vector>

#include "data/player/MainQuestData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "net/HomeRecords.h"
#include "net/Result.h"

namespace DemoRanking {
namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr std::int32_t kStageReached = 1;
constexpr std::int32_t kPlayerRank = 2;
constexpr std::int32_t kUnitsHeld = 3;
// Types 1 to 12 are accepted. The first three have points of their own; 4 to 12 all rank by the
// number of quest clears.
constexpr std::int32_t kLastKind = 12;

std::int32_t StageReached(const StartRes& held) {
    // The highest id among the cleared stages, whatever their order in the list, or 0 when none is
    // cleared.
    std::int32_t stage = 0;
    for (const auto& q : held.MainQuest)
        if (q && q->IsClear) stage = std::max(stage, q->StageID);
    return stage;
}

std::int32_t UnitIDOf(const StartRes& held, std::int64_t sn) {
    const auto* unit = Demo::HeldUnit(held, sn);
    // A slot whose unit is not found shows as unit id 0.
    return unit ? unit->UnitID : 0;
}

RankingData Row(const DemoAccount& account, const StartRes& held, std::int32_t kind) {
    RankingData row;
    row.Name = account.Name;
    row.Stage = StageReached(held);
    switch (kind) {
        case kStageReached:
            row.Point = row.Stage;
            break;
        case kPlayerRank:
            row.Point = held.Player ? held.Player->Level : 1;
            break;
        case kUnitsHeld:
            row.Point = static_cast<std::int32_t>(held.Units.size());
            break;
        default:
            row.Point = account.QuestClears;
            break;
    }
    // The row shows the units of the first party in the list.
    if (!held.Parties.empty() && held.Parties.front()) {
        const auto& party = *held.Parties.front();
        row.UnitID1 = UnitIDOf(held, party.Unit1);
        row.UnitID2 = UnitIDOf(held, party.Unit2);
        row.UnitID3 = UnitIDOf(held, party.Unit3);
    }
    return row;
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    const auto get = ProtocolCast<RankingGetReq>(req);
    if (!get) return std::nullopt;
    if (get->Type < 1 || get->Type > kLastKind) return Demo::Reply(kError, std::make_shared<RankingGetRes>());
    struct Entry {
        std::int64_t UserSN;
        RankingData Row;
    };
    std::vector<Entry> entries;
    for (const auto& account : call.Accounts) {
        // Compares addresses, so call.Account must refer to the element in the list and not to a
        // copy for its own snapshot to be used.
        const auto held = &account == &call.Account ? call.Held() : call.HeldOf(account);
        entries.push_back({account.UserSN, Row(account, held, get->Type)});
    }
    // Accounts with equal points keep their order in the list, yet get different ranks: 50, 40 and
    // 40 points rank 1, 2 and 3.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Row.Point > b.Row.Point; });
    auto res = std::make_shared<RankingGetRes>();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Set before the records are made, since both the list and MyData receive copies of the
        // row.
        entries[i].Row.Rank = static_cast<std::int32_t>(i + 1);
        res->Ranking.push_back(std::make_shared<RankingData>(entries[i].Row));
        if (entries[i].UserSN == call.Account.UserSN) res->MyData = std::make_shared<RankingData>(entries[i].Row);
    }
    return Demo::Reply(0, res);
}

}  // namespace DemoRanking
