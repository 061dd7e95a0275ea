/*
 * Settles the three ways the passive state changes: a rank bought, a node level learned, and a
 * reset paid with coins or stones. Each branch makes its checks before it changes the state, so a
 * refused call leaves rank, points and nodes alone, and sets Changed once it has succeeded. Points
 * move between the unspent total and the node list, and a reset works out the spent ones from the
 * tree table.
 */
#include "DemoPassive.h"

#include <algorithm>

#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "net/InnRecords.h"
#include "net/Result.h"

namespace DemoPassive {
namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr auto kNoCoins = static_cast<std::int16_t>(Result::PlayerCoinUpdateError);
constexpr auto kNoStones = static_cast<std::int16_t>(Result::DontHaveEnoughMoney);

// The balance comes from the held snapshot. CoinsEarned is a difference added to the snapshot's
// own coins, so it may go below zero and is no balance by itself.
std::int32_t Coins(DemoCall& call) {
    const auto held = call.Held();
    return held.Player ? held.Player->Coin : 0;
}

DemoNode* NodeOf(DemoPassiveState& state, std::int32_t category, std::int32_t id) {
    for (auto& node : state.Nodes)
        if (node.Category == category && node.ID == id) return &node;
    return nullptr;
}

// Every point spent on the nodes, back to the unspent points.
void Refund(DemoPassiveState& state) {
    // The nodes store no price, so each learned level is looked up again: a node at level 3 whose
    // levels cost 1, 2 and 3 points gives back 6. The list is cleared last, as the loop reads it.
    const auto tree = ClientSkillTreeData::Instance();
    for (const auto& node : state.Nodes)
        for (std::int32_t level = 1; level <= node.Level; ++level)
            if (const auto row = tree->Find(node.Category, node.ID, level)) state.Point += row->Cost;
    state.Nodes.clear();
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    auto& account = call.Account;
    auto& state = account.Passive;
    const auto levels = ClientPassiveLevelData::Instance();
    if (ProtocolCast<PassiveRankUpReq>(req)) {
        // The price and the points are those of the rank being bought. Past the last row of the
        // table there is none, and the call fails.
        const auto next = levels->Find(state.Rank + 1);
        if (!next) return Demo::Reply(kError);
        const auto coins = Coins(call);
        if (coins < next->MoneyCost) return Demo::Reply(kNoCoins);
        account.CoinsEarned -= next->MoneyCost;
        ++state.Rank;
        state.Point += next->Point;
        call.Changed = true;
        auto res = std::make_shared<PassiveRankUpRes>();
        res->SkillTreeProperty =
            std::make_shared<SkillTreePropertyData>(SkillTreePropertyData{state.Rank, state.Point});
        // The balance was read before the payment, so the price is taken off here.
        res->RemainCoin = coins - next->MoneyCost;
        return Demo::Reply(0, res);
    }
    if (const auto up = ProtocolCast<SkillTreeLevelUpReq>(req)) {
        const auto row = ClientSkillTreeData::Instance()->Find(up->Category, up->ID, up->Level);
        auto* node = NodeOf(state, up->Category, up->ID);
        // A node never learned has no entry and counts as level 0, so level 1 must come first.
        const auto current = node ? node->Level : 0;
        // Levels cannot be skipped or bought twice: at level 2 a request for level 3 alone passes.
        // A refusal still carries the unspent points.
        if (!row || up->Level != current + 1 || state.Point < row->Cost) {
            auto res = std::make_shared<SkillTreeLevelUpRes>();
            res->RemainPoint = state.Point;
            return Demo::Reply(kError, res);
        }
        state.Point -= row->Cost;
        if (node)
            node->Level = up->Level;
        else
            state.Nodes.push_back({up->Category, up->ID, up->Level});
        call.Changed = true;
        auto res = std::make_shared<SkillTreeLevelUpRes>();
        res->RemainPoint = state.Point;
        return Demo::Reply(0, res);
    }
    if (ProtocolCast<PassivePointResetCoinReq>(req)) {
        // A reset is priced by the current rank's row, where a rank-up uses the next one.
        const auto row = levels->Find(state.Rank);
        const auto coins = Coins(call);
        if (!row) return Demo::Reply(kError);
        if (coins < row->ResetMoney) return Demo::Reply(kNoCoins);
        account.CoinsEarned -= row->ResetMoney;
        Refund(state);
        call.Changed = true;
        auto res = std::make_shared<PassivePointResetCoinRes>();
        res->RemainCoin = coins - row->ResetMoney;
        res->RemainPoint = state.Point;
        return Demo::Reply(0, res);
    }
    if (ProtocolCast<PassivePointResetMoneyReq>(req)) {
        const auto row = levels->Find(state.Rank);
        if (!row) return Demo::Reply(kError);
        // Payment comes after the row check and before the refund, so a missing row costs nothing
        // and a failed payment gives no points back.
        if (!Demo::PayStones(account, row->ResetCash)) return Demo::Reply(kNoStones);
        Refund(state);
        call.Changed = true;
        auto res = std::make_shared<PassivePointResetMoneyRes>();
        res->RemainPoint = state.Point;
        res->BonusCash = account.BonusCash;
        res->RealCash = account.RealCash;
        return Demo::Reply(0, res);
    }
    return std::nullopt;
}

void Apply(StartRes& snapshot, const DemoAccount& account) {
    const auto& state = account.Passive;
    snapshot.SkillTreeProperty =
        std::make_shared<SkillTreePropertyData>(SkillTreePropertyData{state.Rank, state.Point});
    // Levels are written into entries the snapshot already has; a node without an entry there is
    // passed over.
    for (const auto& node : state.Nodes)
        for (auto& entry : snapshot.SkillTree)
            if (entry && entry->Category == node.Category && entry->ID == node.ID) entry->Level = node.Level;
}

}  // namespace DemoPassive
