/*
 * Runs the inn: training slots that earn experience over time, rented slots, the house level and
 * the house buff. Nothing ticks in the background; Due works out earnings from stored times, and
 * Settle books them to the units and restarts the clock. Calls that change a slot's unit, the rent
 * period or the level settle first, because Due applies the present level and rent end to the
 * whole unpaid time. Apply shows the same state in a snapshot without paying anything.
 */
#include "DemoInn.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/master/ClientHouseBuffData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientTrainingData.h"
#include "data/master/ClientTrainingRentData.h"
#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/HouseData_1.h"
#include "data/player/PlayerData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "net/InnRecords.h"
#include "net/Result.h"
#include "platform/device/DateTimeOffset.h"

namespace DemoInn {
namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr auto kNotOpen = static_cast<std::int16_t>(Result::HouseDontOpen);
constexpr auto kRentNotOpen = static_cast<std::int16_t>(Result::HouseRentIsNotOpen);
constexpr auto kNoUnit = static_cast<std::int16_t>(Result::UnitNotFound);
constexpr auto kNoStones = static_cast<std::int16_t>(Result::DontHaveEnoughMoney);
constexpr auto kLevelMax = static_cast<std::int16_t>(Result::HouseLevelMax);
constexpr auto kRankTooLow = static_cast<std::int16_t>(Result::HouseLevelUpPlayerRankEnough);
constexpr auto kNoFreeUse = static_cast<std::int16_t>(Result::HouseBuffCountDontUse);
constexpr auto kNoBuff = static_cast<std::int16_t>(Result::HouseBuffDataNotFound);
constexpr auto kBuffRunning = static_cast<std::int16_t>(Result::HouseBuffCurrentUsed);
constexpr auto kNoTicket = static_cast<std::int16_t>(Result::ItemNotEnough);
constexpr std::int32_t kResident = 1;
constexpr std::int32_t kRent = 2;
constexpr std::int32_t kFreeUsesADay = 1;
constexpr std::int32_t kBuffSorties = 3;  // sorties a buff lasts

plat::DateTime At(std::int64_t ticks) {
    return plat::DateTime(ticks, plat::DateTimeKind::Utc);
}

// Null when the table has no such level; callers treat that as closed slots, no earnings or no
// further level.
const ClientHouseData_1::Data* LevelRow(std::int32_t level) {
    const auto row = ClientHouseData_1::Instance()->Find(level);
    return row ? row.Get() : nullptr;
}

// The end is exclusive: at the very tick stored in RentUntilTicks the rent is already over.
bool RentOpen(const DemoInnState& inn, plat::DateTime now) {
    return inn.RentUntilTicks > now.Ticks();
}

// Slot numbers start at 1 and are open up to the count in the level's row: with a ResidentSlot of
// 3, slots 1 to 3 are open. Rent slots also need a running rent, and an unknown type is closed.
bool SlotOpen(const DemoInnState& inn, std::int32_t type, std::int32_t slotNo, plat::DateTime now) {
    const auto* row = LevelRow(inn.Level);
    if (!row || slotNo < 1) return false;
    if (type == kResident) return slotNo <= row->ResidentSlot;
    return type == kRent && slotNo <= row->RentSlot && RentOpen(inn, now);
}

// The experience a unit has earned in its slot since it was last paid; a rent slot earns only while open.
std::int32_t Due(const DemoInnState& inn, const DemoTraining& slot, plat::DateTime now) {
    const auto* row = LevelRow(inn.Level);
    if (!row || slot.UnitSN == 0) return 0;
    auto until = now.Ticks();
    // Time after the rent ran out does not count: settled at 10:00, rent over at 10:30 and now
    // 12:00 gives 30 minutes.
    if (slot.Type == kRent) until = std::min(until, inn.RentUntilTicks);
    // The lower bound of 0 matters for a rent slot last settled after its rent ended, where the
    // difference is negative.
    const auto minutes = std::max<std::int64_t>(0, (until - slot.SettledTicks) / Demo::kTicksPerMinute);
    // Exp is an hourly rate. Multiplying before dividing keeps part hours: 90 minutes at 50 an
    // hour give 4500 / 60 = 75. The product is 64-bit because minutes is.
    return static_cast<std::int32_t>(minutes * row->Exp / 60);
}

// Pays every slot what it is due: the units' experience rises, the slots keep their units.
std::vector<std::pair<std::int64_t, std::int32_t>> Settle(DemoCall& call, const StartRes& held) {
    // The pairs hold a UnitSN and what it earned, for the slot records of the reply. The snapshot
    // passed in must be current, because its Exp is the base the gain is added to.
    std::vector<std::pair<std::int64_t, std::int32_t>> gains;
    auto& inn = call.Account.Inn;
    for (auto& slot : inn.Slots) {
        const auto due = Due(inn, slot, call.Now);
        const auto* unit = Demo::HeldUnit(held, slot.UnitSN);
        // Has to follow Due, which measures from the old time. It moves for every slot, paid or
        // not, so no stretch of time is paid twice.
        slot.SettledTicks = call.Now.Ticks();
        call.Changed = true;
        if (!unit || due <= 0) continue;
        Demo::Entry(call.Account.UnitExp, slot.UnitSN, unit->Exp) = std::min(unit->Exp + due, Demo::MaxExp());
        gains.emplace_back(slot.UnitSN, due);
    }
    return gains;
}

// Serves both const and changeable state, and the result points to const or not accordingly. Null
// means the slot has no entry, which is normal for an empty one, since PutUnit removes entries
// without a unit.
template <class Inn>
auto SlotOf(Inn& inn, std::int32_t type, std::int32_t slotNo) -> decltype(&inn.Slots.front()) {
    for (auto& slot : inn.Slots)
        if (slot.Type == type && slot.SlotNo == slotNo) return &slot;
    return nullptr;
}

std::shared_ptr<HouseData_1> House(const DemoInnState& inn, plat::DateTime now) {
    return std::make_shared<HouseData_1>(
        HouseData_1{inn.Level, RentOpen(inn, now), plat::DateTimeOffset(At(inn.RentUntilTicks), 0)});
}

// The buff state as of today: yesterday's free uses are back.
std::shared_ptr<HouseBuffData> Buff(const DemoInnState& inn, plat::DateTime now) {
    // The stored counters are read as 0 on a new day but not written; UseBuff does the actual
    // reset. After a day change the client thus sees 1 free use again, even before any buff is
    // used.
    const bool today = inn.BuffDay == Demo::DayOf(now);
    const auto freeUsed = today ? inn.FreeUses : 0;
    const auto start = At(inn.BuffStartTicks);
    // Once its sorties are used up, a buff is reported as not running, with id and remainder 0,
    // although the state still holds its id.
    const bool running = inn.BuffID != 0 && inn.BuffRemain > 0;
    return std::make_shared<HouseBuffData>(
        HouseBuffData{running, kFreeUsesADay - freeUsed, today ? inn.CashUses : 0, plat::DateTimeOffset(start, 0),
                      plat::DateTimeOffset(start.AddDays(1), 0), running ? inn.BuffID : 0, running ? inn.BuffRemain : 0,
                      running && inn.BuffIsCash});
}

// The slots of one kind as the client reads them, with what each unit earned in this call.
template <class Record, class Rows>
RecordList<Record> SlotRecords(const Rows& rows, std::int32_t kind, const DemoInnState& inn, plat::DateTime now,
                               const std::vector<std::pair<std::int64_t, std::int32_t>>& gains) {
    RecordList<Record> list;
    for (const auto& row : rows) {
        auto slot = std::make_shared<Record>();
        slot->SlotNo = row.SlotNo;
        slot->IsOpen = SlotOpen(inn, kind, row.SlotNo, now);
        // Only a record type that has an OpenDate gets one, which lets a single template build
        // both kinds of slot.
        if constexpr (requires { slot->OpenDate; }) slot->OpenDate = At(inn.RentUntilTicks);
        // Each table row yields a record, but the unit's fields are filled only for an occupied
        // slot; the others carry just their number and open state.
        if (const auto* in = SlotOf(inn, kind, row.SlotNo); in && in->UnitSN) {
            slot->UnitSN = in->UnitSN;
            slot->SetDate = At(in->SetTicks);
            // Gains are matched by unit, not by slot. This works because PutUnit keeps a unit from
            // training in two slots at once.
            for (const auto& [sn, gain] : gains)
                if (sn == in->UnitSN) slot->AddExp = gain;
        }
        list.push_back(slot);
    }
    return list;
}

RecordList<TrainingData> Residents(const DemoInnState& inn, plat::DateTime now,
                                   const std::vector<std::pair<std::int64_t, std::int32_t>>& gains) {
    return SlotRecords<TrainingData>(ClientTrainingData::Instance()->list, kResident, inn, now, gains);
}

RecordList<TrainingRentData> Rents(const DemoInnState& inn, plat::DateTime now,
                                   const std::vector<std::pair<std::int64_t, std::int32_t>>& gains) {
    return SlotRecords<TrainingRentData>(ClientTrainingRentData::Instance()->list, kRent, inn, now, gains);
}

// Expects a snapshot taken after Settle, so that the copied units include the experience just
// paid.
RecordList<UnitData> SlotUnits(const DemoInnState& inn, const StartRes& after) {
    RecordList<UnitData> units;
    for (const auto& slot : inn.Slots)
        if (const auto* unit = Demo::HeldUnit(after, slot.UnitSN)) units.push_back(std::make_shared<UnitData>(*unit));
    return units;
}

// A UnitSN of 0 empties the slot, and any other puts that unit in, replacing the one there. All
// checks come before the first change to the account.
ProtocolRes PutUnit(DemoCall& call, const TrainingUnitUpReq& req) {
    auto& inn = call.Account.Inn;
    if (req.Type != kResident && req.Type != kRent) return Demo::Reply(kError);
    if (!SlotOpen(inn, req.Type, req.SlotNo, call.Now)) return Demo::Reply(req.Type == kRent ? kRentNotOpen : kNotOpen);
    const auto held = call.Held();
    if (req.UnitSN != 0 && !Demo::HeldUnit(held, req.UnitSN)) return Demo::Reply(kNoUnit);
    // Sending a unit to the slot it is already in is allowed; it is paid and its time starts
    // again.
    for (const auto& slot : inn.Slots)
        if (req.UnitSN != 0 && slot.UnitSN == req.UnitSN && !(slot.Type == req.Type && slot.SlotNo == req.SlotNo))
            return Demo::Reply(kError);  // the unit trains in another slot
    // Pays the unit that is about to leave; once slot->UnitSN is overwritten, its unpaid time
    // could no longer be credited.
    Settle(call, held);
    auto* slot = SlotOf(inn, req.Type, req.SlotNo);
    if (!slot) slot = &inn.Slots.emplace_back(DemoTraining{req.Type, req.SlotNo, 0, 0, 0});
    // Remembered because the reply shows the unit that left when the slot is emptied.
    const auto out = slot->UnitSN;
    slot->UnitSN = req.UnitSN;
    // Both times start now, so the new unit earns nothing for the time before it came.
    slot->SetTicks = slot->SettledTicks = call.Now.Ticks();
    // Erasing can move or remove the entry that slot points to, so the pointer must not be used
    // after this.
    std::erase_if(inn.Slots, [](const DemoTraining& s) { return s.UnitSN == 0; });
    call.Changed = true;
    auto res = std::make_shared<TrainingUnitUpRes>();
    // The units as they stand now, kept while the reply copies one of them.
    const auto now = call.Held();
    if (const auto* unit = Demo::HeldUnit(now, req.UnitSN != 0 ? req.UnitSN : out))
        res->Unit = std::make_shared<UnitData>(*unit);
    return Demo::Reply(0, res);
}

ProtocolRes UseBuff(DemoCall& call, const HouseBuffUseReq& req) {
    auto& account = call.Account;
    auto& inn = account.Inn;
    const auto row = ClientHouseBuffData::Instance()->FindHouseBuffID(req.HouseBuffID);
    if (!row) return Demo::Reply(kNoBuff);
    if (inn.BuffID != 0 && inn.BuffRemain > 0) return Demo::Reply(kBuffRunning);
    // The last digit is the way to pay: 1 free use, 2 house ticket, 3 stones. Adding 10 asks for
    // the better buff at an extra stone price, so 12 takes a ticket plus GradeUpCost in stones.
    const auto base = req.PayType % 10;
    const bool gradeUp = req.PayType > 10;
    // Leaves exactly 1 to 3 and 11 to 13.
    if (base < 1 || base > 3 || (req.PayType > 3 && req.PayType < 11) || req.PayType > 13) return Demo::Reply(kError);
    // The reset comes before the limit check, or yesterday's free use would block today's.
    if (inn.BuffDay != Demo::DayOf(call.Now)) {
        inn.BuffDay = Demo::DayOf(call.Now);
        inn.FreeUses = inn.CashUses = 0;
    }
    // The free use and the ticket are checked before stones are charged but booked only
    // afterwards, so a call refused for lack of stones costs neither.
    if (base == 1 && (!row->IsFree || inn.FreeUses >= kFreeUsesADay)) return Demo::Reply(kNoFreeUse);
    if (base == 2 && Demo::ItemCount(call.Held(), ConstData::HouseTicketID) < 1) return Demo::Reply(kNoTicket);
    // With a PayCost of 30 and a GradeUpCost of 20, PayType 3 costs 30, 11 costs 20 and 13 costs
    // 50.
    const auto stones = (base == 3 ? row->PayCost : 0) + (gradeUp ? row->GradeUpCost : 0);
    if (!Demo::PayStones(account, stones)) return Demo::Reply(kNoStones);
    if (base == 1) ++inn.FreeUses;
    if (base == 2) Demo::Entry(account.ItemsEarned, ConstData::HouseTicketID, 0) -= 1;
    // Counts each use that cost stones, so a free use with the better buff raises both counters.
    if (stones > 0) ++inn.CashUses;
    inn.BuffID = gradeUp ? row->PayHouseBuffID : row->PlayerBuffID;
    inn.BuffRemain = kBuffSorties;
    inn.BuffIsCash = stones > 0;
    inn.BuffStartTicks = call.Now.Ticks();
    call.Changed = true;
    auto res = std::make_shared<HouseBuffUseRes>();
    res->HouseBuff = Buff(inn, call.Now);
    res->RealCash = account.RealCash;
    res->BonusCash = account.BonusCash;
    return Demo::Reply(0, res);
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    auto& account = call.Account;
    auto& inn = account.Inn;
    if (ProtocolCast<TrainingCheckTime1Req>(req) || ProtocolCast<TrainingCheckTimeReq>(req)) {
        // Settle returns the gains, and the second snapshot then shows the units with them
        // included. Taking it earlier would send the old experience.
        const auto gains = Settle(call, call.Held());
        const auto after = call.Held();
        if (ProtocolCast<TrainingCheckTimeReq>(req)) {
            auto res = std::make_shared<TrainingCheckTimeRes>();
            res->Units = SlotUnits(inn, after);
            return Demo::Reply(0, res);
        }
        auto res = std::make_shared<TrainingCheckTime1Res>();
        res->Training = Residents(inn, call.Now, gains);
        res->TrainingRent = Rents(inn, call.Now, gains);
        res->Units = SlotUnits(inn, after);
        return Demo::Reply(0, res);
    }
    if (const auto put = ProtocolCast<TrainingUnitUpReq>(req)) return PutUnit(call, *put);
    if (ProtocolCast<HouseGetReq>(req)) {
        auto res = std::make_shared<HouseGetRes>();
        res->House = House(inn, call.Now);
        return Demo::Reply(0, res);
    }
    if (ProtocolCast<HouseRentOpenReq>(req)) {
        const auto* row = LevelRow(inn.Level);
        if (!row || row->RentSlot <= 0) return Demo::Reply(kRentNotOpen);
        if (!Demo::PayStones(account, row->OpenCost)) return Demo::Reply(kNoStones);
        // Must come before the rent end moves. If the rent ran out at 10:00 and is reopened at
        // 12:00, settling later would pay rent slots for the two closed hours as well.
        Settle(call, call.Held());
        // A running rent is extended from its end, a lapsed one starts now. OpenTime is in hours:
        // with 24, a rent that ends at 14:00 today then ends at 14:00 tomorrow.
        inn.RentUntilTicks = std::max(inn.RentUntilTicks, call.Now.Ticks()) +
                             static_cast<std::int64_t>(row->OpenTime) * 60 * Demo::kTicksPerMinute;
        call.Changed = true;
        auto res = std::make_shared<HouseRentOpenRes>();
        res->House = House(inn, call.Now);
        res->RealCash = account.RealCash;
        res->BonusCash = account.BonusCash;
        return Demo::Reply(0, res);
    }
    if (ProtocolCast<HouseLevelUpReq>(req)) {
        const auto* next = LevelRow(inn.Level + 1);
        if (!next || inn.Level >= ConstData::HouseMaxLevel) return Demo::Reply(kLevelMax);
        const auto held = call.Held();
        // The requirement comes from the row of the level to be reached, not the present one.
        if (!held.Player || held.Player->Level < next->PlayerRank) return Demo::Reply(kRankTooLow);
        // Time up to now is paid at the old level's rate; raising Level first would apply the new
        // rate to it.
        Settle(call, held);
        ++inn.Level;
        call.Changed = true;
        return Demo::Reply(0, std::make_shared<HouseLevelUpRes>());
    }
    if (ProtocolCast<HouseBuffGetReq>(req)) {
        auto res = std::make_shared<HouseBuffGetRes>();
        res->HouseBuff = Buff(inn, call.Now);
        return Demo::Reply(0, res);
    }
    if (const auto use = ProtocolCast<HouseBuffUseReq>(req)) return UseBuff(call, *use);
    return std::nullopt;
}

// The account is const here, so pending gains are only shown, and they keep growing from one
// snapshot to the next until a call settles them.
void Apply(StartRes& snapshot, const DemoAccount& account, plat::DateTime now) {
    const auto& inn = account.Inn;
    // What is due but not yet paid shows as the slot's pending gain.
    std::vector<std::pair<std::int64_t, std::int32_t>> due;
    for (const auto& slot : inn.Slots) due.emplace_back(slot.UnitSN, Due(inn, slot, now));
    snapshot.Training = Residents(inn, now, due);
    snapshot.TrainingRent = Rents(inn, now, due);
    snapshot.House = House(inn, now);
    snapshot.HouseBuff = Buff(inn, now);
}

}  // namespace DemoInn
