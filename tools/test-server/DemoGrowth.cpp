/*
 * Answers the calls that raise units, rename parties, exchange tickets, choose a favourite unit
 * and keep the unit picture book. Handlers read what the player holds from a snapshot given by
 * Held, write changes to the account and set Changed. Apply puts the favourite and the picture
 * books into a snapshot, working the books out anew from the units, weapons and quests found there
 * and the enemies recorded in the account.
 */
#include "DemoGrowth.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "DemoMissions.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/ObjectType.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "net/LibraryBlob.h"
#include "net/PartyUnitRecords.h"
#include "net/Result.h"

namespace DemoGrowth {
namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr auto kNoUnit = static_cast<std::int16_t>(Result::UnitNotFound);
constexpr auto kNoItem = static_cast<std::int16_t>(Result::ItemNotFound);
constexpr auto kTooFew = static_cast<std::int16_t>(Result::ItemNotEnough);
constexpr auto kMinus = static_cast<std::int16_t>(Result::ItemRequestCountMinus);
constexpr auto kNotExp = static_cast<std::int16_t>(Result::ItemCategoryMissmatch);
constexpr auto kLevelMax = static_cast<std::int16_t>(Result::UnitLevelMax);
constexpr std::int32_t kLowerPerHigher = 5;

// The returned pointer belongs to the snapshot, so the snapshot must outlive its use.
const ItemData* HeldItem(const StartRes& held, std::int64_t sn) {
    for (const auto& i : held.Items)
        if (i && i->ItemSN == sn) return i.get();
    return nullptr;
}

// Returns a copy the reply can own. For an item not held it makes a record with count 0, so the
// client still gets an entry to show.
std::shared_ptr<ItemData> Stack(const StartRes& held, std::int32_t itemID) {
    for (const auto& i : held.Items)
        if (i && i->ItemID == itemID) return std::make_shared<ItemData>(*i);
    const auto row = ClientItemData::Instance()->Find(itemID);
    return std::make_shared<ItemData>(ItemData{0, itemID, 0, row ? row->ObjectType : 0});
}

// Works in two passes: the whole request is checked and its gain added up before any item is
// taken, so a bad entry late in the list leaves the account unchanged.
ProtocolRes Reinforce(DemoCall& call, const UnitReinforceReq& req) {
    const auto held = call.Held();
    const auto* unit = Demo::HeldUnit(held, req.UnitSN);
    if (!unit) return Demo::Reply(kNoUnit);
    if (unit->Exp >= Demo::MaxExp()) return Demo::Reply(kLevelMax);
    std::int32_t gain = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> spent;
    for (const auto& [sn, count] : req.Item) {
        if (count < 0) return Demo::Reply(kMinus);
        // Entries with count 0 are ignored; if nothing else was sent, the gain stays 0 and the
        // call is refused below.
        if (count == 0) continue;
        const auto* item = HeldItem(held, sn);
        if (!item) return Demo::Reply(kNoItem);
        if (item->Count < count) return Demo::Reply(kTooFew);
        const auto row = ClientItemData::Instance()->Find(item->ItemID);
        if (!row || row->ObjectType != static_cast<std::int32_t>(ObjectType::Item) || row->Value1 <= 0)
            return Demo::Reply(kNotExp);
        gain += row->Value1 * count;
        // The request names stacks by ItemSN, but ItemsEarned is keyed by item id, so the id is
        // noted for the spending pass.
        spent.emplace_back(item->ItemID, count);
    }
    if (gain == 0) return Demo::Reply(kNoItem);
    for (const auto& [id, count] : spent) Demo::Entry(call.Account.ItemsEarned, id, 0) -= count;
    // Experience stops at the maximum while all the items are still spent: with a maximum of 1000,
    // a unit at 950 that gains 300 ends at 1000.
    const auto exp = std::min(unit->Exp + gain, Demo::MaxExp());
    // UnitExp stores the unit's new total, not the gain.
    Demo::Entry(call.Account.UnitExp, unit->UnitSN, unit->Exp) = exp;
    Demo::Progress(call.Account, call.Now, DemoMissions::kReinforcements);
    call.Changed = true;
    auto res = std::make_shared<UnitReinforceRes>();
    // The held unit still shows the values from before the call, so the copy gets the new
    // experience and the level derived from it.
    res->UnitData = std::make_shared<UnitData>(*unit);
    res->UnitData->Exp = exp;
    res->UnitData->Level = Demo::LevelOf(exp);
    return Demo::Reply(0, res);
}

ProtocolRes RenameParty(DemoCall& call, const PartyNameChangeReq& req) {
    if (req.Name.empty()) return Demo::Reply(kError);
    auto& parties = call.Account.Parties;
    // The account has no party list of its own until one is needed. All parties are copied from
    // the snapshot, not just the renamed one, so that the list is complete once it exists.
    if (parties.empty())
        for (const auto& p : call.Held().Parties)
            parties.push_back({p->PartySN, p->SlotNo, p->Name.value_or(""), p->Unit1, p->Unit2, p->Unit3, p->Weapon1,
                               p->Weapon2, p->Weapon3});
    const auto party =
        std::find_if(parties.begin(), parties.end(), [&](const DemoParty& p) { return p.PartySN == req.PartySN; });
    if (party == parties.end()) return Demo::Reply(kError);
    party->Name = req.Name;
    call.Changed = true;
    return Demo::Reply(0, std::make_shared<PartyNameChangeRes>());
}

ProtocolRes Exchange(DemoCall& call, const TicketExchangeReq& req) {
    // Type 1 turns R tickets into SR and type 2 turns SR into SSR; any other type leaves lower at
    // 0 and is refused. A Count of 2 takes 10 lower tickets and gives 2 higher ones.
    const std::int32_t lower = req.Type == 1 ? ConstData::RTicketID : req.Type == 2 ? ConstData::SRTicketID : 0;
    const std::int32_t higher = req.Type == 1 ? ConstData::SRTicketID : ConstData::SSRTicketID;
    if (lower == 0 || req.Count <= 0) return Demo::Reply(kError);
    const auto held = call.Held();
    if (Demo::ItemCount(held, lower) < req.Count * kLowerPerHigher) return Demo::Reply(kError);
    Demo::Entry(call.Account.ItemsEarned, lower, 0) -= req.Count * kLowerPerHigher;
    Demo::Entry(call.Account.ItemsEarned, higher, 0) += req.Count;
    call.Changed = true;
    // A fresh snapshot is needed, since the reply reports both stacks as they are after the
    // exchange.
    const auto after = call.Held();
    auto res = std::make_shared<TicketExchangeRes>();
    res->BaseItemData = Stack(after, lower);
    res->ExchangeItemData = Stack(after, higher);
    return Demo::Reply(0, res);
}

// One picture book: the flags set before, and the entry of everything gained (its shown id among gained).
template <class Table, class Row, class Id>
void Collect(std::optional<std::vector<std::uint8_t>>& blob, Id Row::*shown, const std::set<std::int32_t>& gained) {
    const auto& rows = Table::Instance()->list;
    // Flags go by a row's position in the table, not by its id: with rows for ids 5, 7 and 9 and
    // only 7 gained, the second flag is set. Reordering the table would therefore change the
    // meaning of stored flags.
    std::vector<bool> flags(rows.size());
    // A missing or unreadable blob counts as no flags set. The shorter length limits the copy, so
    // a blob made for a table of another size can still be read.
    if (const auto before = blob ? DecodeLibraryBlob(*blob) : std::nullopt)
        for (std::size_t i = 0; i < std::min(before->size(), flags.size()); ++i) flags[i] = (*before)[i];
    // Flags are only ever switched on, so an entry set earlier stays set even if its id is not
    // among those gained.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (gained.contains(rows[i].*shown)) flags[i] = true;
    blob = EncodeLibraryBlob(flags);
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    auto& account = call.Account;
    if (const auto reinforce = ProtocolCast<UnitReinforceReq>(req)) return Reinforce(call, *reinforce);
    if (const auto rename = ProtocolCast<PartyNameChangeReq>(req)) return RenameParty(call, *rename);
    if (const auto exchange = ProtocolCast<TicketExchangeReq>(req)) return Exchange(call, *exchange);
    if (const auto favourite = ProtocolCast<FavoriteUnitChangeReq>(req)) {
        const auto held = call.Held();
        const bool holds = std::any_of(held.Units.begin(), held.Units.end(),
                                       [&](const auto& u) { return u && u->UnitID == favourite->UnitID; });
        if (!holds) return Demo::Reply(kNoUnit);
        account.FavoriteUnit = favourite->UnitID;
        call.Changed = true;
        return Demo::Reply(0, std::make_shared<FavoriteUnitChangeRes>());
    }
    if (ProtocolCast<LibraryUnitGetReq>(req)) {
        auto res = std::make_shared<LibraryUnitGetRes>();
        res->Data = call.Held().LibraryUnit;
        return Demo::Reply(0, res);
    }
    if (const auto up = ProtocolCast<LibraryUnitUpReq>(req)) {
        // Only data that decodes is stored, and it is kept as sent; Apply adds the held units to
        // it later.
        if (!up->Data || !DecodeLibraryBlob(*up->Data)) return Demo::Reply(kError);
        account.LibraryUnit = *up->Data;
        call.Changed = true;
        return Demo::Reply(0, std::make_shared<LibraryUnitUpRes>());
    }
    return std::nullopt;
}

void Apply(StartRes& snapshot, const DemoAccount& account) {
    if (snapshot.Player && account.FavoriteUnit != 0) snapshot.Player->ProfileUnit = account.FavoriteUnit;
    // Must precede Collect, which builds on the flags already in the snapshot. Units and weapons
    // are read from the snapshot too, so whatever adds them has to run before this function;
    // otherwise they are missing from the books.
    if (!account.LibraryUnit.empty()) snapshot.LibraryUnit = account.LibraryUnit;
    // Units and weapons never leave an account here, so what it holds is what it has gained.
    std::set<std::int32_t> units, weapons, groups;
    for (const auto& unit : snapshot.Units)
        if (unit) units.insert(unit->UnitID);
    for (const auto& weapon : snapshot.Weapons)
        if (weapon) weapons.insert(weapon->WeaponID);
    // The enemies of the sorties, and those of the stages cleared (a shortcut account clears some without one).
    std::set<std::int32_t> met(account.EnemiesMet.begin(), account.EnemiesMet.end());
    for (const auto& quest : snapshot.MainQuest)
        if (quest && quest->IsClear)
            if (const auto stage = ClientStageEnemyData::Instance()->dic.Find(quest->StageID))
                for (const auto* row : *stage) met.insert(row->EnemyID);
    // The enemy book is matched by group: a row is set when its EnemyID equals the GroupID of an
    // enemy met, so enemies of one group share an entry. Enemies without a table row are skipped.
    for (const auto enemy : met)
        if (const auto row = ClientEnemyData::Instance()->Find(enemy)) groups.insert(row->GroupID);
    Collect<ClientLibraryUnitData>(snapshot.LibraryUnit, &ClientLibraryUnitData::Data::UnitID, units);
    Collect<ClientLibraryWeaponData>(snapshot.LibraryWeapon, &ClientLibraryWeaponData::Data::WeaponID, weapons);
    Collect<ClientLibraryEnemyData>(snapshot.LibraryEnemy, &ClientLibraryEnemyData::Data::EnemyID, groups);
}

}  // namespace DemoGrowth
