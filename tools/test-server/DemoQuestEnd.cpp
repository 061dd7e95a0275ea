/*
 * Settles the end of a sortie and lays the account's progress over a snapshot. QuestEnd takes a
 * snapshot before anything changes, books coins, experience and drop through Earn, then works out
 * by comparison what is new: the next stage and a player level. Earned is the reverse way, from
 * the account's totals back into a snapshot. The older stage calls are translated into quest calls
 * and their answers translated back, so both share one set of rules.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>

#include "DemoCall.h"
#include "DemoMissions.h"
#include "DemoServer.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "net/QuestRecords.h"
#include "net/Result.h"

namespace {

constexpr std::int32_t kCoinBag = 2;  // item type of the coin bags
constexpr std::int32_t kPrologueStage = 1;
constexpr std::int32_t kDone = 200;

ProtocolRes EndAnswer(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr) {
    ProtocolRes res;
    res.Result = result;
    res.Res = std::move(record);
    return res;
}

// Finds the value under a key, or appends it with the start value. The reference points into the
// vector, so use it at once: a later append may move the elements.
template <class K, class V>
V& Entry(std::vector<std::pair<K, V>>& list, K key, V start) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
    if (it == list.end()) return list.emplace_back(key, start).second;
    return it->second;
}

// One of the stage's non-weapon drop rows by weight, drawn with a random seeded by the account and the
// sortie's serial number, so a run can be repeated.
const ClientStageDropItemData::Data* Draw(std::int32_t stageID, std::int64_t userSN, std::int64_t stageSN) {
    const auto rows = ClientStageDropItemData::Instance()->FindList(stageID);
    if (!rows) return nullptr;
    std::int64_t total = 0;
    for (const auto* row : *rows)
        if (!row->IsWeapon && row->Rate > 0) total += row->Rate;
    if (total <= 0) return nullptr;
    std::mt19937_64 random(static_cast<std::uint64_t>(userSN * 104729 + stageSN));
    // With weights 70 and 30 the pick lies in 0 to 99. A pick of 85 is not below 70, so 70 is
    // taken off, and the remaining 15 is below 30: the second row is drawn.
    std::int64_t pick = std::uniform_int_distribution<std::int64_t>(0, total - 1)(random);
    for (const auto* row : *rows) {
        // Must skip the same rows as the sum above, or the weights no longer add up to the total.
        if (row->IsWeapon || row->Rate <= 0) continue;
        if (pick < row->Rate) return row;
        pick -= row->Rate;
    }
    return nullptr;
}

}  // namespace

// A clear of the running sortie earns the stage's coins and experience, clears it, opens the next stage of
// its table and draws a drop; a game over or a retire earns nothing.
ProtocolRes DemoServer::QuestEnd(Account& account, const MainQuestEndReq& req) {
    // Just the sortie started last can be ended; another serial number is refused before anything
    // is read or changed.
    if (req.StageSN != account.LastStageSN) return EndAnswer(static_cast<std::int16_t>(Result::Error));
    auto res = std::make_shared<MainQuestEndRes>();
    // A lost or abandoned battle is still a valid end: it is answered with success and an empty
    // result.
    if (req.BattleResult != BattleResult::Clear) return EndAnswer(0, res);
    const auto& stages = ClientMainQuestData::Instance()->list;
    const auto stage =
        std::find_if(stages.begin(), stages.end(), [&](const auto& s) { return s.StageID == req.StageID; });
    if (stage == stages.end()) return EndAnswer(static_cast<std::int16_t>(Result::Error));
    // Taken before Earn, because the units' old experience, the stages already open and the old
    // player level are all read from it.
    const auto before = Snapshot(account, false, Now());
    // Keeps each stage in the list once. A repeated clear still earns coins, experience and a
    // drop.
    const bool firstClear = std::find(account.ClearedStages.begin(), account.ClearedStages.end(), req.StageID) ==
                            account.ClearedStages.end();

    Earn(account, before, req.StageID, req.StageSN, stage->Money, stage->Exp, *res);
    if (firstClear) account.ClearedStages.push_back(req.StageID);
    // The prologue battle is won: the second prologue flag is the server's to set, and the next snapshot
    // carries it (the client sets none), so home stops starting stage 1 from the next sign-in on.
    if (req.StageID == kPrologueStage) Entry(account.Properties, std::string("Prologue02"), 0) = kDone;
    ++account.QuestClears;
    Demo::Progress(account, Now(), DemoMissions::kQuestClears);
    // A running host's buff lasts a number of cleared sorties.
    if (account.Inn.BuffRemain > 0 && --account.Inn.BuffRemain == 0) account.Inn.BuffID = 0;
    res->CurrentQuestData = std::make_shared<MainQuestData>(MainQuestData{req.StageID, true, true, stage->WeaponLimit});
    // The next stage is the next row of the table, not the id plus one.
    const auto next = stage + 1;
    // A stage the player already had is not announced as opened, so clearing an old stage again
    // reports nothing new.
    const bool held =
        next != stages.end() && std::any_of(before.MainQuest.begin(), before.MainQuest.end(),
                                            [&](const auto& q) { return q && q->StageID == next->StageID; });
    if (next != stages.end() && !held) {
        res->IsQuestOpen = true;
        res->QuestData = std::make_shared<MainQuestData>(MainQuestData{next->StageID, true, false, next->WeaponLimit});
    }
    // The player's experience rises by the stage's too.
    account.PlayerExp += stage->Exp;
    res->PlayerExp = account.PlayerExp;
    res->PlayerLevel = Demo::RankOf(account.PlayerExp);
    // Compares the rank after the gain with the snapshot from before it; without a player record
    // it stays false.
    res->IsPlayerLevelUp = before.Player && res->PlayerLevel > before.Player->Level;
    // Needs a new snapshot, since the one from the start was taken before the buff counted down.
    res->RemainHouseData = Snapshot(account, false, Now()).HouseBuff;
    Save();
    return EndAnswer(0, res);
}

// Books the earnings in the account and writes the same figures into the result. It does not save;
// QuestEnd does so once everything is settled.
void DemoServer::Earn(Account& account, const StartRes& before, std::int32_t stageID, std::int64_t stageSN,
                      std::int32_t money, std::int32_t exp, QuestResultFields& res) {
    res.MoneyCount = money;
    res.StageExp = exp;
    account.CoinsEarned += money;
    // The party is the one in the slot last used. With a slot outside the list no unit gains
    // experience, but coins and drop still count.
    if (account.LastSlotNo >= 0 && account.LastSlotNo < static_cast<std::int32_t>(before.Parties.size())) {
        const auto& party = before.Parties[account.LastSlotNo];
        // A serial number that matches no held unit is passed over, so such a slot adds nothing to
        // the result.
        for (const auto sn : {party->Unit1, party->Unit2, party->Unit3})
            for (const auto& unit : before.Units) {
                if (!unit || unit->UnitSN != sn) continue;
                // A copy is raised, because the shared record belongs to the snapshot from before
                // the battle.
                auto after = std::make_shared<UnitData>(*unit);
                after->Exp += exp;
                after->Level = Demo::LevelOf(after->Exp);
                // UnitExp holds a unit's whole experience, not the gain: 100 before and 30 earned
                // are stored as 130. Earned relies on this when it overwrites the value.
                Entry(account.UnitExp, sn, unit->Exp) = after->Exp;
                res.Units.push_back(after);
            }
    }
    if (const auto* drop = Draw(stageID, account.UserSN, stageSN)) {
        const auto item = ClientItemData::Instance()->Find(drop->ItemID);
        res.IsItemDrop = true;
        res.DropItemID = drop->ItemID;
        res.DropItemCount = drop->Count;
        // User 7 with a drop of item 200001 gets 7 * 1000 + 500 + 1 = 7501.
        res.DropItemSN = account.UserSN * 1000 + 500 + drop->ItemID % 100;
        // A coin bag is opened at once: its value goes to the coins and is reported as AddMoney,
        // apart from the stage's own MoneyCount, and no item is kept.
        if (item && item->ObjectType == kCoinBag) {
            res.AddMoney = item->Value1;
            account.CoinsEarned += item->Value1;
        } else {
            Entry(account.ItemsEarned, drop->ItemID, 0) += drop->Count;
        }
    }
}

// Lays the account's progress over a snapshot that does not have it yet. Coins and item counts are
// added, so a second run over the same snapshot would count them twice; experience and levels are
// replaced.
void DemoServer::Earned(const Account& account, StartRes& snapshot) {
    if (snapshot.Player) {
        snapshot.Player->Coin += account.CoinsEarned;
        snapshot.Player->Exp = account.PlayerExp;
        snapshot.Player->Level = Demo::RankOf(account.PlayerExp);
    }
    for (const auto& unit : snapshot.Units)
        for (const auto& [sn, exp] : account.UnitExp)
            if (unit && unit->UnitSN == sn) {
                unit->Exp = exp;
                unit->Level = Demo::LevelOf(exp);
            }
    // New records are numbered from here in list order, 7601 first for user 7. The number moves on
    // only when a record is made, not when a held item grows.
    std::int64_t itemSN = account.UserSN * 1000 + 600;
    // An earned item joins the held record if there is one. Otherwise it gets a record of its own,
    // provided the item table knows its id.
    for (const auto& [itemID, count] : account.ItemsEarned) {
        const auto held = std::find_if(snapshot.Items.begin(), snapshot.Items.end(),
                                       [&](const auto& i) { return i && i->ItemID == itemID; });
        if (held != snapshot.Items.end()) {
            (*held)->Count += count;
        } else if (const auto item = ClientItemData::Instance()->Find(itemID)) {
            snapshot.Items.push_back(std::make_shared<ItemData>(ItemData{++itemSN, itemID, count, item->ObjectType}));
        }
    }
    const auto& stages = ClientMainQuestData::Instance()->list;
    // The order of first clears matters: the record added as the successor of one stage is found
    // and marked cleared when that stage's own turn comes. After clears of 1 and 2, stage 2 ends
    // up cleared and stage 3 open.
    for (const auto id : account.ClearedStages) {
        for (const auto& quest : snapshot.MainQuest)
            if (quest && quest->StageID == id) quest->IsClear = true;
        const auto stage = std::find_if(stages.begin(), stages.end(), [&](const auto& s) { return s.StageID == id; });
        // The last row of the table has no successor, and an id the table lacks opens nothing.
        if (stage == stages.end() || stage + 1 == stages.end()) continue;
        const auto next = stage + 1;
        const bool held = std::any_of(snapshot.MainQuest.begin(), snapshot.MainQuest.end(),
                                      [&](const auto& q) { return q && q->StageID == next->StageID; });
        if (!held)
            snapshot.MainQuest.push_back(
                std::make_shared<MainQuestData>(MainQuestData{next->StageID, true, false, next->WeaponLimit}));
    }
}

// The older stage road runs on the main quests: the same start and the same clear, in its own records.
ProtocolRes DemoServer::StageStart(Account& account, const MainStageStartReq& req) {
    MainQuestStartReq quest;
    quest.StageID = req.StageID;
    quest.SlotNo = req.SlotNo;
    auto answer = QuestStart(account, quest);
    const auto started = ProtocolCast<MainQuestStartRes>(answer.Res);
    // An answer without a quest start record goes back unchanged, result code included.
    if (!started) return answer;
    auto res = std::make_shared<MainStageStartRes>();
    // Copies the fields both start records share; the result code stays in the answer, where just
    // the record is replaced.
    static_cast<SortieStartFields&>(*res) = *started;
    answer.Res = res;
    return answer;
}

ProtocolRes DemoServer::StageEnd(Account& account, const MainStageEndReq& req) {
    MainQuestEndReq quest;
    // The two requests share their end fields through a common base, so this assignment carries
    // the whole battle report over.
    static_cast<SortieEndFields&>(quest) = req;
    auto answer = QuestEnd(account, quest);
    const auto ended = ProtocolCast<MainQuestEndRes>(answer.Res);
    if (!ended) return answer;
    auto res = std::make_shared<MainStageEndRes>();
    static_cast<SortieResultFields&>(*res) = *ended;
    // From here on come fields outside the shared base, copied one by one. A field added to the
    // quest result must be added here too if the older calls need it.
    res->IsStageOpen = ended->IsQuestOpen;
    // An opened stage is sent as a bare id, with 0 when none was opened.
    res->OpenStageId = ended->QuestData ? ended->QuestData->StageID : 0;
    res->IsItemDrop = ended->IsItemDrop;
    res->DropItemSN = ended->DropItemSN;
    res->DropItemID = ended->DropItemID;
    res->DropItemCount = ended->DropItemCount;
    answer.Res = res;
    return answer;
}
